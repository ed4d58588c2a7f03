# The weapons range with explosives, headless: a grenade at the crate stack, a C4 charge stuck
# to the sliding metal plate and set off by the detonator, and a grenade at the player's own
# feet. The report shows the counts spent, the damage the player took by the blast rules, and
# that nothing thrown or blown up is left once the smoke has cleared.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P explosives_range.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(weapons_test.json scene)

run_salvo(explosives_range_idle --scene ${scene} --frames 1500 --seed 5)
string(JSON bodiesBefore GET "${text}" rigidBodies)

run_salvo(explosives_range
          --scene ${scene} --frames 1500 --seed 5
          --input "${SOURCE_DIR}/tests/scenarios/explosives_range.input"
          --watch ScriptExplosives.grenadeCount --watch ExplosivesDrop.count
          --watch HealthControllerPlayer.hitPoints --watch c4RaycastNew.hasHit)
expect("errors" "0")
# Two of the three hand explosives, one of the five charges.
expect("watched;ScriptExplosives.grenadeCount" "1")
expect("watched;ExplosivesDrop.count" "4")
# The grenade at the feet: 200 x (1 - d / 8), whole points, halved.
expect("watched;HealthControllerPlayer.hitPoints" "137.0")
# Nothing thrown is left: no charge, no grenade body, no sound still playing.
expect("watched;c4RaycastNew.hasHit" "")
expect("rigidBodies" "${bodiesBefore}")
expect("playingVoices" "0")
message(STATUS "threw a grenade, stuck C4 to the moving plate and set it off, and was hurt by a grenade at the feet")
