# The weapons range, headless: the starter pistol is drawn and fired, dropped for the rifle on the
# table, the sniper rifle is bought into the second slot and fired through the scope, and the
# rifle fires a burst. The report shows what the inventory holds and what the purchase cost.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P weapons_range.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(weapons_test.json scene)

run_salvo(weapons_range
          --scene ${scene} --frames 1300 --seed 3
          --input "${SOURCE_DIR}/tests/scenarios/weapons_range.input"
          --watch WeaponsPlayer.weaponsInUse --watch WeaponsPlayer.currentWeapon
          --watch WeaponsPlayer.bullets --watch WeaponsPlayer.mags
          --watch ManagerScore.currentScore)
expect("errors" "0")
# Slot 1 holds the rifle from the table (list entry 5), slot 2 the bought sniper rifle (4).
expect("watched;WeaponsPlayer.weaponsInUse;0" "5")
expect("watched;WeaponsPlayer.weaponsInUse;1" "4")
expect("watched;WeaponsPlayer.currentWeapon" "0")
# Five rounds of the burst gone from a full magazine, four magazines in reserve.
expect("watched;WeaponsPlayer.bullets" "25")
expect("watched;WeaponsPlayer.mags" "4")
expect("watched;ManagerScore.currentScore" "700.0")
message(STATUS "fired, reloaded, dropped, picked up, bought and switched")
