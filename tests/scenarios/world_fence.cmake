# Driving through a fence: the player gets into a pickup on the runway and drives it into a loose
# fence, whose piece in the car's way comes loose and falls. The scene is the whole world
# (tests/scenarios/world_fence.json, written by tools/world/generate_world.py) with a pickup, a
# fence across the runway and the player at the driver's door.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P world_fence.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scratch_assets("${SOURCE_DIR}/tests/scenarios/world_fence.json")
set(input "${SOURCE_DIR}/tests/scenarios/world_fence.input")

# Seated and rolling, short of the fence: it still stands.
run_salvo(before --assets "${assets}" --scene 0 --frames 90 --seed 5 --input "${input}"
          --watch collidePhysics.collided)
expect("errors" "0")
expect("watched;collidePhysics.collided" OFF)

run_salvo(through --assets "${assets}" --scene 0 --frames 480 --seed 5 --input "${input}"
          --watch collidePhysics.collided)
expect("errors" "0")
expect("watched;collidePhysics.collided" ON)
# The driving camera follows the pickup through the gap, well past the fence line.
string(JSON eye_z GET "${text}" view eye 2)
if(NOT eye_z GREATER 216)
  message(FATAL_ERROR "the view stopped at z ${eye_z}, short of the fence")
endif()
message(STATUS "the pickup went through the fence, the view at z ${eye_z}")
