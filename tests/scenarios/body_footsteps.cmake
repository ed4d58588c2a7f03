# Footsteps from the park to the road, with the player's keys only: walking east across the
# city park's lawn the steps sound of the terrain's grass, then of the concrete pavement.
# The scene is the city (tests/scenarios/body_footsteps.json) with the player on the lawn.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P body_footsteps.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scratch_assets("${SOURCE_DIR}/tests/scenarios/body_footsteps.json")
set(watches --watch FootStepsController.curMat --watch FootStepsController.onTerrain
            --watch FootStepsController.surfaceIndex --watch FootStepsController.stepsPlayed)
set(input "${SOURCE_DIR}/tests/scenarios/body_footsteps.input")

run_salvo(lawn --assets "${assets}" --scene 0 --frames 120 --seed 3 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;FootStepsController.onTerrain" "ON")
expect("watched;FootStepsController.surfaceIndex" "1")
string(JSON on_lawn GET "${text}" watched FootStepsController.stepsPlayed)

run_salvo(road --assets "${assets}" --scene 0 --frames 300 --seed 3 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;FootStepsController.onTerrain" "OFF")
expect("watched;FootStepsController.curMat" "Concrete")
string(JSON on_road GET "${text}" watched FootStepsController.stepsPlayed)
math(EXPR walked "${on_road} - ${on_lawn}")
if(walked LESS 5)
  message(FATAL_ERROR "only ${walked} steps between the lawn and the road")
endif()
message(STATUS "grass underfoot on the lawn, concrete on the road, ${walked} steps between")
