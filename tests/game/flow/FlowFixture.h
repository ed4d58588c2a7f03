#pragma once
// A world with a real progress store in a fresh temporary folder, our desktop host, and the
// physics, clips, silent audio and input the game's scenes run on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/core/AllClasses.h"
#include "game/flow/GameFlow.h"
#include "game/player/GamePlayer.h"
#include "game/ui/HUDManager.h"

class FlowTest : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit FlowTest(DesktopHost::VideoMode mode = DesktopHost::VideoMode::AutoComplete)
      : host(world, mode) {
    RegisterAllClasses();
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    folder = std::filesystem::path(testing::TempDir()) /
             ("flow-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(store.Open(StorePath()));
    store.MakeCurrent();
    world.AddModule(&host);
    world.AddModule(&animation);
    world.AddModule(&audio);
    world.AddModule(&input);
    Host::SetCurrent(&host);
  }
  ~FlowTest() override {
    world.RemoveModule(&input);
    world.RemoveModule(&audio);
    world.RemoveModule(&animation);
    world.RemoveModule(&host);
    Time::SetTimeScale(1.0f);
  }

  std::string StorePath() const { return (folder / "progress.db").string(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // Frames for this many seconds of game time at the normal time scale.
  void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
  int LogCount(const std::string& text) const {
    int count = 0;
    for (const LogLine& line : Log::Lines()) count += line.text == text;
    return count;
  }
  // Objects are made inactive so that a behaviour's fields are set before it wakes.
  SceneObject& Dormant(const char* name, Transform* parent = nullptr) {
    SceneObject& object = world.CreateObject(name, parent);
    object.SetActive(false);
    return object;
  }

  static inline int counter = 0;
  std::filesystem::path folder;
  Store store;
  World world{SALVO_SOURCE_DIR "/assets"};
  DesktopHost host;
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 16, .soundsFolder = {}}};
  InputSystem input;
};
