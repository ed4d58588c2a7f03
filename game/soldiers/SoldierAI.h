#pragma once
// The mission soldier's mind. A soldier walks its patrol route (or stands guard, looking
// about), sees the player in a cone with a clear line of sight, hears gunfire and the cries of
// its squad, and fights: it runs to cover that the player's view does not reach, leans out to
// fire bursts whose spread shrinks the longer it aims, ducks back, lobs a grenade when the
// player hides, flinches when hit, and hunts the player's last known position when contact is
// lost. Everything about it grows sharper with the level index.
//
// States: Patrol → Alert (heard something: goes to look) → Combat (has seen the player) →
// Search (lost the player: goes where it was last seen) → Patrol.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class Animator;
class CoverPoint;
class NavMeshAgent;
class SoldierAim;
class SoldierGun;
class SoldierAI;
class SoldierHealth;

enum class SoldierState : int { Patrol = 0, Alert = 1, Combat = 2, Search = 3 };

// A place to take cover: stand here to be out of view, step `peekDistance` to the side given
// by `peekSide` (-1 left, +1 right, in the point's own frame) to look out and fire. One soldier
// holds a cover point at a time.
class CoverPoint : public Behaviour {
 public:
  int peekSide = 1;
  float peekDistance = 1.0f;
  Ref<SoldierAI> occupant;  // read

  void OnEnable() override;
  void OnDisable() override;
  Vec3 PeekPosition() const;
  static const std::vector<CoverPoint*>& All();  // of the current world
  static void Reflect(ClassBuilder<CoverPoint>& c);
};

class SoldierAI : public Behaviour {
 public:
  // Route and pace.
  std::vector<Ref<SceneObject>> patrolPoints;  // walked in a loop; none: stand guard
  float patrolWait = 2.0f;
  float walkSpeed = 1.6f;
  float runSpeed = 4.2f;
  // Senses.
  Ref<SceneObject> eyes;  // sight is cast from here (the head)
  float sightRange = 45.0f;
  float sightAngle = 60.0f;        // half-angle of the cone, degrees
  float alertSightAngle = 100.0f;  // once alerted or fighting
  float closeSenseRange = 2.5f;    // felt at this distance whatever the facing
  int sightMask = int(Physics::kDefaultRaycastLayers);
  float hearingRange = 50.0f;
  float noticeTime = 0.8f;    // seconds of sight before a calm soldier reacts
  float alertRadius = 25.0f;  // squad mates within this are told when the player is spotted
  // Fighting.
  float reactionTime = 0.6f;  // from spotting to the first shot
  int burstMin = 3;
  int burstMax = 6;
  float burstPause = 1.1f;
  float spreadStart = 7.0f;  // degrees, when it starts aiming
  float spreadMin = 1.2f;    // after aiming for aimTime
  float aimTime = 3.0f;
  float hitSpreadPenalty = 4.0f;  // degrees added by each hit taken, fading at 4 a second
  float flinchTime = 0.35f;
  float coverSearchRadius = 25.0f;
  float minCoverDistance = 6.0f;  // from the player
  float hideTime = 1.6f;
  float peekTime = 2.8f;
  float loseTime = 5.0f;    // out of sight this long: contact lost
  float searchTime = 9.0f;  // looking about where the player was
  // Grenades.
  Ref<SceneObject> grenadeTemplate;
  Ref<SceneObject> throwHand;
  int grenades = 2;
  float grenadeCooldown = 14.0f;
  float grenadeChance = 0.6f;  // each time the player has hidden long enough
  float hiddenBeforeGrenade = 3.0f;
  float grenadeMinRange = 7.0f;
  float grenadeMaxRange = 28.0f;

  // Read: what the soldier is doing.
  SoldierState state = SoldierState::Patrol;
  Ref<SceneObject> target;  // the "Player"-tagged object
  Vec3 lastKnownPosition{0.0f};
  bool canSeeTarget = false;
  float spread = 0.0f;  // degrees, of the next shot
  int level = 0;        // the level index the soldier was tuned for

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Tunes the soldier for a level: quicker to react and aim, steadier, tougher, further-
  // sighted, harder-hitting, as the index grows (0 to 10; beyond stays at 10).
  void ApplyDifficulty(int levelIndex);
  // Sight as of now: within range and cone (or close), with nothing in between.
  bool CanSee(const SceneObject& other) const;
  // Something was heard at a point.
  void HearNoise(const Vec3& position);
  // Told where the player is (hit, or a squad mate's call): straight into the fight.
  void Alert();
  void OnHit();
  static const std::vector<SoldierAI*>& All();  // of the current world
  static void Reflect(ClassBuilder<SoldierAI>& c);

 private:
  enum class CoverPhase { None, Moving, Hiding, Peeking };

  void Sense();
  void Patrol(float dt);
  void Investigate(float dt);
  void Fight(float dt);
  void Hunt(float dt);
  void EnterCombat(bool alertSquad);
  void ReturnToPatrol();
  void Fire(float dt);
  void TryGrenade();
  void ChooseCover();
  void ReleaseCover();
  bool CoverHides(const CoverPoint& cover) const;
  void FaceTowards(const Vec3& point, float dt);
  bool GoTo(const Vec3& point, float speed);
  bool Arrived() const;
  void Animate();
  Vec3 TargetPoint() const;
  Vec3 EyePosition() const;
  float Now() const;

  Ref<NavMeshAgent> agent_;
  Ref<Animator> animator_;
  Ref<SoldierGun> gun_;
  Ref<SoldierAim> aim_;
  Ref<CoverPoint> cover_;
  CoverPhase coverPhase_ = CoverPhase::None;
  float phaseUntil_ = 0.0f;
  int patrolIndex_ = 0;
  float waitUntil_ = 0.0f;
  bool waiting_ = false;
  float guardYaw_ = 0.0f;  // the post's facing
  float lookYaw_ = 0.0f;   // looking about from here, once arrived
  Vec3 investigatePoint_{0.0f};
  float seenFor_ = 0.0f;
  float lastSeen_ = -1e9f;
  float nextSight_ = 0.0f;
  float aimedFor_ = 0.0f;
  float hitPenalty_ = 0.0f;
  float flinchUntil_ = 0.0f;
  int burstLeft_ = 0;
  float pauseUntil_ = 0.0f;
  float nextGrenade_ = 0.0f;
  float nextCoverSearch_ = 0.0f;
  bool tuned_ = false;
};
