#pragma once
// Small readouts for screens and tests: a frame counter label with the frame rate and the
// renderer's draw calls, and a counter of the by-name calls it is sent (what a button, slider
// or input field bound in scene data reaches).
#include <string>

#include "engine/core/Reflection.h"

// On an object with a Text: "Frame N · F FPS · D draw calls", refreshed every frame.
class StatsLabel : public Behaviour {
 public:
  bool showDrawCalls = true;
  float updateInterval = 0.5f;  // seconds per frame-rate average

  static void Reflect(ClassBuilder<StatsLabel>& c);
  void LateUpdate() override;
  float FramesPerSecond() const { return fps_; }

 private:
  float elapsed_ = 0.0f;
  int frames_ = 0;
  float fps_ = 0.0f;
};

class CallCounter : public Behaviour {
 public:
  int count = 0;
  float lastValue = 0.0f;
  std::string lastText;

  static void Reflect(ClassBuilder<CallCounter>& c);
  void Count() { ++count; }
  void SetValue(float value) {
    ++count;
    lastValue = value;
  }
  void SetText(const std::string& text) {
    ++count;
    lastText = text;
  }
};
