/*
 * Fills the reflection table in one call by running each module's registration function, the
 * engine's modules first and the game's after them. Each module lists its own classes; this code
 * only gathers the calls.
 */
#include "game/core/AllClasses.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameCore.h"
#include "game/enemies/GameEnemies.h"
#include "game/explosives/GameExplosives.h"
#include "game/explosives/SentryGun.h"
#include "game/flow/GameFlow.h"
#include "game/player/GamePlayer.h"
#include "game/soldiers/GameSoldiers.h"
#include "game/thirdperson/GameThirdPerson.h"
#include "game/ui/HUDManager.h"
#include "game/vehicles/GameVehicles.h"
#include "game/weapons/GameWeapons.h"

// Registration is explicit: a module whose function is not called here adds nothing through this
// list. A new module needs both its header included above and its call added below.
void RegisterAllClasses() {
  RegisterPhysicsClasses();
  RegisterAnimClasses();
  RegisterNavClasses();
  RegisterAudioClasses();
  RegisterRenderClasses();
  RegisterUiClasses();
  RegisterTouchClasses();
  RegisterGameCoreClasses();
  RegisterGameUiClasses();
  RegisterGamePlayerClasses();
  RegisterGameFlowClasses();
  RegisterGameWeaponsClasses();
  RegisterGameExplosivesClasses();
  RegisterGameEnemiesClasses();
  RegisterSentryGunClasses();
  RegisterGameSoldiersClasses();
  RegisterGameThirdPersonClasses();
  RegisterGameVehiclesClasses();
}
