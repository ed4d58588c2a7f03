#include "engine/host/Host.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/host/HostOverlay.h"

namespace {
Host* currentHost = nullptr;

struct RewardedVideo {
  const char* method;
  const char* callback;
};
// Each rewarded video and the game operation it pays out through.
const RewardedVideo kRewardedVideos[] = {
    {"TotalGoldReward", "RewarGold"},
    {"GunsReward", "RewardGuns"},
    {"SurReward", "SurCallBack"},
};
}  // namespace

Host* Host::Current() {
  return currentHost;
}
void Host::SetCurrent(Host* host) {
  currentHost = host;
}

bool Host::CallCurrent(std::string_view method) {
  if (!currentHost) {
    Log::Error("Host call \"" + std::string(method) + "\": no host");
    return false;
  }
  return currentHost->Call(method);
}

namespace {
struct OpeningPage {
  pid_t opener;
  std::string address;
};
std::vector<OpeningPage> openingPages;

// Only web pages: a scheme of http or https (any case), "://", a host, and nothing that is not
// a printable character, so no file, local path or option ever reaches the desktop's opener.
bool IsWebAddress(std::string_view address) {
  size_t colon = address.find("://");
  if (colon == std::string_view::npos || colon + 3 >= address.size()) return false;
  std::string scheme(address.substr(0, colon));
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  if (address[colon + 3] == '/') return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

// For the log: an address shown as it came, control bytes and all, cannot break the line.
std::string Shown(std::string_view address) {
  std::string shown;
  for (unsigned char c : address.substr(0, 200)) shown += c < ' ' || c == 0x7F ? '?' : char(c);
  return shown;
}
}  // namespace

bool Host::OpenURL(std::string_view url) {
  std::string address(url);
  if (!IsWebAddress(address)) {
    Log::Error("Not opening \"" + Shown(address) + "\": only http and https pages are opened");
    return false;
  }
  // xdg-open is started directly, with no shell between, the address as its one argument
  // (it takes no "--"; the address can't start like an option, it starts with the scheme).
  // Its output goes nowhere; it is waited for between frames, so the game never stalls.
  char opener[] = "xdg-open";
  char* argv[] = {opener, address.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  for (int stream : {0, 1, 2})
    posix_spawn_file_actions_addopen(&quiet, stream, "/dev/null", stream ? O_WRONLY : O_RDONLY, 0);
  pid_t child = 0;
  int failed = posix_spawnp(&child, opener, &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (failed) {
    Log::Error("Could not open \"" + address + "\": xdg-open can't be started (" +
               std::strerror(failed) + ")");
    return false;
  }
  openingPages.push_back({child, address});
  return true;
}

bool Host::ReapOpenedURLs() {
  for (auto page = openingPages.begin(); page != openingPages.end();) {
    int status = 0;
    pid_t done = waitpid(page->opener, &status, WNOHANG);
    if (done == 0) {
      ++page;
      continue;
    }
    if (done == page->opener && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      Log::Info("Opened " + page->address);
    } else {
      Log::Error("Could not open \"" + page->address + "\": xdg-open " +
                 (done == page->opener && WIFEXITED(status)
                      ? "exited with status " + std::to_string(WEXITSTATUS(status))
                      : std::string("failed")));
    }
    page = openingPages.erase(page);
  }
  return openingPages.empty();
}

DesktopHost::DesktopHost(World& world, VideoMode mode, bool showInterstitials)
    : world_(world), mode_(mode), showInterstitials_(showInterstitials) {
  RegisterHostClasses();
}

DesktopHost::~DesktopHost() {
  // Like every module, it leaves the frame with its life: a world outliving it must not call it.
  world_.RemoveModule(this);
  if (currentHost == this) currentHost = nullptr;
}

bool DesktopHost::Call(std::string_view method) {
  if (method == "Move") {
    // A failed level asks every frame: one line for a run of requests.
    int64_t frame = world_.Time().frameCount;
    if (frame > lastInterstitialFrame_ + 1) Log::Info("Host: interstitial requested");
    lastInterstitialFrame_ = frame;
    // A card already up stays up, so repeated requests coalesce.
    if (showInterstitials_ && !resultShown_ && screen_ == HostScreen::None &&
        mode_ == VideoMode::Interactive) {
      Show(HostScreen::Interstitial, "Salvo",
           "Thanks for playing! New missions and guns wait in the armory.", interstitialSeconds);
    }
    return true;
  }
  for (const RewardedVideo& video : kRewardedVideos) {
    if (method != video.method) continue;
    pendingCallback_ = video.callback;
    Show(HostScreen::RewardedVideo, "Reward video",
         "Watch to the end for your reward. This desktop edition plays a short stand-in.",
         videoSeconds);
    if (mode_ == VideoMode::AutoComplete) Finish(true);
    if (mode_ == VideoMode::NeverComplete) Finish(false);
    return true;
  }
  if (method == "Kefu") return ShowPage("Support", "support.txt");
  if (method == "Yinsi") return ShowPage("Privacy policy", "privacy.txt");
  if (method == "Quit") {
    world_.Quit();
    return true;
  }
  Log::Error("Host has no method \"" + std::string(method) + "\"");
  return false;
}

void DesktopHost::SetResultShown(bool shown) {
  resultShown_ = shown;
  if (shown && screen_ == HostScreen::Interstitial) Finish(false);
}

bool DesktopHost::ShowPage(const std::string& title, const std::string& file) {
  std::string path = world_.AssetsRoot() + "/host/" + file;
  std::ifstream in(path);
  if (!in) {
    Log::Error("Host page missing: " + path);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Show(HostScreen::Page, title, text.str(), 0.0f);
  return true;
}

void DesktopHost::Show(HostScreen screen, std::string title, std::string body, float seconds) {
  screen_ = screen;
  title_ = std::move(title);
  body_ = std::move(body);
  secondsLeft_ = seconds;
  if (!overlay_) {
    SceneObject& object = world_.CreateObject("HostOverlay");
    world_.DontDestroyOnLoad(object);
    object.AddBehaviour<HostOverlay>()->host = this;
    overlay_ = &object;
  }
}

void DesktopHost::Skip() {
  if (screen_ != HostScreen::None) Finish(false);
}

void DesktopHost::Finish(bool watched) {
  if (screen_ == HostScreen::RewardedVideo && watched && !pendingCallback_.empty())
    world_.QueueCall(rewardTarget, Name(pendingCallback_));
  pendingCallback_.clear();
  screen_ = HostScreen::None;
}

void DesktopHost::PollInput() {
  if (!openingPages.empty()) ReapOpenedURLs();
  if (screen_ != HostScreen::Interstitial && screen_ != HostScreen::RewardedVideo) return;
  secondsLeft_ -= world_.Time().unscaledDeltaTime;
  if (secondsLeft_ <= 0.0f) Finish(true);
}
