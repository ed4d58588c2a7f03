# The enemies' test scene, headless, in one of two ways:
#   HORDE: ten zombies close in on the player standing still; they beat the player down, the
#          dead body's fade fails the level ("失败").
#   TOWER: the player, who picked the rifle in the armory, fires from the watch tower at the
#          zombies penned below; some die, head shots among the hits, and the player is unhurt.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -DMODE=HORDE|TOWER
#         -P enemies_scenario.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(enemies_test.json scene)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(store "${WORK_DIR}/progress.db")
set(report "${WORK_DIR}/report.json")
set(watches --watch EnemyTally.hits --watch EnemyTally.headShots --watch EnemyTally.kills
            --watch EnemyTally.headShotKills --watch LevelManager.m_Failed
            --watch HealthControllerPlayer.hitPoints)

function(run)
  execute_process(COMMAND "${SALVO}" --headless --host auto --seed 7 --store "${store}"
                          --settings "${WORK_DIR}/settings.conf" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "salvo exited with status ${status}\n${err}")
  endif()
endfunction()

if(MODE STREQUAL "HORDE")
  run(--scene ${scene} --frames 1500 --report "${report}" ${watches})
elseif(MODE STREQUAL "TOWER")
  # The menu first: the mission and the gun, as a player would choose them.
  run(--scene 0 --frames 20 --input "${SOURCE_DIR}/tests/scenarios/enemies_armory.input"
      --report "${WORK_DIR}/menu.json")
  run(--scene ${scene} --frames 1920 --input "${SOURCE_DIR}/tests/scenarios/enemies_tower.input"
      --report "${report}" ${watches})
else()
  message(FATAL_ERROR "MODE must be HORDE or TOWER")
endif()

file(READ "${report}" text)
string(JSON errors GET "${text}" errors)
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "the log holds ${errors} error line(s)")
endif()
string(JSON hits GET "${text}" watched EnemyTally.hits)
string(JSON headShots GET "${text}" watched EnemyTally.headShots)
string(JSON kills GET "${text}" watched EnemyTally.kills)
string(JSON headShotKills GET "${text}" watched EnemyTally.headShotKills)
string(JSON failed GET "${text}" watched LevelManager.m_Failed)
string(JSON lines LENGTH "${text}" log)
set(failures 0)
if(lines GREATER 0)
  math(EXPR lastLine "${lines} - 1")
  foreach(i RANGE ${lastLine})
    string(JSON line GET "${text}" log ${i} text)
    if(line STREQUAL "失败")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endif()
message(STATUS "zombie hits ${hits}, head shots ${headShots}, kills ${kills} "
               "(${headShotKills} by a head shot); 失败 logged ${failures} time(s)")

if(MODE STREQUAL "HORDE")
  if(NOT failed STREQUAL "ON" OR failures EQUAL 0)
    message(FATAL_ERROR "the level did not fail: m_Failed ${failed}, 失败 ${failures} time(s)")
  endif()
  string(JSON health ERROR_VARIABLE alive GET "${text}" watched HealthControllerPlayer.hitPoints)
  if(NOT health STREQUAL "")
    message(FATAL_ERROR "the player is still up with ${health} hit points")
  endif()
else()
  if(kills LESS 1 OR headShots LESS 1)
    message(FATAL_ERROR "no zombie fell to the rifle with head shots counted")
  endif()
  string(JSON health GET "${text}" watched HealthControllerPlayer.hitPoints)
  if(NOT failed STREQUAL "OFF" OR NOT health STREQUAL "200.0")
    message(FATAL_ERROR "the player came to harm on the tower: ${health} hit points")
  endif()
endif()
