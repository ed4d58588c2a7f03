/*
 * Two separate behaviours that run each frame. One cross-fades its object's clips by the aim
 * button; the other eases an audio source's volume towards panting or silence, judging by the
 * speed and grounding of the player in its parents.
 */
#include "game/player/Breathing.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerController.h"

namespace {
constexpr int kAimButton = 1;
constexpr float kPantingSpeed = 8.0f;
constexpr float kPantingVolume = 0.075f;
}  // namespace

void AnimationBreath::LateUpdate() {
  if (auto* animation = Owner().GetBehaviour<Animation>())
    animation->CrossFade(Input::GetMouseButton(kAimButton) ? "IdleAnimation" : "Breath2");
}

void RunBreathNew::Awake() {
  if (!controllerScript) controllerScript = Owner().GetBehaviourInParent<PlayerController>();
  if (!controller && controllerScript) controller = controllerScript->controller;
}

void RunBreathNew::Update() {
  const float dt = Time::DeltaTime();
  const float speed = controller ? Math::Magnitude(controller->Velocity()) : 0.0f;
  const bool grounded = controllerScript && controllerScript->grounded;
  // Both branches close a share of the gap each frame, with a time constant of 5 s rising and 2 s
  // falling. At dt 0.02 the rise covers 0.4% of what is left; the clamp stops a long frame from
  // overshooting.
  if (speed > kPantingSpeed && grounded)
    vol += (kPantingVolume - vol) * Math::Clamp01(dt / 5.0f);
  else
    vol += (0.0f - vol) * Math::Clamp01(dt * 0.5f);
  if (auto* source = Owner().GetBehaviour<AudioSource>()) source->volume = vol;
}

void RunBreathNew::Reflect(ClassBuilder<RunBreathNew>& c) {
  c.Field<&RunBreathNew::vol>("vol")
      .Field<&RunBreathNew::controller>("controller")
      .Field<&RunBreathNew::controllerScript>("controllerScript");
}
