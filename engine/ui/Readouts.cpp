/*
 * Averages the frame rate over an interval and writes it each frame into the Text on the same
 * object, and registers the call counter's fields and methods under the names that scene data
 * uses.
 */
#include "engine/ui/Readouts.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Widgets.h"

void StatsLabel::Reflect(ClassBuilder<StatsLabel>& c) {
  c.Field<&StatsLabel::showDrawCalls>("showDrawCalls")
      .Field<&StatsLabel::updateInterval>("updateInterval");
}

void StatsLabel::LateUpdate() {
  elapsed_ += Time::UnscaledDeltaTime();
  ++frames_;
  // 30 frames in 0.5 s read as 60. The rate stays 0 until the first interval ends and then holds
  // between updates; the second test prevents a division by zero when updateInterval is 0 and no
  // time has passed.
  if (elapsed_ >= updateInterval && elapsed_ > 0.0f) {
    fps_ = float(frames_) / elapsed_;
    elapsed_ = 0.0f;
    frames_ = 0;
  }
  Text* label = Owner().GetBehaviour<Text>();
  if (!label) return;
  char line[128];
  int draws = RenderSystem::Current() ? RenderSystem::Current()->Stats().drawCalls : 0;
  if (showDrawCalls) {
    std::snprintf(line, sizeof line, "Frame %lld  %.0f FPS  %d draw calls",
                  static_cast<long long>(Time::FrameCount()), double(fps_), draws);
  } else {
    std::snprintf(line, sizeof line, "Frame %lld  %.0f FPS",
                  static_cast<long long>(Time::FrameCount()), double(fps_));
  }
  label->text.assign(line);  // the string keeps its storage from frame to frame
}

void CallCounter::Reflect(ClassBuilder<CallCounter>& c) {
  c.Field<&CallCounter::count>("count")
      .Field<&CallCounter::lastValue>("lastValue")
      .Field<&CallCounter::lastText>("lastText")
      .Operation<&CallCounter::Count>("Count")
      .Operation<&CallCounter::SetValue>("SetValue")
      .Operation<&CallCounter::SetText>("SetText");
}
