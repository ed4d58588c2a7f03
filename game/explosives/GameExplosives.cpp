/*
 * Registers the explosives' enum and classes with reflection, each under a name given as a string
 * beside its type, so renaming a type in code does not change its registered name.
 */
#include "game/explosives/GameExplosives.h"

#include "engine/core/Reflection.h"
#include "game/explosives/Blast.h"
#include "game/explosives/C4Gadget.h"
#include "game/explosives/HandExplosives.h"

void RegisterGameExplosivesClasses() {
  RegisterEnum<Exposives>("Exposives",
                          {{"NONE", 0}, {"GRENADES", 1}, {"CLAYMORE", 2}, {"STICKY", 3}});
  RegisterClass<ExplosionAdvancedNew>("ExplosionAdvancedNew");
  RegisterClass<ScripotExplosion>("ScripotExplosion");
  RegisterClass<EnabledExpoladNew>("EnabledExpoladNew");
  RegisterClass<FlashFade>("FlashFade");
  RegisterClass<ScriptExplosives>("ScriptExplosives");
  // The base is named too, and is registered just before: Explosives::Reflect lists only the icons
  // and its own Pull, and ScriptExplosives::Reflect the rest.
  RegisterClass<Explosives, ScriptExplosives>("Explosives");
  RegisterClass<GrenadeNew>("GrenadeNew");
  RegisterClass<StickGrenadeScriptNew>("StickGrenadeScriptNew");
  RegisterClass<ExplosivesDrop>("ExplosivesDrop");
  RegisterClass<C4AnimationScript>("C4AnimationScript");
  RegisterClass<c4RaycastNew>("c4RaycastNew");
  RegisterClass<ClaymoreMineNew>("ClaymoreMineNew");
  RegisterClass<ClaymoreDamageNew>("ClaymoreDamageNew");
}
