/*
 * Turns input, stance and ground contact into one velocity, moveDirection, that lasts from frame
 * to frame. Each Update starts from the grounded flag left by the previous LateUpdate: on the
 * ground it rebuilds the velocity from scratch, in the air it adjusts the old one. Animation,
 * stance and capsule follow, so the move in LateUpdate already uses the new shape. Ladder,
 * wall-jump and parachute calls cut in by overwriting moveDirection or its vertical part. Landed
 * judges a fall by the peak height recorded in the air.
 */
#include "game/player/PlayerController.h"

#include <cstdio>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/player/Ladders.h"
#include "game/player/PlayerRig.h"

namespace {
const Name kHorizontal("Horizontal");
const Name kVertical("Vertical");
const Name kMouseY("Mouse Y");
const Name kSprint("Sprint");
const Name kFire2("Fire2");
const Name kJump("Jump");
const Name kCrouch("Crouch");
const Name kGoProne("GoProne");
const Name kW("W");
constexpr const char* kIdleClip = "IdleAnimation";
constexpr const char* kWalkClip = "WalkAnimation";
// About 1 / sqrt(2): with both axes at 1 each part becomes 0.7071, so the diagonal has length 1
// instead of 1.41.
constexpr float kDiagonalFactor = 0.7071f;
// Free height a stance needs above the feet, as CheckDistance measures it.
constexpr float kRoomToStand = 1.6f;
constexpr float kRoomToCrouch = 1.0f;
constexpr float kParachuteGroundProbe = 15.0f;
}  // namespace

void PlayerController::Awake() {
  if (!cameraGO) cameraGO = FindTaggedNear(Owner(), Tags::MouseControl);
  if (!useladder) useladder = Owner().GetBehaviour<LadderUse>();
  if (!controller) controller = Owner().GetBehaviour<CharacterController>();
  speed = float(walkSpeed);
  if (controller) {
    // Measured from the body's position: a capsule 2 high gives 2.1. It is not refreshed when the
    // stance changes the capsule.
    rayDistance = controller->height * 0.5f + 1.1f;
    // Sliding starts a little before the capsule's own slope limit: with a limit of 45, a slope of
    // 44.9 already slides.
    slideLimit = controller->slopeLimit - 0.2f;
  }
  jumpTimer = antiBunnyHopFactor;
  if (walkRunAnim)
    if (auto* animation = walkRunAnim->GetBehaviour<Animation>()) {
      animation->SetWrapMode(WrapMode::Loop);
      animation->Stop();
    }
  ladderState = 0;
}

void PlayerController::Update() {
  const float dt = Time::DeltaTime();
  float h = Input::GetAxis(kHorizontal);
  float v = Input::GetAxis(kVertical);
  Transform& body = GetTransform();

  velMagnitude = controller ? Math::Magnitude(controller->Velocity()) : 0.0f;
  const float diagonal = (h != 0.0f && v != 0.0f && limitDiagonalSpeed) ? kDiagonalFactor : 1.0f;

  // A jump press can open the parachute only after a full second in the air. Ground or an existing
  // canopy holds the timer at 1, which also prevents a second canopy.
  if (grounded || tempParachute) {
    parachuteTimer = 1.0f;
  } else {
    parachuteTimer -= dt;
    if (parachuteTimer < 0.0f && Input::GetButtonDown(kJump)) StartRoutine(SpawnParachute());
  }

  if (grounded) {
    gravity = baseGravity;
    // Triggers (ladders, kill volumes) are not ground.
    RaycastHit ground;
    // On a miss, hit and sliding keep their last values.
    if (Physics::Raycast(body.Position(), Math::kDown, ground, rayDistance,
                         Physics::kDefaultRaycastLayers, QueryTriggers::Ignore)) {
      hit = ground;
      hit.collider = nullptr;  // only the geometry is kept past this frame
      hit.rigidbody = nullptr;
      hit.object = nullptr;
      sliding = Math::Angle(hit.normal, Math::kUp) > slideLimit;
    }
    // Sprint waits until the eyes are nearly up: with normalHeight at -0.2 they must be above
    // -0.3. Otherwise run is not read from the button.
    if (canRun && cameraGO && cameraGO->transform.LocalPosition().y > normalHeight - 0.1f) {
      if (Input::GetButton(kSprint)) {
        run = true;
        v = 1.0f;  // a sprint always runs forward
      } else {
        run = false;
      }
    }
    if (falling) Landed();

    if (sliding) {
      // Takes the mirrored normal's part along the normal away, which leaves the steepest way
      // down. For n = (0.8, 0.6, 0) the dot product is 0.28 and the rest (0.576, -0.768, 0); its
      // unit vector (0.6, -0.8, 0) times 12 gives (7.2, -9.6, 0). Movement keys and jump have no
      // effect during a slide.
      Vec3 n = hit.normal;
      Vec3 down(n.x, -n.y, n.z);
      moveDirection = Math::Normalized(down - n * Math::Dot(down, n)) * slideSpeed;
    } else {
      if (state == kProne) {
        speed = float(proneSpeed);
        run = false;
      } else if (state == kCrouched) {
        speed = float(crouchSpeed);
        run = false;
      } else {
        speed = float(run ? runSpeed : Input::GetButton(kFire2) ? crouchSpeed : walkSpeed);
      }
      // The downward part presses the capsule onto the ground, so that Move keeps reporting
      // contact on bumps and gentle descents. Speed scales it too: walking at 4 gives -0.75 * 4 =
      // -3.
      moveDirection =
          body.TransformDirection(Vec3(h * diagonal, -antiBumpFactor, v * diagonal)) * speed;

      // Only grounded frames without a slide are counted, so letting go in mid-air is not enough,
      // and a held button cannot repeat the jump.
      if (!Input::GetButton(kJump)) {
        ++jumpTimer;
      } else if (jumpTimer >= antiBunnyHopFactor) {
        jumpTimer = 0;
        if (state == kStanding) {
          // A quick upward mouse move in the same frame adds a third to the jump: 6 becomes 8.
          float swipe = Input::GetAxis(kMouseY);
          if (swipe > 3.0f) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", swipe);
            Log::Info(text);
            moveDirection.y = jumpSpeed + jumpSpeed / 3.0f;
          } else {
            moveDirection.y = jumpSpeed;
          }
        } else {
          // From a crouch or prone the button raises the player instead of jumping, and only with
          // enough headroom.
          CheckDistance();
          if (distanceToObstacle > kRoomToStand) state = kStanding;
        }
      }
    }
  } else {
    currentPosition = body.Position();
    // The first airborne frame always records a height, later ones only while rising: 10, 11,
    // 11.5, 11.2 leave highestPoint at 11.5.
    if (currentPosition.y > lastPosition.y || !falling) {
      highestPoint = currentPosition.y;
      falling = true;
    }
    if (airControl) {
      // Replaces the horizontal speed outright but keeps the vertical one; without airControl the
      // take-off momentum carries on.
      Vec3 steer = body.TransformDirection(Vec3(h * speed, 0.0f, v * speed));
      moveDirection = Vec3(steer.x, moveDirection.y, steer.z);
    }
    if (parachute) {
      // The glide runs forward at 4, or 12 with full forward input and -4 with full backward;
      // sideways input is ignored. Gravity is skipped at the end of Update, so the cap below
      // settles the descent at 10.
      moveDirection = body.TransformDirection(Vec3(0.0f, moveDirection.y, v * 8.0f + 4.0f));
      if (moveDirection.y > -10.0f) moveDirection.y = -10.0f;
    }
  }

  AnimationsCamera* cameraClips = cameraAnimations.Get();
  if (grounded) {
    Animation* holder = walkRunAnim ? walkRunAnim->GetBehaviour<Animation>() : nullptr;
    if (velMagnitude > float(crouchSpeed) && !running && !Input::GetButton(kFire2)) {
      if (holder) {
        if (AnimationState* walk = holder->State(kWalkClip))
          walk->speed = velMagnitude / adjustAnimSpeed;
        holder->CrossFade(kWalkClip);
      }
    } else {
      CrossFadeHolder(kIdleClip);
    }
    // run is the request and running the outcome: sprinting against a wall is too slow to count,
    // so the idle camera clip plays.
    if (run && velMagnitude > float(walkSpeed)) {
      if (cameraClips) cameraClips->CameraRunAnim();
      running = true;
    } else {
      if (cameraClips) cameraClips->CameraIdleAnim();
      running = false;
    }
    jumpUp = 0;
  } else {
    CrossFadeHolder(kIdleClip);
    if (cameraClips) cameraClips->CameraIdleAnim();
    running = run = false;
  }

  ChangeStance();
  FitCapsuleAndEyes(dt);
  if (ladderState == 3 && grounded) ladderState = 2;
  // Applied on the ground as well, where the next Update rebuilds the vector, so the pull adds up
  // only in the air.
  if (!parachute) moveDirection.y -= gravity * dt;
}

void PlayerController::Landed() {
  fallingDamageThreshold = state == kProne ? proneFDTreshold : normalFDTreshold;
  falling = false;
  // currentPosition dates from the last airborne Update, as grounded frames do not write it. A
  // peak of 11.5 and a height of 8 give 3.5, a plain landing under the standing limit of 10. Drops
  // of 0.1 or less report nothing.
  fallDistance = highestPoint - currentPosition.y;
  if (fallDistance > fallingDamageThreshold) ApplyFallingDamage(fallDistance);
  if (fallDistance < fallingDamageThreshold && fallDistance > 0.1f && controllerHealth)
    controllerHealth->Grounded(state == kProne ? 2 : 1);
}

// Going lower is always allowed; rising needs headroom. With 1.3 free, the crouch key lifts a
// prone player to a crouch, but the prone key, which goes straight to standing, does nothing.
void PlayerController::ChangeStance() {
  if (Input::GetButtonDown(kCrouch)) {
    CheckDistance();
    if (state == kStanding)
      state = kCrouched;
    else if (state == kCrouched && distanceToObstacle > kRoomToStand)
      state = kStanding;
    else if (state == kProne && distanceToObstacle > kRoomToCrouch)
      state = kCrouched;
  }
  if (Input::GetButtonDown(kGoProne)) {
    CheckDistance();
    if (state == kStanding || state == kCrouched)
      state = kProne;
    else if (distanceToObstacle > kRoomToStand)
      state = kStanding;
    // Lasts until the next grounded frame restores baseGravity.
    if (!grounded) gravity = proneGravity;
  }
}

void PlayerController::FitCapsuleAndEyes(float deltaTime) {
  // Without a camera holder the capsule is not resized either.
  if (!cameraGO) return;
  float capsuleHeight = 2.0f;
  float eyeHeight = normalHeight;
  if (state == kProne) {
    capsuleHeight = 1.0f;
    eyeHeight = proneHeight;
  } else if (state == kCrouched) {
    capsuleHeight = 1.4f;
    eyeHeight = crouchHeight;
  }
  if (CharacterController* mover = controller.Get()) {
    // Crouched, a centre of -0.3 and a half height of 0.7 put the bottom at -1, as when standing.
    mover->height = capsuleHeight;
    // The feet stay where they are: the capsule shrinks from the top.
    mover->center = Vec3(0.0f, (capsuleHeight - 2.0f) * 0.5f, 0.0f);
  }
  // The eyes ease towards the stance's height and then rest on it exactly, from above or below
  // and whatever the frame time; stepping past it would bounce them every frame.
  Transform& eyes = cameraGO->transform;
  Vec3 local = eyes.LocalPosition();
  // At 4 units a second, going from -0.2 standing to -1 crouched takes 0.2 seconds.
  local.y = Math::MoveTowards(local.y, eyeHeight, deltaTime * crouchProneSpeed);
  eyes.SetLocalPosition(local);
}

void PlayerController::CrossFadeHolder(const char* clip) {
  if (!walkRunAnim) return;
  if (auto* animation = walkRunAnim->GetBehaviour<Animation>()) animation->CrossFade(clip);
}

void PlayerController::LateUpdate() {
  lastPosition = currentPosition;
  if (onLadder) {
    if (useladder) useladder->LadderUpdate();
    // The peak follows the climber, so a fall from the ladder counts only from where it was left.
    highestPoint = GetTransform().Position().y;
    running = false;
    fallDistance = 0.0f;
    grounded = false;
    CrossFadeHolder(kIdleClip);
    if (cameraAnimations) cameraAnimations->CameraIdleAnim();
  } else if (controller) {
    // moveDirection is in units per second, while Move takes this frame's step. Only contact
    // underneath counts as ground, not walls or ceilings.
    CollisionFlags flags = controller->Move(moveDirection * Time::DeltaTime());
    grounded = HasFlag(flags, CollisionFlags::Below);
  }
}

void PlayerController::OnLadder() {
  onLadder = true;
  moveDirection = Vec3(0.0f);
  grounded = false;
  // A new latch during an unfinished hand-over does not restart it.
  if (ladderState == 0) ladderState = 1;
}

void PlayerController::OffLadder(const Vec3&) {
  onLadder = false;
  if (Input::GetAxis(kVertical) > 0.0f)
    moveDirection = Math::Normalized(GetTransform().Forward()) * 5.0f;
}

void PlayerController::JumpOffLadder() {
  onLadder = false;
  // The gaze sets the direction, and the upward part is added without normalizing: a level look
  // along z gives (0, 1, 5).
  Vec3 facing = cameraGO ? cameraGO->transform.Forward() : GetTransform().Forward();
  moveDirection = (facing + Vec3(0.0f, 0.2f, 0.0f)) * ladderJumpSpeed;
}

void PlayerController::JumpFromWall() {
  if (onLadder) return;
  const Vec3 position = GetTransform().Position();
  // With W held the jump goes straight up at 10.5 and works once until the ground resets jumpUp.
  // Otherwise it goes 7 backwards and 17.5 up, and is not counted.
  if (Input::GetKey(kW)) {
    if (jumpUp != 0) return;
    moveDirection = Vec3(0.0f, 3.5f, 0.0f) * 3.0f;
    ++jumpUp;
    PlayJumpSounds(jumpUpSound, position, 0.5f);
  } else {
    moveDirection = (-GetTransform().Forward() + Vec3(0.0f, 2.5f, 0.0f)) * 7.0f;
    PlayJumpSounds(jumpBackSound, position, 1.0f);
  }
}

Routine PlayerController::SpawnParachute() {
  // A refusal leaves parachuteTimer below zero, so the next press tries again at once.
  if (Physics::Raycast(GetTransform().Position(), Math::kDown, kParachuteGroundProbe,
                       Physics::kDefaultRaycastLayers, QueryTriggers::Ignore))
    co_return;  // too low to open
  parachuteTimer = 1.0f;
  moveDirection.y = -2.0f;
  if (parachuteTemplate) {
    Transform* bone = parachuteBone ? &parachuteBone->transform : &GetTransform();
    SceneObject& canopy =
        Owner().GetWorld().Instantiate(*parachuteTemplate, bone->Position(), bone->Rotation());
    canopy.transform.SetParent(bone, true);
    tempParachute = &canopy;
  }
  // Set even without a template, so the glide works with no visible canopy.
  parachute = true;
  if (!controllerHealth) co_return;
  controllerHealth->StartRoutine(controllerHealth->Shake(0.5f));
  co_await Wait(0.2f);
  // Tested again because the object may have gone during the wait.
  if (controllerHealth) controllerHealth->Grounded(1);  // the jerk of the canopy
}

void PlayerController::DetachParachute() {
  if (SceneObject* canopy = tempParachute.Get()) {
    // Unparented first, so the canopy stays behind instead of moving with the player.
    canopy->transform.SetParent(nullptr, true);
    BroadcastMessage(*canopy, Msg::ParachuteDestroy);
  }
  parachute = false;
}

void PlayerController::ApplyFallingDamage(float) {
  if (!parachute) return;  // falls do no damage
  if (controllerHealth) controllerHealth->Grounded(1);
  DetachParachute();
}

void PlayerController::CheckDistance() {
  distanceToObstacle = 3.0f;
  if (!controller) return;
  const CharacterController& mover = *controller;
  // The bottom of the capsule as the present stance shapes it. The cast reports how far the sphere
  // travels: with a radius of 0.4, a ceiling 2.1 above the feet gives 1.7, enough to stand.
  Vec3 feet = GetTransform().Position() + mover.center - Vec3(0.0f, mover.height * 0.5f, 0.0f);
  RaycastHit above;
  if (Physics::SphereCast(feet, mover.radius, Math::kUp, above, 10.0f,
                          Physics::kDefaultRaycastLayers, QueryTriggers::Ignore))
    distanceToObstacle = above.distance;
}

void PlayerController::PlayJumpSounds(const std::string& clip, const Vec3& position, float volume) {
  PlayOneShotSound(clip, position, volume, 1.0f);
}

// The strings are separate from the C++ names, so a renamed member keeps its registered name until
// its string is changed too.
void PlayerController::Reflect(ClassBuilder<PlayerController>& c) {
  c.Field<&PlayerController::proneSpeed>("proneSpeed")
      .Field<&PlayerController::crouchSpeed>("crouchSpeed")
      .Field<&PlayerController::walkSpeed>("walkSpeed")
      .Field<&PlayerController::runSpeed>("runSpeed")
      .Field<&PlayerController::jumpSpeed>("jumpSpeed")
      .Field<&PlayerController::gravity>("gravity")
      .Field<&PlayerController::baseGravity>("baseGravity")
      .Field<&PlayerController::proneGravity>("proneGravity")
      .Field<&PlayerController::normalFDTreshold>("normalFDTreshold")
      .Field<&PlayerController::proneFDTreshold>("proneFDTreshold")
      .Field<&PlayerController::fallingDamageThreshold>("fallingDamageThreshold")
      .Field<&PlayerController::slideSpeed>("slideSpeed")
      .Field<&PlayerController::antiBumpFactor>("antiBumpFactor")
      .Field<&PlayerController::antiBunnyHopFactor>("antiBunnyHopFactor")
      .Field<&PlayerController::airControl>("airControl")
      .Field<&PlayerController::run>("run")
      .Field<&PlayerController::canRun>("canRun")
      .Field<&PlayerController::running>("running")
      .Field<&PlayerController::cameraGO>("cameraGO")
      .Field<&PlayerController::moveDirection>("moveDirection")
      .Field<&PlayerController::grounded>("grounded")
      .Field<&PlayerController::speed>("speed")
      .Field<&PlayerController::fallDistance>("fallDistance")
      .Field<&PlayerController::falling>("falling")
      .Field<&PlayerController::slideLimit>("slideLimit")
      .Field<&PlayerController::rayDistance>("rayDistance")
      .Field<&PlayerController::limitDiagonalSpeed>("limitDiagonalSpeed")
      .Field<&PlayerController::jumpTimer>("jumpTimer")
      .Field<&PlayerController::normalHeight>("normalHeight")
      .Field<&PlayerController::crouchHeight>("crouchHeight")
      .Field<&PlayerController::proneHeight>("proneHeight")
      .Field<&PlayerController::state>("state")
      .Field<&PlayerController::adjustAnimSpeed>("adjustAnimSpeed")
      .Field<&PlayerController::onLadder>("onLadder")
      .Field<&PlayerController::ladderJumpSpeed>("ladderJumpSpeed")
      .Field<&PlayerController::useladder>("useladder")
      .Field<&PlayerController::ladderState>("ladderState")
      .Field<&PlayerController::currentPosition>("currentPosition")
      .Field<&PlayerController::lastPosition>("lastPosition")
      .Field<&PlayerController::highestPoint>("highestPoint")
      .Field<&PlayerController::cameraAnimations>("cameraAnimations")
      .Field<&PlayerController::controllerHealth>("controllerHealth")
      .Field<&PlayerController::walkRunAnim>("walkRunAnim")
      .Field<&PlayerController::controller>("controller")
      .Field<&PlayerController::crouchProneSpeed>("crouchProneSpeed")
      .Field<&PlayerController::distanceToObstacle>("distanceToObstacle")
      .Field<&PlayerController::jumpUp>("jumpUp")
      .Field<&PlayerController::sliding>("sliding")
      .Field<&PlayerController::velMagnitude>("velMagnitude")
      .Field<&PlayerController::jumpUpSound>("jumpUpSound")
      .Field<&PlayerController::jumpBackSound>("jumpBackSound")
      .Field<&PlayerController::parachute>("parachute")
      .Field<&PlayerController::parachuteTemplate>("parachuteTemplate")
      .Field<&PlayerController::parachuteBone>("parachuteBone")
      .Field<&PlayerController::tempParachute>("tempParachute")
      .Field<&PlayerController::parachuteTimer>("parachuteTimer")
      .Field<&PlayerController::PlayerWep>("PlayerWep")
      .Operation<&PlayerController::OnLadder>("OnLadder")
      .Operation<&PlayerController::JumpOffLadder>("JumpOffLadder")
      .Operation<&PlayerController::JumpFromWall>("JumpFromWall")
      .Operation<&PlayerController::SpawnParachute>("SpawnParachute")
      .Operation<&PlayerController::DetachParachute>("DetachParachute")
      .Operation<&PlayerController::ApplyFallingDamage>("ApplyFallingDamage")
      .Operation<&PlayerController::CheckDistance>("CheckDistance");
}

// ---------------------------------------------------------------------------------------

void AnimationsCamera::CameraRunAnim() {
  auto* animation = Owner().GetBehaviour<Animation>();
  if (!animation) return;
  // A rate of twice the length makes one pass last half a second whatever the clip: 1.5 seconds
  // play at 3.
  if (AnimationState* clip = animation->State(camRun)) clip->speed = clip->Length() * 2.0f;
  animation->CrossFade(camRun);
}

void AnimationsCamera::CameraIdleAnim() {
  auto* animation = Owner().GetBehaviour<Animation>();
  if (!animation) return;
  animation->Stop(camRun);
  animation->CrossFade(camIdle);
}

void AnimationsCamera::Reflect(ClassBuilder<AnimationsCamera>& c) {
  c.Field<&AnimationsCamera::camRun>("camRun")
      .Field<&AnimationsCamera::camIdle>("camIdle")
      .Operation<&AnimationsCamera::CameraRunAnim>("CameraRunAnim")
      .Operation<&AnimationsCamera::CameraIdleAnim>("CameraIdleAnim");
}
