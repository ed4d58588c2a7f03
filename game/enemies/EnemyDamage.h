#pragma once
// Zombie health: hits through "ApplyDamage", head shots marked by the head collider on the way
// up, the hit marker, and death into a ragdoll of the zombie's own parts that is removed after
// a delay. A zombie kill pays no score and counts for no mission.
#include <string>
#include <vector>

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

  // What the zombie has taken, for tallies that watch it: hits, those on the head, and whether
  // the killing hit was one.
  int HitsTaken() const { return hitsTaken_; }
  int HeadHitsTaken() const { return headHitsTaken_; }
  bool KilledByHeadShot() const { return killedByHeadShot_; }

 private:
  int hitsTaken_ = 0;
  int headHitsTaken_ = 0;
  bool killedByHeadShot_ = false;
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
// --watch. It watches the zombies from the side after every frame's steps; the zombies know
// nothing of it.
class EnemyTally : public Behaviour {
 public:
  int hits = 0;
  int headShots = 0;
  int kills = 0;
  int headShotKills = 0;

  void LateUpdate() override;
  static void Reflect(ClassBuilder<EnemyTally>& c);

 private:
  // What a zombie had taken when last looked at.
  struct Seen {
    Ref<EnemyDamageNew> zombie;
    int hits = 0;
    int headHits = 0;
    bool dead = false;
  };
  std::vector<Seen> seen_;
};

// Removes its object a while after it wakes: blood bursts and other short effects.
class EffectLifetime : public Behaviour {
 public:
  float seconds = 2.0f;
  void Awake() override;
  static void Reflect(ClassBuilder<EffectLifetime>& c);
};
