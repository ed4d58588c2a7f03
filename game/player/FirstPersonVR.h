#pragma once
// The head-directed first-person rig: the stick moves the player where the camera looks (along
// the ground under the feet), the head tracker turns the body and the camera, the player sticks
// to slopes, jumps, falls with scaled gravity, steps on a step cycle and pushes loose bodies it
// walks into. It replaces PlayerController on a rig of its own; nothing else refers to it.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/CharacterController.h"

class AudioSource;
class Camera;

// The head tracker. On a desktop there is no head to follow: the mouse stands in for it,
// turning the body about the vertical and the camera up and down within the pitch limits.
struct HeadTrackingLook {
  float XSensitivity = 2.0f;  // degrees a unit of Mouse X
  float YSensitivity = 2.0f;  // degrees a unit of Mouse Y
  float MinimumX = -80.0f;    // pitch limits, degrees (positive looks up)
  float MaximumX = 80.0f;

  void Init(const Transform& body, const Transform& camera);
  void LookRotation(Transform& body, Transform& camera);
  static void Reflect(StructBuilder<HeadTrackingLook>& s);

 private:
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

class FirstPersonVRController : public Behaviour {
 public:
  bool m_IsWalking = true;
  float m_WalkSpeed = 5.0f;
  float m_RunSpeed = 10.0f;
  float m_RunstepLenghten = 0.7f;
  float m_JumpSpeed = 10.0f;
  float m_StickToGroundForce = 10.0f;
  float m_GravityMultiplier = 2.0f;
  HeadTrackingLook m_MouseLook;
  float m_StepInterval = 5.0f;
  std::vector<std::string> m_FootstepSounds;  // entry 0 is the one played last
  std::string m_JumpSound;
  std::string m_LandSound;
  Ref<Camera> m_Camera;
  bool m_Jump = false;
  Vec2 m_Input{0.0f};
  Vec3 m_MoveDir{0.0f};
  Ref<CharacterController> m_CharacterController;
  CollisionFlags m_CollisionFlags = CollisionFlags::None;
  bool m_PreviouslyGrounded = false;
  float m_StepCycle = 0.0f;
  float m_NextStep = 0.0f;
  bool m_Jumping = false;
  Ref<AudioSource> m_AudioSource;

  // Where the stick takes the player: the camera's forward and right weighted by the stick,
  // laid onto the ground of that normal, unit length (zero without input).
  static Vec3 GroundDirection(const Vec3& forward, const Vec3& right, const Vec2& input,
                              const Vec3& groundNormal);
  // Plays a random footstep other than the last one (index 0), then makes it the last one.
  // Returns the clip played; none with fewer than two.
  static const std::string* NextFootstep(std::vector<std::string>& clips);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;
  static void Reflect(ClassBuilder<FirstPersonVRController>& c);

 private:
  void PlayOwn(const std::string& clip);
  void ProgressStepCycle(float speed, float dt);
};
