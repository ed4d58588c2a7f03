/*
 * Checks the calls that pass between the game and the host around it. The game calls the host by
 * method name; the host shows a screen or logs a line, and a watched video later reaches a reward
 * method on a game object. The fixtures differ in how the desktop host treats a video: finished by
 * itself, never finished, or played in real time. A separate fixture at the end covers opening web
 * pages, with a script in place of the system's opener, and needs no world at all.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "FlowFixture.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"
#include "game/flow/HostBridge.h"

namespace {

// Stands in for the menu manager: counts the host's reward callbacks.
class RewardCounter : public Behaviour {
 public:
  int gold = 0;
  int guns = 0;
  void RewarGold() { ++gold; }
  void RewardGuns() { ++guns; }
  // The methods are registered under text names, which is how a callback that knows only a name
  // can reach them.
  static void Reflect(ClassBuilder<RewardCounter>& c) {
    c.Operation<&RewardCounter::RewarGold>("RewarGold")
        .Operation<&RewardCounter::RewardGuns>("RewardGuns");
  }
};

class HostBridgeTest : public FlowTest {
 protected:
  explicit HostBridgeTest(DesktopHost::VideoMode mode = DesktopHost::VideoMode::AutoComplete)
      : FlowTest(mode) {
    RegisterClass<RewardCounter>("RewardCounter");
    // The world owns the behaviour; this pointer is only for reading its counters.
    rewards = world.CreateObject("MainmenuManager").AddBehaviour<RewardCounter>();
  }
  RewardCounter* rewards;
};

TEST_F(HostBridgeTest, OneControllerOnAPersistentObjectAcrossSceneLoads) {
  ADController& first = ADController::Instance();
  EXPECT_EQ(first.Owner().name, "AndroidObj");
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(&ADController::Instance(), &first);
  int objects = 0;
  // Counts the roots by name, since a second controller made by the scene load would sit beside
  // the first.
  for (SceneObject* root : world.RootObjects()) objects += root->name == "AndroidObj";
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(LogCount("初始化"), 1);
}

TEST_F(HostBridgeTest, EachInterstitialRequestIsOneHostCall) {
  for (int i = 0; i < 3; ++i) ADController::Instance().ShowChaPing();
  EXPECT_EQ(LogCount("一个普通的插屏"), 3);
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), 0);
}

TEST_F(HostBridgeTest, AWatchedVideoCallsBackBetweenFrames) {
  Host::CallCurrent("TotalGoldReward");
  EXPECT_EQ(rewards->gold, 0) << "callbacks arrive between frames, not inside the call";
  // One frame is enough here, because in this mode the video finishes without being played.
  Frames(1);
  EXPECT_EQ(rewards->gold, 1);
  Host::CallCurrent("GunsReward");
  Frames(1);
  EXPECT_EQ(rewards->guns, 1);
}

class SkippedVideoTest : public HostBridgeTest {
 protected:
  SkippedVideoTest() : HostBridgeTest(DesktopHost::VideoMode::NeverComplete) {}
};

TEST_F(SkippedVideoTest, ASkippedVideoPaysNothing) {
  Host::CallCurrent("TotalGoldReward");
  // About 6.7 s at 60 frames a second, to give a late reward time to turn up.
  Frames(400);
  EXPECT_EQ(rewards->gold, 0);
  EXPECT_EQ(host.Screen(), HostScreen::None);
}

class InteractiveHostTest : public HostBridgeTest {
 protected:
  InteractiveHostTest() : HostBridgeTest(DesktopHost::VideoMode::Interactive) {}
};

TEST_F(InteractiveHostTest, VideosPayOnlyWhenWatchedToTheEndEvenWhilePaused) {
  Time::SetTimeScale(0.0f);
  Host::CallCurrent("TotalGoldReward");
  EXPECT_EQ(host.Screen(), HostScreen::RewardedVideo);
  // The video's length in frames and two more, to cover rounding and the callback that comes
  // between frames; a 5 s video would get 302.
  Frames(int(host.videoSeconds * 60) + 2);
  EXPECT_EQ(rewards->gold, 1) << "the video runs on real time";
  Host::CallCurrent("TotalGoldReward");
  Frames(10);
  // Ten frames in, the second video is cut short, so the count must stay at 1 however long the
  // test then waits.
  host.Skip();
  Frames(400);
  EXPECT_EQ(rewards->gold, 1);
}

TEST_F(InteractiveHostTest, InterstitialsAreLoggedNotShownUnlessCardsAreAskedFor) {
  for (int i = 0; i < 3; ++i) {
    Host::CallCurrent("Move");
    Frames(1);
  }
  EXPECT_EQ(host.Screen(), HostScreen::None);
  EXPECT_EQ(LogCount("Host: interstitial requested"), 1) << "a run of requests logs once";

  // The last argument asks for interstitial cards. This host is not added to the world, so it is
  // called directly and gets no frames.
  DesktopHost cards(world, DesktopHost::VideoMode::Interactive, true);
  EXPECT_TRUE(cards.Call("Move"));
  EXPECT_EQ(cards.Screen(), HostScreen::Interstitial);
  cards.SetResultShown(true);
  EXPECT_EQ(cards.Screen(), HostScreen::None) << "a result panel is never covered";
  // The call is still accepted while the result panel is up; it just shows nothing.
  EXPECT_TRUE(cards.Call("Move"));
  EXPECT_EQ(cards.Screen(), HostScreen::None);
  cards.SetResultShown(false);
  EXPECT_TRUE(cards.Call("TotalGoldReward"));
  EXPECT_EQ(cards.Screen(), HostScreen::RewardedVideo) << "videos the player asked for still show";
  // `cards` is about to go out of scope, so the fixture's host is made the current one again.
  Host::SetCurrent(&host);
}

TEST_F(InteractiveHostTest, PagesAndUnknownMethods) {
  EXPECT_TRUE(Host::CallCurrent("Yinsi"));
  EXPECT_EQ(host.Screen(), HostScreen::Page);
  EXPECT_NE(host.Body().find("privacy"), std::string::npos);
  host.Skip();
  EXPECT_TRUE(Host::CallCurrent("Kefu"));
  EXPECT_EQ(host.Title(), "Support");
  EXPECT_FALSE(Host::CallCurrent("Teleport"));
  // The one error comes from the unknown method; the known ones before it log none.
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), 1);
  EXPECT_TRUE(Host::CallCurrent("Quit"));
  EXPECT_TRUE(world.QuitRequested());
}

struct QudaoCase {
  const char* answer;
  const char* sprite;
};
// Lets the test framework print the answer in a failure message.
std::ostream& operator<<(std::ostream& out, const QudaoCase& c) {
  return out << "answer \"" << c.answer << "\"";
}

class QudaoTest : public HostBridgeTest, public ::testing::WithParamInterface<QudaoCase> {};

TEST_P(QudaoTest, OnlyAnswerOneSwapsTheSupportPicture) {
  SceneObject& support = world.CreateObject("Support");
  Image* picture = support.AddBehaviour<Image>();
  QudaoScript* qudao = world.CreateObject("Qudao").AddBehaviour<QudaoScript>();
  // The object that carries the picture; the script is given the object, not its Image.
  qudao->Kefu = &support;
  qudao->image1 = "ui_ring";
  qudao->QudaoReward(GetParam().answer);
  EXPECT_EQ(picture->sprite, GetParam().sprite);
}

// "11" is there to show that the whole answer is compared, not just its first character.
INSTANTIATE_TEST_SUITE_P(Answers, QudaoTest,
                         ::testing::Values(QudaoCase{"1", "ui_ring"}, QudaoCase{"0", ""},
                                           QudaoCase{"", ""}, QudaoCase{"11", ""}));

}  // namespace

namespace {
// A stand-in xdg-open first on PATH: it writes down the arguments it was given, one a line,
// and fails for an address that says so.
class OpenUrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    // The process id keeps test runs that go on at the same time out of each other's folders.
    folder = std::filesystem::path(testing::TempDir()) / ("open-url-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the script is written out and closed by the end of this
    // statement, before anything runs it.
    std::ofstream(folder / "xdg-open")
        << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> \"" << (folder / "opened").string()
        << "\"; done\ncase \"$1\" in *fail*) exit 4;; esac\n";
    // Without the execute bit the script could not be started from PATH.
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms(0755));
    const char* path = std::getenv("PATH");
    // Copied at once, because the setenv below may invalidate the pointer; a missing PATH gives
    // null.
    savedPath = path ? path : "";
    setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::remove_all(folder);
  }
  void WaitForOpeners() {
    // Polls every 10 ms for up to about 5 s, and stops as soon as every opener has been collected.
    for (int i = 0; i < 500 && !Host::ReapOpenedURLs(); ++i) usleep(10000);
  }
  // Gives an empty text if the script never ran, since a file that cannot be opened reads as
  // already at its end.
  std::string Opened() const {
    std::ifstream in(folder / "opened");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const LogLine& line : Log::Lines())
      if (line.level == level) lines.push_back(line.text);
    return lines;
  }
  std::filesystem::path folder;
  std::string savedPath;
};

TEST_F(OpenUrlTest, OnlyWebPagesReachTheBrowserAsOneArgument) {
  // Covers other schemes, plain paths, texts that would read as options, addresses with no host,
  // and ones with a space or a line break in them.
  const char* refused[] = {"file:///etc/passwd",
                           "/etc/passwd",
                           "-x http://example.com",
                           "--help",
                           "javascript:alert(1)",
                           "http:/example.com",
                           "https://",
                           "http:///etc/passwd",
                           "http://example.com/a b",
                           "http://example.com/\n--version",
                           ""};
  for (const char* address : refused) EXPECT_FALSE(Host::OpenURL(address)) << address;
  EXPECT_EQ(Lines(LogLevel::Error).size(), std::size(refused));
  EXPECT_EQ(Opened(), "");

  Log::Clear();
  // The `?` and `&` would mean something to a shell; arriving as one line shows that the address
  // went through whole.
  ASSERT_TRUE(Host::OpenURL("https://example.com/help?page=1&lang=en"));
  ASSERT_TRUE(Host::OpenURL("HTTP://example.com/-x"));
  EXPECT_TRUE(Lines(LogLevel::Info).empty()) << "nothing is said opened before it was";
  WaitForOpeners();
  // The two openers run side by side: either may finish first.
  auto sorted = [](std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  std::vector<std::string> opened;
  std::istringstream openedLines(Opened());
  for (std::string line; std::getline(openedLines, line);) opened.push_back(line);
  // Capitals sort before small letters, so the HTTP address comes first.
  EXPECT_EQ(sorted(opened), (std::vector<std::string>{"HTTP://example.com/-x",
                                                      "https://example.com/help?page=1&lang=en"}));
  EXPECT_EQ(sorted(Lines(LogLevel::Info)),
            (std::vector<std::string>{"Opened HTTP://example.com/-x",
                                      "Opened https://example.com/help?page=1&lang=en"}));
  EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(OpenUrlTest, APageTheBrowserCouldNotOpenIsAnErrorNotAnOpening) {
  // True only means that the opener was started. Its exit status, 4 for this address, is known
  // once it has been collected.
  ASSERT_TRUE(Host::OpenURL("https://example.com/fail"));
  WaitForOpeners();
  EXPECT_TRUE(Lines(LogLevel::Info).empty());
  ASSERT_EQ(Lines(LogLevel::Error).size(), 1u);
  EXPECT_NE(Lines(LogLevel::Error)[0].find("status 4"), std::string::npos);

  Log::Clear();
  // With no opener to be found the call itself fails, and the error is there without waiting.
  setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(Host::OpenURL("https://example.com/"));
  EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
}
}  // namespace
