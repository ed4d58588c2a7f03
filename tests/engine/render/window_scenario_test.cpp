// The real executable on the window test scene, under Xvfb when it is there: the picture is
// not blank and shows sky, terrain and the panel; the button's and the slider's bound
// operations ran after the scripted input. Headless, the same script reaches the same calls.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Pixels are stored row by row, four bytes each, so (640, 40) in a 1280-wide picture starts at
  // (40 * 1280 + 640) * 4 = 207360. The caller must keep x and y inside the picture; nothing here
  // checks them.
  const uint8_t* At(int x, int y) const {
    return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  }
};

bool ReadPng(const std::string& path, Picture& picture) {
  png_image image{};
  // libpng's simplified API refuses an image whose version field isn't set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format has to be set between the two libpng calls: it asks for conversion to RGBA, and
  // PNG_IMAGE_SIZE below is computed from it.
  image.format = PNG_FORMAT_RGBA;
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which is what At assumes.
  return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

class WindowScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs at the same time out of each other's folders.
    dir = fs::temp_directory_path() /
          ("salvo_window_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs salvo on scene 2 with the click script; returns its exit status.
  int Run(const std::string& prefix, const std::string& extra) {
    std::string command = prefix + " " + SALVO_BINARY + " --scene 2 --frames 30 --input " +
                          SALVO_SOURCE_DIR + "/tests/scenarios/window_click.input --store " +
                          (dir / "store.db").string() + " --report " +
                          (dir / "report.json").string() +
                          " --watch CallCounter.count --watch CallCounter.lastValue " + extra +
                          " >" + (dir / "out.log").string() + " 2>&1";
    // stdout is redirected before stderr is joined to it, so Log() holds both.
    int status = std::system(command.c_str());
    // A process that didn't exit normally gives -1, which can't pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json Report() {
    std::ifstream in(dir / "report.json");
    // With exceptions off, a missing or malformed report gives a discarded value here instead of
    // throwing.
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string Log() {
    std::ifstream in(dir / "out.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

TEST_F(WindowScenario, HeadlessTheButtonAndSliderBindingsRun) {
  ASSERT_EQ(Run("", "--headless"), 0) << Log();
  nlohmann::json report = Report();
  EXPECT_EQ(report["errors"], 0) << Log();
  EXPECT_EQ(report["watched"]["CallCounter.count"], 2) << "one press, one slider change";
  EXPECT_NEAR(report["watched"]["CallCounter.lastValue"].get<double>(), 0.8, 1e-6);
}

TEST_F(WindowScenario, UnderXvfbTheSceneRendersAndTheButtonWorks) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/install-deps adds it)";
  std::string shot = (dir / "shot.png").string();
  // The inner quotes reach the shell, so the screen setting arrives as one argument to -s. Its
  // 1280x720 is the size asserted below, and frame 20 falls within the 30 frames Run asks for.
  int status =
      Run("xvfb-run -a -s \"-screen 0 1280x720x24\"", "--screenshot " + shot + " --at-frame 20");
  ASSERT_EQ(status, 0) << Log();
  nlohmann::json report = Report();
  EXPECT_EQ(report["errors"], 0) << Log();
  EXPECT_EQ(report["watched"]["CallCounter.count"], 2) << Log();

  Picture picture;
  ASSERT_TRUE(ReadPng(shot, picture)) << Log();
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 720);
  // A step of 7 samples 183 columns by 103 rows, 18849 pixels, and counts their distinct colours
  // with alpha left out.
  std::set<uint32_t> colours;
  for (int y = 0; y < picture.height; y += 7)
    for (int x = 0; x < picture.width; x += 7) {
      const uint8_t* p = picture.At(x, y);
      colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
  EXPECT_GT(colours.size(), 500u) << "a real picture, not a cleared window";
  // Row 0 is the top of the picture, and the bytes are red, green, blue, alpha, so index 2 is
  // blue.
  const uint8_t* sky = picture.At(640, 40);
  EXPECT_GT(sky[2], sky[0]) << "blue sky above";
  const uint8_t* ground = picture.At(640, 690);
  EXPECT_GT(ground[1], ground[2]) << "green terrain below";
  const uint8_t* button = picture.At(60, 130);
  EXPECT_GT(button[2], 150) << "the blue button on the panel";
  EXPECT_LT(button[0], 120);
}

}  // namespace
