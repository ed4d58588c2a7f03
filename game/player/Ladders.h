#pragma once
// Ladders: a trigger tagged "Ladder" with a LadderEntity, and the climber on the player that
// latches onto it, climbs up or down by where the camera looks, and jumps or steps off.
#include <string>

#include "engine/core/Reflection.h"

class CharacterController;
class PlayerController;

class LadderEntity : public Behaviour {
 public:
  Vec3 climbDirection{0.0f};  // bottom to top of the trigger's bounds

  void Awake() override;
  Vec3 ClimbDirection() const { return climbDirection; }
  static void Reflect(ClassBuilder<LadderEntity>& c);
};

class LadderUse : public Behaviour {
 public:
  float climbSpeed = 6.0f;
  // Camera forward height below which pushing forward climbs down.
  float climbDownThreshold = -0.4f;
  Vec3 climbDirection{0.0f};
  Vec3 lateralMove{0.0f};
  Vec3 ladderMovement{0.0f};
  Ref<LadderEntity> currentLadder;
  Ref<SceneObject> mainCamera;
  Ref<CharacterController> controller;
  Ref<PlayerController> controllerScript;
  std::string jumpfromLadders;
  std::string OnLaddersImpact;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void LatchLadder(LadderEntity& ladder);
  void UnlatchLadder();
  // One climbing step; the player's late step calls it while latched.
  void LadderUpdate();
  void JumpUnlatchLadder();
  void PlayClimbSounds(const std::string& clip, const Vec3& position, float volume);

  static void Reflect(ClassBuilder<LadderUse>& c);
};
