#include "engine/host/Host.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

bool Host::OpenURL(std::string_view url) {
  std::string address(url);
  // A shell starts the browser in the background and returns at once, so no child is left
  // behind unwaited.
  char shell[] = "sh", flag[] = "-c", script[] = "xdg-open \"$1\" >/dev/null 2>&1 &";
  char* argv[] = {shell, flag, script, shell, address.data(), nullptr};
  pid_t child = 0;
  int status = 0;
  bool started =
      !address.empty() && posix_spawnp(&child, shell, nullptr, nullptr, argv, environ) == 0 &&
      waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!started) {
    Log::Error("Could not open \"" + address + "\"");
    return false;
  }
  Log::Info("Opening " + address);
  return true;
}

DesktopHost::DesktopHost(World& world, VideoMode mode, bool showInterstitials)
    : world_(world), mode_(mode), showInterstitials_(showInterstitials) {
  RegisterHostClasses();
}

DesktopHost::~DesktopHost() {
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
  if (screen_ != HostScreen::Interstitial && screen_ != HostScreen::RewardedVideo) return;
  secondsLeft_ -= world_.Time().unscaledDeltaTime;
  if (secondsLeft_ <= 0.0f) Finish(true);
}
