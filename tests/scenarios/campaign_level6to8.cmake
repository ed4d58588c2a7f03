# A drop mission played from the menu by the player's inputs only (campaign_level<LEVEL>.input):
# the store is first seeded as a player who has come this far holds it (the rifle from the
# armory, the level before won: 3 gold), then the played run starts at the menu. At its end the
# menu is back, the next level is open and the mission paid its 3 gold.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -DLEVEL=<6..8>
#         -P campaign_level6to8.cmake
cmake_minimum_required(VERSION 3.19)
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
set(scenarios "${SOURCE_DIR}/tests/scenarios")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(store "${WORK_DIR}/progress.db")
set(settings "${WORK_DIR}/settings.conf")

# seed(<argument>...): one headless run on the shared store, stopping the script if it fails.
function(seed)
  execute_process(COMMAND "${SALVO}" --headless --store "${store}" --settings "${settings}"
                          --report "${WORK_DIR}/seed_report.json" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "seeding the store: salvo exited with status ${status}")
  endif()
endfunction()
seed(--scene 0 --input "${scenarios}/campaign_level6to8_armory.input")
math(EXPR before "${LEVEL} - 1")
seed(--level ${before} --input "${scenarios}/campaign_level6to8_unlock.input")

set(report "${WORK_DIR}/report.json")
execute_process(COMMAND "${SALVO}" --headless --host auto --store "${store}" --settings "${settings}"
                        --report "${report}" --input "${scenarios}/campaign_level${LEVEL}.input"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "salvo exited with status ${status}")
endif()
file(READ "${report}" text)
expect("errors" "0")
expect("scene" "0")
math(EXPR next "${LEVEL} + 1")
expect("store;LevelUnlocked" "${next}")
expect("store;TotalGold" "6")
expect("store;SelectedLevel" "${LEVEL}")

# The mission's steps as the level saw them, in its log.
string(JSON lines LENGTH "${text}" log)
math(EXPR last "${lines} - 1")
set(texts "")
foreach(i RANGE ${last})
  string(JSON line GET "${text}" log ${i} text)
  list(APPEND texts "${line}")
endforeach()
# "hahah": the kill target met, the helicopter shown; "胜利": the level won.
foreach(wanted "hahah" "胜利")
  if(NOT wanted IN_LIST texts)
    message(FATAL_ERROR "no log line \"${wanted}\"")
  endif()
endforeach()
if("失败" IN_LIST texts)
  message(FATAL_ERROR "the mission failed on the way")
endif()
message(STATUS "mission of level ${LEVEL} won from the menu: level ${next} open, 6 gold")
