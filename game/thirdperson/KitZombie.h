#pragma once
// The third-person kit's zombie: a nav-mesh walker driven by five states (idle, patrol, attack,
// aggro, feed) with a sight sensor, animator parameters, a ragdoll death and a blow that lands
// only when the character stands close. Its clips call back: ApplyDamage at the blow,
// EnemySounds as it swings, SwitchToAttack at the end of the aggro roar.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Animator;
class AudioSource;
class CharacterControl;
class NavMeshAgent;
class Rigidbody;
class SphereCollider;
class EnemySences;

enum class State : int { Idle = 0, Patrol = 1, Attack = 2, Aggro = 3, Feed = 4 };

class Enemy : public Behaviour {
 public:
  State state = State::Idle;
  float health = 100.0f;
  bool alive = true;
  bool idling = false;
  bool aggro = false;
  bool feeding = false;
  int speed = 6;
  int attackID = 0;
  float attackTime = 1.0f, attackTimeReset = 1.0f;
  float idlingTime = 3.0f, idleTimeReset = 3.0f;
  float walkRadius = 10.0f;
  float timer = 1.0f;
  float timeCheck = 0.0f;
  Vec3 target{0.0f}, lookDirection{0.0f};
  std::vector<std::string> aggroSound, hitSound;
  std::string feedingSound;
  std::vector<Ref<Collider>> ragDallColliders;
  std::vector<Ref<Rigidbody>> rigidBodies;
  Ref<NavMeshAgent> agent;
  Ref<Animator> _animator;
  Ref<AudioSource> source;
  Ref<EnemySences> mySences;
  Ref<SceneObject> Player;
  Ref<CharacterControl> playerScript;

  void Start() override;
  void FixedUpdate() override;
  Routine StateMachine();
  // One frame of the current state.
  void Step(float dt);

  void ReceiveDamage(float dmg);
  void ApplyDamage(float dmg);
  void SwitchToAttack();
  void EnemySounds();
  void Die();
  static void Reflect(ClassBuilder<Enemy>& c);

 private:
  bool PlayerInSight() const;
  void Sighted();
  void TurnTowardsPlayer(float dt);
  void PlayRandom(const std::vector<std::string>& clips);
  Vec3 PlayerPosition() const;
  bool counted_ = false;  // the tally has heard of this death
};

// Counts the kit's zombies as they die, for the scene's score line and scripted checks.
class ZombieTally : public Behaviour {
 public:
  int killed = 0;
  static void Reflect(ClassBuilder<ZombieTally>& c);
};

class EnemySences : public Behaviour {
 public:
  float fieldOfViewAngle = 110.0f;
  bool playerInSight = false;
  Ref<SphereCollider> col;
  Ref<SceneObject> player;
  Ref<Enemy> enemyScript;

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  static void Reflect(ClassBuilder<EnemySences>& c);

 private:
  bool IsPlayerCollider(const Collider& other) const;
};
