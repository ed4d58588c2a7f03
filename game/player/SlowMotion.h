#pragma once
// Slow motion: the middle mouse button (or the console's "slowmo") switches the game between
// full speed and 0.3; every sound's pitch follows the time scale, and a whoosh marks the change.
#include <string>

#include "engine/core/Reflection.h"

class SlowMotionNew : public Behaviour {
 public:
  static constexpr float kSlowScale = 0.3f;
  static constexpr float kPhysicsStep = 0.02f;

  std::string slowMoIn;
  std::string slowMoOut;

  void Update() override;
  // Switches slow motion on or off.
  void Toggle();
  void PlayAudioClip(const std::string& clip, const Vec3& position, float volume);
  static void Reflect(ClassBuilder<SlowMotionNew>& c);
};
