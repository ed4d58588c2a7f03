// The player's settings file: kept across runs, applied to the input, and refused as the store
// refuses a damaged file: moved aside, reported, defaults used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/ui/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder of its own holding one settings path, then drives the static
// PlayerSettings through loading, changing, saving and loading again. The current settings belong
// to the whole process rather than to the fixture, so a test calls Load on its own path before it
// relies on them. Results are read back from what a player would notice: the input's keys, the
// volumes, the files in the folder, the log and the notice text.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    Log::SetEcho(false);
    Log::Clear();
    // The process id keeps parallel runs apart and the counter keeps tests within one process
    // apart, since the fixture is built anew for each test.
    folder = fs::path(testing::TempDir()) /
             ("settings-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Process ids are reused, so a killed run may have left a folder of this name.
    fs::remove_all(folder);
    fs::create_directories(folder);
    path = (folder / "settings.conf").string();
  }
  ~SettingsFileTest() override { fs::remove_all(folder); }

  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // opens the file.
  void Write(const std::string& text) { std::ofstream(path) << text; }
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().find(".broken-") != std::string::npos)
        found.push_back(entry.path());
    return found;
  }

  static inline int counter = 0;
  fs::path folder;
  std::string path;
};

TEST_F(SettingsFileTest, WhatThePlayerSetIsKeptAndAppliedOnTheNextRun) {
  ASSERT_TRUE(PlayerSettings::Load(path));
  EXPECT_FALSE(fs::exists(path)) << "a missing file is the defaults, not an error";
  InputSystem input;
  input.BindButton("Crouch", {"X", "GamepadB"});
  // The new Crouch keys live only in the input until this copies them to the settings, so it must
  // come before Save.
  PlayerSettings::TakeBindings(input);
  PlayerSettings::Current().invertY = true;
  PlayerSettings::Current().mouseSensitivity = 1.5f;
  PlayerSettings::Current().fieldOfView = 75.0f;
  PlayerSettings::Current().musicVolume = 0.25f;
  PlayerSettings::Current().effectsVolume = 0.5f;
  ASSERT_TRUE(PlayerSettings::Save());

  ASSERT_TRUE(PlayerSettings::Load(path));
  // A new input starts with the default keys, so the Crouch keys found below can only have come
  // through Apply.
  InputSystem next;
  PlayerSettings::Apply(next);
  EXPECT_EQ(next.BoundKeys("Crouch"), (std::vector<Name>{"X", "GamepadB"}));
  EXPECT_EQ(next.BoundKeys("Jump"), InputSystem::DefaultKeys("Jump")) << "only changes are kept";
  EXPECT_TRUE(next.invertPointerY);
  EXPECT_FLOAT_EQ(next.pointerSensitivity, 1.5f);
  EXPECT_FLOAT_EQ(QualitySettings::FieldOfView(), 75.0f);
  EXPECT_FLOAT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 0.25f);
  EXPECT_FLOAT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 0.5f);
  // The field of view and the group volumes are static and outlive the test, so they are put back
  // for the tests that follow.
  QualitySettings::SetFieldOfView(QualitySettings::kRestFieldOfView);
  AudioListener::SetGroupVolume(AudioGroup::Music, 1.0f);
  AudioListener::SetGroupVolume(AudioGroup::Effects, 1.0f);
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), 0);
  EXPECT_TRUE(PlayerSettings::Notice().empty());
}

TEST_F(SettingsFileTest, ADamagedFileIsMovedAsideReportedAndTheDefaultsUsed) {
  const char* damaged[] = {
      "mouseSensitivity = 1\nnonsense\n",
      "invertY = 2\n",
      "mouseSensitivity = fast\n",
      "quality = 9\n",
      "bind Teleport = T\n",
      "volume = 1\n",
      "fieldOfView = 170\n",
      "musicVolume = 1.5\n",
      "effectsVolume = -0.1\n",
  };
  for (const char* text : damaged) {
    // Clears the file moved aside by the case before, so the count of one below belongs to this
    // case.
    for (const fs::path& old : Aside()) fs::remove(old);
    Log::Clear();
    Write(std::string("# Salvo settings\ninvertY = 1\n") + text);
    ASSERT_TRUE(PlayerSettings::Load(path)) << text;
    // The good line invertY = 1 stands before the damage, so a reader that kept what it had read
    // so far would fail here.
    EXPECT_FALSE(PlayerSettings::Current().invertY) << text << "nothing of a damaged file is used";
    EXPECT_FALSE(fs::exists(path)) << text;
    std::vector<fs::path> aside = Aside();
    ASSERT_EQ(aside.size(), 1u) << text;
    std::ostringstream kept;
    kept << std::ifstream(aside[0]).rdbuf();
    EXPECT_NE(kept.str().find(text), std::string::npos) << "the old file is kept as it was";
    EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), 1) << text;
    EXPECT_NE(PlayerSettings::Notice().find(aside[0].string()), std::string::npos) << text;
  }
}

TEST_F(SettingsFileTest, AControlsRowBindsTheNextKeyOfItsDeviceAndShowsClashes) {
  ASSERT_TRUE(PlayerSettings::Load(path));
  World world;
  InputSystem input;
  world.AddModule(&input);
  RegisterUiClasses();
  RegisterSettingsFileClasses();
  KeyBindingRow* row = world.CreateObject("Crouch").AddBehaviour<KeyBindingRow>();
  row->button = "Crouch";
  row->Keys = world.CreateObject("Keys").AddBehaviour<Text>();
  row->Pad = world.CreateObject("Pad").AddBehaviour<Text>();
  row->Conflict = world.CreateObject("Conflict").AddBehaviour<Text>();
  // The key goes down one frame after Listen, and its release gets a frame too, so the next call
  // is a fresh press.
  auto press = [&](const char* key) {
    row->Listen();
    world.Frame(1.0f / 60.0f);  // the click that started listening
    input.SetKey(key, true);
    world.Frame(1.0f / 60.0f);
    input.SetKey(key, false);
    world.Frame(1.0f / 60.0f);
  };
  press("Escape");
  EXPECT_EQ(input.BoundKeys("Crouch"), InputSystem::DefaultKeys("Crouch")) << "Esc cancels";
  press("Space");
  // Only the key of the pressed device is replaced: Space takes the keyboard's place and GamepadB
  // stays.
  EXPECT_EQ(input.BoundKeys("Crouch"), (std::vector<Name>{"Space", "GamepadB"}));
  EXPECT_EQ(row->Keys->text, "Space");
  EXPECT_EQ(row->Conflict->text, "Space also: Jump");
  press("GamepadX");
  // The newly bound key goes to the front of the list, so GamepadX now stands before Space.
  EXPECT_EQ(input.BoundKeys("Crouch"), (std::vector<Name>{"GamepadX", "Space"}));
  EXPECT_EQ(row->Pad->text, "X");
  EXPECT_EQ(row->Conflict->text, "Space also: Jump");
  // The test never calls Save, so what is loaded here was written by the row itself.
  ASSERT_TRUE(PlayerSettings::Load(path));
  ASSERT_EQ(PlayerSettings::Current().bindings.size(), 1u) << "each change was kept";
  EXPECT_EQ(PlayerSettings::Current().bindings[0].keys,
            (std::vector<std::string>{"GamepadX", "Space"}));
  // The input is declared after the world and destroyed before it, so it must be taken out first.
  world.RemoveModule(&input);
}

}  // namespace
