# A later mission played from the menu, headless, on a progress store that has just finished
# the mission before it. The first run stands in for the earlier play: it completes level
# SEED_LEVEL and presses "next mission" on the complete panel, so the menu comes back with
# LEVEL chosen. The played run then uses the player's inputs only (INPUT): CONTINUE, the
# briefing, the mission, the complete panel's home button. The report must hold the store
# values and log lines asked for, and none of the lines forbidden.
#   cmake -DSALVO=<salvo> -DWORK_DIR=<scratch folder> -DSEED_LEVEL=<index> -DINPUT=<script>
#         [-DSTORE=Key=value,...] [-DLOG=line,...] [-DFORBID=line,...]
#         -P campaign_level_seeded.cmake
cmake_minimum_required(VERSION 3.19)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(store "${WORK_DIR}/progress.db")
set(report "${WORK_DIR}/report.json")
file(WRITE "${WORK_DIR}/earlier.input"
     "5 call LevelManager PlayerCompletedLevel\n40 click HUD/Panels/CompletePanel/Card/Next\n80 quit\n")

function(play)
  execute_process(COMMAND "${SALVO}" --headless --host auto --store "${store}"
                          --settings "${WORK_DIR}/settings.conf" --report "${report}" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "salvo exited with ${status}\n${err}")
  endif()
endfunction()

play(--level ${SEED_LEVEL} --input "${WORK_DIR}/earlier.input")
play(--scene 0 --input "${INPUT}")
file(READ "${report}" json)

set(failures "")
string(JSON errors GET "${json}" errors)
if(NOT errors EQUAL 0)
  string(APPEND failures "the log holds ${errors} error(s)\n")
endif()
string(JSON scene GET "${json}" scene)
if(NOT scene EQUAL 0)
  string(APPEND failures "the run ended in scene ${scene}, not back in the menu\n")
endif()
string(REPLACE "," ";" store_checks "${STORE}")
foreach(check IN LISTS store_checks)
  string(REGEX MATCH "^([^=]+)=(.*)$" unused "${check}")
  string(JSON value ERROR_VARIABLE missing GET "${json}" store "${CMAKE_MATCH_1}")
  if(missing OR NOT value EQUAL CMAKE_MATCH_2)
    string(APPEND failures "store \"${CMAKE_MATCH_1}\" is ${value}, expected ${CMAKE_MATCH_2}\n")
  endif()
endforeach()
string(JSON lines LENGTH "${json}" log)
set(texts "")
math(EXPR last "${lines} - 1")
foreach(i RANGE ${last})
  string(JSON text GET "${json}" log ${i} text)
  list(APPEND texts "${text}")
endforeach()
string(REPLACE "," ";" log_checks "${LOG}")
foreach(wanted IN LISTS log_checks)
  if(NOT wanted IN_LIST texts)
    string(APPEND failures "no log line \"${wanted}\"\n")
  endif()
endforeach()
string(REPLACE "," ";" forbidden "${FORBID}")
foreach(unwanted IN LISTS forbidden)
  if(unwanted IN_LIST texts)
    string(APPEND failures "the log says \"${unwanted}\"\n")
  endif()
endforeach()
if(failures)
  list(REMOVE_DUPLICATES texts)
  message(FATAL_ERROR "${INPUT}:\n${failures}log: ${texts}")
endif()
