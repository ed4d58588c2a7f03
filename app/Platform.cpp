/*
 * Puts input, audio, UI and a renderer around a world, then times the frames of the loop that
 * drives it. The constructor builds the layers and adds them to the world as modules; the caller
 * checks Ready, then calls FrameTime before each world frame and AfterFrame behind it. With real
 * time in a window, FrameTime stamps frameStartNanos_ and AfterFrame measures its sleep from that
 * stamp. The destructor takes the modules out of the world before the layers go.
 */
#include <chrono>
#include <thread>

#include "app/Launch.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/TouchControls.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace {
int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

Platform::Platform(const LaunchOptions& options, World& world)
    : options_(options), world_(world), input_(std::make_unique<InputSystem>()) {
  ScreenState::SetActual(options_.width, options_.height, options_.fullscreen);
  TouchControls::SetEnabled(options_.touch);
  render_ = std::make_unique<RenderSystem>(world_);
  ui_ = std::make_unique<UiSystem>(world_);
  if (!options_.headless) {
    problem_ = render_->OpenWindow({"Salvo", options_.width, options_.height, options_.fullscreen});
    if (!problem_.empty()) {
      problem_ = "no window (" + problem_ + "); run with --headless";
      return;
    }
    std::string fontProblem = ui_->EnablePainting();
    // A font problem is logged and start-up goes on, unlike a window problem, which ends the
    // constructor.
    if (!fontProblem.empty()) Log::Error("UI: " + fontProblem);
    devices_ = std::make_unique<InputDevices>(*input_);
    world_.AddModule(devices_.get());
  }
  AudioSettings audio;
  audio.headless = options_.headless;
  audio_ = std::make_unique<AudioSystem>(world_, audio);
  world_.AddModule(input_.get());
  world_.AddModule(audio_.get());
  world_.AddModule(ui_.get());
  world_.AddModule(render_.get());
}

Platform::~Platform() {
  // Reverse of the joining order. Headless, devices_ is null and is skipped.
  for (EngineModule* module :
       {static_cast<EngineModule*>(render_.get()), static_cast<EngineModule*>(ui_.get()),
        static_cast<EngineModule*>(audio_.get()), static_cast<EngineModule*>(input_.get()),
        static_cast<EngineModule*>(devices_.get())})
    if (module) world_.RemoveModule(module);
  // The devices were built on a reference to input_, so they go first; input_ itself goes with the
  // members.
  devices_.reset();
  audio_.reset();
  ui_.reset();
  render_.reset();
}

float Platform::FrameTime() {
  if (!options_.screenshotPath.empty() && world_.Time().frameCount + 1 == options_.screenshotFrame)
    render_->RequestScreenshot(options_.screenshotPath);
  if (options_.headless || options_.fixedFrameTimeWindowed) return options_.fixedFrameTime;
  int64_t now = NowNanos();
  // The first frame has no earlier stamp to measure from, so the fixed time stands in. Later,
  // 20,000,000 ns between stamps gives 0.02 s.
  float elapsed = firstFrame_ ? options_.fixedFrameTime : float(now - frameStartNanos_) * 1e-9f;
  firstFrame_ = false;
  frameStartNanos_ = now;
  return elapsed;
}

void Platform::AfterFrame(int64_t) {
  if (options_.headless) return;
  int target = Time::TargetFrameRate();
  if (target <= 0 || QualitySettings::VSyncCount() > 0) return;
  // At a target of 50 a frame is due 20 ms after its stamp: one that took 12 ms sleeps 8, one that
  // took 25 gets a negative wait and no sleep.
  int64_t due = frameStartNanos_ + int64_t(1e9 / double(target));
  int64_t wait = due - NowNanos();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

bool Platform::CloseRequested() const {
  return devices_ && devices_->CloseRequested();
}
