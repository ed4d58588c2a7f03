#pragma once
// The buggy's crashes: ObjectSpeedNew measures the body's speed and rams what its trigger
// meets; BuggyDamageNew keeps the hit points and blows the buggy apart at zero, throwing the
// driver out dead; BuggyAdjustRotationNew kicks the driver's view on a crash, levels it again and
// flashes the damage overlay.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class BuggyAdjustRotationNew;
class BuggyDamageNew;
class CarController;
class UseVehicleNew;

class ObjectSpeedNew : public Behaviour {
 public:
  // Metres per second over the last physics step. (A distance per step would need 250 m/s at
  // 50 steps a second to pass the crash threshold: no buggy would ever crash.)
  float speed = 0.0f;
  Vec3 lastPosition{0.0f};
  std::string crashSound;
  Ref<BuggyDamageNew> bDamage;
  Ref<BuggyAdjustRotationNew> camRot;
  Ref<UseVehicleNew> uw;
  float crashInterval = 0.5f;  // seconds after a crash in which nothing more counts as one

  static constexpr float kCrashSpeed = 5.0f;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  static void Reflect(ClassBuilder<ObjectSpeedNew>& c);

 private:
  float lastCrash_ = -1e9f;
};

class BuggyDamageNew : public Behaviour {
 public:
  int hitPoints = 100;
  Ref<CarController> cc;
  Ref<UseVehicleNew> vScript;
  Ref<SceneObject> deadReplacement;
  std::vector<Ref<SceneObject>> unparentWheels;
  Ref<SceneObject> explosion, explosion2;
  Ref<SceneObject> pos;

  void Awake() override;
  void ApplyDamage(float damage);
  Routine Detonate();
  static void Reflect(ClassBuilder<BuggyDamageNew>& c);
};

class BuggyAdjustRotationNew : public Behaviour {
 public:
  float returnSpeed = 2.0f;
  Ref<CarController> car;
  Ref<SceneObject> camHolder;
  std::string damageTexture;
  float alpha = 0.0f;

  void Update() override;
  void OnGUI() override;
  void Crash();
  Routine CrashHit(Ref<SceneObject> pivot, Vec3 dir, float time);
  static void Reflect(ClassBuilder<BuggyAdjustRotationNew>& c);
};
