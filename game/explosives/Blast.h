#pragma once
// The blast. Every explosion is an object copied from an explosion template whose
// ExplosionAdvancedNew does all the harm once, as the copy is created: it shakes and hurts the
// player inside its radius, destroys damage receivers and hurts and pushes rigid bodies within a
// third of it, then removes its object after a time-out. Walls shield everything but damage
// receivers, since both passes look for their target along a ray from the centre.
//
// ScripotExplosion turns a placed charge into its explosion on command; EnabledExpoladNew makes a
// wreck burst on "Enable".
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class Light;
class Rigidbody;

class ExplosionAdvancedNew : public Behaviour {
 public:
  float explosionRadius = 5.0f;  // R: the player is reached within R, objects within R / 3
  float explosionPower = 10.0f;  // force of the push on rigid bodies
  float explosionDamage = 100.0f;
  float explosionTimeout = 2.0f;  // seconds until the explosion object goes

  void Awake() override;
  // The harm alone, both passes, as creation does it (without the removal that follows).
  void Detonate();

  static void Reflect(ClassBuilder<ExplosionAdvancedNew>& c);

 private:
  void PlayerPass(const Vec3& centre);
  void ObjectPass(const Vec3& centre);
};

// On a charge: Activate() replaces it with its explosion.
class ScripotExplosion : public Behaviour {
 public:
  Ref<SceneObject> expl;

  void Activate();

  static void Reflect(ClassBuilder<ScripotExplosion>& c);
};

// On a wreck: "Enable" sets off a burst above it, a second at it 0.1 s later, and the wreck goes.
class EnabledExpoladNew : public Behaviour {
 public:
  Ref<SceneObject> explosion;   // 5 m above the wreck
  Ref<SceneObject> explosion2;  // at the wreck, 0.1 s later
  float destryAfter = 0.0f;
  std::string explSound;
  std::vector<Ref<Rigidbody>> rigidb;  // pieces whose drag drops so they fly

  Routine Enable();
  // A one-shot sound heard up to 1000 m away.
  void PlayAudioClip(const std::string& clip, const Vec3& position, float volume);

  static void Reflect(ClassBuilder<EnabledExpoladNew>& c);
};

// The flash of an explosion: its light dims to nothing over `seconds`.
class FlashFade : public Behaviour {
 public:
  float seconds = 0.3f;

  void Awake() override;
  void Update() override;

  static void Reflect(ClassBuilder<FlashFade>& c);

 private:
  Light* light_ = nullptr;
  float startIntensity_ = 0.0f;
  float age_ = 0.0f;
};
