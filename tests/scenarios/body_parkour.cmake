# Parkour in the arena with the player's keys only: held Space vaults the player (pistol in hand,
# HUD up) over a low concrete barrier, and climbs them onto a container; each run checks where
# the player ends.
# The scene is the arena (tests/scenarios/body_parkour_<KIND>.json) with the player facing the
# obstacle, served from a scratch assets folder that links the real one.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -DKIND=vault|climb -P body_parkour.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scratch_assets("${SOURCE_DIR}/tests/scenarios/body_parkour_${KIND}.json")

run_salvo(${KIND} --assets "${assets}" --scene 0 --frames 240 --seed 3
          --input "${SOURCE_DIR}/tests/scenarios/body_parkour.input"
          --watch PlayerController.state --watch ParkourControllerNew.climbing)
expect("errors" "0")
expect("watched;PlayerController.state" "0")
expect("watched;ParkourControllerNew.climbing" "OFF")
string(JSON x GET "${text}" view eye 0)
string(JSON y GET "${text}" view eye 1)
# The eyes stand 0.65 m above the body's middle, which rests 1.05 m over what it stands on.
if(KIND STREQUAL "vault")
  # Over the barrier (x -0.35 to 0.35) onto the arena floor beyond it.
  set(low 0.8)
  set(high 1.5)
  set(eyes_low 1.5)
  set(eyes_high 1.9)
else()
  # On the roof of the container (x 24.78 to 27.22, 2.64 m up).
  set(low 24.9)
  set(high 27.1)
  set(eyes_low 4.1)
  set(eyes_high 4.5)
endif()
if(x LESS low OR x GREATER high)
  message(FATAL_ERROR "${KIND}: the player ended at x ${x}, not within ${low}..${high}")
endif()
if(y LESS eyes_low OR y GREATER eyes_high)
  message(FATAL_ERROR "${KIND}: the eyes ended ${y} m up, not within ${eyes_low}..${eyes_high}")
endif()
message(STATUS "${KIND}: the player ended at x ${x}, eyes ${y} m up")
