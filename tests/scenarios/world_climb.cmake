# The open map carries the player: from the foot of a stairwell or a ladder, walking straight
# ahead brings the player to the end point placed at the top. The scene is the whole world
# (tests/scenarios/world_climb_<CLIMB>.json, written by tools/world/generate_world.py) with
# the player and a level manager, served from a scratch assets folder that links the real one.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -DCLIMB=<name> -P world_climb.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scratch_assets("${SOURCE_DIR}/tests/scenarios/world_climb_${CLIMB}.json" climb)

run_salvo(climb
          --assets "${assets}" --scene 0 --frames 720 --seed 3
          --input "${SOURCE_DIR}/tests/scenarios/world_climb.input")
string(JSON errors GET "${text}" errors)
string(JSON count LENGTH "${text}" log)
set(reached OFF)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON line GET "${text}" log ${i} text)
  if(line STREQUAL "End point reached by PlayerController")
    set(reached ON)
  endif()
  string(JSON level GET "${text}" log ${i} level)
  if(level STREQUAL "error")
    message(STATUS "error line: ${line}")
  endif()
endforeach()
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "${errors} error lines in the log")
endif()
if(NOT reached)
  message(FATAL_ERROR "${CLIMB}: the player never reached the end point at the top")
endif()
message(STATUS "${CLIMB}: the player reached the top")
