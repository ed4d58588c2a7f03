# A grenade into a pen of zombies, headless: the tower mission of the enemies' test scene is
# chosen in the menu as the enemies' tower scenario does, then the player on the tower lobs one
# hand grenade into the pen. Its blast kills the zombies near where it lands and leaves the
# player, far above, unhurt.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P explosives_tower.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(enemies_test.json scene)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(store "${WORK_DIR}/progress.db")
set(report "${WORK_DIR}/report.json")
foreach(run "--scene;0;--frames;20;--input;${SOURCE_DIR}/tests/scenarios/enemies_armory.input"
            "--scene;${scene};--frames;420;--input;${SOURCE_DIR}/tests/scenarios/explosives_tower.input")
  execute_process(COMMAND "${SALVO}" --headless --host auto --seed 7 --store "${store}"
                          --report "${report}" ${run}
                          --watch EnemyTally.kills --watch HealthControllerPlayer.hitPoints
                          --watch ScriptExplosives.grenadeCount
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "salvo exited with status ${status}")
  endif()
endforeach()
file(READ "${report}" text)
expect("errors" "0")
expect("watched;ScriptExplosives.grenadeCount" "2")
expect("watched;HealthControllerPlayer.hitPoints" "200.0")
string(JSON kills GET "${text}" watched EnemyTally.kills)
if(kills LESS 3)
  message(FATAL_ERROR "the grenade killed ${kills} zombie(s) in the pen, expected 3 or more")
endif()
message(STATUS "one grenade, ${kills} zombies down in the pen")
