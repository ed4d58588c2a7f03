/*
 * Gives each test its own world, stepped in fixed frames of a sixtieth of a second so that timings
 * repeat exactly. Tests add objects, call Frames or Seconds to let behaviours run, and then look
 * at what has become of them.
 */
#pragma once
// A world with real physics and silent audio over the game's assets, and a score to pay into.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "game/core/AllClasses.h"
#include "game/ui/ManagerScore.h"

class WorldPropsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  WorldPropsTest() {
    RegisterAllClasses();
    Log::SetEcho(false);
    Log::Clear();
    // The time scale is shared by all worlds, so a value left by an earlier test must not carry
    // over.
    Time::SetTimeScale(1.0f);
    world.AddModule(&audio);
  }

  // Active below an inactive holder, so it never wakes while its copies do.
  SceneObject& Prototype(const char* name) {
    if (!prototypes_) {
      prototypes_ = &world.CreateObject("Prototypes");
      prototypes_->SetActive(false);
    }
    return world.CreateObject(name, &prototypes_->transform);
  }
  ManagerScore& Score() {
    SceneObject& holder = world.CreateObject("ScoreManager");
    holder.tag = Name("ScoreManager");
    return *holder.AddBehaviour<ManagerScore>();
  }
  int Named(const char* name) const {
    int count = 0;
    for (const auto* root : world.RootObjects()) count += root->name == name;
    return count;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // Adding a half rounds to the nearest frame, so 0.15 s gives 9 frames even if the division lands
  // just below 9.
  void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }

  // Declared before physics and audio, which hold on to it and must be destroyed first.
  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 16, .soundsFolder = {}}};

 private:
  SceneObject* prototypes_ = nullptr;
};
