# A key binding changed in the menu's settings is kept for the next run and drives the game:
# the first run binds Crouch to X and Reload to T on the controls list; then, in a level, X
# crouches and T reloads, while C and R (the old keys) no longer do.
cmake_minimum_required(VERSION 3.19)
include(${SOURCE_DIR}/tests/scenarios/ScenarioSupport.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(settings "${WORK_DIR}/settings.conf")
set(SETTINGS "${settings}")

file(WRITE "${WORK_DIR}/bind.input" "5 click MenuCanvas/Home/PlayButton
10 click MenuCanvas/ModeSelect/SettingsCard
20 click MenuCanvas/Settings/Controls/Bind15
30 tap X
40 click MenuCanvas/Settings/Controls/Bind2
50 tap T
60 quit
")
execute_process(COMMAND "${SALVO}" --headless --input "${WORK_DIR}/bind.input" --settings
                        "${settings}" --store "${WORK_DIR}/bind.db" RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${settings}")
  message(FATAL_ERROR "binding run: status ${status}, settings file written: no")
endif()
file(STRINGS "${settings}" bindings REGEX "^bind ")
if(NOT bindings STREQUAL "bind Reload = T GamepadX;bind Crouch = X GamepadB")
  message(FATAL_ERROR "settings file keeps \"${bindings}\"")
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

# Three rounds fired, then each key pressed: the magazine is full again only through T.
set(shots "100 tap Mouse0\n115 tap Mouse0\n130 tap Mouse0\n")
foreach(key "none" "T" "R")
  set(press "")
  if(NOT key STREQUAL "none")
    set(press "160 tap ${key}\n")
  endif()
  file(WRITE "${WORK_DIR}/reload_${key}.input" "${shots}${press}400 quit\n")
  run_salvo(reload_${key} --level 0 --input "${WORK_DIR}/reload_${key}.input"
            --watch WeaponsPlayer.bullets)
  string(JSON bullets_${key} GET "${text}" watched WeaponsPlayer.bullets)
endforeach()
file(WRITE "${WORK_DIR}/full.input" "400 quit\n")
run_salvo(full --level 0 --input "${WORK_DIR}/full.input" --watch WeaponsPlayer.bullets)
string(JSON full GET "${text}" watched WeaponsPlayer.bullets)
math(EXPR fired "${full} - 3")
if(NOT bullets_none EQUAL fired OR NOT bullets_R EQUAL fired OR NOT bullets_T EQUAL full)
  message(FATAL_ERROR "rounds after three shots: ${bullets_none} with no key, "
                      "${bullets_R} after R, ${bullets_T} after T (full: ${full})")
endif()
