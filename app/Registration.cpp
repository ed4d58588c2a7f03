#include "app/Launch.h"
#include "game/core/GameCore.h"

void RegisterEverything() {
  RegisterGameCoreClasses();
}

void StartLevelIfAsked(const LaunchOptions&, World&) {}
