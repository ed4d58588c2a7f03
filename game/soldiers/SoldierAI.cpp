/*
 * Runs each soldier as a state machine: every Update senses the player, runs the handler of the
 * current state, then passes the outcome to the animator and the aim. Handlers don't look for
 * themselves; they share the sighting, last known position and timers that Sense keeps, all
 * measured on the game clock. Enabled soldiers and cover points list themselves in a roster held
 * by their world, through which noises, squad calls and cover searches reach them. A claim on
 * cover is stored on both the soldier and the point, so the two must change together.
 */
#include "game/soldiers/SoldierAI.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/flow/LevelManager.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHealth.h"
#include "game/soldiers/SoldierSenses.h"

namespace {
constexpr float kSightInterval = 0.1f;  // sight is cast ten times a second, staggered
// Measured on the ground plane and added to the agent's own stopping distance.
constexpr float kArrivalDistance = 0.6f;
constexpr float kTurnSpeed = 300.0f;         // degrees per second, turning to face
constexpr float kTargetChest = 0.4f;         // above the player's origin, the capsule centre
constexpr float kThreatEye = 0.7f;           // the player's eyes, likewise
constexpr float kEyeHeight = 1.6f;           // above a soldier's feet, without an eyes part
constexpr float kCoverChest = 1.3f;          // what cover must hide, above its point
constexpr float kCoverCheckInterval = 1.0f;  // how often cover is checked against the player
constexpr float kGuardSweep = 40.0f;         // degrees each way a guard looks about
constexpr float kGuardPeriod = 8.0f;         // seconds of one look left and right
constexpr float kPenaltyFade = 4.0f;         // degrees of hit spread lost per second
constexpr float kMovingSpread = 1.8f;        // spread factor on the move
constexpr float kWhizDistance = 1.5f;        // near misses this close to the head are heard
// ApplyDifficulty divides by this, so tuning reaches full strength here and level 5 gets half of
// it.
constexpr float kMaxLevel = 10.0f;
constexpr float kPatience = 1.5f;  // out of view this long, an exposed soldier closes in

// The soldier controller's parameters, hashed once.
const int kSpeedParameter = Animator::StringToHash("Speed");
const int kAimingParameter = Animator::StringToHash("Aiming");
const int kHitTrigger = Animator::StringToHash("Hit");
const int kFireTrigger = Animator::StringToHash("Fire");

// The soldiers and cover points alive in one world: a shot in one world is heard only there.
class SoldierRoster : public EngineModule {
 public:
  // The roster is made on first use and handed to the world, which owns it from then on.
  static SoldierRoster& Of(World& world) {
    if (auto* roster = world.FindModule<SoldierRoster>()) return *roster;
    return static_cast<SoldierRoster&>(world.AdoptModule(std::make_unique<SoldierRoster>()));
  }
  // Plain pointers, not owned: they stay valid only because each component adds itself in OnEnable
  // and erases itself in OnDisable.
  std::vector<SoldierAI*> soldiers;
  std::vector<CoverPoint*> covers;
};

std::vector<SoldierAI*>& Soldiers(World& world = World::Current()) {
  return SoldierRoster::Of(world).soldiers;
}
std::vector<CoverPoint*>& Covers(World& world = World::Current()) {
  return SoldierRoster::Of(world).covers;
}

// Climbs from the part to the root, so a hit on a child such as a limb counts as a hit on the
// whole. A null part, as when nothing was struck, belongs to nothing.
bool PartOf(const SceneObject* part, const SceneObject& whole) {
  for (const Transform* t = part ? &part->transform : nullptr; t; t = t->Parent())
    if (&t->Owner() == &whole) return true;
  return false;
}

float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Projects the point onto the line and clamps to its ends. From (0,0,0) to (10,0,0), the point
// (4,3,0) gives 40 / 100 = 0.4 and so (4,0,0). A segment of no length returns its start, which
// avoids dividing by zero.
Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& point) {
  Vec3 along = b - a;
  float length2 = glm::dot(along, along);
  if (length2 < Math::kEpsilon) return a;
  return a + along * Math::Clamp01(glm::dot(point - a, along) / length2);
}
}  // namespace

void SoldierSenses::ReportNoise(const Vec3& position, float radius) {
  for (SoldierAI* soldier : Soldiers()) {
    // The smaller reach decides: a noise of radius 25 is not heard from 30 away, even by a soldier
    // with a hearing range of 50.
    float heard = std::min(radius, soldier->hearingRange);
    if (Math::Distance(soldier->GetTransform().Position(), position) <= heard)
      soldier->HearNoise(position);
  }
}

// --- CoverPoint --------------------------------------------------------------------------

void CoverPoint::Reflect(ClassBuilder<CoverPoint>& c) {
  c.Field<&CoverPoint::peekSide>("peekSide")
      .Field<&CoverPoint::peekDistance>("peekDistance")
      .Field<&CoverPoint::occupant>("occupant");
}

void CoverPoint::OnEnable() {
  // Uses the owner's world, not the current one, so that OnDisable erases from the same list
  // whichever world is current then.
  Covers(Owner().GetWorld()).push_back(this);
}

void CoverPoint::OnDisable() {
  std::erase(Covers(Owner().GetWorld()), this);
}

// Side -1 with a distance of 1 gives the spot one unit to the left of the point as it is turned.
Vec3 CoverPoint::PeekPosition() const {
  const Transform& transform = GetTransform();
  return transform.Position() + transform.Right() * (float(peekSide) * peekDistance);
}

const std::vector<CoverPoint*>& CoverPoint::All() {
  return Covers();
}

// --- SoldierAI ---------------------------------------------------------------------------

void SoldierAI::Reflect(ClassBuilder<SoldierAI>& c) {
  c.Field<&SoldierAI::patrolPoints>("patrolPoints")
      .Field<&SoldierAI::patrolWait>("patrolWait")
      .Field<&SoldierAI::walkSpeed>("walkSpeed")
      .Field<&SoldierAI::runSpeed>("runSpeed")
      .Field<&SoldierAI::eyes>("eyes")
      .Field<&SoldierAI::sightRange>("sightRange")
      .Field<&SoldierAI::sightAngle>("sightAngle")
      .Field<&SoldierAI::alertSightAngle>("alertSightAngle")
      .Field<&SoldierAI::closeSenseRange>("closeSenseRange")
      .Field<&SoldierAI::sightMask>("sightMask")
      .Field<&SoldierAI::hearingRange>("hearingRange")
      .Field<&SoldierAI::noticeTime>("noticeTime")
      .Field<&SoldierAI::alertRadius>("alertRadius")
      .Field<&SoldierAI::reactionTime>("reactionTime")
      .Field<&SoldierAI::burstMin>("burstMin")
      .Field<&SoldierAI::burstMax>("burstMax")
      .Field<&SoldierAI::burstPause>("burstPause")
      .Field<&SoldierAI::spreadStart>("spreadStart")
      .Field<&SoldierAI::spreadMin>("spreadMin")
      .Field<&SoldierAI::aimTime>("aimTime")
      .Field<&SoldierAI::hitSpreadPenalty>("hitSpreadPenalty")
      .Field<&SoldierAI::flinchTime>("flinchTime")
      .Field<&SoldierAI::coverSearchRadius>("coverSearchRadius")
      .Field<&SoldierAI::minCoverDistance>("minCoverDistance")
      .Field<&SoldierAI::hideTime>("hideTime")
      .Field<&SoldierAI::peekTime>("peekTime")
      .Field<&SoldierAI::loseTime>("loseTime")
      .Field<&SoldierAI::searchTime>("searchTime")
      .Field<&SoldierAI::grenadeTemplate>("grenadeTemplate")
      .Field<&SoldierAI::throwHand>("throwHand")
      .Field<&SoldierAI::grenades>("grenades")
      .Field<&SoldierAI::grenadeCooldown>("grenadeCooldown")
      .Field<&SoldierAI::grenadeChance>("grenadeChance")
      .Field<&SoldierAI::hiddenBeforeGrenade>("hiddenBeforeGrenade")
      .Field<&SoldierAI::grenadeMinRange>("grenadeMinRange")
      .Field<&SoldierAI::grenadeMaxRange>("grenadeMaxRange")
      .Field<&SoldierAI::state>("state")
      .Field<&SoldierAI::target>("target")
      .Field<&SoldierAI::lastKnownPosition>("lastKnownPosition")
      .Field<&SoldierAI::canSeeTarget>("canSeeTarget")
      .Field<&SoldierAI::spread>("spread")
      .Field<&SoldierAI::level>("level")
      .Operation<&SoldierAI::Alert>("Alert")
      .Operation<&SoldierAI::ApplyDifficulty>("ApplyDifficulty");
}

// This is the live list, not a copy: enabling or disabling a soldier while looping over it changes
// it underfoot.
const std::vector<SoldierAI*>& SoldierAI::All() {
  return Soldiers();
}

void SoldierAI::Awake() {
  SceneObject& soldier = Owner();
  agent_ = soldier.GetBehaviour<NavMeshAgent>();
  animator_ = soldier.GetBehaviour<Animator>();
  gun_ = soldier.GetBehaviourInChildren<SoldierGun>();
  aim_ = soldier.GetBehaviour<SoldierAim>();
  if (!target) target = World::Current().FindWithTag(Tags::Player);
  // Taken before the soldier has turned, as the centre of the guard's sweep.
  guardYaw_ = Math::EulerAngles(GetTransform().Rotation()).y;
  spread = spreadStart;
}

void SoldierAI::Start() {
  // A level applied before Start is kept, because tuning happens only once.
  if (!tuned_) ApplyDifficulty(LevelManager::m_CurrentLevel);
  // The random offset spreads the soldiers' sight casts over different frames.
  nextSight_ = Now() + Random::Range(0.0f, kSightInterval);
}

void SoldierAI::OnEnable() {
  Soldiers(Owner().GetWorld()).push_back(this);
}

void SoldierAI::OnDisable() {
  std::erase(Soldiers(Owner().GetWorld()), this);
  // Frees the point for others; otherwise a disabled soldier would go on blocking it.
  ReleaseCover();
}

// Scales the fields in place, so a second pass would compound the factors; the flag prevents that.
// At level 5, d is 0.5: a reaction time of 0.6 becomes 0.45 and a sight range of 45 becomes 51.75.
void SoldierAI::ApplyDifficulty(int levelIndex) {
  if (tuned_) return;
  tuned_ = true;
  level = std::max(0, levelIndex);
  float d = std::min(float(level), kMaxLevel) / kMaxLevel;
  reactionTime *= 1.0f - 0.5f * d;
  noticeTime *= 1.0f - 0.4f * d;
  aimTime *= 1.0f - 0.4f * d;
  spreadStart *= 1.0f - 0.35f * d;
  spreadMin *= 1.0f - 0.35f * d;
  burstPause *= 1.0f - 0.3f * d;
  // Rounds to whole shots: one more from level 3, two more from level 8.
  burstMax += int(std::lround(2.0f * d));
  grenadeCooldown *= 1.0f - 0.4f * d;
  hiddenBeforeGrenade *= 1.0f - 0.3f * d;
  sightRange *= 1.0f + 0.3f * d;
  hearingRange *= 1.0f + 0.3f * d;
  // Awake copied the start value before it was tuned, so it is copied again.
  spread = spreadStart;
  // The gun reference is filled in by Awake. A call before that would leave the damage unscaled,
  // and the flag would block another try.
  if (SoldierGun* gun = gun_.Get()) gun->damage *= 1.0f + 0.6f * d;
  if (auto* health = Owner().GetBehaviour<SoldierHealth>()) {
    // Both values grow by the same factor, so the share of health left is unchanged.
    health->hitPoints *= 1.0f + 0.5f * d;
    health->maximumHitPoints *= 1.0f + 0.5f * d;
  }
}

float SoldierAI::Now() const {
  return Time::GameTime();
}

Vec3 SoldierAI::EyePosition() const {
  return eyes ? eyes->transform.Position() : GetTransform().Position() + Vec3(0, kEyeHeight, 0);
}

Vec3 SoldierAI::TargetPoint() const {
  const SceneObject* player = target.Get();
  // While in view, the live position is used, because the remembered one is refreshed only at each
  // sight check.
  Vec3 base = player && canSeeTarget ? player->transform.Position() : lastKnownPosition;
  return base + Vec3(0.0f, kTargetChest, 0.0f);
}

// The cheap tests of range and angle come first, and the ray is cast only when they pass.
bool SoldierAI::CanSee(const SceneObject& other) const {
  if (!other.ActiveInHierarchy()) return false;
  Vec3 eye = EyePosition();
  Vec3 toward = other.transform.Position() + Vec3(0.0f, kTargetChest, 0.0f) - eye;
  float distance = glm::length(toward);
  if (distance > sightRange) return false;
  // At no distance there is no direction to measure or to divide by below.
  if (distance < Math::kEpsilon) return true;
  // Closeness waives only the cone; a wall in between still blocks the view.
  if (distance > closeSenseRange) {
    float cone = state == SoldierState::Patrol ? sightAngle : alertSightAngle;
    if (Math::Angle(GetTransform().Forward(), toward) > cone) return false;
  }
  RaycastHit hit;
  // The ray ends at the target, so no hit means a clear view. A hit still counts as seeing when it
  // is on the target itself.
  if (!Physics::Raycast(eye, toward / distance, hit, distance, uint32_t(sightMask),
                        QueryTriggers::Ignore))
    return true;
  return PartOf(hit.object, other);
}

void SoldierAI::Update() {
  float dt = Time::DeltaTime();
  // Sensing comes first so the handlers act on fresh data, and Animate comes last so it shows the
  // state and cover phase they leave behind.
  Sense();
  hitPenalty_ = std::max(0.0f, hitPenalty_ - kPenaltyFade * dt);
  switch (state) {
    case SoldierState::Patrol:
      Patrol(dt);
      break;
    case SoldierState::Alert:
      Investigate(dt);
      break;
    case SoldierState::Combat:
      Fight(dt);
      break;
    case SoldierState::Search:
      Hunt(dt);
      break;
  }
  Animate();
}

void SoldierAI::Sense() {
  if (Now() < nextSight_) return;
  // Between checks, the handlers go on using the last result.
  nextSight_ = Now() + kSightInterval;
  SceneObject* player = target.Get();
  if (!player) {
    target = World::Current().FindWithTag(Tags::Player);
    player = target.Get();
  }
  canSeeTarget = player && CanSee(*player);
  if (canSeeTarget) {
    lastKnownPosition = player->transform.Position();
    lastSeen_ = Now();
    // Counts checks, not real time: a notice time of 0.8 takes about eight successful looks in a
    // row, and a single failed look starts the count again.
    seenFor_ += kSightInterval;
  } else {
    seenFor_ = 0.0f;
  }
}

// --- moving and facing ---

bool SoldierAI::GoTo(const Vec3& point, float speed) {
  NavMeshAgent* agent = agent_.Get();
  if (!agent) return false;
  agent->speed = speed;
  agent->isStopped = false;
  // A new path is requested only when the goal has moved by more than 0.25, or when the agent
  // neither has a path nor is computing one. Calling this every frame therefore doesn't restart
  // the search.
  if (Math::Distance(agent->destination, point) > 0.25f || (!agent->hasPath && !agent->pathPending))
    agent->SetDestination(point);
  return true;
}

// Tests the agent's present destination, so GoTo must come first. Without an agent it reports
// true, so that no state waits for a walk that can't happen.
bool SoldierAI::Arrived() const {
  const NavMeshAgent* agent = agent_.Get();
  if (!agent) return true;
  return !agent->pathPending && FlatDistance(GetTransform().Position(), agent->destination) <=
                                    kArrivalDistance + agent->stoppingDistance;
}

void SoldierAI::FaceTowards(const Vec3& point, float dt) {
  Transform& transform = GetTransform();
  Vec3 toward = point - transform.Position();
  // Dropping the height keeps the soldier upright. A point straight above or below then leaves no
  // direction, hence the check that follows.
  toward.y = 0.0f;
  if (Math::SqrMagnitude(toward) < Math::kEpsilon) return;
  transform.SetRotation(
      Math::RotateTowards(transform.Rotation(), Math::LookRotation(toward), kTurnSpeed * dt));
}

// --- the states ---

void SoldierAI::Patrol(float dt) {
  if (canSeeTarget) {
    // A calm soldier stops and stares before it believes its eyes; further off takes longer.
    if (NavMeshAgent* agent = agent_.Get()) agent->isStopped = true;
    FaceTowards(lastKnownPosition, dt);
    // With the defaults this is 0.4 s at arm's length, 0.8 s at half the sight range and 1.2 s at
    // its edge.
    float needed =
        noticeTime * (0.5f + Math::Distance(GetTransform().Position(), lastKnownPosition) /
                                 std::max(1.0f, sightRange));
    if (seenFor_ >= needed) EnterCombat(true);
    return;
  }
  if (patrolPoints.empty()) {
    if (NavMeshAgent* agent = agent_.Get()) agent->isStopped = true;
    // Swings about the original facing: two seconds into a period it is 40 degrees to one side, at
    // four it is back in the middle.
    float yaw = guardYaw_ + kGuardSweep * std::sin(Now() * 2.0f * Math::kPi / kGuardPeriod);
    Transform& transform = GetTransform();
    transform.SetRotation(
        Math::RotateTowards(transform.Rotation(), Math::Euler(0.0f, yaw, 0.0f), kTurnSpeed * dt));
    return;
  }
  int count = int(patrolPoints.size());
  // Keeps the index valid if the list has shrunk since the last frame.
  patrolIndex_ %= count;
  SceneObject* point = patrolPoints[size_t(patrolIndex_)].Get();
  // A missing point is skipped without a wait, one per frame, so a route of nothing but missing
  // points can't loop forever here.
  if (!point || (waiting_ && Now() >= waitUntil_)) {
    waiting_ = false;
    patrolIndex_ = (patrolIndex_ + 1) % count;
    return;
  }
  if (waiting_) return;
  GoTo(point->transform.Position(), walkSpeed);
  if (Arrived()) {
    waiting_ = true;
    waitUntil_ = Now() + patrolWait;
  }
}

void SoldierAI::Investigate(float dt) {
  // A soldier already on its guard needs only half the notice time, with no allowance for
  // distance.
  if (canSeeTarget && seenFor_ >= noticeTime * 0.5f) {
    EnterCombat(true);
    return;
  }
  GoTo(investigatePoint_, runSpeed * 0.75f);
  if (!Arrived()) return;
  // The look-around clock starts on arrival, not on departure, so a long walk doesn't use it up.
  if (!waiting_) {
    waiting_ = true;
    waitUntil_ = Now() + searchTime;
    lookYaw_ = Math::EulerAngles(GetTransform().Rotation()).y;
  }
  // The phase counts up to zero at the deadline, so the sweep ends at the facing it had on
  // arrival. With 9 s to search it starts at about -50 degrees, and the turn rate smooths the way
  // there.
  float yaw = lookYaw_ + 70.0f * std::sin((Now() - waitUntil_) * 2.0f * Math::kPi / kGuardPeriod);
  GetTransform().SetRotation(Math::RotateTowards(GetTransform().Rotation(),
                                                 Math::Euler(0.0f, yaw, 0.0f), kTurnSpeed * dt));
  if (Now() >= waitUntil_) ReturnToPatrol();
}

void SoldierAI::Hunt(float dt) {
  if (canSeeTarget) {
    EnterCombat(true);
    return;
  }
  // Copied every frame, so the last sighting replaces any older noise as the goal.
  investigatePoint_ = lastKnownPosition;
  Investigate(dt);
}

void SoldierAI::Fight(float dt) {
  // Cover is given up before the search, so a squad mate may take it. Clearing the wait flag makes
  // the search time its own look-around.
  if (!canSeeTarget && Now() - lastSeen_ > loseTime) {
    ReleaseCover();
    state = SoldierState::Search;
    waiting_ = false;
    return;
  }
  if (Now() >= nextCoverSearch_) {
    nextCoverSearch_ = Now() + kCoverCheckInterval;
    CoverPoint* held = cover_.Get();
    // Cover that still hides the soldier is kept even if a better point exists, which prevents
    // hopping between points.
    if (!held || !CoverHides(*held)) ChooseCover();
  }
  NavMeshAgent* agent = agent_.Get();
  bool running = false;
  if (CoverPoint* cover = cover_.Get()) {
    switch (coverPhase_) {
      // A point held without a phase is treated as one still to be reached.
      case CoverPhase::None:
      case CoverPhase::Moving:
        coverPhase_ = CoverPhase::Moving;
        GoTo(cover->GetTransform().Position(), runSpeed);
        running = true;
        if (Arrived()) {
          coverPhase_ = CoverPhase::Hiding;
          // The random factor turns 1.6 s into 1.12 to 2.08 s, so soldiers in cover don't lean out
          // together.
          phaseUntil_ = Now() + hideTime * Random::Range(0.7f, 1.3f);
        }
        break;
      case CoverPhase::Hiding:
        // Also brings the soldier back from the spot it leaned out to.
        GoTo(cover->GetTransform().Position(), walkSpeed);
        if (Now() >= phaseUntil_) {
          coverPhase_ = CoverPhase::Peeking;
          phaseUntil_ = Now() + peekTime * Random::Range(0.7f, 1.3f);
        }
        break;
      case CoverPhase::Peeking:
        GoTo(cover->PeekPosition(), walkSpeed);
        if (Now() >= phaseUntil_) {
          coverPhase_ = CoverPhase::Hiding;
          phaseUntil_ = Now() + hideTime * Random::Range(0.7f, 1.3f);
        }
        break;
    }
  } else if (agent) {
    // In the open: stand and fight; close in when the player is out of reach or out of view,
    // but with a grenade at hand, flush a hidden player out with it first.
    bool far = Math::Distance(GetTransform().Position(), lastKnownPosition) > sightRange * 0.8f;
    bool grenadeReady = grenadeTemplate && grenades > 0 && Now() >= nextGrenade_;
    // By default 1.5 s, or 4.5 s with a grenade ready. That leaves time for a throw, which needs 3
    // s hidden, before contact is lost at 5 s.
    float patience = kPatience + (grenadeReady ? hiddenBeforeGrenade : 0.0f);
    if (far || (!canSeeTarget && Now() - lastSeen_ > patience)) {
      GoTo(lastKnownPosition, walkSpeed);
    } else {
      agent->isStopped = true;
    }
  }
  // The agent turns the body only during the run to cover; otherwise FaceTowards does, and the two
  // would pull against each other.
  if (agent) agent->updateRotation = running;
  if (!running) FaceTowards(lastKnownPosition, dt);
  if (!running) Fire(dt);
  TryGrenade();
}

void SoldierAI::EnterCombat(bool alertSquad) {
  // The resets run only on entering the fight. A repeated call mid-fight must not restart the
  // reaction delay or drop the cover phase.
  if (state != SoldierState::Combat) {
    state = SoldierState::Combat;
    aimedFor_ = 0.0f;
    burstLeft_ = 0;
    // The reaction delay shares the timer that separates bursts, so Fire needs just one check.
    pauseUntil_ = Now() + reactionTime;
    // Zero makes the first cover search happen on the next Fight.
    nextCoverSearch_ = 0.0f;
    coverPhase_ = CoverPhase::None;
    waiting_ = false;
  }
  if (!alertSquad) return;
  Vec3 here = GetTransform().Position();
  // Mates enter through Alert, which doesn't pass the call on, so one sighting spreads only as far
  // as the spotter's own radius.
  for (SoldierAI* mate : Soldiers(Owner().GetWorld()))
    if (mate != this && mate->state != SoldierState::Combat &&
        Math::Distance(mate->GetTransform().Position(), here) <= alertRadius)
      mate->Alert();
}

void SoldierAI::ReturnToPatrol() {
  ReleaseCover();
  state = SoldierState::Patrol;
  waiting_ = false;
  // Fight switches this off whenever the soldier faces the player by itself, so walking the route
  // needs it back on.
  if (NavMeshAgent* agent = agent_.Get()) agent->updateRotation = true;
}

void SoldierAI::HearNoise(const Vec3& position) {
  // A fighting soldier ignores noise, but a searching one leaves its search to check the new
  // sound.
  if (!IsActiveAndEnabled() || state == SoldierState::Combat) return;
  state = SoldierState::Alert;
  investigatePoint_ = position;
  waiting_ = false;
}

void SoldierAI::Alert() {
  SceneObject* player = target.Get();
  if (!player || !IsActiveAndEnabled()) return;
  lastKnownPosition = player->transform.Position();
  // Counts as a sighting, so a soldier that never saw the player still gets the full lose time
  // before it starts to search.
  lastSeen_ = Now();
  EnterCombat(false);
}

void SoldierAI::OnHit() {
  // Hits add up: two in quick succession put 8 degrees on the spread, which takes two seconds to
  // fade.
  hitPenalty_ += hitSpreadPenalty;
  flinchUntil_ = Now() + flinchTime;
  if (Animator* animator = animator_.Get()) animator->SetTrigger(kHitTrigger);
  // The shot gives the shooter away.
  Alert();
  if (coverPhase_ == CoverPhase::Peeking) {
    coverPhase_ = CoverPhase::Hiding;
    phaseUntil_ = Now() + hideTime;
  }
  // Comes after Alert on purpose: with a player known, this soldier is already in Combat and
  // ignores its own cry, while calmer ones nearby come to look.
  SoldierSenses::ReportNoise(GetTransform().Position(), alertRadius);
}

// --- fighting ---

void SoldierAI::Fire(float dt) {
  SoldierGun* gun = gun_.Get();
  if (!canSeeTarget || Now() < flinchUntil_) {
    // Aim is lost twice as fast as it is gained, so one second without sight undoes two of aiming.
    aimedFor_ = std::max(0.0f, aimedFor_ - 2.0f * dt);
    return;
  }
  aimedFor_ += dt;
  const NavMeshAgent* agent = agent_.Get();
  bool moving = agent && glm::length(agent->velocity) > 0.5f;
  // Halfway through the aim time, 7 and 1.2 blend to 4.1 degrees, or 7.38 on the move. The hit
  // penalty is added after the factor, so moving doesn't enlarge it.
  spread = Math::Lerp(spreadStart, spreadMin, aimTime > 0.0f ? aimedFor_ / aimTime : 1.0f) *
               (moving ? kMovingSpread : 1.0f) +
           hitPenalty_;
  // Placed after the aiming above, so the reaction delay and the gaps between bursts still steady
  // the aim.
  if (!gun || Now() < pauseUntil_) return;
  // The added one lets the maximum be drawn, as the integer Range leaves out its upper bound.
  if (burstLeft_ <= 0) burstLeft_ = Random::Range(burstMin, burstMax + 1);
  SoldierShot shot = gun->Fire(TargetPoint(), spread);
  // A trigger pull that fires nothing doesn't use up a shot of the burst.
  if (!shot.fired) return;
  if (Animator* animator = animator_.Get()) animator->SetTrigger(kFireTrigger);
  if (--burstLeft_ <= 0) pauseUntil_ = Now() + burstPause * Random::Range(0.7f, 1.3f);
  SceneObject* player = target.Get();
  // Only a direct shot that missed the player can whiz past. The sound is placed where its path
  // came nearest the head, so it is heard from that side.
  if (player && !shot.lobbed && !PartOf(shot.struck, *player)) {
    Vec3 head = player->transform.Position() + Vec3(0.0f, kThreatEye, 0.0f);
    Vec3 passing = ClosestOnSegment(shot.from, shot.to, head);
    if (Math::Distance(passing, head) < kWhizDistance)
      PlayOneShotSound("bullet_whiz", passing, 0.6f, Random::Range(0.9f, 1.1f));
  }
}

void SoldierAI::TryGrenade() {
  const SceneObject* grenade = grenadeTemplate.Get();
  if (!grenade || grenades <= 0 || canSeeTarget || Now() < nextGrenade_) return;
  if (Now() - lastSeen_ < hiddenBeforeGrenade) return;
  // Set before the dice and the range check, so a refused throw also costs the whole cooldown.
  // Otherwise the roll would repeat every frame and soon succeed.
  nextGrenade_ = Now() + grenadeCooldown;
  if (Random::Value() > grenadeChance) return;
  Vec3 hand =
      throwHand ? throwHand->transform.Position() : EyePosition() + GetTransform().Forward() * 0.4f;
  float distance = FlatDistance(hand, lastKnownPosition);
  if (distance < grenadeMinRange || distance > grenadeMaxRange) return;
  // A lob that comes down at the player's feet.
  Vec3 goal = lastKnownPosition - Vec3(0.0f, 0.9f, 0.0f);
  // Aims for 11 units a second over the ground: 15.4 away takes 1.4 s. The limits hold a throw of
  // 7 to 0.9 s and one of 28 to 2.2 s.
  float flight = Math::Clamp(distance / 11.0f, 0.9f, 2.2f);
  const Rigidbody* body = grenade->GetBehaviour<Rigidbody>();
  Vec3 velocity = LobVelocity(goal - hand, flight, body ? body->drag : 0.0f);
  SceneObject& thrown = World::Current().Instantiate(*grenade, hand, GetTransform().Rotation());
  // An explosive is told who threw it; any other template just gets the speed on its body.
  if (auto* explosive = thrown.GetBehaviourInChildren<ThrowableExplosive>())
    explosive->Throw(velocity, Owner());
  else if (auto* body = thrown.GetBehaviour<Rigidbody>())
    body->velocity = velocity;
  --grenades;
}

// --- cover ---

bool SoldierAI::CoverHides(const CoverPoint& cover) const {
  // Looks from the player's eyes, at the last known position, to chest height over the point. A
  // clear line means the point gives no cover.
  Vec3 threat = lastKnownPosition + Vec3(0.0f, kThreatEye, 0.0f);
  Vec3 chest = cover.GetTransform().Position() + Vec3(0.0f, kCoverChest, 0.0f);
  RaycastHit hit;
  if (!Physics::Linecast(threat, chest, hit, uint32_t(sightMask), QueryTriggers::Ignore))
    return false;
  const SceneObject* player = target.Get();
  // The soldier may already stand on the point, and the line starts inside the player, so neither
  // body may count as the wall.
  return !PartOf(hit.object, Owner()) && !(player && PartOf(hit.object, *player));
}

void SoldierAI::ChooseCover() {
  Vec3 here = GetTransform().Position();
  CoverPoint* best = nullptr;
  float bestScore = 1e30f;
  for (CoverPoint* cover : Covers(Owner().GetWorld())) {
    SoldierAI* holder = cover->occupant.Get();
    // The soldier's own point stays in the running; points held by others don't.
    if ((holder && holder != this) || !cover->IsActiveAndEnabled()) continue;
    Vec3 spot = cover->GetTransform().Position();
    float mine = Math::Distance(here, spot);
    float theirs = FlatDistance(spot, lastKnownPosition);
    if (mine > coverSearchRadius || theirs < minCoverDistance || theirs > sightRange) continue;
    if (!CoverHides(*cover)) continue;
    // The lower score wins, and the soldier's own run weighs four times the distance to the
    // player: 10 and 20 score 15, while 12 and 8 score 14 and win.
    float score = mine + 0.25f * theirs;
    if (score < bestScore) {
      bestScore = score;
      best = cover;
    }
  }
  // An unchanged choice, or none before and none now, leaves the phase and its timer alone.
  if (best == cover_.Get()) return;
  // Must come before the new claim, because it clears the reference and the phase set below. With
  // nothing found, the soldier fights in the open.
  ReleaseCover();
  if (!best) return;
  cover_ = best;
  best->occupant = this;
  coverPhase_ = CoverPhase::Moving;
}

void SoldierAI::ReleaseCover() {
  if (CoverPoint* cover = cover_.Get())
    if (cover->occupant.Get() == this) cover->occupant.Reset();
  cover_.Reset();
  coverPhase_ = CoverPhase::None;
}

// --- the body ---

void SoldierAI::Animate() {
  // A soldier running to cover doesn't count as fighting, so its aim fades out until it arrives.
  bool fighting = state == SoldierState::Combat && coverPhase_ != CoverPhase::Moving;
  bool ready = fighting || state == SoldierState::Alert || state == SoldierState::Search;
  if (Animator* animator = animator_.Get()) {
    const NavMeshAgent* agent = agent_.Get();
    animator->SetFloat(kSpeedParameter, agent ? glm::length(agent->velocity) : 0.0f);
    // A flinch drops the aiming pose for as long as it holds back fire.
    animator->SetBool(kAimingParameter, ready && Now() >= flinchUntil_);
  }
  if (SoldierAim* aim = aim_.Get()) {
    aim->aimPoint = fighting ? TargetPoint() : EyePosition() + GetTransform().Forward() * 10.0f;
    // At 3 a second, the aim blends fully in or out in a third of a second.
    aim->weight = Math::MoveTowards(aim->weight, fighting ? 1.0f : 0.0f, 3.0f * Time::DeltaTime());
  }
}
