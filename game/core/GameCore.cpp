/*
 * Enters the bullet surface kinds in the reflection table, with names and numbers matching the
 * enum.
 */
#include "game/core/GameCore.h"

#include "engine/core/Reflection.h"
#include "game/core/Vocabulary.h"

void RegisterGameCoreClasses() {
  RegisterEnum<HitTypeBullet>(
      "HitTypeBullet",
      {{"BODY", 0}, {"CONCRETE", 1}, {"WOOD", 2}, {"METAL", 3}, {"GLASS", 4}, {"SENTRYGUN", 5}});
}
