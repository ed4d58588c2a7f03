# A player drives the buggy of mission 06 into the arena's wall with keys and axes only: the
# first crash costs it hit points, a later one blows it apart; the driver is thrown out dead and
# the mission fails. Only the other buggy on the map is left.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P vehicles_buggy_crash.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
set(input "${SOURCE_DIR}/tests/scenarios/vehicles_buggy_crash.input")
set(watches --watch BuggyDamageNew.hitPoints --watch ObjectSpeedNew.lastPosition
            --watch LevelManager.m_Failed)

run_salvo(before --level 5 --frames 600 --input "${input}" ${watches})
expect("errors" "0")
string(JSON left GET "${text}" watched BuggyDamageNew.hitPoints)
if(NOT left GREATER 0 OR NOT left LESS 100)
  message(FATAL_ERROR "after the first crash the buggy has ${left} of its 100 hit points")
endif()
expect("watched;LevelManager.m_Failed" "OFF")

run_salvo(after --level 5 --frames 9000 --input "${input}" ${watches})
expect("errors" "0")
# The buggy by the arena is gone: the first buggy left is the one in the hills.
expect("watched;ObjectSpeedNew.lastPosition;0" "-158.0")
expect("watched;BuggyDamageNew.hitPoints" "100")
expect("watched;LevelManager.m_Failed" "ON")
message(STATUS "crashed: ${left} hit points left; then blown apart, the driver thrown out dead")
