#pragma once
// Rockets, the launcher's lock-on, arrows and launcher grenades.
//
// RocketNew flies straight under a gravity that grows with its speed, or, when a jet is locked
// as the rocket leaves the tube, homes on it with a turn rate that rises as it flies. Within
// 80 m it warns its target ("ChangeTarget"), and the jet's flares, named "AntiRocket", lure it
// away. It explodes on what it strikes (sending 5000 damage) or on reaching its target.
//
// CheckTargetNew, on the launcher, locks on by renaming the jet in its sights: "JetAI" (free),
// "Jet" (locking), "JetLock" (locked). Rockets find their target by that name.
//
// ArrowNew sticks into what it hits and rides along with a moving body, or explodes.
// LauncherNew is an enemy's launcher grenade, a physics body that hurts only the player.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class AudioSource;
class ParticleSystem;
class ScriptWeapon;

class RocketNew : public Behaviour {
 public:
  // From "SetUp".
  float damage = 0.0f;  // carried, not used: a direct hit always sends 5000
  float speed = 0.0f;
  // Set in the template.
  float rocketGravity = 0.0f;
  float destroyRocketAfter = 10.0f;
  Ref<SceneObject> rocketProjectile;  // visual, shown 0.02 s after set-up
  int layerMask = int(Physics::kDefaultRaycastLayers);
  Ref<SceneObject> explTemplate;
  std::vector<Ref<ParticleSystem>> RocketEffects;  // trails that fly with the rocket
  float rotationSpeed = 1.0f;
  float maxRotationSpeed = 5.0f;
  float effectLifetime = 4.0f;  // seconds the trails outlive the rocket while they fade
  // Run-time.
  Vec3 velocity{0.0f};
  Vec3 newPos{0.0f};
  Vec3 oldPos{0.0f};
  RaycastHit hit;
  Ref<SceneObject> target;  // the locked jet or its flare; empty for a straight shot

  void Awake() override;
  void Update() override;
  Routine SetUp(std::vector<float> info);
  void DestryRocket();

  static void Reflect(ClassBuilder<RocketNew>& c);

 private:
  Routine LookForLock();
  void DirectHit();
  bool done_ = false;
};

class CheckTargetNew : public Behaviour {
 public:
  float timeToSetTarget = 2.0f;
  float timer = 2.0f;
  float distance = 1000.0f;
  int layerMask = int(Physics::kDefaultRaycastLayers);
  RaycastHit hit;
  Ref<SceneObject> target;
  std::string hitTargetSound;
  bool playing = false;
  Ref<ScriptWeapon> wepScript;

  void Awake() override;
  void Update() override;
  Routine PlaySound();

  static void Reflect(ClassBuilder<CheckTargetNew>& c);
};

class ArrowNew : public Behaviour {
 public:
  // From "SetUp".
  float damage = 0.0f;
  float impactForce = 0.0f;
  float spread = 0.0f;
  float speed = 0.0f;
  // Set in the template.
  float arrowGravity = 0.0f;
  float destroyArrowAfter = 20.0f;
  Ref<SceneObject> arrowModel;  // visual, shown 0.02 s after set-up
  int layerMask = int(Physics::kDefaultRaycastLayers);
  Ref<SceneObject> Concrete, Wood, Metal, Blood;  // impact effect templates
  float effectLifetime = 5.0f;                    // seconds an impact effect stays on what was hit
  bool exploadingArrow = false;
  Ref<SceneObject> explTemplate;
  // Run-time.
  Vec3 velocity{0.0f};
  Vec3 direction{0.0f};
  Vec3 newPos{0.0f};
  Vec3 oldPos{0.0f};
  RaycastHit hit;
  bool hasHit = false;
  Ref<SceneObject> follow;  // the anchor on the body it rides

  void Awake() override;
  void Update() override;
  Routine SetUp(std::vector<float> info);
  void ArrowAddRigidBody();

  static void Reflect(ClassBuilder<ArrowNew>& c);

 private:
  void ArrowHit(const Vec3& travel);
};

class LauncherNew : public Behaviour {
 public:
  float minDamage = 30.0f;
  float maxDamage = 40.0f;
  std::string DamageTargetName = "PlayerController";

  void OnCollisionEnter(const Collision& collision) override;

  static void Reflect(ClassBuilder<LauncherNew>& c);
};
