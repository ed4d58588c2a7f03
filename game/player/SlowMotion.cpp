/*
 * Flips the global time scale and works out the new state from that scale alone, keeping no flag
 * that could fall out of step with it.
 */
#include "game/player/SlowMotion.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/OneShotSound.h"

namespace {
constexpr int kMiddleButton = 2;
}  // namespace

void SlowMotionNew::Update() {
  if (Input::GetMouseButtonDown(kMiddleButton)) Toggle();
}

void SlowMotionNew::Toggle() {
  // A scale other than 1 counts as slow, so 0.5 also returns to full speed.
  if (Time::TimeScale() != 1.0f) {
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(kPhysicsStep);
  } else {
    Time::SetTimeScale(kSlowScale);
  }
  // Read after the switch: 0.3 gives slowMoIn, 1 gives slowMoOut. Sources created later keep their
  // own pitch.
  const float scale = Time::TimeScale();
  for (AudioSource* source : Owner().GetWorld().FindAll<AudioSource>()) source->pitch = scale;
  PlayAudioClip(scale < 1.0f ? slowMoIn : slowMoOut, GetTransform().Position(), 1.0f);
}

void SlowMotionNew::PlayAudioClip(const std::string& clip, const Vec3& position, float volume) {
  PlayOneShotSound(clip, position, volume, 1.0f);
}

void SlowMotionNew::Reflect(ClassBuilder<SlowMotionNew>& c) {
  c.Field<&SlowMotionNew::slowMoIn>("slowMoIn")
      .Field<&SlowMotionNew::slowMoOut>("slowMoOut")
      .Operation<&SlowMotionNew::Toggle>("Toggle");
}
