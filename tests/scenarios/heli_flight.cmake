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

# Over the city on the way west, high above the roofs.
run_salvo(heli_cruise --assets "${assets}" --scene 0 --frames 2000 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;UseHelicopterScript.inCar" "ON")
string(JSON height GET "${text}" view eye 1)
string(JSON west GET "${text}" view eye 0)
if(height LESS 35 OR NOT west LESS 0)
  message(FATAL_ERROR "cruising: the chase camera is at x ${west}, ${height} m up")
endif()

# Down on the airfield's apron, whole, and the player out on foot beside it.
run_salvo(heli_landed --assets "${assets}" --scene 0 --frames 4000 --input "${input}" ${watches})
expect("errors" "0")
expect("watched;UseHelicopterScript.inCar" "OFF")
expect("watched;HelicopterControllerNew.grounded" "ON")
expect("watched;HelicopterHealthNew.hitPoints" "1000.0")
string(JSON x GET "${text}" view eye 0)
string(JSON y GET "${text}" view eye 1)
string(JSON z GET "${text}" view eye 2)
if(x LESS -240 OR x GREATER -170 OR z LESS 110 OR z GREATER 175 OR y GREATER 3)
  message(FATAL_ERROR "the player stands at ${x} ${y} ${z}, not on the airfield's apron")
endif()
message(STATUS "flown from the base to the airfield and landed; the player got out at ${x} ${z}")
