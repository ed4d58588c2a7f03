#pragma once
// The C4 gadget, the inventory's third slot. In hand, "Fire1" throws a charge (5 a level, never
// refilled) and "Fire2" presses the detonator, which sets the thrown charges off one by one,
// 0.1 s apart, in the order they were thrown. The hand explosives (key "G") and the quick knife
// (key "Q") still work with the gadget in hand. A thrown charge flies its own ballistic path; on
// "Metal" it sticks and rides along, on anything else it stays where it lands.
//
// Claymore mines, once planted, arm when anything enters their trigger and go off a set delay
// later; damage to the mine's body sets them off as well.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class Animation;
class C4AnimationScript;
class ControllerGadget;
class DynamicCrosshairNew;
class PlayerController;
class ScriptExplosives;
class WeaponsPlayer;

class ExplosivesDrop : public Behaviour {
 public:
  int count = 5;
  Ref<SceneObject> explosive;  // the charge template
  Ref<SceneObject> spawn;
  std::vector<Ref<SceneObject>> dropped;  // thrown charges waiting for the detonator
  int dropCount = 0;                      // next free slot
  bool canDrop = true;
  float dropTimer = 0.0f;
  float dropTime = 0.7f;
  float pressTimer = 0.5f;
  bool activs = false;  // in hand
  bool knifeOrGrenade = false;
  Ref<WeaponsPlayer> pw;
  Ref<PlayerController> ccontroller;
  Ref<ScriptExplosives> explosivesScript;
  Ref<DynamicCrosshairNew> crosshair;
  Ref<C4AnimationScript> animationScript;
  Ref<ControllerGadget> GC;
  Ref<SceneObject> kickGO;
  Ref<SceneObject> mainCamera;  // receives "KnifeAttack"

  void Awake() override;
  void Update() override;

  void ActivateGadget();
  Routine Deactivate();
  Routine Drop();
  Routine Expload();
  Routine EventGrenadeThrow(int status);
  Routine FastKnife();
  Routine DisableFunctionality(float waitTime);
  Routine EnableFunctionality();
  // Shows or hides the gadget: every renderer below it but the muzzle flashes.
  void RendererBool(bool status);

  static void Reflect(ClassBuilder<ExplosivesDrop>& c);
};

// The gadget's hand animations and sounds, beside its clip animation.
class C4AnimationScript : public Behaviour {
 public:
  // Clip names; an empty one switches its action off.
  std::string drawAnim, putDown, idleAnim, dropC4, activateC4;
  float drawAnimSpeed = 1.0f;
  float drawReturnSpeed = 2.0f;
  Ref<SceneObject> soundGO;  // its audio source plays every gadget sound
  std::string dropSound, drawSound, activateSound;

  void Awake() override;
  void Update() override;

  void ActivateExplosives();
  void DropExplosives();
  void DrawWeapon();
  void PutDownWeapon();
  void QuickPutDownWeapon();

  static void Reflect(ClassBuilder<C4AnimationScript>& c);

 private:
  void Sound(const std::string& clip, float volume);
  Animation* animation_ = nullptr;
};

// A thrown C4 charge.
class c4RaycastNew : public Behaviour {
 public:
  float speed = 10.0f;
  float objectGravity = 9.81f;
  int layerMask = int(Physics::kDefaultRaycastLayers);
  std::string soundHit;
  Ref<SceneObject> adjustRotation;  // aimed along the flight
  Ref<SceneObject> adjustRot;       // turned to the surface on landing
  Ref<SceneObject> adjustRotY;      // given the charge's heading
  Vec3 velocity{0.0f};
  Vec3 direction{0.0f};
  Vec3 newPos{0.0f};
  Vec3 oldPos{0.0f};
  bool hasHit = false;  // stuck to metal
  Ref<SceneObject> follow;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnDestroy() override;

  Routine SetRotation(Quat targetRot);

  static void Reflect(ClassBuilder<c4RaycastNew>& c);

 private:
  bool flying_ = true;
};

class ClaymoreMineNew : public Behaviour {
 public:
  float explosionAfter = 1.0f;
  Ref<SceneObject> explosion;
  Ref<SceneObject> pos;  // where the explosion is made
  std::string activate;  // the arming click
  bool touched = false;

  void OnTriggerEnter(Collider& other) override;
  Routine Explosion();

  static void Reflect(ClassBuilder<ClaymoreMineNew>& c);
};

// On the mine's body: damage sets the mine off.
class ClaymoreDamageNew : public Behaviour {
 public:
  Ref<ClaymoreMineNew> claymoremine;

  void ApplyDamage();

  static void Reflect(ClassBuilder<ClaymoreDamageNew>& c);
};
