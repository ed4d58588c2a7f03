# The air range, headless, with the player's keys and look only: the rocket launcher is taken
# from the table, the crossing jet is held in the sights until it is locked ("JetLock"), and the
# homing rocket brings it down for its 500 points.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P air_range.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(air_test.json scene)
set(watches --watch JetDamageNew.hitPoints --watch ManagerScore.tempScore
            --watch CheckTargetNew.timer --watch RocketNew.target)
set(input "${SOURCE_DIR}/tests/scenarios/air_launcher.input")

# Just before the shot: the launcher is in hand and the jet is locked.
run_salvo(air_locked --scene ${scene} --frames 329 --seed 1 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;JetDamageNew.hitPoints" "400.0")
string(JSON timer GET "${text}" watched CheckTargetNew.timer)
if(timer GREATER 0)
  message(FATAL_ERROR "the lock never completed: ${timer} s left")
endif()

# Half a second after the shot the rocket has found the locked jet and homes on it.
run_salvo(air_homing --scene ${scene} --frames 370 --seed 1 --input "${input}" ${watches})
expect("watched;RocketNew.target" "JetLock")

# The whole run: the jet is gone and the kill is paid.
run_salvo(air_kill --scene ${scene} --frames 600 --seed 1 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;JetDamageNew.hitPoints" "")
expect("watched;ManagerScore.tempScore" "500.0")
message(STATUS "the launcher locked on to the jet and its rocket brought it down for 500")

# The bow: taken from the small table, an arrow loosed at the car driving across the range
# sticks in it and rides along with it (the input goes on to the explosive arrow, after the
# frames of this run).
run_salvo(air_bow --scene ${scene} --frames 420 --seed 1
          --input "${SOURCE_DIR}/tests/scenarios/air_bow.input" --watch ArrowNew.hasHit
          --watch ArrowNew.follow --watch WeaponsPlayer.weaponsInUse)
expect("errors" "0")
expect("watched;ArrowNew.hasHit" "ON")
expect("watched;ArrowNew.follow" "Arrow anchor")
message(STATUS "an arrow from the bow stuck in the moving car and rode along with it")

# H loads the explosive arrow: the second one loosed at the car bursts where it strikes (a
# plain arrow would have stuck with a second metal clank).
run_salvo(air_bow_explosive --scene ${scene} --frames 600 --seed 1
          --input "${SOURCE_DIR}/tests/scenarios/air_bow.input")
expect("errors" "0")
expect("heard;impact_metal_1" "1")
expect("heard;explosion_1" "1")
message(STATUS "after H the bow's next arrow burst on the car")
