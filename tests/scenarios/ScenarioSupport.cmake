# Shared by the scenario scripts.
#
# scene_index(<file> <out>): the index of scenes/<file> in assets/scenes.json, so scenarios do
# not depend on the order of the list. Stops the script when the scene is not listed.
function(scene_index file out)
  file(READ "${SOURCE_DIR}/assets/scenes.json" scenes)
  string(JSON count LENGTH "${scenes}" scenes)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON listed GET "${scenes}" scenes ${index})
    if(listed STREQUAL "scenes/${file}")
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "scenes/${file} is not listed in assets/scenes.json")
endfunction()

# expect(<json path> <expected>): the report text in `text` (read by the caller) holds that
# value at that path (a list such as "watched;Class.field;0"); stops the script otherwise.
function(expect path expected)
  string(JSON actual GET "${text}" ${path})
  if(NOT actual STREQUAL expected)
    string(REPLACE ";" "." shown "${path}")
    message(FATAL_ERROR "${shown}: expected ${expected}, got ${actual}")
  endif()
endfunction()

# now_us(<out>): microseconds since the epoch, read in one go so a second can't tick between.
function(now_us out)
  string(TIMESTAMP value "%s%f")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# run_salvo(<name> <argument>...): runs salvo headless with a fresh store and report named after
# <name> in WORK_DIR, stops the script when salvo fails, and reads the report into `text`. The
# settings file is ${SETTINGS} when set, else one of its own (so no player's settings count).
function(run_salvo name)
  file(MAKE_DIRECTORY "${WORK_DIR}")
  set(report "${WORK_DIR}/${name}_report.json")
  set(store "${WORK_DIR}/${name}_store.db")
  file(REMOVE "${report}" "${store}")
  set(settings "${WORK_DIR}/${name}_settings.conf")
  if(DEFINED SETTINGS)
    set(settings "${SETTINGS}")
  endif()
  execute_process(COMMAND "${SALVO}" --headless --store "${store}" --report "${report}"
                          --settings "${settings}" ${ARGN}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "salvo exited with status ${status}")
  endif()
  file(READ "${report}" report_text)
  set(text "${report_text}" PARENT_SCOPE)
endfunction()

# scratch_assets(<scene file> <name>): a fresh assets folder in WORK_DIR that links the real
# one's folders and serves <scene file> as its only scene, scenes/<name>.json. Sets `assets`.
function(scratch_assets scene name)
  set(folder "${WORK_DIR}/assets")
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${folder}/scenes")
  file(GLOB entries LIST_DIRECTORIES true "${SOURCE_DIR}/assets/*")
  foreach(entry ${entries})
    get_filename_component(entry_name "${entry}" NAME)
    if(IS_DIRECTORY "${entry}" AND NOT entry_name STREQUAL "scenes")
      file(CREATE_LINK "${entry}" "${folder}/${entry_name}" SYMBOLIC)
    endif()
  endforeach()
  file(CREATE_LINK "${scene}" "${folder}/scenes/${name}.json" SYMBOLIC)
  file(WRITE "${folder}/scenes.json" "{\"scenes\": [\"scenes/${name}.json\"]}\n")
  set(assets "${folder}" PARENT_SCOPE)
endfunction()
