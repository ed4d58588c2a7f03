#pragma once
// Small motions of the view: a head bob while crawling or climbing, and the weapon's sway
// after the look input and its roll into a strafe.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class CharacterController;
class PlayerController;

class CameraBobLaddersProne : public Behaviour {
 public:
  float timer = 0.0f;
  float timerY = 0.0f;
  float bobbingSpeed = 0.0f;
  float bobbingSpeedY = 0.0f;
  float bobbingAmount = 0.0f;
  float bobbingAmountY = 0.0f;
  Ref<PlayerController> controllerScript;
  Ref<CharacterController> controller;
  std::vector<std::string> climbSounds;
  std::vector<std::string> proneSounds;
  float waveslice = 0.0f;
  float wavesliceY = 0.0f;
  float totalAxes = 0.0f;
  Vec3 targetPos{0.0f};

  void Awake() override;
  void Update() override;
  void PlayClimbSounds(const std::string& clip, const Vec3& position, float volume);
  static void Reflect(ClassBuilder<CameraBobLaddersProne>& c);

 private:
  void PlayRandom(const std::vector<std::string>& clips);
};

class TiltWeapon2New : public Behaviour {
 public:
  float smooth = 4.0f;
  float tiltAngle = 5.0f;
  bool on = false;

  void Update() override;
  static void Reflect(ClassBuilder<TiltWeapon2New>& c);
};

class TiltWeaponSidewaysNew : public Behaviour {
 public:
  float smooth = 4.0f;
  float tiltAngle = 5.0f;

  void Update() override;
  static void Reflect(ClassBuilder<TiltWeaponSidewaysNew>& c);
};
