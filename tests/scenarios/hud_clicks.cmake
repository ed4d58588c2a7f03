# Clicks on HUD buttons never shoot: in mission 01 the player pauses (Esc) and clicks RESUME,
# opens the skills (K) and clicks the window's close button; the ammunition is what it was at
# the start. The same click made while aiming fires one round, as it should.
cmake_minimum_required(VERSION 3.19)
include(${SOURCE_DIR}/tests/scenarios/ScenarioSupport.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")

# The panels' canvas is laid out for 1152 x 648 in the 1280 x 720 screen: RESUME's middle is at
# (640, 427) and the skill window's close button at (993, 635), from the bottom left.
set(buttons "100 tap Escape
110 pointer 640 427
111 tap Mouse0
130 tap K
140 pointer 993 635
141 tap Mouse0
")
set(aimed "160 tap Mouse0\n")
foreach(case "still;;;" "buttons;${buttons};;" "aimed;${buttons}${aimed};fired")
  list(GET case 0 name)
  list(GET case 1 script)
  file(WRITE "${WORK_DIR}/${name}.input" "${script}200 quit\n")
  run_salvo(${name} --level 0 --input "${WORK_DIR}/${name}.input" --watch WeaponsPlayer.bullets
            --watch LevelManager.m_Paused)
  string(JSON bullets GET "${text}" watched WeaponsPlayer.bullets)
  set(bullets_${name} ${bullets})
  expect("watched;LevelManager.m_Paused" OFF)
  expect("errors" 0)
endforeach()
if(NOT bullets_buttons EQUAL bullets_still)
  message(FATAL_ERROR "clicks on buttons left ${bullets_buttons} rounds of ${bullets_still}")
endif()
math(EXPR one_less "${bullets_still} - 1")
if(NOT bullets_aimed EQUAL one_less)
  message(FATAL_ERROR "a click while aiming left ${bullets_aimed} rounds of ${bullets_still}")
endif()
