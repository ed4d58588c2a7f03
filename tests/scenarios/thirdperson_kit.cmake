# The third-person kit, headless, with the player's keys and look only: the car is boarded,
# driven dry and refuelled from a jerrycan; three zombies are fought off with the shotgun and
# the axe; a tree is chopped, a door kicked open, cover taken by a slide, the horse ridden and the
# glider flown.
#   cmake -DSALVO=<salvo> -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P thirdperson_kit.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ScenarioSupport.cmake")
scene_index(thirdperson.json scene)
# The kit is a mode of the main menu: its card loads the kit's world, Escape goes back.
run_salvo(menu_card --frames 30 --input "${SOURCE_DIR}/tests/scenarios/thirdperson_menu.input"
          --watch CharacterControl.alive)
expect("errors" "0")
expect("scene" "${scene}")
expect("watched;CharacterControl.alive" "ON")
run_salvo(menu_back --frames 60 --input "${SOURCE_DIR}/tests/scenarios/thirdperson_menu.input")
expect("scene" "0")

set(car_input "${SOURCE_DIR}/tests/scenarios/thirdperson_car.input")
set(car_watches --watch CharacterControl.driving --watch CharacterControl.holdingJerry
                --watch CarControl.fuel --watch CarControl.engineStarted)

# Seated at the wheel after the boarding animation.
run_salvo(car_boarded --scene ${scene} --frames 520 --seed 3 --input "${car_input}" ${car_watches})
expect("errors" "0")
expect("watched;CharacterControl.driving" "ON")
expect("watched;CarControl.engineStarted" "ON")

# The tank has run dry on the road; the driver has climbed out.
run_salvo(car_dry --scene ${scene} --frames 1320 --seed 3 --input "${car_input}" ${car_watches})
expect("errors" "0")
expect("watched;CharacterControl.driving" "OFF")
expect("watched;CarControl.fuel" "0.0")

# Carrying the roadside jerrycan.
run_salvo(car_can --scene ${scene} --frames 1600 --seed 3 --input "${car_input}" ${car_watches})
expect("watched;CharacterControl.holdingJerry" "ON")

# Poured in: a full tank, the can put down.
run_salvo(car_refuelled --scene ${scene} --frames 1900 --seed 3 --input "${car_input}" ${car_watches})
expect("errors" "0")
expect("watched;CarControl.fuel" "100.0")
expect("watched;CharacterControl.holdingJerry" "OFF")

set(fight_input "${SOURCE_DIR}/tests/scenarios/thirdperson_zombies.input")
set(fight_watches --watch ZombieTally.killed --watch KitAxeStrike.strikes
                  --watch CharacterControl.alive)
# Two head shots from the shotgun.
run_salvo(fight_shotgun --scene ${scene} --frames 580 --seed 3 --input "${fight_input}" ${fight_watches})
expect("errors" "0")
expect("watched;ZombieTally.killed" "2")
expect("watched;KitAxeStrike.strikes" "0")
# The axe finishes the third.
run_salvo(fight_axe --scene ${scene} --frames 1300 --seed 3 --input "${fight_input}" ${fight_watches})
expect("errors" "0")
expect("watched;ZombieTally.killed" "3")
expect("watched;CharacterControl.alive" "ON")

# A tree is chopped with the axe and falls.
run_salvo(chop --scene ${scene} --frames 600 --seed 3
          --input "${SOURCE_DIR}/tests/scenarios/thirdperson_chop.input" --watch treeChop.treesChopped)
expect("errors" "0")
expect("watched;treeChop.treesChopped" "1")

# The hut door is kicked open forwards.
run_salvo(door --scene ${scene} --frames 300 --seed 3
          --input "${SOURCE_DIR}/tests/scenarios/thirdperson_door.input"
          --watch DoorController.breakDoorForward --watch DoorController.closedDoor)
expect("errors" "0")
expect("watched;DoorController.breakDoorForward" "ON")
expect("watched;DoorController.closedDoor" "OFF")

# A slide from afar ends in cover behind the low wall; H leaves it.
set(cover_input "${SOURCE_DIR}/tests/scenarios/thirdperson_cover.input")
run_salvo(cover_taken --scene ${scene} --frames 330 --seed 3 --input "${cover_input}"
          --watch CharacterControl.atWall)
expect("errors" "0")
expect("watched;CharacterControl.atWall" "ON")
run_salvo(cover_left --scene ${scene} --frames 420 --seed 3 --input "${cover_input}"
          --watch CharacterControl.atWall)
expect("watched;CharacterControl.atWall" "OFF")

# Riding the horse, then back on foot.
set(horse_input "${SOURCE_DIR}/tests/scenarios/thirdperson_horse.input")
set(horse_watches --watch HorseControl.canControll --watch CharacterControl._ridingHorse
                  --watch CharacterControl.canRotate)
run_salvo(horse_riding --scene ${scene} --frames 700 --seed 3 --input "${horse_input}" ${horse_watches})
expect("watched;HorseControl.canControll" "ON")
expect("watched;CharacterControl._ridingHorse" "ON")
run_salvo(horse_down --scene ${scene} --frames 1100 --seed 3 --input "${horse_input}" ${horse_watches})
expect("errors" "0")
expect("watched;HorseControl.canControll" "OFF")
expect("watched;CharacterControl._ridingHorse" "OFF")
expect("watched;CharacterControl.canRotate" "ON")

# Gliding off the hill; the glider breaks on the hillside and lets the character go.
set(glider_input "${SOURCE_DIR}/tests/scenarios/thirdperson_glider.input")
set(glider_watches --watch CharacterControl.gliding --watch FlightScript.gliderBroken
                   --watch CharacterControl.alive)
run_salvo(glider_flying --scene ${scene} --frames 780 --seed 3 --input "${glider_input}" ${glider_watches})
expect("watched;CharacterControl.gliding" "ON")
run_salvo(glider_down --scene ${scene} --frames 1100 --seed 3 --input "${glider_input}" ${glider_watches})
expect("errors" "0")
expect("watched;CharacterControl.gliding" "OFF")
expect("watched;FlightScript.gliderBroken" "ON")
expect("watched;CharacterControl.alive" "ON")
message(STATUS "car, zombies, tree, door, cover, horse and glider all played through")
