#pragma once
// Zombie health: hits through "ApplyDamage", head shots marked by the head collider on the way
// up, the hit marker, and death into a ragdoll of the zombie's own parts that is removed after
// a delay. A zombie kill pays no score and counts for no mission.
#include <string>

#include "engine/core/Reflection.h"

class ManagerScore;

class EnemyDamageNew : public Behaviour {
 public:
  float hitPoints = 100.0f;
  int headDamageMultiplier = 1;
  Ref<ManagerScore> scoreManager;
  bool headshot = false;  // set by the head marker, cleared after every hit
  float destryAfter = 10.0f;
  Ref<SceneObject> destroyEffect;  // template
  Ref<SceneObject> ragdollCenter;
  Vec3 previous{0.0f};
  Vec3 vel{0.0f};
  std::string hitPain;

  void Awake() override;
  void Update() override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;
  void ApplyDamage(float damage);
  void KillZombie();
  Routine DestroyRagdoll();
  static void Reflect(ClassBuilder<EnemyDamageNew>& c);
};

// On the head collider: the hit that passes here on its way up to the zombie's health is a
// head shot.
class EnemyDamageHeadNew : public Behaviour {
 public:
  Ref<EnemyDamageNew> enemyDamage;
  void ApplyDamage(float damage);
  static void Reflect(ClassBuilder<EnemyDamageHeadNew>& c);
};

// A scene's running count of zombie hits and kills, head shots among them, for test scenes and
// --watch. Zombies report to the live one, if there is one.
class EnemyTally : public Behaviour {
 public:
  int hits = 0;
  int headShots = 0;
  int kills = 0;
  int headShotKills = 0;

  void Awake() override;
  static void Report(bool headshot, bool killed);
  static void Reflect(ClassBuilder<EnemyTally>& c);

 private:
  static Ref<EnemyTally> current_;
};

// Removes its object a while after it wakes: blood bursts and other short effects.
class EffectLifetime : public Behaviour {
 public:
  float seconds = 2.0f;
  void Awake() override;
  static void Reflect(ClassBuilder<EffectLifetime>& c);
};
