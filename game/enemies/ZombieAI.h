#pragma once
// Zombie pursuit: the zombie follows the player along computed paths, stops and turns to face
// the player within reach, and strikes at a fixed rhythm; once the player's health is gone it
// walks off to another target. The walking is the path follower's (on the zombie's character
// mover through ControllerMover); this behaviour sets the follower's speed and target (the
// player, unless the follower was given another destination).
//
// AstarAI: asks for one path when it wakes and walks it waypoint by waypoint.
#include <string>
#include <vector>

#include "engine/anim/ClipId.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavMesh.h"

class Animation;
class CharacterController;
class PathFollower;
class Seeker;

class AstarZombieNew : public Behaviour {
 public:
  Ref<SceneObject> target;  // the "Player"-tagged object, found on creation
  Ref<CharacterController> controller;
  Ref<PathFollower> aipath;
  float attackRange = 1.8f;
  float attackRepeatTime = 1.5f;
  float attackTime = 0.0f;  // game time after which the next attack may start
  float minDamage = 5.0f;
  float maxDamage = 10.0f;
  float movementSpeed = 2.0f;
  Ref<Animation> anim;
  std::string idleAnim = "idle";
  std::string walkAnim = "walk";
  std::string attackAnim = "attack";
  std::vector<std::string> walkSound;
  float audioStepLength = 0.6f;
  bool isplaying = false;
  std::string attackSound;
  Ref<SceneObject> bloodParticles;  // template
  Ref<SceneObject> particlePos;
  Ref<SceneObject> otherTarget;
  float targetHealth = 0.0f;
  bool inAttck = false;

  void Awake() override;
  void Update() override;
  Routine AttackEffects();
  Routine playWalkSounds();
  // A one-shot sound with a slight random pitch.
  void PlayAudioClip(const std::string& clip, const Vec3& position, float volume);
  static void Reflect(ClassBuilder<AstarZombieNew>& c);

 private:
  // The clip names, hashed once on waking: the zombie picks its clip every frame.
  ClipId idleClip_;
  ClipId walkClip_;
  ClipId attackClip_;
};

class AstarAI : public Behaviour {
 public:
  Vec3 targetPosition{0.0f};
  Ref<Seeker> seeker;
  Ref<CharacterController> controller;
  NavPath path;  // the last path received without error
  bool hasPath = false;
  float speed = 100.0f;
  float nextWaypointDistance = 3.0f;
  int currentWaypoint = 0;

  void Awake() override;
  void FixedUpdate() override;
  void OnPathComplete(const NavPath& received);
  static void Reflect(ClassBuilder<AstarAI>& c);
};
