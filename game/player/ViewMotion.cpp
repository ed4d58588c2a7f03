/*
 * Adds small per-frame motions to the local transforms of the view and the weapon. The bob picks
 * its size and speed from the player's stance, advances two sine phases while a movement axis is
 * held, and eases its local position towards the point they give; a wrap of the vertical phase may
 * also trigger a climbing or crawling sound. The weapon behaviours ease their local rotation
 * towards a tilt scaled from an input axis, and so settle level when that input falls to zero.
 */
#include "game/player/ViewMotion.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/core/OneShotSound.h"
#include "game/player/PlayerController.h"

namespace {
const Name kHorizontal("Horizontal");
const Name kVertical("Vertical");
const Name kMouseX("Mouse X");
const Name kMouseY("Mouse Y");
const Name kFire2("Fire2");
constexpr float kTwoPi = 2.0f * Math::kPi;
}  // namespace

void CameraBobLaddersProne::Awake() {
  if (!controllerScript) controllerScript = Owner().GetBehaviourInParent<PlayerController>();
  if (!controller) controller = Owner().GetBehaviourInParent<CharacterController>();
}

void CameraBobLaddersProne::Update() {
  PlayerController* player = controllerScript.Get();
  if (!player) return;
  const float dt = Time::DeltaTime();
  const float v = Input::GetAxis(kVertical);
  const float h = Input::GetAxis(kHorizontal);
  const bool prone = player->state == PlayerController::kProne;
  Transform& bob = GetTransform();

  // Stances outside these branches, such as falling, or standing at a ladder's foot, keep the
  // values of the last one that matched.
  if (prone) {
    bobbingAmount = 0.05f;
    bobbingAmountY = 0.12f;
    bobbingSpeed = 5.0f;
  } else if (player->onLadder && !player->grounded) {
    bobbingSpeed = 4.5f;
    bobbingAmount = 0.07f;
    bobbingAmountY = 0.15f;
  } else if (!player->onLadder && player->grounded) {
    bobbingSpeed = bobbingAmount = bobbingAmountY = 0.0f;
    bob.SetLocalPosition(Vec3(0.0f));
  }
  // The vertical wave makes two cycles for each sideways one. When prone it runs at 10 radians a
  // second, so it wraps, and may sound, about every 0.63 s.
  bobbingSpeedY = 2.0f * bobbingSpeed;

  if (v != 0.0f || h != 0.0f) {
    // The sines are read before the phases advance, so the first frame of a movement yields zero
    // and leaves at the check below.
    waveslice = std::sin(timer);
    wavesliceY = std::sin(timerY);
    timer += bobbingSpeed * dt;
    timerY += bobbingSpeedY * dt;
    // Subtracting a full turn, not resetting to zero, carries the overshoot on and keeps the wave
    // smooth.
    if (timer > kTwoPi) timer -= kTwoPi;
    if (timerY > kTwoPi) {
      timerY -= kTwoPi;
      if (player->ladderState == 3) {
        PlayRandom(climbSounds);
      } else if (prone && player->grounded && player->velMagnitude > 0.5f) {
        PlayRandom(proneSounds);
      }
    }
  } else {
    timer = timerY = 0.0f;
  }

  if (waveslice == 0.0f) return;
  totalAxes = Math::Clamp(std::fabs(v) + std::fabs(h), 0.0f, 1.0f);
  const float a = waveslice * bobbingAmount * totalAxes;
  const float b = wavesliceY * bobbingAmountY * totalAxes;
  const float moverSpeed = controller ? Math::Magnitude(controller->Velocity()) : 0.0f;
  if (moverSpeed > 0.3f && !player->grounded && player->onLadder) {
    targetPos = Vec3(a, b, b * 0.25f);
  } else if (prone && !player->onLadder) {
    if (v != 0.0f) targetPos = Vec3(a, b * 0.5f, b);
    // Runs second, so sideways input wins when both axes are held; it keeps the present local
    // depth.
    if (h != 0.0f) targetPos = Vec3(a, b * 0.5f, bob.LocalPosition().z);
  } else {
    return;
  }
  bob.SetLocalPosition(Math::Lerp(bob.LocalPosition(), targetPos, dt * 5.0f));
}

void CameraBobLaddersProne::PlayRandom(const std::vector<std::string>& clips) {
  if (clips.empty()) return;
  // The index relies on the integer Range leaving out its upper bound.
  PlayClimbSounds(clips[size_t(Random::Range(0, int(clips.size())))], GetTransform().Position(),
                  0.6f);
}

void CameraBobLaddersProne::PlayClimbSounds(const std::string& clip, const Vec3& position,
                                            float volume) {
  PlayOneShotSound(clip, position, volume, 1.0f);
}

void CameraBobLaddersProne::Reflect(ClassBuilder<CameraBobLaddersProne>& c) {
  c.Field<&CameraBobLaddersProne::timer>("timer")
      .Field<&CameraBobLaddersProne::timerY>("timerY")
      .Field<&CameraBobLaddersProne::bobbingSpeed>("bobbingSpeed")
      .Field<&CameraBobLaddersProne::bobbingSpeedY>("bobbingSpeedY")
      .Field<&CameraBobLaddersProne::bobbingAmount>("bobbingAmount")
      .Field<&CameraBobLaddersProne::bobbingAmountY>("bobbingAmountY")
      .Field<&CameraBobLaddersProne::controllerScript>("controllerScript")
      .Field<&CameraBobLaddersProne::controller>("controller")
      .Field<&CameraBobLaddersProne::climbSounds>("climbSounds")
      .Field<&CameraBobLaddersProne::proneSounds>("proneSounds")
      .Field<&CameraBobLaddersProne::waveslice>("waveslice")
      .Field<&CameraBobLaddersProne::wavesliceY>("wavesliceY")
      .Field<&CameraBobLaddersProne::totalAxes>("totalAxes")
      .Field<&CameraBobLaddersProne::targetPos>("targetPos");
}

// ---------------------------------------------------------------------------------------

void TiltWeapon2New::Update() {
  Transform& weapon = GetTransform();
  const float step = Time::DeltaTime() * smooth;
  float y = on ? -Input::GetAxis(kMouseX) * tiltAngle : 0.0f;
  // The second blend starts from the result of this one, and neither target holds the other's
  // axes, so each also pulls the other's tilt back a little.
  weapon.SetLocalRotation(Math::Slerp(weapon.LocalRotation(), Math::Euler(0.0f, y, y), step));
  float x = on ? Input::GetAxis(kMouseY) * tiltAngle : 0.0f;
  weapon.SetLocalRotation(Math::Slerp(weapon.LocalRotation(), Math::Euler(x, 0.0f, 0.0f), step));
}

void TiltWeapon2New::Reflect(ClassBuilder<TiltWeapon2New>& c) {
  c.Field<&TiltWeapon2New::smooth>("smooth")
      .Field<&TiltWeapon2New::tiltAngle>("tiltAngle")
      .Field<&TiltWeapon2New::on>("on");
}

void TiltWeaponSidewaysNew::Update() {
  Transform& weapon = GetTransform();
  // Holding Fire2 makes the target level, so the roll eases out instead of snapping.
  float z = Input::GetButton(kFire2) ? 0.0f : -Input::GetAxis(kHorizontal) * tiltAngle;
  weapon.SetLocalRotation(
      Math::Slerp(weapon.LocalRotation(), Math::Euler(0.0f, 0.0f, z), Time::DeltaTime() * smooth));
}

void TiltWeaponSidewaysNew::Reflect(ClassBuilder<TiltWeaponSidewaysNew>& c) {
  c.Field<&TiltWeaponSidewaysNew::smooth>("smooth").Field<&TiltWeaponSidewaysNew::tiltAngle>(
      "tiltAngle");
}
