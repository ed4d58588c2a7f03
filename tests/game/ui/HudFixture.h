/*
 * Builds a world holding a HUDManager and lets a test add a player, a score manager or single
 * widgets, then steps that world by hand at a fixed 60 frames a second. The constructor registers
 * the game's classes before it creates the HUD, and resets the log and the time scale because both
 * are reached through static calls and so carry over between tests. The player, health and score
 * pointers stay null until AddPlayer or AddScore has run.
 */
#pragma once
// A world with a HUD built from plain objects (only the elements a test needs), a bare player
// (controller and health, no physics), the level's score and silent audio.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/explosives/GameExplosives.h"
#include "game/explosives/HandExplosives.h"
#include "game/player/GamePlayer.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUDManager.h"
#include "game/ui/ManagerScore.h"
#include "game/weapons/GameWeapons.h"

class HudTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  HudTest() {
    RegisterGamePlayerClasses();
    RegisterGameWeaponsClasses();
    RegisterGameUiClasses();
    RegisterGameExplosivesClasses();
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    world.AddModule(&audio);
    hud = world.CreateObject("HUD").AddBehaviour<HUDManager>();
  }
  ~HudTest() override {
    Time::SetTimeScale(1.0f);
    // The maxfps console command sets a target rate, which would otherwise outlast the test.
    Time::SetTargetFrameRate(-1);
  }

  // A player without a body: its controller and health only.
  PlayerController& AddPlayer() {
    SceneObject& object = world.CreateObject("PlayerController");
    object.tag = Name("Player");
    player = object.AddBehaviour<PlayerController>();
    health = object.AddBehaviour<HealthControllerPlayer>();
    return *player;
  }
  ManagerScore& AddScore() {
    SceneObject& object = world.CreateObject("ScoreManager");
    object.tag = Name("ScoreManager");
    object.AddBehaviour<AudioSource>()->playOnAwake = false;
    score = object.AddBehaviour<ManagerScore>();
    return *score;
  }
  template <class T>
  T& Element(const char* name) {
    return *world.CreateObject(name).AddBehaviour<T>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // Rounds to the nearest whole frame: 0.55 s becomes 33 frames and 1.05 s becomes 63.
  void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
  static int LogCount(const std::string& text) {
    int count = 0;
    // Adds 1 for a line equal to the whole text; a line that merely contains it does not count.
    for (const LogLine& line : Log::Lines()) count += line.text == text;
    return count;
  }

  World world{SALVO_SOURCE_DIR "/assets"};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 16, .soundsFolder = {}}};
  HUDManager* hud = nullptr;
  PlayerController* player = nullptr;
  HealthControllerPlayer* health = nullptr;
  ManagerScore* score = nullptr;
};
