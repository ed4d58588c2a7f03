# Mission 05 on the game map, headless, by the player's keys, clicks and look: the briefing is
# closed, the rocket launcher is taken from beside the airfield road, the jet without flares
# circling over the apron is locked and the homing rocket brings it down for 500 points.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P air_airfield.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
set(input "${SOURCE_DIR}/tests/scenarios/air_airfield.input")
set(watches --watch RocketNew.target --watch ManagerScore.tempScore --watch WeaponsPlayer.weaponsInUse)

# The rocket is away and homing on the locked jet.
run_salvo(airfield_homing --level 4 --frames 470 --seed 1 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;RocketNew.target" "JetLock")
expect("watched;WeaponsPlayer.weaponsInUse;0" "8")

# The jet is down and paid for.
run_salvo(airfield_kill --level 4 --frames 700 --seed 1 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;ManagerScore.tempScore" "500.0")
message(STATUS "over the airfield the launcher locked on to a jet and brought it down")
