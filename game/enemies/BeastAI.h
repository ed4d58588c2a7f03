#pragma once
// Beast pursuit: the beast stalks the player along computed paths; within reach and in plain
// sight it stops, crouches and snarls, then leaps and bites, spits, or charges (a crouching or
// prone player always draws the charge), runs off to its fallback point for two seconds and
// hunts again. The walking is the path follower's; this behaviour steers it through its
// target, speed and canMove, and drives the character mover itself during leaps and charges.
#include <string>

#include "engine/core/Reflection.h"

class Animation;
class AudioSource;
class CharacterController;
class PathFollower;

class AStarBeastAINew : public Behaviour {
 public:
  Ref<PathFollower> aipath;
  Ref<CharacterController> controller;
  Ref<Animation> anim;
  Ref<SceneObject> target;  // the "Player"-tagged object, found on creation
  float attackRange = 8.0f;
  int layerMask = int(~((1u << 2) | (1u << 12)));
  int event = 0;         // 0 hunting, 1 preparing, 2 attacking, 3 retreating
  int attackChoice = 1;  // 1 leap, 2 spit, 3 charge
  int tempAttackChoice = 1;
  float attackTime = 1.0f;
  float tempAttackTime = 0.0f;
  float prepareToAttackTime = 0.0f;
  float tempTime = 0.0f;
  float attackRepeatTime = 1.0f;
  float minDamage = 10.0f;
  float maxDamage = 20.0f;
  Ref<SceneObject> projectile;  // template with a rigid body
  Ref<SceneObject> launchPosition;
  Ref<SceneObject> backUpPoints;
  float normalSpeed = 4.0f;
  float runAwaySpeed = 7.0f;
  float sleepVelocity = 0.2f;
  float animationSpeed = 0.3f;
  std::string prepareToAttackSound;
  std::string biteSound;
  float vel = 0.0f;
  float distance = 0.0f;
  Vec3 moveDirection{0.0f};
  bool once = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool CanSeePlayer() const;
  void AttckSound();
  Routine AttackAgain();
  // A one-shot sound with a slight random pitch.
  void PlayAudioClip(const std::string& clip, const Vec3& position, float volume);
  static void Reflect(ClassBuilder<AStarBeastAINew>& c);

 private:
  void Hunt(float dt);
  void Prepare(float dt);
  void Attack(float dt);
  void Bite();
  void FaceTarget(float dt);
  void CrossFade(const char* clip, float fade);
  // A player the mesh does not lead to (up on a roof): walk rounds near the player instead
  // of standing frozen, and try the player again now and then.
  void CircleWhenCutOff(float dt);
  // A beast that drops far below the ground it last stood on (pushed through a wall or the
  // floor by a leap) is put back on the nav mesh there.
  void CatchFall(const CharacterController& mover);

  Ref<SceneObject> circlePoint_;
  float cutOffTime_ = 0.0f;
  float circleTime_ = 0.0f;
  float circleAngle_ = 0.0f;
  Vec3 lastGround_{0.0f};
  bool hasGround_ = false;
};

// The spat projectile: flies on its rigid body and sweeps its path each frame; the player it
// meets takes the damage, anything else it meets ends it.
class BeastSpit : public Behaviour {
 public:
  float damage = 15.0f;
  float lifeTime = 4.0f;
  int layerMask = int(~((1u << 2) | (1u << 12)));
  std::string splashSound;

  void Start() override;
  void Update() override;
  static void Reflect(ClassBuilder<BeastSpit>& c);

 private:
  Vec3 last_{0.0f};
  float age_ = 0.0f;
};
