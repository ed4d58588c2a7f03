/*
 * Registers the soldier classes and their state enum by name, after the enemy classes.
 */
#include "game/soldiers/GameSoldiers.h"

#include "game/enemies/GameEnemies.h"
#include "game/soldiers/SoldierAI.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHealth.h"

void RegisterGameSoldiersClasses() {
  RegisterGameEnemiesClasses();
  // These numbers must match the enumerators of SoldierState, since they are written out by hand
  // here.
  RegisterEnum<SoldierState>("SoldierState",
                             {{"Patrol", 0}, {"Alert", 1}, {"Combat", 2}, {"Search", 3}});
  RegisterClass<SoldierHealth>("SoldierHealth");
  RegisterClass<SoldierHitBox>("SoldierHitBox");
  RegisterClass<SoldierGun>("SoldierGun");
  RegisterClass<SoldierAim>("SoldierAim");
  RegisterClass<CoverPoint>("CoverPoint");
  RegisterClass<SoldierAI>("SoldierAI");
}
