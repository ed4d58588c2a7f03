#pragma once
// The first-person mover: stances, sprint, jumps, slides, falls and landings, the parachute,
// ladders and wall jumps. Update reads the input and works out `moveDirection`; LateUpdate
// moves the capsule by it (or lets the ladder climber move it) and takes the grounded flag
// from the move.
//
// Other behaviours read `state` (0 standing, 1 crouched, 2 prone), `grounded`, `running`,
// `velMagnitude`, `onLadder` and `ladderState`; weapons write `canRun` and `run`.
//
// Ladder hand-over with the firearm (`ladderState`): 0 free; 1 just latched (OnLadder sets it);
// the firearm sees 1, puts the weapon away and sets 3; the first grounded frame after that sets
// 2; the firearm sees 2, draws the weapon again and sets 0.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class AnimationsCamera;
class CharacterController;
class HealthControllerPlayer;
class LadderUse;

class PlayerController : public Behaviour {
 public:
  // Stances.
  static constexpr int kStanding = 0;
  static constexpr int kCrouched = 1;
  static constexpr int kProne = 2;

  int proneSpeed = 1;
  int crouchSpeed = 2;  // also standing with the aim button held
  int walkSpeed = 4;
  int runSpeed = 7;
  float jumpSpeed = 6.0f;
  float gravity = 20.0f;  // the level sets it when it places the player
  float baseGravity = 24.0f;
  float proneGravity = 15.0f;
  float normalFDTreshold = 10.0f;
  float proneFDTreshold = 5.0f;
  float fallingDamageThreshold = 0.0f;
  float slideSpeed = 12.0f;
  float antiBumpFactor = 0.75f;
  int antiBunnyHopFactor = 1;  // frames the jump button must be up between jumps
  bool airControl = false;
  bool run = false;
  bool canRun = true;
  bool running = false;
  Ref<SceneObject> cameraGO;  // camera holder, tagged "MouseControl"
  Vec3 moveDirection{0.0f};
  bool grounded = false;
  float speed = 0.0f;
  RaycastHit hit;
  float fallDistance = 0.0f;
  bool falling = false;
  float slideLimit = 45.0f;
  float rayDistance = 0.0f;
  bool limitDiagonalSpeed = true;
  int jumpTimer = 0;
  float normalHeight = -0.2f;  // camera holder heights by stance
  float crouchHeight = -1.0f;
  float proneHeight = -1.6f;
  int state = kStanding;
  float adjustAnimSpeed = 5.0f;
  bool onLadder = false;
  float ladderJumpSpeed = 5.0f;
  Ref<LadderUse> useladder;
  int ladderState = 0;
  Vec3 currentPosition{0.0f};
  Vec3 lastPosition{0.0f};
  float highestPoint = 0.0f;
  Ref<AnimationsCamera> cameraAnimations;
  Ref<HealthControllerPlayer> controllerHealth;
  Ref<SceneObject> walkRunAnim;  // weapon holder with "IdleAnimation" and "WalkAnimation"
  Ref<CharacterController> controller;
  float crouchProneSpeed = 4.0f;
  float distanceToObstacle = 0.0f;
  int jumpUp = 0;
  bool sliding = false;
  float velMagnitude = 0.0f;
  std::string jumpUpSound;
  std::string jumpBackSound;
  bool parachute = false;
  Ref<SceneObject> parachuteTemplate;
  Ref<SceneObject> parachuteBone;
  Ref<SceneObject> tempParachute;
  float parachuteTimer = 1.0f;
  // The object carrying the weapon inventory, read by the HUD.
  Ref<SceneObject> PlayerWep;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  void OnLadder();
  // The argument is not used: the push over the top goes where the player faces.
  void OffLadder(const Vec3& ladderMovement);
  void JumpOffLadder();
  void JumpFromWall();
  Routine SpawnParachute();
  void DetachParachute();
  void ApplyFallingDamage(float fallDistance);
  void CheckDistance();
  void PlayJumpSounds(const std::string& clip, const Vec3& position, float volume);

  static void Reflect(ClassBuilder<PlayerController>& c);

 private:
  void Landed();
  void ChangeStance();
  void FitCapsuleAndEyes(float deltaTime);
  void CrossFadeHolder(const char* clip);
};

// Drives the run and idle clips of the camera's sway pivot.
class AnimationsCamera : public Behaviour {
 public:
  std::string camRun = "CameraRun";
  std::string camIdle = "IdleAnimation";

  void CameraRunAnim();
  void CameraIdleAnim();
  static void Reflect(ClassBuilder<AnimationsCamera>& c);
};
