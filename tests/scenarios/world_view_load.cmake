# The open map loads and runs: the viewing scene (every World* template, one camera) runs
# 120 frames headless without an error line; the time it took is printed.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P world_view_load.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(world_view.json scene)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(report "${WORK_DIR}/world_view_report.json")
file(REMOVE "${report}")

now_us(start)
execute_process(
  COMMAND "${SALVO}" --headless --scene ${scene} --frames 120 --seed 5
          --store "${WORK_DIR}/world_view_store.db" --report "${report}"
  RESULT_VARIABLE status)
now_us(end)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "salvo exited with status ${status}")
endif()

file(READ "${report}" text)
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
