#pragma once
// The player's breath: the weapon rises and falls with it (still while aiming), and after a
// hard sprint the player pants, louder the longer the sprint lasts.
#include "engine/core/Reflection.h"

class CharacterController;
class PlayerController;

// Cross-fades its object's clips: "IdleAnimation" while the aim button is held, "Breath2"
// otherwise.
class AnimationBreath : public Behaviour {
 public:
  void LateUpdate() override;
};

// The panting on its object's audio source (a loop): it swells while the player sprints on the
// ground faster than 8 m/s and dies away otherwise.
class RunBreathNew : public Behaviour {
 public:
  float vol = 0.0f;
  Ref<CharacterController> controller;
  Ref<PlayerController> controllerScript;

  void Awake() override;
  void Update() override;
  static void Reflect(ClassBuilder<RunBreathNew>& c);
};

// Kept for scenes that name it; it does nothing.
class BreathRun : public Behaviour {};
