#pragma once
// The application the game runs inside. The game calls host methods by name, without
// arguments; the host answers rewarded videos by calling game operations by name between
// frames. On the desktop the host is ours (DesktopHost); elsewhere another Host stands in.
#include <string>
#include <string_view>

#include "engine/core/World.h"

class Host {
 public:
  virtual ~Host() = default;
  // False (with a log line) when the host has no such method or the call failed.
  virtual bool Call(std::string_view method) = 0;
  // The game shows a screen the player must read and answer (a result panel): the host puts
  // nothing of its own over it until told otherwise.
  virtual void SetResultShown(bool) {}

  static Host* Current();
  static void SetCurrent(Host* host);
  // Calls the current host; with none set, logs and returns false.
  static bool CallCurrent(std::string_view method);
  // Hands an http or https address to the desktop's browser (xdg-open). False, with an error
  // line, for any other address or when xdg-open can't be started. The page is logged as
  // opened only once xdg-open has finished with it, which ReapOpenedURLs notices.
  static bool OpenURL(std::string_view url);
  // Logs the pages whose opening has finished, one way or the other; true when none is still
  // on its way. The desktop host calls it every frame.
  static bool ReapOpenedURLs();
};

// What the desktop host is showing, for the window layer to draw.
enum class HostScreen { None, Interstitial, RewardedVideo, Page };

// Our own host: rewarded-video stand-ins that pay out by calling the game back once watched to
// the end, our own support and privacy pages, and quit. Interstitials are only logged: a
// desktop player gets no pop-up between screens, unless the cards are asked for (to check the
// bridge), and even then never over a result panel.
class DesktopHost : public Host, public EngineModule {
 public:
  // Interactive: cards and videos run their length and can be skipped. NeverComplete: every
  // video is skipped at once. AutoComplete: every video completes at once (tests).
  enum class VideoMode { Interactive, NeverComplete, AutoComplete };

  DesktopHost(World& world, VideoMode mode, bool showInterstitials = false);
  ~DesktopHost() override;

  bool Call(std::string_view method) override;
  void SetResultShown(bool shown) override;

  // The object whose behaviours receive the reward callbacks ("RewarGold" and the rest).
  std::string rewardTarget = "MainmenuManager";
  float interstitialSeconds = 2.0f;
  float videoSeconds = 5.0f;

  HostScreen Screen() const { return screen_; }
  const std::string& Title() const { return title_; }
  const std::string& Body() const { return body_; }
  float SecondsLeft() const { return secondsLeft_; }
  // The player closes the card or skips the video: a skipped video pays nothing.
  void Skip();

  // Counts real time (a paused game still shows its cards).
  void PollInput() override;

 private:
  void Finish(bool watched);
  void Show(HostScreen screen, std::string title, std::string body, float seconds);
  bool ShowPage(const std::string& title, const std::string& file);

  World& world_;
  VideoMode mode_;
  bool showInterstitials_;
  bool resultShown_ = false;
  int64_t lastInterstitialFrame_ = -2;
  HostScreen screen_ = HostScreen::None;
  std::string title_;
  std::string body_;
  std::string pendingCallback_;
  float secondsLeft_ = 0.0f;
  Ref<SceneObject> overlay_;
};
