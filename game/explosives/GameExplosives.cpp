#include "game/explosives/GameExplosives.h"

#include "engine/core/Reflection.h"
#include "game/explosives/Blast.h"

void RegisterGameExplosivesClasses() {
  RegisterClass<ExplosionAdvancedNew>("ExplosionAdvancedNew");
  RegisterClass<ScripotExplosion>("ScripotExplosion");
  RegisterClass<EnabledExpoladNew>("EnabledExpoladNew");
  RegisterClass<FlashFade>("FlashFade");
}
