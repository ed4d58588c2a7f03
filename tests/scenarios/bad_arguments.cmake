# Bad arguments and files: each is refused with one line on stderr naming the problem, exit
# status 2, before anything runs, and the store path is left exactly as it was found.
#   cmake -DSALVO=<binary> -DSOURCE_DIR=<source> -DWORK_DIR=<folder> -P bad_arguments.cmake
cmake_minimum_required(VERSION 3.19)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/folder_store")
set(store "${WORK_DIR}/progress.db")
execute_process(COMMAND mkfifo "${WORK_DIR}/fifo_store" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
file(CREATE_LINK "${WORK_DIR}/nothing" "${WORK_DIR}/dangling_store" SYMBOLIC)
file(WRITE "${WORK_DIR}/unknown_key.input" "1 tap Fier1\n")
file(WRITE "${WORK_DIR}/unknown_axis.input" "1 axis Mouse Z 0.5\n")
file(WRITE "${WORK_DIR}/negative_frame.input" "-3 tap Fire1\n")

# Each case: the arguments (separated by |) and words the one line must hold.
set(cases
    "--frames|100000000000=--frames"
    "--frames|-1=--frames"
    "--dt|nan=--dt"
    "--dt|inf=--dt"
    "--at-frame|-3=--at-frame"
    "--level|11=--level 11: the game map has levels 0 to 10"
    "--level|-1=--level -1"
    "--scene|99=--scene 99"
    "--input|/dev/zero=/dev/zero: longer than"
    "--input|${WORK_DIR}/unknown_key.input=unknown_key.input:1: \"Fier1\" is not a button or key"
    "--input|${WORK_DIR}/unknown_axis.input=unknown_axis.input:1: \"Mouse Z\" is not an axis"
    "--input|${WORK_DIR}/negative_frame.input=negative_frame.input:1"
    "--store|/dev/null=/dev/null is a device"
    "--store|${WORK_DIR}/folder_store=folder_store is a folder"
    "--store|${WORK_DIR}/fifo_store=fifo_store is a FIFO"
    "--store|${WORK_DIR}/dangling_store=dangling_store is a link to nothing")

set(failures "")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^=]*)=(.*)$" unused "${case}")
  set(wanted "${CMAKE_MATCH_2}")
  string(REPLACE "|" ";" arguments "${CMAKE_MATCH_1}")
  # A case of its own store replaces the harmless default one.
  set(store_argument --store "${store}")
  if(arguments MATCHES "^--store")
    set(store_argument "")
  endif()
  execute_process(COMMAND "${SALVO}" --headless --frames 5 ${store_argument} ${arguments}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  string(STRIP "${err}" line)
  string(FIND "${line}" "\n" newline)
  string(FIND "${line}" "${wanted}" found)
  if(NOT status EQUAL 2 OR NOT newline EQUAL -1 OR found EQUAL -1)
    string(APPEND failures "${arguments}: status ${status}, stderr:\n${err}\n")
  endif()
endforeach()

# Nothing at a refused store path was moved, replaced or joined by a fresh store.
if(NOT IS_DIRECTORY "${WORK_DIR}/folder_store" OR NOT IS_SYMLINK "${WORK_DIR}/dangling_store"
   OR EXISTS "${WORK_DIR}/nothing")
  string(APPEND failures "a refused store path was changed\n")
endif()
file(GLOB moved "${WORK_DIR}/*broken*" "/dev/null.broken*")
if(moved)
  string(APPEND failures "moved aside: ${moved}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
