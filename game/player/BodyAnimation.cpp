/*
 * Animates a player's body from how the player moves: it picks leg clips, twists the hips towards
 * the travel and shifts the body for the stance. Update measures velocity from the change in
 * position, chooses clips and sets a twist target; LateUpdate measures turning and eases bones and
 * position towards their targets. The turn speed found in LateUpdate is what the next Update uses
 * to tell turning on the spot from standing idle. The shadow variant reuses Update, but takes its
 * turn speed from another body and bends its spine towards an aim target before the shared twist.
 */
#include "game/player/BodyAnimation.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerController.h"

namespace {
const Name kFire2("Fire2");
// Compared with the character controller's speed, while the two step limits below are compared
// with velocity measured from position.
constexpr float kStillSpeed = 1.0f;
constexpr float kRunSpeed = 7.0f;
constexpr float kCrouchStep = 0.2f;  // local velocity that counts as moving, crouched
constexpr float kStandStep = 1.0f;   // and standing
constexpr float kTwist = 45.0f;
constexpr float kJumpSpeedRange = 50.0f;
constexpr int kShadowUpperLayer = 5;

float YawOf(const Transform& t) {
  const Vec3 forward = t.Forward();
  return AnimationsNew::HorizontalAngle(forward);
}
}  // namespace

// Degrees from -180 to 180, with 0 along +z and 90 along +x. A zero vector gives 0, so standing
// still needs no special case.
float AnimationsNew::HorizontalAngle(const Vec3& direction) {
  return std::atan2(direction.x, direction.z) * Math::kRad2Deg;
}

void AnimationsNew::Awake() {
  // Only empty references are filled in, and con comes first because the player object and the
  // controller are both found through it.
  if (!con) con = Owner().GetBehaviourInParent<PlayerController>();
  if (!palyer && con) palyer = &con->Owner();
  if (!controller && con) controller = con->controller;
  if (!anim) anim = Owner().GetBehaviour<Animation>();
  // Seeding the last position and yaw keeps the first frame from reading the distance from the
  // origin as velocity, or the starting heading as a turn.
  if (palyer) lastPosition = palyer->transform.Position();
  lastYRotation = YawOf(GetTransform());
}

void AnimationsNew::Start() {
  Animation* body = anim.Get();
  if (!body) return;
  auto setSpeed = [body](const std::string& clip, float speed) {
    if (AnimationState* state = clip.empty() ? nullptr : body->State(clip)) state->speed = speed;
  };
  for (const std::string* clip : {&walkForward, &walkBackwards, &strafeLeft, &strafeRight})
    setSpeed(*clip, 1.3f);
  setSpeed(runForward, 1.2f);
  setSpeed(turnAnim, 1.5f);
}

// Moving ahead and right at equal speed gives an angle of 45, so the hips twist by 45. Within 25
// degrees of straight ahead they stay square.
float AnimationsNew::ForwardTwist() const {
  return angle < -25.0f ? -kTwist : angle > 25.0f ? kTwist : 0.0f;
}

// The signs are opposite to ForwardTwist because the legs step backwards: going back and right
// gives an angle of 135 and a twist of -45, pointing the hips away from the travel. Straight back,
// at 180, needs none.
float AnimationsNew::BackwardTwist() const {
  if (angle > 115.0f && angle < 155.0f) return -kTwist;
  if (angle > -155.0f && angle < -115.0f) return kTwist;
  return 0.0f;
}

// Changes no state: Update applies the result. A choice without a clip leaves the current one
// playing, and keepTwist leaves the twist target as it was. The clip is returned as a pointer to
// one of this object's strings, so it must not outlive the object.
AnimationsNew::GroundChoice AnimationsNew::ChooseOnGround(float speed) const {
  GroundChoice choice;
  const bool prone = controllerState == PlayerController::kProne;
  if (speed < kStillSpeed) {
    if (prone) {
      choice.keepTwist = true;
      return choice;
    }
    // turnSpeed is a frame's change of yaw, from the last LateUpdate. With no turn, a still body
    // falls through to the stance checks below and normally ends at an idle clip.
    if (turnSpeed != 0.0f) {
      choice.blendTurn = true;
      choice.keepTwist = true;
      return choice;
    }
  }
  const Vec3& v = localVelocity;
  auto pick = [&choice](const std::string& clip, float fade, float twist) {
    choice.clip = &clip;
    choice.fade = fade;
    choice.twist = twist;
  };
  if (controllerState == PlayerController::kCrouched) {
    // Forward and backward are tested before sideways, so a diagonal uses the forward or backward
    // clip and the twist supplies its sideways part.
    if (v.z > kCrouchStep)
      pick(crouchWalkForward, 0.5f, ForwardTwist());
    else if (v.z < -kCrouchStep)
      pick(crouchWalkBackwards, 0.4f, BackwardTwist());
    else if (v.x < -kCrouchStep)
      pick(crouchWalkLeft, 0.5f, 0.0f);
    else if (v.x > kCrouchStep)
      pick(crouchWalkRight, 0.5f, 0.0f);
    else
      pick(crouchIdle, 0.6f, 0.0f);
  } else if (controllerState == PlayerController::kStanding) {
    // At a sprint only the forward run has a clip: the others keep what plays.
    const bool fast = speed >= kRunSpeed;
    if (v.z > kStandStep) {
      pick(fast ? runForward : walkForward, 0.2f, ForwardTwist());
    } else if (v.z < -kStandStep) {
      pick(walkBackwards, 0.2f, BackwardTwist());
      // Only the clip is dropped; the twist picked above still takes effect.
      if (fast) choice.clip = nullptr;
    } else if (v.x < -kStandStep || v.x > kStandStep) {
      pick(v.x < 0.0f ? strafeLeft : strafeRight, 0.5f, 0.0f);
      if (fast) choice.clip = nullptr;
    } else {
      pick(idleAnim, 0.3f, 0.0f);
    }
  } else {
    choice.keepTwist = true;  // crawling: the prone clip plays on
  }
  return choice;
}

void AnimationsNew::Update() {
  const float dt = Time::DeltaTime();
  Animation* body = anim.Get();
  // A zero time step would also make the velocity below a division by zero.
  if (dt <= 0.0f || !palyer || !con || !body) return;  // paused
  const Transform& player = palyer->transform;
  const Vec3 position = player.Position();
  velocity = (position - lastPosition) / dt;
  // Turned into the player's own axes, so z is ahead and x is to the right whichever way the
  // player faces. Height is then dropped to leave the angle purely horizontal.
  localVelocity = player.InverseTransformDirection(velocity);
  localVelocity.y = 0.0f;
  angle = HorizontalAngle(localVelocity);
  lastPosition = position;
  controllerState = con->state;
  grounded = con->grounded;
  // Without a controller the speed is 0, so ChooseOnGround treats the body as still.
  const Vec3 moverVelocity = controller ? controller->Velocity() : Vec3(0.0f);
  const float speed = Math::Magnitude(moverVelocity);
  const bool prone = controllerState == PlayerController::kProne;

  // Prone is started here, before the ground check, which is why ChooseOnGround never picks a clip
  // for it.
  if (prone) body->CrossFade(proneIdle, IsShadow() ? 0.4f : 0.3f);
  if (!grounded) {
    lowerBodyDeltaAngleTarget = 0.0f;
    if (IsShadow() && prone) return;
    // Vertical speed drives the jump pose instead of elapsed time: rising at 50 gives 0, the top
    // of the jump 0.5, falling at 50 gives 1. Rising at 10 gives 0.4.
    const float n = Math::InverseLerp(kJumpSpeedRange, -kJumpSpeedRange, moverVelocity.y);
    for (const std::string* clip : {&standingJump, &runJump})
      if (AnimationState* state = body->State(*clip)) state->SetNormalizedTime(n);
    body->CrossFade(standingJump, 0.8f);
    body->CrossFade(runJump, 0.2f);
    return;
  }
  if (IsShadow()) body->CrossFade(idleAim, 0.3f);
  const GroundChoice choice = ChooseOnGround(speed);
  if (choice.blendTurn) body->Blend(turnAnim, 0.5f);
  if (choice.clip) body->CrossFade(*choice.clip, choice.fade);
  if (!choice.keepTwist) lowerBodyDeltaAngleTarget = choice.twist;
}

void AnimationsNew::LateUpdate() {
  const float yaw = YawOf(GetTransform());
  // The wrapped difference keeps a turn across the back small: 179 to -179 is 2 degrees, not 358.
  turnSpeed = Math::DeltaAngle(lastYRotation, yaw);
  lastYRotation = yaw;
  TwistAndPlace();
}

void AnimationsNew::TwistAndPlace() {
  const float dt = Time::DeltaTime();
  // Closes part of the gap each frame: with dt at 0.02 the step is 6 percent, so a target of 45
  // moves the angle from 0 to 2.7.
  lowerBodyDeltaAngle = Math::LerpAngle(lowerBodyDeltaAngle, lowerBodyDeltaAngleTarget, dt * 3.0f);
  // The hips turn towards the travel, the chest turns back by as much and keeps facing ahead.
  if (rootBone) {
    Transform& hips = rootBone->transform;
    // The twist is added to the bone's current rotation, so it relies on the animation posing the
    // bone anew each frame; otherwise the turns would pile up.
    hips.SetRotation(Math::AngleAxis(lowerBodyDeltaAngle, Math::kUp) * hips.Rotation());
  }
  if (upperBodyBone) {
    Transform& chest = upperBodyBone->transform;
    chest.SetRotation(Math::AngleAxis(-lowerBodyDeltaAngle, Math::kUp) * chest.Rotation());
  }
  const int stance = con ? con->state : PlayerController::kStanding;
  tempPos = stance == PlayerController::kProne      ? pronePos
            : stance == PlayerController::kCrouched ? crouchPos
                                                    : standPos;
  Transform& self = GetTransform();
  const Vec3 local = self.LocalPosition();
  // The clamp stops a long frame from overshooting: from 0.25 seconds up, the body lands exactly
  // on the stance's position.
  if (local != tempPos) self.SetLocalPosition(local + (tempPos - local) * Math::Clamp01(dt * 4.0f));
}

void AnimationsNew::Reflect(ClassBuilder<AnimationsNew>& c) {
  c.Field<&AnimationsNew::controller>("controller")
      .Field<&AnimationsNew::anim>("anim")
      .Field<&AnimationsNew::con>("con")
      .Field<&AnimationsNew::palyer>("palyer")
      .Field<&AnimationsNew::idleAnim>("idleAnim")
      .Field<&AnimationsNew::crouchIdle>("crouchIdle")
      .Field<&AnimationsNew::proneIdle>("proneIdle")
      .Field<&AnimationsNew::walkForward>("walkForward")
      .Field<&AnimationsNew::walkBackwards>("walkBackwards")
      .Field<&AnimationsNew::strafeLeft>("strafeLeft")
      .Field<&AnimationsNew::strafeRight>("strafeRight")
      .Field<&AnimationsNew::runForward>("runForward")
      .Field<&AnimationsNew::crouchWalkForward>("crouchWalkForward")
      .Field<&AnimationsNew::crouchWalkBackwards>("crouchWalkBackwards")
      .Field<&AnimationsNew::crouchWalkLeft>("crouchWalkLeft")
      .Field<&AnimationsNew::crouchWalkRight>("crouchWalkRight")
      .Field<&AnimationsNew::runJump>("runJump")
      .Field<&AnimationsNew::standingJump>("standingJump")
      .Field<&AnimationsNew::idleAim>("idleAim")
      .Field<&AnimationsNew::turnAnim>("turnAnim")
      .Field<&AnimationsNew::rootBone>("rootBone")
      .Field<&AnimationsNew::upperBodyBone>("upperBodyBone")
      .Field<&AnimationsNew::lowerBodyDeltaAngle>("lowerBodyDeltaAngle")
      .Field<&AnimationsNew::lowerBodyDeltaAngleTarget>("lowerBodyDeltaAngleTarget")
      .Field<&AnimationsNew::grounded>("grounded")
      .Field<&AnimationsNew::controllerState>("controllerState")
      .Field<&AnimationsNew::lastPosition>("lastPosition")
      .Field<&AnimationsNew::velocity>("velocity")
      .Field<&AnimationsNew::localVelocity>("localVelocity")
      .Field<&AnimationsNew::angle>("angle")
      .Field<&AnimationsNew::standPos>("standPos")
      .Field<&AnimationsNew::crouchPos>("crouchPos")
      .Field<&AnimationsNew::pronePos>("pronePos")
      .Field<&AnimationsNew::tempPos>("tempPos")
      .Field<&AnimationsNew::lastYRotation>("lastYRotation")
      .Field<&AnimationsNew::turnSpeed>("turnSpeed");
}

// ---------------------------------------------------------------------------------------

void AnimationsShadowNew::Start() {
  // The base sets the playback speeds first; the shadow then adds layers and mixing to the same
  // clip states.
  AnimationsNew::Start();
  Animation* body = anim.Get();
  if (!body) return;
  for (const std::string* clip : {&runForward, &standingJump, &runJump, &idleAim, &turnAnim})
    if (AnimationState* state = clip->empty() ? nullptr : body->State(*clip))
      state->layer = kShadowUpperLayer;
  if (AnimationState* aim = idleAim.empty() ? nullptr : body->State(idleAim)) {
    // The gun is held by the upper body only, whatever the legs do.
    if (const Transform* chest = upperBodyBone ? &upperBodyBone->transform : nullptr) {
      std::string path = chest->Owner().name;
      // Builds the bone's path by walking up to this object, which is itself left out: a Chest
      // under Spine under Hips gives "Hips/Spine/Chest".
      for (const Transform* up = chest->Parent(); up && up != &GetTransform(); up = up->Parent())
        path = up->Owner().name + "/" + path;
      aim->AddMixingTransform(path);
    }
  }
  for (const std::string* clip : {&crouchIdle, &crouchWalkForward, &crouchWalkBackwards})
    if (AnimationState* state = clip->empty() ? nullptr : body->State(*clip)) state->layer = 0;
  if (AnimationState* prone = proneIdle.empty() ? nullptr : body->State(proneIdle))
    prone->speed = 0.1f;
}

// Replaces the base version, so yaw is not measured here. While prone the aim is not followed, and
// aimAngleY keeps its last value until the player gets up.
void AnimationsShadowNew::LateUpdate() {
  if (anims) turnSpeed = anims->turnSpeed;
  if (!con || con->state != PlayerController::kProne) FollowAim();
  TwistAndPlace();
}

void AnimationsShadowNew::FollowAim() {
  if (!aimTarget || !aimPivot) return;
  const Vec3 toAim = aimTarget->transform.Position() - aimPivot->transform.Position();
  // With the target on the pivot there is no direction to normalize, so the spine is left as
  // animated for this frame.
  if (Math::Magnitude(toAim) < 1e-5f) return;
  const float target =
      std::asin(Math::Clamp(Math::Normalized(toAim).y, -1.0f, 1.0f)) * Math::kRad2Deg;
  aimAngleY += (target - aimAngleY) * Math::Clamp01(Time::DeltaTime() * 8.0f);
  // The limit applies to the eased angle itself, so releasing Fire2 at 60 with a maxAngle of 45
  // brings it to 45 at once.
  if (!Input::GetButton(kFire2)) aimAngleY = Math::Clamp(aimAngleY, -maxAngle, maxAngle);
  // Our spine bends about its own x (positive tips it forward): looking up leans it back.
  auto bend = [](Ref<SceneObject>& bone, float degrees) {
    if (!bone) return;
    Vec3 euler = bone->transform.EulerAngles();
    euler.x = -degrees;
    bone->transform.SetEulerAngles(euler);
  };
  // These are world angles, so the bends are not meant to be summed: at an aim of 40 with adjust
  // at 0, the first two bones get -20 and the third -40. A positive adjust tips all three forward.
  bend(spineRot, aimAngleY * 0.5f - adjust);
  bend(spineRot2, aimAngleY * 0.5f - adjust);
  bend(spineRot3, aimAngleY - adjust);
  // The local tweaks follow the bends because a later world write would recompute the local
  // angles. Each changes one axis and writes the other two back as read.
  if (spineRot) {
    Vec3 local = spineRot->transform.LocalEulerAngles();
    local.z = adjustX;
    spineRot->transform.SetLocalEulerAngles(local);
  }
  if (spineRot3) {
    Vec3 local = spineRot3->transform.LocalEulerAngles();
    // A third of the pitch goes into a sideways turn the other way: an aim of 30 gives -10.
    local.y = aimAngleY / -3.0f;
    spineRot3->transform.SetLocalEulerAngles(local);
  }
}

// Lists only the fields the shadow adds; the shared ones are in AnimationsNew::Reflect.
void AnimationsShadowNew::Reflect(ClassBuilder<AnimationsShadowNew>& c) {
  c.Field<&AnimationsShadowNew::aimTarget>("aimTarget")
      .Field<&AnimationsShadowNew::aimPivot>("aimPivot")
      .Field<&AnimationsShadowNew::aimAngleY>("aimAngleY")
      .Field<&AnimationsShadowNew::spineRot>("spineRot")
      .Field<&AnimationsShadowNew::spineRot2>("spineRot2")
      .Field<&AnimationsShadowNew::spineRot3>("spineRot3")
      .Field<&AnimationsShadowNew::adjust>("adjust")
      .Field<&AnimationsShadowNew::adjustX>("adjustX")
      .Field<&AnimationsShadowNew::maxAngle>("maxAngle")
      .Field<&AnimationsShadowNew::anims>("anims");
}
