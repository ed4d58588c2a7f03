# A player drives the sedan by the highway at the city's south edge to the base gate using only
# keys, axes and a look: sampled along the way (the same scripted run stopped at later and later
# frames), the car is always on the highway or the base road; at the end it stands before the
# gate and the player is out on foot.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P vehicles_drive_to_base.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
set(input "${SOURCE_DIR}/tests/scenarios/vehicles_drive_to_base.input")

# on_road(<x> <z> <out>): inside the highway (z -6..6) or the base road (x 255..265, z 6..190).
function(on_road x z out)
  set(result OFF)
  if(x GREATER_EQUAL -262 AND x LESS_EQUAL 275 AND z GREATER_EQUAL -6 AND z LESS_EQUAL 6)
    set(result ON)
  endif()
  if(x GREATER_EQUAL 255 AND x LESS_EQUAL 265 AND z GREATER_EQUAL 6 AND z LESS_EQUAL 190)
    set(result ON)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The first car controller of the map is this sedan's.
foreach(frames 250 400 550 700 850 1000 1100 1150 1200 1250 1350 1500 1600 1780)
  run_salvo(drive_${frames} --level 1 --frames ${frames} --input "${input}"
            --watch CarController.position --watch UseVehicleNew2.inCar)
  expect("errors" "0")
  string(JSON x GET "${text}" watched CarController.position 0)
  string(JSON z GET "${text}" watched CarController.position 2)
  on_road(${x} ${z} road)
  if(NOT road)
    message(FATAL_ERROR "frame ${frames}: the car left the road at x ${x}, z ${z}")
  endif()
  message(STATUS "frame ${frames}: x ${x}, z ${z}")
endforeach()
if(z LESS 90 OR x LESS 255)
  message(FATAL_ERROR "the car stopped at x ${x}, z ${z}, short of the base gate")
endif()
expect("watched;UseVehicleNew2.inCar" "OFF")
message(STATUS "drove from the city's edge to the base gate on the roads and got out")
