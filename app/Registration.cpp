#include "app/Launch.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/AllClasses.h"
#include "game/flow/Progress.h"

void RegisterEverything() {
  RegisterAllClasses();
}

void StartLevelIfAsked(const LaunchOptions& options, World& world) {
  if (options.level < 0) return;
  constexpr int kGameMap = 1;
  // As if chosen in level select: the level manager reads the choice when the map loads.
  Progress::SetInt(ProgressKeys::SelectedLevel, options.level);
  if (!world.LoadSceneNow(kGameMap)) Log::Error("The game map failed to load");
}
