# A key binding changed in the menu's settings is kept for the next run and drives the game:
# the first run binds Crouch to X on the controls list; the second, a level, holds X and the
# player crouches, while C (the old key) no longer does.
cmake_minimum_required(VERSION 3.19)
include(${SOURCE_DIR}/tests/scenarios/ScenarioSupport.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(settings "${WORK_DIR}/settings.conf")
set(SETTINGS "${settings}")

file(WRITE "${WORK_DIR}/bind.input" "5 click MenuCanvas/Home/PlayButton
10 click MenuCanvas/ModeSelect/SettingsCard
20 click MenuCanvas/Settings/Controls/Bind4
30 tap X
40 quit
")
execute_process(COMMAND "${SALVO}" --headless --input "${WORK_DIR}/bind.input" --settings
                        "${settings}" --store "${WORK_DIR}/bind.db" RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${settings}")
  message(FATAL_ERROR "binding run: status ${status}, settings file written: no")
endif()
file(STRINGS "${settings}" crouch REGEX "^bind Crouch = ")
if(NOT crouch STREQUAL "bind Crouch = X GamepadB")
  message(FATAL_ERROR "settings file keeps \"${crouch}\"")
endif()

# Each key held from frame 100; the stance is read at the end.
foreach(case "X;1" "C;0")
  list(GET case 0 key)
  list(GET case 1 stance)
  file(WRITE "${WORK_DIR}/crouch_${key}.input" "100 down ${key}\n160 quit\n")
  run_salvo(crouch_${key} --level 0 --input "${WORK_DIR}/crouch_${key}.input"
            --watch PlayerController.state)
  expect("watched;PlayerController.state" ${stance})
endforeach()
