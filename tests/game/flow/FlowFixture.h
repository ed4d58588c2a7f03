#pragma once
// A world with a real progress store in a fresh temporary folder and our desktop host.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/store/Store.h"
#include "game/core/GameCore.h"
#include "game/flow/GameFlow.h"

class FlowTest : public ::testing::Test {
 protected:
  explicit FlowTest(DesktopHost::VideoMode mode = DesktopHost::VideoMode::AutoComplete)
      : host(world, mode) {
    RegisterGameCoreClasses();
    RegisterGameFlowClasses();
    Log::SetEcho(false);
    Log::Clear();
    folder = std::filesystem::path(testing::TempDir()) /
             ("flow-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(store.Open((folder / "progress.db").string()));
    store.MakeCurrent();
    world.AddModule(&host);
    Host::SetCurrent(&host);
  }
  ~FlowTest() override { world.RemoveModule(&host); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(1.0f / 60.0f);
  }
  int LogCount(const std::string& text) const {
    int count = 0;
    for (const LogLine& line : Log::Lines()) count += line.text == text;
    return count;
  }

  static inline int counter = 0;
  std::filesystem::path folder;
  Store store;
  World world{SALVO_SOURCE_DIR "/assets"};
  DesktopHost host;
};
