# A player gets into the buggy beside it and drives it flat out into three zombies coming down a
# yard, with keys, axes and a look only: every zombie it meets dies under it, the buggy comes
# through the crashes, and the player brakes and gets out.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P vehicles_zombie_ram.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scratch_assets("${SOURCE_DIR}/tests/scenarios/vehicles_zombie_ram.json")
set(input "${SOURCE_DIR}/tests/scenarios/vehicles_zombie_ram.input")
set(watches --watch EnemyTally.kills --watch BuggyDamageNew.hitPoints
            --watch UseVehicleNew.inCar --watch ObjectSpeedNew.speed)

# On the way, fast enough to ram (above 5 m/s) and nobody down yet.
run_salvo(closing_in --assets "${assets}" --scene 0 --frames 200 --seed 3 --input "${input}"
          ${watches})
expect("errors" "0")
expect("watched;UseVehicleNew.inCar" "ON")
expect("watched;EnemyTally.kills" "0")
string(JSON speed GET "${text}" watched ObjectSpeedNew.speed)
if(NOT speed GREATER 5)
  message(FATAL_ERROR "the buggy runs at ${speed} m/s, too slow to ram")
endif()

# Through the horde, stopped and out.
run_salvo(through --assets "${assets}" --scene 0 --frames 560 --seed 3 --input "${input}"
          ${watches})
expect("errors" "0")
expect("watched;EnemyTally.kills" "3")
expect("watched;UseVehicleNew.inCar" "OFF")
string(JSON left GET "${text}" watched BuggyDamageNew.hitPoints)
if(NOT left GREATER 0)
  message(FATAL_ERROR "the buggy did not come through the horde (${left} hit points)")
endif()
message(STATUS "three zombies run over, the buggy left with ${left} hit points")
