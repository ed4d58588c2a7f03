/*
 * Drives a walking capsule from the input axes on two clocks. Update turns body and camera,
 * latches the jump button and spots the change between air and ground. FixedUpdate builds the
 * velocity m_MoveDir, moves the capsule by it and advances the footstep cycle. The two share
 * m_MoveDir, m_Jump, m_Jumping and the step counters, so a change on one side reaches the other.
 * m_MoveDir.y carries over between physics steps as the fall speed, while x and z are rebuilt from
 * the input each time.
 */
#include "game/player/FirstPersonVR.h"

#include <cmath>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/Vocabulary.h"
#include "game/player/PlayerRig.h"

namespace {
const Name kHorizontal("Horizontal");
const Name kVertical("Vertical");
const Name kJump("Jump");
const Name kMouseX("Mouse X");
const Name kMouseY("Mouse Y");
constexpr float kPushFactor = 0.1f;
// In step-cycle units, not seconds: at the default walk the cycle grows by about 10 a second, so
// the first step after a landing is due some 0.05 s later.
constexpr float kLandingStepDelay = 0.5f;
}  // namespace

// Takes over the starting view so that the first LookRotation does not snap it. An Euler x above
// 180 stands for a negative angle: 350 becomes -10, and the sign flip makes pitch_ 10, ten degrees
// up.
void HeadTrackingLook::Init(const Transform& body, const Transform& camera) {
  yaw_ = Math::EulerAngles(body.LocalRotation()).y;
  const float pitch = Math::EulerAngles(camera.LocalRotation()).x;
  pitch_ = -(pitch > 180.0f ? pitch - 360.0f : pitch);
}

// The angles build up in yaw_ and pitch_ and are written out whole, not read back from the
// transforms. A turn given to the body or camera elsewhere is therefore overwritten unless Init is
// called again.
void HeadTrackingLook::LookRotation(Transform& body, Transform& camera) {
  yaw_ += Input::GetAxis(kMouseX) * XSensitivity;
  pitch_ = Math::Clamp(pitch_ + Input::GetAxis(kMouseY) * YSensitivity, MinimumX, MaximumX);
  body.SetLocalRotation(Math::Euler(0.0f, yaw_, 0.0f));
  camera.SetLocalRotation(Math::Euler(-pitch_, 0.0f, 0.0f));  // positive Euler x looks down
}

void HeadTrackingLook::Reflect(StructBuilder<HeadTrackingLook>& s) {
  s.Field<&HeadTrackingLook::XSensitivity>("XSensitivity")
      .Field<&HeadTrackingLook::YSensitivity>("YSensitivity")
      .Field<&HeadTrackingLook::MinimumX>("MinimumX")
      .Field<&HeadTrackingLook::MaximumX>("MaximumX");
}

// ---------------------------------------------------------------------------------------

Vec3 FirstPersonVRController::GroundDirection(const Vec3& forward, const Vec3& right,
                                              const Vec2& input, const Vec3& groundNormal) {
  Vec3 direction = forward * input.y + right * input.x;
  // A zero normal means no ground was found and there is no plane to project on. On flat ground a
  // camera looking 60 degrees down has a forward of length 0.5 once projected; the division below
  // restores it to 1, so looking down does not slow the walk.
  if (Math::Magnitude(groundNormal) > 0.0f)
    direction = Math::ProjectOnPlane(direction, groundNormal);
  const float length = Math::Magnitude(direction);
  return length > 1e-5f ? direction / length : Vec3(0.0f);
}

const std::string* FirstPersonVRController::NextFootstep(std::vector<std::string>& clips) {
  if (clips.size() < 2) return nullptr;
  // Entry 0 is left out of the draw, and the swap puts the chosen clip there, so no entry is
  // picked twice running. With {a, b, c} and n = 2 the list becomes {c, b, a} and c plays. The
  // caller's list is reordered, and the returned pointer refers into it.
  const size_t n = size_t(Random::Range(1, int(clips.size())));
  std::swap(clips[n], clips[0]);
  return &clips[0];
}

void FirstPersonVRController::Awake() {
  if (!m_CharacterController) m_CharacterController = Owner().GetBehaviour<CharacterController>();
  if (!m_AudioSource) m_AudioSource = Owner().GetBehaviour<AudioSource>();
  if (!m_Camera)
    if (SceneObject* eyes = FindTaggedNear(Owner(), Tags::MainCamera))
      m_Camera = eyes->GetBehaviour<Camera>();
  m_StepCycle = m_NextStep = 0.0f;
  m_Jumping = false;
  if (m_Camera) m_MouseLook.Init(GetTransform(), m_Camera->GetTransform());
}

void FirstPersonVRController::Update() {
  CharacterController* mover = m_CharacterController.Get();
  if (!mover) return;
  if (m_Camera) m_MouseLook.LookRotation(GetTransform(), m_Camera->GetTransform());
  // Latched until FixedUpdate uses it, because a button press lasts one frame and a frame may pass
  // without a physics step.
  if (!m_Jump) m_Jump = Input::GetButtonDown(kJump);
  const bool grounded = mover->IsGrounded();
  if (grounded && !m_PreviouslyGrounded) {
    PlayOwn(m_LandSound);
    m_NextStep = m_StepCycle + kLandingStepDelay;
    m_MoveDir.y = 0.0f;
    m_Jumping = false;
  }
  // Walking off an edge: the fall starts from rest, not from the pull that kept us on the ground.
  if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0.0f;
  m_PreviouslyGrounded = grounded;
}

void FirstPersonVRController::FixedUpdate() {
  CharacterController* mover = m_CharacterController.Get();
  if (!mover) return;
  const float dt = Time::DeltaTime();
  const float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
  m_Input = Vec2(Input::GetAxis(kHorizontal), Input::GetAxis(kVertical));
  if (Math::Magnitude(Vec3(m_Input, 0.0f)) > 1.0f)
    m_Input = m_Input / Math::Magnitude(Vec3(m_Input, 0.0f));

  const Transform& view = m_Camera ? m_Camera->GetTransform() : GetTransform();
  RaycastHit ground;
  // The result is not checked: on a miss the normal keeps its initial value, which GroundDirection
  // tests for zero. The sphere has the capsule's radius, so it also finds ground under the
  // capsule's rim.
  Physics::SphereCast(GetTransform().Position(), mover->radius, Math::kDown, ground,
                      mover->height * 0.5f, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore);
  const Vec3 direction = GroundDirection(view.Forward(), view.Right(), m_Input, ground.normal);
  m_MoveDir.x = direction.x * speed;
  m_MoveDir.z = direction.z * speed;

  if (mover->IsGrounded()) {
    // A steady downward speed keeps the capsule in contact when walking downhill; a jump replaces
    // it for this step.
    m_MoveDir.y = -m_StickToGroundForce;
    if (m_Jump) {
      m_MoveDir.y = m_JumpSpeed;
      PlayOwn(m_JumpSound);
      m_Jump = false;
      m_Jumping = true;
    }
  } else {
    // Only y builds up here from step to step, since x and z were set afresh above; the player can
    // therefore still steer in the air.
    m_MoveDir += Physics::Gravity() * m_GravityMultiplier * dt;
  }
  m_CollisionFlags = mover->Move(m_MoveDir * dt);
  ProgressStepCycle(speed, dt);
}

void FirstPersonVRController::ProgressStepCycle(float speed, float dt) {
  const CharacterController& mover = *m_CharacterController;
  const Vec3 velocity = mover.Velocity();
  if (Math::Dot(velocity, velocity) > 0.0f && (m_Input.x != 0.0f || m_Input.y != 0.0f))
    m_StepCycle +=
        (Math::Magnitude(velocity) + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten)) * dt;
  // At the default walk the cycle grows by 5 + 5 = 10 a second, so an interval of 5 gives a step
  // every 0.5 s. At a run it grows by 10 + 10 * 0.7 = 17, a step about every 0.29 s. A step that
  // falls due in the air is used up silently.
  if (m_StepCycle <= m_NextStep) return;
  m_NextStep = m_StepCycle + m_StepInterval;
  if (!mover.IsGrounded()) return;
  if (const std::string* clip = NextFootstep(m_FootstepSounds))
    if (m_AudioSource) m_AudioSource->PlayOneShot(*clip);
}

void FirstPersonVRController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  if (m_CollisionFlags == CollisionFlags::Below) return;  // standing on it
  Rigidbody* body = hit.rigidbody;
  if (!body || body->isKinematic) return;
  // The push goes with the walk: the capsule's own velocity is nil while the box holds it up.
  const Vec3 walk(m_MoveDir.x, 0.0f, m_MoveDir.z);
  // At a walk of 5 the impulse is 0.5, whatever the body's mass. Applying it at the contact point
  // lets an off-centre push turn the body too.
  body->AddForceAtPosition(walk * kPushFactor, hit.point, ForceMode::Impulse);
}

void FirstPersonVRController::PlayOwn(const std::string& clip) {
  AudioSource* source = m_AudioSource.Get();
  if (!source || clip.empty()) return;
  source->SetClip(clip);
  source->Play();
}

void FirstPersonVRController::Reflect(ClassBuilder<FirstPersonVRController>& c) {
  c.Field<&FirstPersonVRController::m_IsWalking>("m_IsWalking")
      .Field<&FirstPersonVRController::m_WalkSpeed>("m_WalkSpeed")
      .Field<&FirstPersonVRController::m_RunSpeed>("m_RunSpeed")
      .Field<&FirstPersonVRController::m_RunstepLenghten>("m_RunstepLenghten")
      .Field<&FirstPersonVRController::m_JumpSpeed>("m_JumpSpeed")
      .Field<&FirstPersonVRController::m_StickToGroundForce>("m_StickToGroundForce")
      .Field<&FirstPersonVRController::m_GravityMultiplier>("m_GravityMultiplier")
      .Field<&FirstPersonVRController::m_MouseLook>("m_MouseLook")
      .Field<&FirstPersonVRController::m_StepInterval>("m_StepInterval")
      .Field<&FirstPersonVRController::m_FootstepSounds>("m_FootstepSounds")
      .Field<&FirstPersonVRController::m_JumpSound>("m_JumpSound")
      .Field<&FirstPersonVRController::m_LandSound>("m_LandSound")
      .Field<&FirstPersonVRController::m_Camera>("m_Camera")
      .Field<&FirstPersonVRController::m_Jump>("m_Jump")
      .Field<&FirstPersonVRController::m_Input>("m_Input")
      .Field<&FirstPersonVRController::m_MoveDir>("m_MoveDir")
      .Field<&FirstPersonVRController::m_CharacterController>("m_CharacterController")
      .Field<&FirstPersonVRController::m_PreviouslyGrounded>("m_PreviouslyGrounded")
      .Field<&FirstPersonVRController::m_StepCycle>("m_StepCycle")
      .Field<&FirstPersonVRController::m_NextStep>("m_NextStep")
      .Field<&FirstPersonVRController::m_Jumping>("m_Jumping")
      .Field<&FirstPersonVRController::m_AudioSource>("m_AudioSource");
}
