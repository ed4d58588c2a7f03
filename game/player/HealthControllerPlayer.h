#pragma once
// The player's hit points: damage with protection, regeneration, the kicks of the camera and
// weapon pivots on hits, landings and climbs, the random shake, and death into a dead body
// that carries the level's failure fade.
//
// The camera rig has three pivots: kickGO (camera kick), kickGO2 (weapon kick) and kickGO3
// (shake). Kicks turn a pivot relative to its rotation of the moment; every frame the first two
// are pulled back towards their rest rotation (their local rotation on creation).
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class HealthControllerPlayer : public Behaviour {
 public:
  float maximumHitPoints = 200.0f;
  float hitPoints = 200.0f;
  float regenerationSpeed = 0.0f;  // hit points a second while alive and hurt
  int protectFromDamage = 0;       // taken off every hit
  Ref<SceneObject> deadReplacement;
  float time = 0.0f;              // seconds of damage flash left
  float alpha = 0.0f;             // time - 0.5, the HUD's damage overlay
  Ref<SceneObject> playsoundsGO;  // its audio source grunts on hits
  std::string dieSound;
  std::string legsHitGround;
  std::string bodyHitGround;
  std::vector<std::string> hitSound;
  float returnSpeed = 2.0f;
  Ref<SceneObject> kickGO;
  Ref<SceneObject> kickGO2;
  float kbamount = 10.0f;
  float minOffset = -6.0f;
  float maxoffset = 6.0f;
  float kbtime = 0.3f;
  Ref<SceneObject> kickGO3;
  // The object of the footsteps player; a landing on the feet starts its "JumpLand".
  Ref<SceneObject> footStepScript;

  void Awake() override;
  void Update() override;

  void ApplyDamage(int damage);
  // Landing effect: note 2 landed prone, anything else on the feet.
  void Grounded(int note);
  void ClimbEffect(int effect);
  Routine Shake(float shakeTime);
  Routine FallCameraEffect(Ref<SceneObject> pivot, Vec3 kbDirection, float time);
  Routine FallWeaponEffect(Ref<SceneObject> pivot, Vec3 kbDirection, float time);
  Routine HitCameraEffect(Ref<SceneObject> pivot, Vec3 kbDirection, float time);
  void Die();
  // The copy takes the pose and momentum of the original, part by part (matched by name).
  static void CopyTransformsRecurse(const Transform& src, Transform& dst, const Vec3& velocity);
  void PlayAudioClip(const std::string& clip, const Vec3& position, float volume);

  static void Reflect(ClassBuilder<HealthControllerPlayer>& c);

 private:
  const std::string* RandomHitSound() const;
  Quat kickRest_{1.0f, 0.0f, 0.0f, 0.0f};
  Quat kickRest2_{1.0f, 0.0f, 0.0f, 0.0f};
  Quat shakeRest_{1.0f, 0.0f, 0.0f, 0.0f};
};

// A volume that kills the player outright.
class DamagePlayer : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
};
