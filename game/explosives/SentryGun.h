#pragma once
// The sentry gun: a minigun turret with a laser sight. After deploying it sweeps its arc,
// locks on to anything whose root carries one of its target names, spins its barrel up and
// fires until the target is dead, leaves the arc, or has stayed out of sight for more than
// ten checks. It can be shot to pieces for score and wrecks itself at the end of its life.
// The player places one with the preview tool; guns placed in a level fight on their own.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class ManagerScore;
class ParticleSystem;
class WeaponsPlayer;

class SentryGunAILogicsNew : public Behaviour {
 public:
  static constexpr int kSearching = 0;
  static constexpr int kEngaging = 1;
  static constexpr int kDestroyed = 2;
  static constexpr int kDeploying = 3;
  static constexpr float kDeployTime = 5.5f;

  int state = kSearching;
  Ref<SceneObject> target;
  float targetHealth = 0.0f;
  Ref<SceneObject> defaultTarget;
  Ref<SceneObject> destryedTarget;
  std::vector<std::string> targetNames;
  float maxAngle = 60.0f;
  float rotationSpeed = 1.0f;
  float aimSpeed = 5.0f;
  Ref<SceneObject> searchTargetRotator;
  Ref<SceneObject> searchTarget;
  Ref<SceneObject> muzle;
  Ref<SceneObject> rayCheckGO;
  Ref<SceneObject> laserGO;
  Ref<SceneObject> projectile;
  float fireRate = 0.08f;
  float nextFire = 0.0f;
  std::vector<float> bulletInfo = std::vector<float>(6, 0.0f);
  float damage = 20.0f;
  float impactForce = 5.0f;
  float maxPenetration = 1.0f;
  float bulletGravity = 0.0f;
  float spread = 0.01f;
  float bulletSpeed = 300.0f;
  Ref<SceneObject> barrel;
  float rotSpeed = 0.0f;
  Ref<SceneObject> minigunFiring;
  std::string fireSound;
  std::string rotatorStops;
  std::string lookRotation;
  std::vector<Ref<ParticleSystem>> muzleFlash;
  Ref<SceneObject> smokeTemplate;
  bool checking = false;
  int count = 0;

  void Awake() override;
  void Update() override;
  Routine Deploy();
  void PrepareToShoot();
  void Shoot();
  Routine CheckIfCanSee();
  void SentryGunStop();
  void Laser(int status);
  static void Reflect(ClassBuilder<SentryGunAILogicsNew>& c);

 private:
  void TurnTowards(const Vec3& point, float factor);
  void Search(float dt);
  void Engage(float dt);
  void Wreck(float dt);
  void StopFlashes();
  bool IsTargetName(const std::string& name) const;
};

class SentryGunHealthNew : public Behaviour {
 public:
  static constexpr float kWreckStays = 15.0f;

  float hitPoints = 300.0f;
  int pointsToAdd = 200;
  Ref<SentryGunAILogicsNew> sentryGunAI;
  Ref<SceneObject> destroyParticles;  // template
  float selfDestryAfter = 120.0f;
  Ref<ManagerScore> scoreManager;

  void Awake() override;
  Routine LifeTime();
  void ApplyDamage(float damage);
  void Detonate();
  void SelfDestruction();
  static void Reflect(ClassBuilder<SentryGunHealthNew>& c);

 private:
  void Wreck();
};

// The placement preview, a child of the player shown while the sentry tool is in hand: green
// where a gun may stand, red where it may not; "Fire1" places the gun.
class SpawnSentryGunNew : public Behaviour {
 public:
  Ref<SceneObject> sentryGun;  // template
  Ref<SceneObject> sentrySpawnPos;
  float rayDistance = 1.5f;
  Ref<WeaponsPlayer> playerWeapons;
  bool canPlant = false;
  bool trigger = false;

  void Awake() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void InstantSentryGun();
  static void Reflect(ClassBuilder<SpawnSentryGunNew>& c);

 private:
  void Tint();
  int tinted_ = -1;
};

void RegisterSentryGunClasses();
