# A sticky bomb on the weapons range's sliding metal plate, headless, by the player's keys and
# typing only: the console switches the hand explosive to sticky bombs, the bomb thrown at the
# plate sticks to it, beeps and goes off. The player, out of the blast's reach, is unhurt; one
# of the three given bombs is spent and nothing of the bomb is left once its smoke has cleared.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P explosives_sticky.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(weapons_test.json scene)
set(input "${SOURCE_DIR}/tests/scenarios/explosives_sticky.input")

run_salvo(explosives_sticky_idle --scene ${scene} --frames 1000 --seed 5)
string(JSON bodiesBefore GET "${text}" rigidBodies)
string(JSON voicesBefore GET "${text}" playingVoices)

# Stuck and beeping, the fuse still running.
run_salvo(explosives_sticky_stuck --scene ${scene} --frames 420 --seed 5 --input "${input}"
          --watch ScriptExplosives.explType --watch StickGrenadeScriptNew.hasHit
          --watch StickGrenadeScriptNew.follow)
expect("errors" "0")
expect("watched;ScriptExplosives.explType" "STICKY")
expect("watched;StickGrenadeScriptNew.hasHit" "ON")
expect("watched;StickGrenadeScriptNew.follow" "Anchor")
expect("heard;impact_metal_1" "1")

run_salvo(explosives_sticky --scene ${scene} --frames 1000 --seed 5 --input "${input}"
          --watch ScriptExplosives.grenadeCount --watch HealthControllerPlayer.hitPoints
          --watch StickGrenadeScriptNew.hasHit)
expect("errors" "0")
expect("watched;ScriptExplosives.grenadeCount" "2")
expect("heard;explosion_1" "1")
expect("watched;HealthControllerPlayer.hitPoints" "200.0")
expect("watched;StickGrenadeScriptNew.hasHit" "")
expect("rigidBodies" "${bodiesBefore}")
expect("playingVoices" "${voicesBefore}")
message(STATUS "typed the sticky bomb's command, stuck a bomb to the sliding plate and set it off")
