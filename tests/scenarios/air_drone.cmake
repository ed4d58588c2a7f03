# The drone yard, headless: an orb drone left alone shoots the standing player; a player who
# keeps moving and shoots back with the starter pistol brings it down unharmed. Keys and look
# only.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P air_drone.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(air_drone_test.json scene)
set(watches --watch HealthController.maxHitPoints --watch HealthControllerPlayer.hitPoints)

# Left alone for 7 s the drone's gun finds the player.
run_salvo(drone_alone --scene ${scene} --frames 420 --seed 1 ${watches})
expect("errors" "0")
string(JSON health GET "${text}" watched HealthControllerPlayer.hitPoints)
if(NOT health LESS 200)
  message(FATAL_ERROR "the drone never hit the player")
endif()
expect("watched;HealthController.maxHitPoints" "100.0")

# Moving and shooting back: the drone falls and the player is unhurt.
run_salvo(drone_down --scene ${scene} --frames 420 --seed 1
          --input "${SOURCE_DIR}/tests/scenarios/air_drone.input" ${watches})
expect("errors" "0")
expect("watched;HealthController.maxHitPoints" "")
expect("watched;HealthControllerPlayer.hitPoints" "200.0")
message(STATUS "the drone hit a player who stood still and fell to one who shot back")
