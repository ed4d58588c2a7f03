# Shooting the city: a shop window shatters at the first shot, and the explosive barrel behind
# it bursts and pays its points. The scene is the whole world (tests/scenarios/world_break.json,
# written by tools/world/generate_world.py) with the armed player, the HUD and the score.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P world_break.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scratch_assets("${SOURCE_DIR}/tests/scenarios/world_break.json")

# Before the first shot the window stands.
run_salvo(before --assets "${assets}" --scene 0 --frames 110 --seed 3
          --input "${SOURCE_DIR}/tests/scenarios/world_break.input"
          --watch GlassScriptNew.shatter)
expect("watched;GlassScriptNew.shatter" OFF)

run_salvo(break --assets "${assets}" --scene 0 --frames 500 --seed 3
          --input "${SOURCE_DIR}/tests/scenarios/world_break.input"
          --watch GlassScriptNew.shatter --watch ManagerScore.currentScore
          --watch HealthControllerPlayer.hitPoints)
string(JSON errors GET "${text}" errors)
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "${errors} error lines in the log")
endif()
expect("watched;GlassScriptNew.shatter" ON)
# The barrel's 50 points, counted up on the HUD once the award window closed.
expect("watched;ManagerScore.currentScore" 50.0)
# Seven metres off, the blast only shakes the player.
expect("watched;HealthControllerPlayer.hitPoints" 200.0)
message(STATUS "the window shattered and the barrel burst")
