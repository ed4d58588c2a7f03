#pragma once
// How the executable starts: its options, the platform layers it stands up, and the classes
// it registers. main.cpp reads the command line; this is the rest.
#include <cstdint>
#include <memory>
#include <string>

class World;
class InputSystem;
class InputDevices;
class AudioSystem;
class UiSystem;
class RenderSystem;

struct LaunchOptions {
  bool headless = false;
  int64_t frames = 0;  // 0: until quit
  float fixedFrameTime = 1.0f / 60.0f;
  // Given --dt, a window steps at that frame time too, so a scripted run plays exactly as
  // its headless twin does (and can be watched, or screenshotted, at any frame).
  bool fixedFrameTimeWindowed = false;
  int scene = 0;
  int level = -1;
  std::string inputScript;
  std::string recordPath;  // the session's input, written as a script --input replays
  uint64_t seed = 1;
  std::string storePath;
  std::string settingsPath;  // the player's settings file; empty: the XDG config folder
  std::string reportPath;
  std::string screenshotPath;
  int64_t screenshotFrame = 1;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool touch = false;
  std::string host;
  std::string assetsRoot = SALVO_ASSETS_DIR;
};

// Every class of the engine and the game, in the reflection table.
void RegisterEverything();

// The layers under the world: input always; window, audio and renderer when not headless
// (headless, the renderer and audio run their null back ends, so scenes behave the same).
// Modules join the frame in this order: devices, input, audio, UI, render (which presents).
class Platform {
 public:
  Platform(const LaunchOptions& options, World& world);
  ~Platform();
  bool Ready() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  InputSystem* Input() const { return input_.get(); }
  // The real time of the last frame when windowed, the fixed one when headless. Also asks for
  // the screenshot when the coming frame is the one wanted.
  float FrameTime();
  // Windowed: holds the loop to the target frame rate when vertical sync doesn't.
  void AfterFrame(int64_t framesDone);
  bool CloseRequested() const;

 private:
  const LaunchOptions& options_;
  World& world_;
  std::unique_ptr<InputDevices> devices_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<RenderSystem> render_;
  std::string problem_;
  int64_t frameStartNanos_ = 0;
  bool firstFrame_ = true;
};

// --level L: straight into that level of the game map. Empty, or what is wrong.
std::string StartLevelIfAsked(const LaunchOptions& options, World& world);
