#pragma once
// The orb drone: a hovering ball with a folding gun. It flies on physics forces towards fly
// targets it picks around the player, leans into its flight, keeps its face to the player,
// unfolds its gun, fires 20-damage hitscan shots and folds the gun away. The order and timing
// of it all is its looping fight clip ("FightSequence"): the clip's events call
// FlyToRandomPosition, FoldoutTurret, Shoot and FoldinTurret, and its curve drives flyLerp, the
// blend from the old fly target to the new one. The turret's fold is the clip "Take 001".
//
// The drone aims at the object named "TargetPoint" (the player's aiming point) and tells it how
// the fight goes: "OnPanic" when the gun comes out facing it, "OnPain" after more than eight
// hits in a round, "OnSafe" when it got out of the line of fire sooner.
//
// HealthController is a small regenerating health whose maximum shrinks with every hit; when
// nothing is left the drone falls apart into its wreck.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class Animation;
class AudioSource;
class Rigidbody;

// A shot and where it struck.
struct RayAndHit {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f};
  RaycastHit hit;
};

class OrbController : public Behaviour {
 public:
  Ref<SceneObject> turret;  // its pitch is aimed; its up axis is the line of fire
  Ref<SceneObject> muzzleFlash;
  Ref<SceneObject> fireTrail;
  Ref<SceneObject> player;
  float aimSpeed = 50.0f;
  std::string fireSound, foldoutSound, foldinSound;
  float flyLerp = 0.0f;
  Vec3 oldFlyTarget{0.0f};
  Vec3 flyTarget{0.0f};
  bool unfolded = false;
  bool gotBehindYet = false;
  int mask = 0;
  int hitsThisRound = 0;

  void Awake() override;
  void FixedUpdate() override;

  Routine FlyToRandomPosition();
  void FoldoutTurret();
  void Shoot();
  Routine FoldinTurret();

  bool IsUnfolded() const { return unfolded; }
  bool TargetIsInFront() const;
  bool TargetIsBehind() const;
  bool CanShootTarget() const;
  bool CanShootTargetFromPosition(const Vec3& position) const;
  bool TestPositionCloseToPlayer(float maxDist);
  static float TurnTowards(float current, float target, float maxDegreesDelta);
  Routine MonitorPlayer();
  Routine ShowMuzzleFlash();
  void OnHit(const RayAndHit& rayAndHit);

  static void Reflect(ClassBuilder<OrbController>& c);

 private:
  Vec3 PlayerPosition() const;
  Vec3 TurretPosition() const;
  // Horizontal unit direction from `from` to the player.
  Vec3 FlatDirectionToPlayer(const Vec3& from) const;
  bool IsPlayer(const SceneObject& object) const;
  bool FoldPlaying() const;
  void PlayFold(float speed);
  void Tell(Name hook);
  float TurretPitch() const;
  void SetTurretPitch(float pitch);
  AudioSource* source_ = nullptr;
};

class HealthController : public Behaviour {
 public:
  float maxHitPoints = 100.0f;
  float healingSpeed = 2.0f;
  float damage = 10.0f;
  float hitPoints = 0.0f;
  Ref<SceneObject> deadReplacement;  // wreck template, optional: what is left at no health

  void OnEnable() override;
  void Update() override;
  void ApplyDamage();
  float normalizedHealth() const;

  static void Reflect(ClassBuilder<HealthController>& c);
};
