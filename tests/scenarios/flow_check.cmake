# Runs salvo headless on a scripted input file and checks its report.
#   cmake -DSALVO=<binary> -DINPUT=<script> -DWORK=<folder> [-DARGS=a,b] [-DSCENE=<index>]
#         [-DSTORE=Key=value,...] [-DLOG=line,...] [-DWATCH=Class.field=value,...]
#         [-DHEARD=clip,...]   (each clip started at least once)
#         [-DFORBID=line,...]  (no such log line)
#         [-DSEED=<store>]     (the run starts on a copy of that store: progress played before)
#         [-DSEED_LEVEL=<index>] (first, on the same store, level <index> is completed and its
#                                 "next mission" pressed, as the earlier play would leave it)
#         -P flow_check.cmake
cmake_minimum_required(VERSION 3.19)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(report "${WORK}/report.json")
if(SEED)
  if(NOT EXISTS "${SEED}")
    message(FATAL_ERROR "no store at ${SEED}: the run that plays the progress before has not run")
  endif()
  file(COPY_FILE "${SEED}" "${WORK}/progress.db")
endif()
if(DEFINED SEED_LEVEL AND NOT SEED_LEVEL STREQUAL "")
  file(WRITE "${WORK}/earlier.input" "5 call LevelManager PlayerCompletedLevel\n"
             "40 click HUD/Panels/CompletePanel/Card/Next\n80 quit\n")
  execute_process(
    COMMAND "${SALVO}" --headless --host auto --level ${SEED_LEVEL} --input "${WORK}/earlier.input"
            --store "${WORK}/progress.db" --settings "${WORK}/settings.conf"
            --report "${WORK}/earlier.json"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the earlier level's run exited with ${status}\n${out}\n${err}")
  endif()
endif()
string(REPLACE "," ";" extra "${ARGS}")
set(watches)
string(REPLACE "," ";" watch_checks "${WATCH}")
foreach(check IN LISTS watch_checks)
  string(REGEX REPLACE "=.*" "" field "${check}")
  list(APPEND watches --watch "${field}")
endforeach()
execute_process(
  COMMAND "${SALVO}" --headless --host auto --input "${INPUT}" --store "${WORK}/progress.db"
          --settings "${WORK}/settings.conf"
          --report "${report}" ${watches} ${extra}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "salvo exited with ${status}\n${out}\n${err}")
endif()
file(READ "${report}" json)

set(failures "")
string(JSON errors GET "${json}" errors)
if(NOT errors EQUAL 0)
  string(APPEND failures "the log holds ${errors} error(s)\n")
endif()
if(DEFINED SCENE)
  string(JSON scene GET "${json}" scene)
  if(NOT scene EQUAL SCENE)
    string(APPEND failures "scene ${scene}, expected ${SCENE}\n")
  endif()
endif()

string(REPLACE "," ";" store_checks "${STORE}")
foreach(check IN LISTS store_checks)
  string(REGEX MATCH "^([^=]+)=(.*)$" unused "${check}")
  string(JSON value ERROR_VARIABLE missing GET "${json}" store "${CMAKE_MATCH_1}")
  if(missing)
    string(APPEND failures "store has no \"${CMAKE_MATCH_1}\"\n")
  elseif(NOT value EQUAL CMAKE_MATCH_2)
    string(APPEND failures "store \"${CMAKE_MATCH_1}\" is ${value}, expected ${CMAKE_MATCH_2}\n")
  endif()
endforeach()

foreach(check IN LISTS watch_checks)
  string(REGEX MATCH "^([^=]+)=(.*)$" unused "${check}")
  string(JSON value ERROR_VARIABLE missing GET "${json}" watched "${CMAKE_MATCH_1}")
  if(missing OR NOT value STREQUAL CMAKE_MATCH_2)
    string(APPEND failures "${CMAKE_MATCH_1} is \"${value}\", expected ${CMAKE_MATCH_2}\n")
  endif()
endforeach()

string(JSON lines LENGTH "${json}" log)
set(texts "")
if(lines GREATER 0)
  math(EXPR last "${lines} - 1")
  foreach(i RANGE ${last})
    string(JSON text GET "${json}" log ${i} text)
    list(APPEND texts "${text}")
  endforeach()
endif()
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

string(REPLACE "," ";" heard_checks "${HEARD}")
foreach(clip IN LISTS heard_checks)
  string(JSON starts ERROR_VARIABLE unheard GET "${json}" heard "${clip}")
  if(unheard OR starts LESS 1)
    string(APPEND failures "never heard \"${clip}\"\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${INPUT}:\n${failures}log: ${texts}")
endif()
