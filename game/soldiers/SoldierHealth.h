#pragma once
// A mission soldier's hit points and death. Hits arrive as "ApplyDamage" (float) on the hit
// boxes, each with its multiplier (the head counts most), and as "Damage" (integer) on the
// root from vehicles. Death happens once and in the order the level relies on: the off-screen
// indicator lets go of the soldier; then, only while this behaviour is still enabled, the body
// falls as a ragdoll (bodies simulated, ragdoll colliders solid), aim, brain, animator and gun
// stop, the level counts the kill, and this behaviour switches itself off, so a second death
// in the same frame counts nothing.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Animator;
class SoldierAI;
class SoldierAim;
class SoldierGun;

class SoldierHealth : public Behaviour {
 public:
  float hitPoints = 100.0f;
  float maximumHitPoints = 100.0f;
  std::vector<std::string> hitSounds{"hurt_grunt_1", "hurt_grunt_2", "hurt_grunt_3"};
  std::string dieSound = "hurt_grunt_3";
  // Found on creation when not set.
  Ref<SoldierAI> brain;
  Ref<SoldierAim> aim;
  Ref<Animator> animator;
  Ref<SoldierGun> gun;
  // Speed given to the falling body, along the last hit.
  float deathPush = 2.5f;
  // Points the kill pays into the in-level score, which buys ammunition and guns.
  int killScore = 100;

  void Awake() override;
  // A hit of `amount` on a hit box (the multiplier already applied).
  void TakeHit(float amount, SceneObject& part);
  void Damage(int amount);
  void Die();
  bool IsDead() const { return hitPoints <= 0.0f; }
  static void Reflect(ClassBuilder<SoldierHealth>& c);

 private:
  Vec3 lastHitDirection_{0.0f};
};

// On each collider of a soldier that bullets may strike: its hits go to the soldier's health,
// multiplied.
class SoldierHitBox : public Behaviour {
 public:
  Ref<SoldierHealth> health;  // found above on creation when not set
  float multiplier = 1.0f;
  void Awake() override;
  void ApplyDamage(float damage);
  static void Reflect(ClassBuilder<SoldierHitBox>& c);
};
