#include "app/Launch.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

Platform::Platform(const LaunchOptions& options, World& world)
    : options_(options), world_(world), input_(std::make_unique<InputSystem>()) {
  world_.AddModule(input_.get());
  if (!options_.headless) problem_ = "this build has no window layer yet; run with --headless";
}

Platform::~Platform() {
  world_.RemoveModule(input_.get());
}

float Platform::FrameTime() {
  return options_.fixedFrameTime;
}

void Platform::AfterFrame(int64_t) {}
