# A player drives the buggy of mission 06 down the docks road into a soldier with keys, axes and
# looks only: the soldier dies and counts for the mission, the buggy comes through its crash,
# and the player gets out and back in.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P vehicles_buggy_ram.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
set(input "${SOURCE_DIR}/tests/scenarios/vehicles_buggy_ram.input")
set(watches --watch LevelManager.m_EnemiesKilled --watch ObjectSpeedNew.lastPosition
            --watch BuggyDamageNew.hitPoints)

# eye_height(<out>): the main camera's height in the report read last.
function(eye_height out)
  string(JSON y GET "${text}" view eye 1)
  set(${out} ${y} PARENT_SCOPE)
endfunction()

run_salvo(rammed --level 5 --frames 1000 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;LevelManager.m_EnemiesKilled" "1")
string(JSON x GET "${text}" watched ObjectSpeedNew.lastPosition 0)
string(JSON z GET "${text}" watched ObjectSpeedNew.lastPosition 2)
if(x LESS 110 OR z GREATER -250)
  message(FATAL_ERROR "the buggy stopped at x ${x}, z ${z}, short of the docks")
endif()
string(JSON left GET "${text}" watched BuggyDamageNew.hitPoints)
if(NOT left GREATER 0 OR NOT left LESS 100)
  message(FATAL_ERROR "the buggy has ${left} hit points after ramming a soldier")
endif()

# On foot by the buggy (the player's eyes), then in it again (the driving camera above it).
run_salvo(out --level 5 --frames 1100 --input "${input}" ${watches})
eye_height(on_foot)
run_salvo(in_again --level 5 --frames 1200 --input "${input}" ${watches})
expect("errors" "0")
eye_height(driving)
if(NOT on_foot LESS 2.5 OR NOT driving GREATER 2.5)
  message(FATAL_ERROR "eyes at ${on_foot} m out of the buggy and ${driving} m back in")
endif()
message(STATUS "rammed a soldier at x ${x}, z ${z} (${left} hit points left), got out and back in")
