# A claymore in the zombies' path, headless, by the player's keys and typing only: on the
# enemies' test scene's ground mission the console switches the hand explosive to claymores,
# the player plants one facing the zombie coming straight at them and backs away. The zombie
# walks into the mine, which clicks, goes off a second later and kills it; one of the three
# given claymores is spent and the mine is gone.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P explosives_claymore.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(enemies_test.json scene)
set(input "${SOURCE_DIR}/tests/scenarios/explosives_claymore.input")

# Planted, not yet walked into.
run_salvo(explosives_claymore_planted --scene ${scene} --frames 300 --seed 7 --input "${input}"
          --watch ScriptExplosives.explType --watch ScriptExplosives.grenadeCount
          --watch ClaymoreMineNew.touched)
expect("errors" "0")
expect("watched;ScriptExplosives.explType" "CLAYMORE")
expect("watched;ScriptExplosives.grenadeCount" "2")
expect("watched;ClaymoreMineNew.touched" "OFF")

run_salvo(explosives_claymore --scene ${scene} --frames 700 --seed 7 --input "${input}"
          --watch EnemyTally.kills --watch ClaymoreMineNew.touched)
expect("errors" "0")
expect("heard;beep_lock" "1")
expect("heard;explosion_3" "1")
expect("watched;ClaymoreMineNew.touched" "")
string(JSON kills GET "${text}" watched EnemyTally.kills)
if(kills LESS 1)
  message(FATAL_ERROR "the claymore killed no zombie")
endif()
message(STATUS "typed the claymore's command, planted one and a zombie walked into it: ${kills} down")
