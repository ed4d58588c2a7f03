#pragma once
// What the third-person character rides: the car with its fuel and engine sounds, the horse
// and the glider. Each finds the character by the "Player" tag and reads its flags; the
// character itself boards, mounts and lets go.
#include <string>

#include "engine/core/Reflection.h"

class Animator;
class AudioSource;
class CharacterControl;
class CharacterController;
class Rigidbody;

class CarControl : public Behaviour {
 public:
  float fuel = 100.0f;
  bool lowDoors = false;  // the character climbs in by the low-car animation
  bool openDoor = false;
  bool engineStarted = false, engineStopped = false;
  Ref<AudioSource> startStopEng;
  std::string engineStart, engineIdle, engineStop;
  Ref<Animator> _animator;
  Ref<SceneObject> objPlayer;
  Ref<CharacterControl> CharCtrlScript;
  // How the car is driven while the character sits in it and there is fuel.
  float driveSpeed = 12.0f;   // metres per second at full throttle
  float reverseSpeed = 5.0f;  // backwards
  float acceleration = 6.0f;  // metres per second squared
  float steerSpeed = 70.0f;   // degrees per second at full lock and speed
  float currentSpeed = 0.0f;  // read: signed, along the car's forward

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  Routine EngineStart();
  Routine EngineStop();
  // The character in the seat drives this car.
  bool DrivenByPlayer() const;
  static void Reflect(ClassBuilder<CarControl>& c);

 private:
  void Drive(float dt);
  void KeepOnGround();
  void IdleSound();
  AudioSource* idleSource_ = nullptr;
};

class HorseControl : public Behaviour {
 public:
  bool canControll = false;
  bool _run = false;
  float _speed = 0.0f, _strafe = 0.0f;
  float _walkSpeed = 2.0f;
  float rotationSpeed = 60.0f;  // degrees per second
  float gravity = 10.0f;
  float speed = 6.0f;
  Vec3 moveDirection{0.0f};
  Ref<SceneObject> backBone, horseSaddle;
  Ref<Animator> _animator;
  Ref<CharacterController> _charCtrl;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  static void Reflect(ClassBuilder<HorseControl>& c);
};

class FlightScript : public Behaviour {
 public:
  float moveSpeed = 10.0f;
  float rotSpeed = 0.0f;
  bool gliderBroken = false;
  bool applyGravity = false;
  float deadZone = 0.1f;
  Ref<SceneObject> objPlayer;
  Ref<CharacterControl> CharCtrlScript;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void ApplyGrav();
  // The character glides on this glider.
  bool Carrying() const;
  static void Reflect(ClassBuilder<FlightScript>& c);

 private:
  void Steer(float dt);
  Rigidbody* body_ = nullptr;
  AudioSource* sound_ = nullptr;
};
