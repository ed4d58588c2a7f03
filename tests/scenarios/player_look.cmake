# A scripted look turns the player's view through the game's own mouse look onto a far point a
# quarter turn to the right and 45 degrees up, and the view stays there once the look is off.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P player_look.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(player_test.json scene)

run_salvo(player_look
          --scene ${scene} --frames 100
          --input "${SOURCE_DIR}/tests/scenarios/player_look.input"
          --watch MouseLookNew.rotationX)
expect("errors" "0")
# within(<json path> <low> <high>): the report's number at that path lies in [low, high].
function(within path low high)
  string(JSON actual GET "${text}" ${path})
  if(actual LESS low OR actual GREATER high)
    string(REPLACE ";" "." shown "${path}")
    message(FATAL_ERROR "${shown}: expected ${low} to ${high}, got ${actual}")
  endif()
endfunction()

# The point is far enough that where the player stands on the spawn barely moves its angles.
within("view;yaw" 89.5 90.5)
within("view;pitch" 44.5 45.5)
# The body turned, not only the camera: the look went through the game's mouse look.
within("watched;MouseLookNew.rotationX" 89.5 90.5)
message(STATUS "the view turned onto the point and stayed there")
