#include "app/Launch.h"
#include "game/core/GameCore.h"
#include "game/flow/GameFlow.h"

void RegisterEverything() {
  RegisterGameCoreClasses();
}

void StartLevelIfAsked(const LaunchOptions&, World&) {}
