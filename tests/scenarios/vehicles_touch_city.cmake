# With --touch, the on-screen controls follow the player into the car and out again: on foot the
# stick is the walking joystick and the fire button is up; in the sedan the steering wheel takes
# the stick's place and fire, jump, crouch, grenade, knife and aim are gone (the first button
# left is reload); out again, the walking set is back. The first live stick and button stand for
# the set on screen.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P vehicles_touch_city.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
set(input "${SOURCE_DIR}/tests/scenarios/vehicles_touch_city.input")

# stick radius 70: the walking joystick; 90: the steering wheel.
foreach(stage walking:150:70.0:Fire1 driving:400:90.0:R out:950:70.0:Fire1)
  string(REPLACE ":" ";" parts "${stage}")
  list(GET parts 0 name)
  list(GET parts 1 frames)
  list(GET parts 2 stick)
  list(GET parts 3 button)
  run_salvo(${name} --touch --level 1 --frames ${frames} --input "${input}"
            --watch TouchStick.radius --watch TouchButton.control)
  expect("errors" "0")
  expect("watched;TouchStick.radius" "${stick}")
  expect("watched;TouchButton.control" "${button}")
endforeach()
message(STATUS "the touch set swapped to the steering set in the car and back on foot")
