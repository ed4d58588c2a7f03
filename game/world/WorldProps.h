#pragma once
// Small behaviours designers put on map objects: props that bob, turn or follow, a teleporter,
// collectable skulls, sounds started at creation or by something entering a trigger, a light
// that dims away, the fade-in from white as a scene starts, a car's tyre smoke while it skids,
// and the wind that rises in a fall.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class CarController;
class CharacterController;
class HUDManager;
class ParticleSystem;

class MoveUpAndDownNew : public Behaviour {
 public:
  float amount = 0.0f;  // rise, metres
  float speed = 0.0f;   // seconds per leg

  void Start() override;
  void Update() override;

  static void Reflect(ClassBuilder<MoveUpAndDownNew>& c);

 private:
  Vec3 low_{0.0f};
  float progress_ = 0.0f;
  bool rising_ = true;
};

class RotateAroundNew : public Behaviour {
 public:
  void Update() override;
};

class TargetPointPositionNew : public Behaviour {
 public:
  Ref<SceneObject> target;
  Vec3 offsetY{0.0f};

  void Update() override;

  static void Reflect(ClassBuilder<TargetPointPositionNew>& c);
};

class TeleporterNew : public Behaviour {
 public:
  Ref<SceneObject> target;
  std::string teleportSound;

  void OnTriggerEnter(Collider& other) override;

  static void Reflect(ClassBuilder<TeleporterNew>& c);
};

class PickUpSkullsNew : public Behaviour {
 public:
  std::string pickUpSound;

  void OnTriggerEnter(Collider& other) override;

  static void Reflect(ClassBuilder<PickUpSkullsNew>& c);
};

class PlayAudioNew : public Behaviour {
 public:
  std::vector<std::string> bulletWhizSound;

  void OnTriggerEnter(Collider& other) override;

  static void Reflect(ClassBuilder<PlayAudioNew>& c);
};

class TriggerHitSoundNew : public Behaviour {
 public:
  std::vector<std::string> hitSounds;

  void OnTriggerEnter(Collider& other) override;

  static void Reflect(ClassBuilder<TriggerHitSoundNew>& c);
};

class PlaySoundNew : public Behaviour {
 public:
  std::string playSound;

  void Start() override;

  static void Reflect(ClassBuilder<PlaySoundNew>& c);
};

class RandomSoundNew : public Behaviour {
 public:
  std::vector<std::string> bulletSounds;

  void Start() override;

  static void Reflect(ClassBuilder<RandomSoundNew>& c);
};

class FadeLightNew : public Behaviour {
 public:
  float delay = 0.0f;
  float fadeTime = 0.0f;
  float fadeSpeed = 0.0f;
  float intensity = 0.0f;

  void Start() override;
  void Update() override;

  static void Reflect(ClassBuilder<FadeLightNew>& c);
};

// The scene fades in from a full-screen white tint.
class FadeOutNew : public Behaviour {
 public:
  float fadeTime = 5.0f;
  bool fadeOut = false;
  float time = 0.0f;
  float tempTime = 0.0f;
  std::string fadeOutSound;
  Ref<HUDManager> HUD;

  void Start() override;
  void Update() override;

  static void Reflect(ClassBuilder<FadeOutNew>& c);
};

// Tyre smoke: the car's emitters puff while its tyres slide past their grip and stop emitting
// when they hold again (the smoke already out drifts away).
class SkitEmiterNew : public Behaviour {
 public:
  Ref<CarController> skid;  // the car whose physics tells whether the tyres skid
  std::vector<Ref<ParticleSystem>> emiter;

  void Start() override;
  void Update() override;

  static void Reflect(ClassBuilder<SkitEmiterNew>& c);
};

// The wind of a fall: louder and higher while the player drops or rises fast.
class VolumeControllerNew : public Behaviour {
 public:
  float vol = 0.0f;
  Ref<CharacterController> controller;

  void Update() override;

  static void Reflect(ClassBuilder<VolumeControllerNew>& c);
};
