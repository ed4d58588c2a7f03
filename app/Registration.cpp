#include "app/Launch.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/GameCore.h"
#include "game/flow/GameFlow.h"

void RegisterEverything() {
  RegisterAudioClasses();
  RegisterGameCoreClasses();
}

void StartLevelIfAsked(const LaunchOptions&, World&) {}
