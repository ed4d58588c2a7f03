#pragma once
// Game time. The frame time is real time clamped to maximumDeltaTime, times the time scale;
// the game clock advances by it. Inside a physics-step hook DeltaTime() is the step length.
#include <cstdint>

struct TimeState {
  double gameTime = 0.0;
  double realTime = 0.0;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int64_t frameCount = 0;
  int targetFrameRate = -1;  // -1: as fast as the display allows
  bool inPhysicsStep = false;
};

namespace Time {
TimeState& State();
inline float DeltaTime() {
  return State().inPhysicsStep ? State().fixedDeltaTime : State().deltaTime;
}
inline float UnscaledDeltaTime() {
  return State().unscaledDeltaTime;
}
inline float TimeScale() {
  return State().timeScale;
}
// The fastest the game may run: beyond it a frame's step would be longer than anything in the
// game is made to move through. Scales are clamped to [0, kMaxTimeScale]; NaN resets to 1.
inline constexpr float kMaxTimeScale = 100.0f;
void SetTimeScale(float scale);
inline float FixedDeltaTime() {
  return State().fixedDeltaTime;
}
void SetFixedDeltaTime(float seconds);
inline float GameTime() {
  return float(State().gameTime);
}
inline double GameTimeExact() {
  return State().gameTime;
}
inline float RealTime() {
  return float(State().realTime);
}
inline int64_t FrameCount() {
  return State().frameCount;
}
inline int TargetFrameRate() {
  return State().targetFrameRate;
}
inline void SetTargetFrameRate(int framesPerSecond) {
  State().targetFrameRate = framesPerSecond;
}
}  // namespace Time
