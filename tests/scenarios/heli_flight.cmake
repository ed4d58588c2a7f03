# The base's helicopter flown across the open map with the player's keys and mouse only: the
# player walks up to it on the base's pad and boards with E, climbs on W, turns west on A, flies
# ahead with the mouse pushed forward, pulls it back over the airfield and sinks onto the apron
# with S, then gets out with E.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P heli_flight.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scratch_assets("${SOURCE_DIR}/tests/scenarios/heli_flight.json")
set(input "${SOURCE_DIR}/tests/scenarios/heli_flight.input")
set(watches --watch UseHelicopterScript.inCar --watch HelicopterControllerNew.grounded
            --watch HelicopterControllerNew.controlsEnabled --watch HelicopterHealthNew.hitPoints)
