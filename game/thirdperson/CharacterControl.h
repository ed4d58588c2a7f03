#pragma once
// The third-person kit's player: a body moved by its animation (root motion) under its
// animator's state machine, steered by the camera's direction, WASD and the mouse. It runs,
// crouches, jumps, vaults, takes cover at walls, carries an axe and a shotgun, shoots by a ray
// from the screen centre, kicks doors, boards cars, rides horses, flies a glider, carries
// jerrycans to refuel cars, and dies of its wounds or of thirst.
//
// The animator's clips call back at their moments: TurnOffCollider and TurnOnCollider around
// vaults, climbs and chops, footStep, landing, the car-door sounds, jerrycanPick,
// PouringGasSound and finishFuelling while refuelling.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Animator;
class AudioSource;
class CharacterController;

struct WeaponInfo {
  std::string weaponName = "weapon name";
  float fireRate = 0.1f;  // seconds between shots
  Ref<SceneObject> weaponTransform;
  Ref<SceneObject> weaponMuzzlePoint;
  float weaponKickBack = 0.0f;
  Ref<SceneObject> bulletPrefab;  // the shot's tracer, drawn by its line renderer
  int totalAmmo = 0;
  int magazine = 0;
  static void Reflect(StructBuilder<WeaponInfo>& s);
};

class CharacterControl : public Behaviour {
 public:
  std::vector<WeaponInfo> WeaponList;  // 0 the axe, 1 the shotgun
  int currentWeapon = 0;               // index into WeaponList

  float health = 100.0f;
  float hydratation = 100.0f;
  float gravity = 3.0f;
  Vec3 moveDirection{0.0f};  // only its vertical part: the fall speed
  float _speed = 0.0f, _strafe = 0.0f;
  float t = 0.0f, x = 0.0f;  // run blends, forward and sideways
  float rotY = 0.0f, AimYSpeed = 4.0f;
  float shootTime = 0.0f;
  bool alive = true, canRotate = true;

  bool _run = false, _crouch = false, _jump = false, _stop = false, _stopBack = false;
  bool _kickDoor = false, _jumpOverObstcle = false, _jumpUpHigh = false;
  bool _canSlideToCover = false, _getInCar = false, _getInLowCar = false, _glider = false;
  bool _getOnHorse = false, _ridingHorse = false, shooting = false;
  bool driving = false, gliding = false, chopTree = false, usingRifle = false, usingAxe = false;
  bool atWall = false, rifleAiming = false, holdingJerry = false;
  int doorSide = 1;  // 1 front, 2 back
  float currentWallAngleY = 0.0f;

  float lookIKweight = 1.0f, bodyWeight = 0.2f, headWeight = 1.0f, eyesWeight = 1.0f,
        clampWeight = 1.0f;
  int characterMask = (1 << 0) | (1 << 2);  // ground layers; layer 9 always counts too

  Ref<SceneObject> curJerrycan, currentHorse, currDoor, currCar, currGlide, currentWall,
      carCamPoint;
  Ref<SceneObject> jerrycanPosition;
  Ref<SceneObject> lookAtPos;
  Ref<SceneObject> mountPoint;
  Ref<SceneObject> ShotGun, axeHandPosistion, shotgunHandPosition, axeHolster, shotgunHolster;

  std::vector<std::string> m_FootstepSounds, m_GroundFootstepSounds;
  std::string landingSound, openCarDoor, closeCarDoor, shotGunShot, poringGasSound;

  // The hash of the state the character slides into cover by.
  static int SlideToCoverState();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnAnimatorIK(int layer);

  // Clip events and scene bindings.
  void TurnOffCollider();
  void TurnOnCollider();
  void footStep();
  void landing();
  void openCarDoorSound();
  void closeCarDoorSound();
  void jerrycanPick();
  void finishFuelling();
  void PouringGasSound();
  Routine GetOutCar();
  // The glider lets the character go (on landing badly, or when it breaks).
  void GetOfGlider();

  bool isGrounded() const;
  // A shot along the ray from the main camera through the screen centre.
  void Shoot();
  void Die();
  void DropJerrycan();
  void TakeCover();

  Routine GetInCar();
  Routine MountHorse();
  Routine DismountHorse();
  Routine KickDoor();
  Routine UseAxe();
  Routine UseShotgun();

  static void Reflect(ClassBuilder<CharacterControl>& c);
  // At load: the Animator beside it runs a controller that reads, declares every parameter the
  // character sets and has the slide-to-cover state.
  std::string CheckAnimator(std::string& field) const;

 private:
  void ReadMovement(float dt);
  void Face(float dt);
  void Fire();
  void Fall(float dt);
  void WriteAnimator();
  void LookAhead();
  void UseKeys();
  void CoverAndAiming();
  void SwitchWeapons();
  void Holster(int weapon, SceneObject* holster);
  void SetShotgunLayer(float weight);
  void SetCapsule(bool enabled);
  void ApplyRootMotion(float dt);
  void PlayOwn(const std::string& clip);
  Vec3 LookOrigin() const;

  Animator* animator_ = nullptr;
  AudioSource* source_ = nullptr;
  CharacterController* capsule_ = nullptr;
  bool mounting_ = false;  // the mount routine is under way
  Ref<SceneObject> exitSitPoint_;
};
