#pragma once
// The kit's camera: orbits the character with the mouse, closes in over the right shoulder
// while the character aims, pulls back behind the car or the glider, and never ends up
// inside a wall (a sphere swept from the character's head to where the camera wants to be
// stops it short).
#include "engine/core/Reflection.h"

class CharacterControl;

class ThirdPersonCamera : public Behaviour {
 public:
  Ref<CharacterControl> character;
  float sensitivity = 4.0f;         // degrees per unit of the look axes, each frame
  float yaw = 0.0f, pitch = 12.0f;  // degrees; positive pitch looks down
  float minPitch = -35.0f, maxPitch = 65.0f;
  float pivotHeight = 1.6f;
  float distance = 3.6f;
  float shoulder = 0.45f;  // to the right of the character
  float aimDistance = 1.5f;
  float aimShoulder = 0.7f;
  float carDistance = 7.5f;
  float carHeight = 1.8f;
  float radius = 0.25f;  // kept from walls
  float followSharpness = 12.0f;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<ThirdPersonCamera>& c);

 private:
  float currentDistance_ = 3.6f;
  float currentShoulder_ = 0.45f;
};
