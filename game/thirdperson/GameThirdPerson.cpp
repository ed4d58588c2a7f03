/*
 * Enters the kit's types in the engine's registry by name, calling the enemies' own registration
 * before adding its own. A struct and an enum come next, then the behaviours. Each name is a
 * string written apart from its C++ type, so renaming a class leaves its registered name as it
 * was.
 */
#include "game/thirdperson/GameThirdPerson.h"

#include "game/enemies/GameEnemies.h"
#include "game/thirdperson/CharacterControl.h"
#include "game/thirdperson/KitProps.h"
#include "game/thirdperson/KitSurvival.h"
#include "game/thirdperson/KitVehicles.h"
#include "game/thirdperson/KitZombie.h"
#include "game/thirdperson/ThirdPersonCamera.h"

void RegisterGameThirdPersonClasses() {
  RegisterGameEnemiesClasses();
  RegisterStruct<WeaponInfo>("WeaponInfo");
  // The numbers are written out by hand, so reordering or extending the C++ enum means repeating
  // the change here.
  RegisterEnum<State>("State",
                      {{"Idle", 0}, {"Patrol", 1}, {"Attack", 2}, {"Aggro", 3}, {"Feed", 4}});
  RegisterClass<CharacterControl>("CharacterControl");
  RegisterClass<ThirdPersonCamera>("ThirdPersonCamera");
  RegisterClass<CarControl>("CarControl");
  RegisterClass<HorseControl>("HorseControl");
  RegisterClass<FlightScript>("FlightScript");
  RegisterClass<DoorController>("DoorController");
  RegisterClass<DoorTrigger>("DoorTrigger");
  RegisterClass<treeChop>("treeChop");
  RegisterClass<Jerrycan>("Jerrycan");
  RegisterClass<glassBreaker>("glassBreaker");
  RegisterClass<Indicators>("Indicators");
  RegisterClass<lookAt>("lookAt");
  RegisterClass<CableRenderer>("CableRenderer");
  RegisterClass<KitAxeStrike>("KitAxeStrike");
  RegisterClass<DrinkingWater>("DrinkingWater");
  RegisterClass<KitModeCard>("KitModeCard");
  RegisterClass<KitMenuReturn>("KitMenuReturn");
  RegisterClass<Enemy>("Enemy");
  RegisterClass<EnemySences>("EnemySences");
  RegisterClass<ZombieTally>("ZombieTally");
}
