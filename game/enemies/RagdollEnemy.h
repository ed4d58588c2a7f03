#pragma once
// Ragdoll enemies: every hit knocks the animation out of them (they fall limp), earns score,
// and 5 s after their health has gone below zero they stand up again with 10 hit points.
// Limb and head colliders carry relays that turn a hit into a body-part hit. And the swap of
// any character for a ragdoll template posed like it.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/enemies/Ragdoll.h"

class ManagerScore;
class Transform;

class EnemyDamageRagdollNew : public Behaviour {
 public:
  float hitPoints = 100.0f;
  int pointsToAdd = 10;
  int headShotPoints = 20;
  Ref<ManagerScore> scoreManager;
  bool headshot = false;  // from a body-part hit until standing up; blocks plain hits meanwhile
  std::string dieSound;

  void Awake() override;
  Routine ApplyDamage(float damage);
  void Headshot(float headDamage);
  Routine GetUP();
  static void Reflect(ClassBuilder<EnemyDamageRagdollNew>& c);

  bool IsLimp() const { return limp_; }

 private:
  // The clip animation goes off and the body falls; it comes back when it stands up.
  void KnockDown();
  void StandUp();
  std::vector<Ragdoll::BoneLink> bones_;
  bool limp_ = false;
};

// On a limb or the head of a ragdoll enemy: its hits count as body-part hits, multiplied.
class BodyPartsDamageNew : public Behaviour {
 public:
  Ref<EnemyDamageRagdollNew> healthScript;
  float multiplier = 2.0f;
  void ApplyDamage(float damage);
  static void Reflect(ClassBuilder<BodyPartsDamageNew>& c);
};

// Replaces its character by a ragdoll template with the same part names, in the character's
// pose and with its momentum.
class RagdollSpawnerNew : public Behaviour {
 public:
  Ref<SceneObject> deadReplacement;  // template
  void Die();
  static void CopyTransformsRecurse(const Transform& src, Transform& dst, const Vec3& velocity);
  static void Reflect(ClassBuilder<RagdollSpawnerNew>& c);
};
