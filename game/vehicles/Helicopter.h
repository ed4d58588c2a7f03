#pragma once
// The helicopter: boarding and leaving it, its flight on rotor forces, its health with fire and
// smoke when badly hit, its burst into a wreck, and the rotor striking things.
//
// Flight, keyboard and mouse: the mouse is the cyclic stick (forward tilts the nose down and
// flies ahead, sideways banks); the stick stays where the mouse left it until moved back. A and
// D turn with the tail rotor, W climbs, S sinks, E gets out. Let go, it holds its height: at
// full rotor speed the main rotor carries exactly its weight.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"

class AudioSource;
class ParticleSystem;
class Rigidbody;
class TerrainCollider;
class HelicopterControllerNew;
class HelicopterHealthNew;

class UseHelicopterScript : public Behaviour {
 public:
  std::string TargetName = "PlayerController";
  Ref<SceneObject> controller;
  bool inCar = false;
  Ref<SceneObject> vehicleScript;  // the body with its rigid body and controller
  Ref<SceneObject> vehicle;        // the cockpit rig, on while the player is inside
  Ref<SceneObject> fpCamera;       // the chase camera
  bool waitTime = false;
  Ref<SceneObject> getOutPosition;
  std::string startEngine;
  std::string handbrake;

  void Awake() override;
  void Update() override;
  Routine Action(int useVehicle);
  static void Reflect(ClassBuilder<UseHelicopterScript>& c);

  HelicopterControllerNew* Controller() const;

 private:
  Routine GetIn();
  Routine GetOut();
};

class HelicopterControllerNew : public Behaviour {
 public:
  Ref<SceneObject> main_Rotor_GameObject;
  Ref<SceneObject> tail_Rotor_GameObject;
  float max_Rotor_Force = 0.0f;
  float max_Rotor_Velocity = 0.0f;
  float rotor_Velocity = 0.0f;
  float rotor_Rotation = 0.0f;
  float max_tail_Rotor_Force = 0.0f;
  float max_Tail_Rotor_Velocity = 0.0f;
  float tail_Rotor_Velocity = 0.0f;
  float tail_Rotor_Rotation = 0.0f;
  float forward_Rotor_Torque_Multiplier = 0.0f;
  float sideways_Rotor_Torque_Multiplier = 0.0f;
  bool main_Rotor_Active = true;
  bool tail_Rotor_Active = true;
  float fuel = 0.0f;
  Ref<SceneObject> noFuelSoundGO;
  std::string rotatorSound;
  Ref<SceneObject> rotatorTextureGO1;
  Ref<SceneObject> rotatorTextureGO2;
  Ref<SceneObject> bladesTextureGO;
  float alpha = 1.0f;
  bool grounded = false;
  bool damaged = false;
  bool controlsEnabled = false;
  RaycastHit hit;
  float rayDistance = 0.0f;
  float forwardAccel = 0.0f;
  float sidewaysAccel = 0.0f;
  float sensitivity = 0.0f;
  float stabilizacijasAtrums = 0.0f;
  Ref<ParticleSystem> dustEffect;
  int layerMask = 0;
  bool playerInside = false;
  // Newtons of the collective: W lifts by this much, S presses down by it.
  float collectiveForce = 10000.0f;
  // The rotor's thrust falls as it climbs and grows as it sinks: a vertical speed costs this
  // much of itself each second, so let go it holds its height.
  float climbDamping = 1.0f;
  // The rush of air past the cabin: silent at rest, full at `windFullSpeed` metres a second.
  Ref<AudioSource> windSound;
  float windFullSpeed = 40.0f;
  // Height (world y) at which the rotor no longer carries it: the thrust thins out over the
  // 15 m below, so it can't climb over the map's invisible walls.
  float serviceCeiling = 120.0f;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionStay(const Collision& collision) override;
  static void Reflect(ClassBuilder<HelicopterControllerNew>& c);

  // The rotor speed at which the main rotor carries the helicopter's weight.
  float HoverRotorVelocity() const;

 private:
  void KeepAboveTerrain();

  Rigidbody* body_ = nullptr;
  Ref<TerrainCollider> terrain_;
  AudioSource* sound_ = nullptr;
};

class HelicopterHealthNew : public Behaviour {
 public:
  float maximumHitPoints = 0.0f;
  float hitPoints = 0.0f;
  Ref<SceneObject> deadReplacement;
  Ref<SceneObject> particle;
  Ref<HelicopterControllerNew> controllScript;
  bool callFunction = false;
  Ref<UseHelicopterScript> vScript;

  void Update() override;
  void ApplyDamage(float damage);
  void Detonate();
  static void Reflect(ClassBuilder<HelicopterHealthNew>& c);
};

class RotorHitNew : public Behaviour {
 public:
  Ref<SceneObject> spark;
  Ref<HelicopterHealthNew> hhp;

  void OnTriggerEnter(Collider& other) override;
  static void Reflect(ClassBuilder<RotorHitNew>& c);
};

void RegisterHelicopterClasses();
