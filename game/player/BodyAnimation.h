#pragma once
// The player's own body. AnimationsNew moves the body the first-person camera sees (the legs
// when looking down), AnimationsShadowNew the whole body that only casts the player's shadow.
// Both pick their clips from the player's movement in its own frame (walk, run, strafe,
// crouch, prone, jump, turn on the spot), twist the hips towards the direction of travel while
// the chest keeps facing forward, and move the body to the stance's offset. The shadow body
// also holds the gun up over its upper body and bends its spine up and down after the aim.
#include <string>

#include "engine/core/Reflection.h"

class Animation;
class CharacterController;
class PlayerController;

class AnimationsNew : public Behaviour {
 public:
  Ref<CharacterController> controller;
  Ref<Animation> anim;
  Ref<PlayerController> con;
  Ref<SceneObject> palyer;
  std::string idleAnim;
  std::string crouchIdle;
  std::string proneIdle;
  std::string walkForward;
  std::string walkBackwards;
  std::string strafeLeft;
  std::string strafeRight;
  std::string runForward;
  std::string crouchWalkForward;
  std::string crouchWalkBackwards;
  std::string crouchWalkLeft;
  std::string crouchWalkRight;
  std::string runJump;
  std::string standingJump;
  std::string idleAim;
  std::string turnAnim;
  Ref<SceneObject> rootBone;
  Ref<SceneObject> upperBodyBone;
  float lowerBodyDeltaAngle = 0.0f;
  float lowerBodyDeltaAngleTarget = 0.0f;
  bool grounded = true;
  int controllerState = 1;
  Vec3 lastPosition{0.0f};
  Vec3 velocity{0.0f};
  Vec3 localVelocity{0.0f};
  float angle = 0.0f;  // direction of travel relative to facing, degrees
  Vec3 standPos{0.0f};
  Vec3 crouchPos{0.0f};
  Vec3 pronePos{0.0f};
  Vec3 tempPos{0.0f};
  float lastYRotation = 0.0f;
  float turnSpeed = 0.0f;

  // What a grounded frame plays: a clip cross-faded in, or the turn clip blended in (with the
  // hips' twist left as it is), or nothing (lying still).
  struct GroundChoice {
    const std::string* clip = nullptr;
    float fade = 0.0f;
    bool blendTurn = false;
    bool keepTwist = false;
    float twist = 0.0f;
  };
  GroundChoice ChooseOnGround(float speed) const;

  static float HorizontalAngle(const Vec3& direction);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<AnimationsNew>& c);

 protected:
  // The shadow body differs in a few places.
  virtual bool IsShadow() const { return false; }
  void TwistAndPlace();
  float ForwardTwist() const;
  float BackwardTwist() const;
};

class AnimationsShadowNew : public AnimationsNew {
 public:
  Ref<SceneObject> aimTarget;
  Ref<SceneObject> aimPivot;
  float aimAngleY = 0.0f;
  Ref<SceneObject> spineRot;
  Ref<SceneObject> spineRot2;
  Ref<SceneObject> spineRot3;
  float adjust = 0.0f;
  float adjustX = 0.0f;
  float maxAngle = 45.0f;
  Ref<AnimationsNew> anims;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<AnimationsShadowNew>& c);

 protected:
  bool IsShadow() const override { return true; }

 private:
  void FollowAim();
};
