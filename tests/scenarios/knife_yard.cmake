# The knife yard, headless, with the player's keys and look only: the quick knife cuts a zombie
# three times without harming it (zombies shrug the knife off), then kills the beast beside the
# player outright, which pays the knife kill's 1000 points.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P knife_yard.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(knife_test.json scene)
set(watches --watch MeleeKnifeNew.id --watch EnemyDamageNew.hitPoints --watch EnemyTally.hits
            --watch BeastDamageNew.hitPoints --watch ManagerScore.tempScore)
set(input "${SOURCE_DIR}/tests/scenarios/knife_yard.input")

# Just after the third cut: the knife last struck a collider, and the zombie has all its health.
run_salvo(knife_zombie --scene ${scene} --frames 360 --seed 3 --input "${input}" ${watches})
expect("errors" "0")
string(JSON struck GET "${text}" watched MeleeKnifeNew.id)
if(struck EQUAL 0)
  message(FATAL_ERROR "the knife never reached the zombie")
endif()
expect("watched;EnemyDamageNew.hitPoints" "100.0")
expect("watched;EnemyTally.hits" "0")
expect("watched;BeastDamageNew.hitPoints" "400.0")
expect("watched;ManagerScore.tempScore" "0.0")

# The whole run: the beast is gone (its corpse lies in its place), the score holds the bonus.
run_salvo(knife_beast --scene ${scene} --frames 540 --seed 3 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;BeastDamageNew.hitPoints" "")
expect("watched;ManagerScore.tempScore" "1000.0")
expect("watched;EnemyDamageNew.hitPoints" "100.0")
message(STATUS "the knife cut the zombie, which shrugged it off, and killed the beast for 1000")
