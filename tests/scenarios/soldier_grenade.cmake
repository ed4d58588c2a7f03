# The grenade yard, headless, by the player's keys only: a soldier across the yard sees the
# player, who steps behind a long wall. Hidden for a few seconds, the player gets the soldier's
# grenade at the spot where they were last seen; it lands with a thud and rolls on a little.
# A player who stays put is hurt by the blast; one who sprints off along the wall on hearing it
# land is out of its reach and unhurt. Neither is shot: the wall hides them throughout.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P soldier_grenade.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(soldier_grenade_test.json scene)
# One run of the yard with the given input: the soldier has thrown one grenade and it went off.
function(yard_run name)
  run_salvo(${name} --scene ${scene} --frames 520 --seed 1
            --input "${SOURCE_DIR}/tests/scenarios/${name}.input"
            --watch HealthControllerPlayer.hitPoints --watch SoldierAI.grenades
            --watch SoldierAI.canSeeTarget)
  expect("errors" "0")
  expect("watched;SoldierAI.grenades" "1")
  expect("heard;explosion_1" "1")
  set(text "${text}" PARENT_SCOPE)
endfunction()

# Staying behind cover where the grenade comes down costs hit points.
yard_run(soldier_grenade_hide)
expect("heard;impact_metal_1" "2")
string(JSON shots ERROR_VARIABLE unshot GET "${text}" heard gunshot_rifle)
if(NOT unshot)
  message(FATAL_ERROR "the soldier shot ${shots} times at a player the wall hides")
endif()
string(JSON hidden GET "${text}" watched HealthControllerPlayer.hitPoints)
if(NOT hidden LESS 160)
  message(FATAL_ERROR "the blast a step away cost only ${hidden} of 200 hit points")
endif()

# Running from it on hearing it land: out of the blast's reach, not a point lost.
yard_run(soldier_grenade_run)
expect("watched;SoldierAI.canSeeTarget" "OFF")
expect("watched;HealthControllerPlayer.hitPoints" "200.0")
message(STATUS "a player who stayed behind cover was left ${hidden} of 200 hit points by the "
               "soldier's grenade; one who ran kept 200")
