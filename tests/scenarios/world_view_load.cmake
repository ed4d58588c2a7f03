# The open map loads and runs: the viewing scene (every World* template, one camera) runs
# 120 frames headless without an error line; the time it took is printed.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P world_view_load.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(world_view.json scene)

now_us(start)
run_salvo(world_view --scene ${scene} --frames 120 --seed 5)
now_us(end)

string(JSON frames GET "${text}" frames)
string(JSON errors GET "${text}" errors)
if(NOT frames EQUAL 120)
  message(FATAL_ERROR "ran ${frames} frames, not 120")
endif()
if(NOT errors EQUAL 0)
  string(JSON count LENGTH "${text}" log)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON level GET "${text}" log ${i} level)
    if(level STREQUAL "error")
      string(JSON line GET "${text}" log ${i} text)
      message(STATUS "error line: ${line}")
    endif()
  endforeach()
  message(FATAL_ERROR "${errors} error lines in the log")
endif()
math(EXPR elapsed_ms "(${end} - ${start}) / 1000")
message(STATUS "world view: loaded and ran 120 headless frames in ${elapsed_ms} ms")
