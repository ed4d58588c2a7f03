# The player climbs the test scene's tower, jumps, opens the parachute and lands: the level sees
# the parachute open (its Parashot flag), the player takes no damage and stands on the ground
# again with the parachute gone.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P player_parachute.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(player_test.json scene)

run_salvo(player_parachute
          --scene ${scene} --frames 1100 --seed 7
          --input "${SOURCE_DIR}/tests/scenarios/player_parachute.input"
          --watch LevelManager.m_levels --watch HealthControllerPlayer.hitPoints
          --watch PlayerController.parachute --watch PlayerController.grounded
          --watch PlayerController.highestPoint)
expect("errors" "0")
# The last fall began at the top of the jump off the roof, 28 m up.
string(JSON highest GET "${text}" watched PlayerController.highestPoint)
if(NOT highest GREATER 29)
  message(FATAL_ERROR "the player never got onto the roof: highest point ${highest}")
endif()
expect("watched;LevelManager.m_levels;0;Parashot" "ON")
expect("watched;HealthControllerPlayer.hitPoints" "200.0")
expect("watched;PlayerController.parachute" "OFF")
expect("watched;PlayerController.grounded" "ON")
message(STATUS "climbed, jumped, opened the parachute and landed unhurt")
