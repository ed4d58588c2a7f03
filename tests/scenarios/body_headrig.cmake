# The head-directed rig's own scene, with the player's mouse and keys only: looking down the
# stick still walks the player ahead at full pace, through the loose crates (which give way),
# then off to the right where the view turns, and a jump lands back on the ground.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P body_headrig.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(headrig_test.json scene)
run_salvo(headrig --scene ${scene} --frames 300 --seed 3
          --input "${SOURCE_DIR}/tests/scenarios/body_headrig.input"
          --watch FirstPersonVRController.m_Jumping --watch FirstPersonVRController.m_StepCycle)
expect("errors" "0")
expect("watched;FirstPersonVRController.m_Jumping" "OFF")
string(JSON x GET "${text}" view eye 0)
string(JSON z GET "${text}" view eye 2)
string(JSON yaw GET "${text}" view yaw)
string(JSON pitch GET "${text}" view pitch)
string(JSON steps GET "${text}" watched FirstPersonVRController.m_StepCycle)
# Ahead past the crates at z 6, then turned 90 degrees right up to the ledge at x 6.
if(z LESS 7 OR x LESS 4)
  message(FATAL_ERROR "the rig ended at x ${x}, z ${z}: it did not walk ahead and then right")
endif()
if(yaw LESS 80 OR yaw GREATER 100 OR pitch GREATER -25)
  message(FATAL_ERROR "the view ended at yaw ${yaw}, pitch ${pitch}: expected 90 and -30")
endif()
if(steps LESS 20)
  message(FATAL_ERROR "the step cycle only reached ${steps}")
endif()
message(STATUS "the rig walked ahead and right, looking down, and landed its jump")
