#include "app/Launch.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/TouchControls.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameCore.h"
#include "game/enemies/GameEnemies.h"
#include "game/flow/GameFlow.h"
#include "game/flow/Progress.h"
#include "game/player/GamePlayer.h"
#include "game/soldiers/GameSoldiers.h"
#include "game/ui/HUDManager.h"
#include "game/weapons/GameWeapons.h"

void RegisterEverything() {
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
  RegisterGameEnemiesClasses();
  RegisterGameSoldiersClasses();
}

void StartLevelIfAsked(const LaunchOptions& options, World& world) {
  if (options.level < 0) return;
  constexpr int kGameMap = 1;
  // As if chosen in level select: the level manager reads the choice when the map loads.
  Progress::SetInt(ProgressKeys::SelectedLevel, options.level);
  if (!world.LoadSceneNow(kGameMap)) Log::Error("The game map failed to load");
}
