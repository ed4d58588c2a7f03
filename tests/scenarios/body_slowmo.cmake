# Slow motion by the middle mouse button in the player's test scene: the game clock runs at
# 0.3 from the first press to the second, at full speed outside.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P body_slowmo.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(player_test.json scene)
set(input "${SOURCE_DIR}/tests/scenarios/body_slowmo.input")

# Half-way through: 29 frames at full speed, then 31 at 0.3.
run_salvo(slow --scene ${scene} --frames 60 --input "${input}")
expect("errors" "0")
string(JSON clock GET "${text}" gameClock)
if(clock LESS 0.6 OR clock GREATER 0.66)
  message(FATAL_ERROR "with slow motion on the clock reads ${clock}, expected about 0.64")
endif()
# After the second press: 29 frames + 60 at 0.3 + 61 at full speed.
run_salvo(again --scene ${scene} --frames 150 --input "${input}")
expect("errors" "0")
string(JSON clock GET "${text}" gameClock)
if(clock LESS 1.77 OR clock GREATER 1.83)
  message(FATAL_ERROR "after slow motion the clock reads ${clock}, expected about 1.8")
endif()
message(STATUS "slow motion slowed the clock to 0.3 and let it go again")
