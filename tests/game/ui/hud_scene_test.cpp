// The real executable, headless, on the HUD test scene (the HUD template in a small level):
// kills count up the score, the pause panel's level manager stops time on Escape, and the
// console opened with the backquote key halves the game speed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

int HudSceneIndex() {
  std::ifstream in(std::string(SALVO_SOURCE_DIR) + "/assets/scenes.json");
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  const auto& scenes = list["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == "scenes/hud_test.json") return int(i);
  return -1;
}

class HudScene : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("salvo_hud_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  nlohmann::json Run(const char* script, int frames, const std::string& watches) {
    std::string command =
        std::string(SALVO_BINARY) + " --headless --scene " + std::to_string(HudSceneIndex()) +
        " --frames " + std::to_string(frames) + " --input " + SALVO_SOURCE_DIR + "/tests/game/ui/" +
        script + " --store " + (dir / "store.db").string() + " --settings " +
        (dir / "settings.conf").string() + " --report " + (dir / "report.json").string() + " " +
        watches + " >" + (dir / "out.log").string() + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
    std::ifstream in(dir / "report.json");
    nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(report["errors"], 0) << Log();
    return report;
  }
  std::string Log() {
    std::ifstream in(dir / "out.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

TEST_F(HudScene, KillsCountUpAndAHitHurts) {
  nlohmann::json report =
      Run("hud_play.input", 150,
          "--watch ManagerScore.tempScore --watch ManagerScore.currentScore "
          "--watch ManagerScore.updatingScore --watch HealthControllerPlayer.hitPoints");
  const nlohmann::json& watched = report["watched"];
  // Two kills half a second apart: 100 + 100 and a bonus of 200, counting up over 3 s.
  EXPECT_EQ(watched["ManagerScore.tempScore"], 400.0);
  EXPECT_GT(watched["ManagerScore.currentScore"].get<double>(), 0.0);
  EXPECT_LT(watched["ManagerScore.currentScore"].get<double>(), 400.0);
  EXPECT_EQ(watched["ManagerScore.updatingScore"], true);
  EXPECT_EQ(watched["HealthControllerPlayer.hitPoints"], 140.0);
}

TEST_F(HudScene, EscapePausesTheLevel) {
  nlohmann::json report = Run("hud_pause.input", 120, "--watch LevelManager.m_Paused");
  EXPECT_EQ(report["watched"]["LevelManager.m_Paused"], true);
  EXPECT_NEAR(report["gameClock"].get<double>(), 1.0, 0.05) << "time stops at frame 60";
}

TEST_F(HudScene, ConsoleHalvesTheGameSpeed) {
  nlohmann::json report = Run("hud_console.input", 61, "--watch HUDManager.inputField");
  // 30 frames at full speed, then 31 at half speed.
  EXPECT_NEAR(report["gameClock"].get<double>(), (30.0 + 31.0 * 0.5) / 60.0, 0.02);
  EXPECT_EQ(report["watched"]["HUDManager.inputField"], "jump");
}

}  // namespace
