#pragma once
// The third-person kit's props: doors that are kicked or swung open, choppable trees,
// jerrycans, breakable panes, the status bars, the aiming bone turn and cables.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Animator;
class AudioSource;
class CarControl;
class CharacterControl;
class HUDManager;
class LineRenderer;

class DoorController : public Behaviour {
 public:
  bool breakDoorForward = false, breakDoorBackward = false, closedDoor = false;
  std::string doorBreak;
  Ref<Animator> _animator;

  void Start() override;
  void FixedUpdate() override;
  // The door's sound when kicked: once, unless it still sounds.
  Routine DoorSound();
  static void Reflect(ClassBuilder<DoorController>& c);

 private:
  AudioSource* source_ = nullptr;
};

// On the trigger two levels below the door: shows the prompt, and E swings the door open or
// shut by the animator state it is in.
class DoorTrigger : public Behaviour {
 public:
  Ref<DoorController> door;
  Ref<HUDManager> hud;  // the object named "HUDManager", if the scene has one
  void Start() override;
  void OnTriggerStay(Collider& other) override;
  static void Reflect(ClassBuilder<DoorTrigger>& c);
};

// Choppable trees. The trees stand as objects (trunk colliders) under the terrain; TreeInstances
// lists them, and a chopped one leaves the list and the world for a falling tree.
class treeChop : public Behaviour {
 public:
  Ref<SceneObject> FallingTreePrefab;
  Ref<SceneObject> RayOrigin;
  std::vector<Ref<SceneObject>> TreeInstances;
  Vec3 choppingPoint{0.0f};
  std::vector<std::string> chopSounds;
  Ref<SceneObject> objPlayer;
  Ref<CharacterControl> CharCtrlScript;
  int treesChopped = 0;  // read: trees felled so far

  void Start() override;
  void Update() override;
  Routine ChopTree(Ref<SceneObject> tree);
  // Clip event of the chop: a random chop sound at the blade.
  void ChopSound();
  static void Reflect(ClassBuilder<treeChop>& c);
};

class Jerrycan : public Behaviour {
 public:
  bool hasGas = true;
  static void Reflect(ClassBuilder<Jerrycan>& c);
};

class glassBreaker : public Behaviour {
 public:
  int health = 50;
  bool Breakit = false;
  Ref<SceneObject> brokenGlass;
  std::vector<std::string> breakSounds;
  bool broken = false;  // read

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void ApplyDamage();
  void Break();
  static void Reflect(ClassBuilder<glassBreaker>& c);

 private:
  void TakeHit();
  bool breakNextFrame_ = false;
};

// Health, thirst and fuel gauges: images filled by the amount.
class Indicators : public Behaviour {
 public:
  Ref<SceneObject> healthBar, hydraBar, fuelBar, fuelUI;
  Ref<SceneObject> Player;
  Ref<CharacterControl> playrScrpt;
  Ref<CarControl> carcontrScrpt;

  void Start() override;
  void Update() override;
  static void Reflect(ClassBuilder<Indicators>& c);
};

// Turns the aiming bone towards what the camera looks at, while the character aims.
class lookAt : public Behaviour {
 public:
  Ref<SceneObject> boneToRotate;
  float OffsetX = 0.0f, OffsetY = 0.0f, OffsetZ = 0.0f;
  Ref<SceneObject> objPlayer;
  Ref<CharacterControl> ptrCharContrlScript;

  void Start() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<lookAt>& c);
};

class CableRenderer : public Behaviour {
 public:
  Ref<LineRenderer> cable;
  Ref<SceneObject> cableStart, cableEnd;
  void Update() override;
  static void Reflect(ClassBuilder<CableRenderer>& c);
};
