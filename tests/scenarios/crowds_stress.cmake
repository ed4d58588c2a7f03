# The crowd field, played: the player stands among 300 zombies and 100 soldiers, turning and
# firing. Over ten seconds the horde reaches the player and strikes, the soldiers fire, and the
# log holds no error line; the frame cost is printed.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P crowds_stress.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(crowds_stress.json scene)

run_salvo(crowds --scene ${scene} --frames 600 --seed 23
          --input "${SOURCE_DIR}/tests/scenarios/crowds_stress.input"
          --watch HealthControllerPlayer.hitPoints --watch AstarZombieNew.targetHealth
          --watch SoldierGun.shotsFired)
expect(frames 600)
expect(errors 0)
# The first zombie of the horde reads the player's health as it strikes.
string(JSON seen GET "${text}" watched AstarZombieNew.targetHealth)
if(NOT seen GREATER 0)
  message(FATAL_ERROR "the first zombie never reached the player")
endif()
string(JSON health GET "${text}" watched HealthControllerPlayer.hitPoints)
if(NOT health LESS 1000000)
  message(FATAL_ERROR "nothing struck the player (hit points ${health})")
endif()
string(JSON shots GET "${text}" watched SoldierGun.shotsFired)
if(NOT shots GREATER 0)
  message(FATAL_ERROR "the soldiers never fired")
endif()
string(JSON mean GET "${text}" frameCost meanMs)
message(STATUS "crowd field: player struck down to ${health}, a soldier fired ${shots} shots, "
               "${mean} ms a headless frame")
