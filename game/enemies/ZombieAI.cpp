/*
 * Drives two kinds of walker. AstarZombieNew decides every frame, from the distance to its target,
 * whether to walk or to stand and strike; it sets only the path follower's speed and target and
 * leaves the moving to it. Its routines report back through flags: inAttck holds the zombie in
 * place until a swing is over, and isplaying spaces out the steps. AstarAI moves its character
 * controller itself: Awake asks the seeker for a path, OnPathComplete stores it, and FixedUpdate
 * does nothing until one is there.
 */
#include "game/enemies/ZombieAI.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/PathFollowing.h"
#include "engine/physics/CharacterController.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/player/HealthControllerPlayer.h"

namespace {
constexpr float kIdleSpeed = 0.1f;
constexpr float kLocomotionFade = 0.2f;
constexpr float kAttackFade = 0.6f;
constexpr float kTurnRate = 2.0f;
// Blow delay and recovery add up to 1.5 s, the default attackRepeatTime, so with the defaults one
// swing ends about when the next may begin. Changing one of the three shifts that balance.
constexpr float kBlowDelay = 0.3f;
constexpr float kRecovery = 1.2f;
constexpr int kAttackLayer = 10;
}  // namespace

// --- AstarZombieNew ----------------------------------------------------------------------

void AstarZombieNew::Reflect(ClassBuilder<AstarZombieNew>& c) {
  c.Field<&AstarZombieNew::target>("target")
      .Field<&AstarZombieNew::controller>("controller")
      .Field<&AstarZombieNew::aipath>("aipath")
      .Field<&AstarZombieNew::attackRange>("attackRange")
      .Field<&AstarZombieNew::attackRepeatTime>("attackRepeatTime")
      .Field<&AstarZombieNew::attackTime>("attackTime")
      .Field<&AstarZombieNew::minDamage>("minDamage")
      .Field<&AstarZombieNew::maxDamage>("maxDamage")
      .Field<&AstarZombieNew::movementSpeed>("movementSpeed")
      .Field<&AstarZombieNew::anim>("anim")
      .Field<&AstarZombieNew::idleAnim>("idleAnim")
      .Field<&AstarZombieNew::walkAnim>("walkAnim")
      .Field<&AstarZombieNew::attackAnim>("attackAnim")
      .Field<&AstarZombieNew::walkSound>("walkSound")
      .Field<&AstarZombieNew::audioStepLength>("audioStepLength")
      .Field<&AstarZombieNew::isplaying>("isplaying")
      .Field<&AstarZombieNew::attackSound>("attackSound")
      .Field<&AstarZombieNew::bloodParticles>("bloodParticles")
      .Field<&AstarZombieNew::particlePos>("particlePos")
      .Field<&AstarZombieNew::otherTarget>("otherTarget")
      .Field<&AstarZombieNew::targetHealth>("targetHealth")
      .Field<&AstarZombieNew::inAttck>("inAttck")
      .Operation<&AstarZombieNew::AttackEffects>("AttackEffects")
      .Operation<&AstarZombieNew::playWalkSounds>("playWalkSounds");
}

void AstarZombieNew::Awake() {
  target = World::Current().FindWithTag(Tags::Player);
  controller = Owner().GetBehaviour<CharacterController>();
  if (!aipath) aipath = Owner().GetBehaviour<PathFollower>();
  // A follower set up without a destination (as in a template) chases the player.
  if (PathFollower* follower = aipath.Get(); follower && !follower->target)
    follower->target = target;
  if (!anim) anim = Owner().GetBehaviour<Animation>();
  idleClip_ = ClipId(idleAnim);
  walkClip_ = ClipId(walkAnim);
  attackClip_ = ClipId(attackAnim);
  if (Animation* clips = anim.Get()) {
    if (AnimationState* walk = clips->State(walkAnim)) {
      walk->wrapMode = WrapMode::Loop;
      walk->speed = 1.2f;
    }
    if (AnimationState* attack = clips->State(attackAnim)) {
      attack->wrapMode = WrapMode::Once;
      attack->layer = kAttackLayer;
    }
  }
}

void AstarZombieNew::Update() {
  SceneObject* goal = target.Get();
  // Without a target nothing below runs, and the follower keeps the speed it was last given.
  if (!goal) return;
  Transform& transform = GetTransform();
  Vec3 here = transform.Position();
  Vec3 there = goal->transform.Position();
  float distance = Math::Distance(here, there);
  float dt = Time::DeltaTime();

  CharacterController* mover = controller.Get();
  Animation* clips = anim.Get();
  if (mover && clips) {
    // The clip follows the mover's own velocity, not the speed asked of the follower. The walk
    // clip is requested only together with a new step, so about every audioStepLength seconds
    // rather than every frame.
    if (Math::Magnitude(mover->Velocity()) <= kIdleSpeed) {
      clips->CrossFade(idleClip_, kLocomotionFade);
    } else if (!isplaying && mover->IsGrounded()) {
      StartRoutine(playWalkSounds());
      clips->CrossFade(walkClip_, kLocomotionFade);
    }
  }

  PathFollower* follower = aipath.Get();
  // targetHealth is the value read at the last attack check. It starts at 0, so the test has to
  // accept 0 for a zombie that has not struck yet to stop and turn. inAttck keeps it standing
  // through the swing even if the target steps out of reach.
  if ((distance < attackRange && targetHealth >= 0.0f) || inAttck) {
    Vec3 toward = there - here;
    // A zero vector has no direction to look along, so the zombie keeps its rotation when it
    // stands on the target's position.
    if (Math::SqrMagnitude(toward) > Math::kEpsilon) {
      Quat turned = Math::Slerp(transform.Rotation(), Math::LookRotation(toward), kTurnRate * dt);
      // Only the yaw is kept, so the zombie stays upright when the target is higher or lower. At
      // 60 frames a second each frame covers about a thirtieth of the remaining turn.
      transform.SetRotation(Math::Euler(0.0f, Math::EulerAngles(turned).y, 0.0f));
    }
    if (follower) follower->speed = 0.0f;
  } else if (follower) {
    follower->speed = movementSpeed;
  }

  if (distance < attackRange && Time::GameTime() > attackTime) {
    // A target without health (a decoy) is struck all the same.
    auto* health = goal->GetBehaviour<HealthControllerPlayer>();
    if (health) targetHealth = health->hitPoints;
    if (health && targetHealth <= 0.0f) {
      // Only the follower is redirected; target stays the same, so the distance is still measured
      // to it.
      if (follower) follower->target = otherTarget;
    } else {
      // Set here and cleared at the end of AttackEffects, which must therefore run to its end for
      // the zombie to walk again.
      inAttck = true;
      attackTime = Time::GameTime() + attackRepeatTime;
      if (clips) clips->CrossFadeQueued(attackClip_, kAttackFade, QueueMode::PlayNow);
      StartRoutine(AttackEffects());
    }
  }
}

Routine AstarZombieNew::AttackEffects() {
  // The damage lands 0.3 s into the swing. The distance is not measured again, so a swing once
  // begun also hits a target that has stepped back.
  co_await Wait(kBlowDelay);
  // A target that has left the world meanwhile (the player's body swapped for a corpse) takes
  // no blow. A zombie killed during its swing never gets here: death stops its routines.
  SceneObject* goal = target.Get();
  if (goal && goal->ActiveInHierarchy()) {
    SendMessage(*goal, Msg::ApplyDamage, Random::Range(minDamage, maxDamage), Receiver::Required);
    PlayAudioClip(attackSound, GetTransform().Position(), 1.0f);
    if (const SceneObject* blood = bloodParticles.Get()) {
      // The blood appears at particlePos when that is set, otherwise at the zombie's own position.
      const Transform& at = particlePos ? particlePos->transform : GetTransform();
      World::Current().Instantiate(*blood, at.Position(), at.Rotation());
    }
  }
  co_await Wait(kRecovery);
  // Reached also when the blow was skipped; otherwise the follower's speed would stay at zero.
  inAttck = false;
}

// isplaying is the gate Update tests: while it is set, no further step starts. With no sounds
// listed the wait still runs, so the walk clip keeps the same rhythm.
Routine AstarZombieNew::playWalkSounds() {
  isplaying = true;
  if (!walkSound.empty())
    PlayAudioClip(walkSound[size_t(Random::Range(0, int(walkSound.size())))],
                  GetTransform().Position(), 1.0f);
  co_await Wait(audioStepLength);
  isplaying = false;
}

void AstarZombieNew::PlayAudioClip(const std::string& clip, const Vec3& position, float volume) {
  PlayOneShotSound(clip, position, volume, Random::Range(0.95f, 1.05f));
}

// --- AstarAI -----------------------------------------------------------------------------

void AstarAI::Reflect(ClassBuilder<AstarAI>& c) {
  c.Field<&AstarAI::targetPosition>("targetPosition")
      .Field<&AstarAI::seeker>("seeker")
      .Field<&AstarAI::controller>("controller")
      .Field<&AstarAI::speed>("speed")
      .Field<&AstarAI::nextWaypointDistance>("nextWaypointDistance")
      .Field<&AstarAI::currentWaypoint>("currentWaypoint");
}

void AstarAI::Awake() {
  seeker = Owner().GetBehaviour<Seeker>();
  controller = Owner().GetBehaviour<CharacterController>();
  // The path may arrive after this object is gone, so the callback holds a handle and looks the
  // behaviour up again instead of keeping a raw pointer.
  if (Seeker* pathfinder = seeker.Get())
    pathfinder->StartPath(GetTransform().Position(), targetPosition,
                          [self = Ref<AstarAI>(this)](const NavPath& received) {
                            if (AstarAI* ai = self.Get()) ai->OnPathComplete(received);
                          });
}

// A failed request leaves the previous path and the current waypoint as they were; a good one is
// walked from its first point.
void AstarAI::OnPathComplete(const NavPath& received) {
  Log::Info(std::string("Yey, we got a path back. Did it have an error? ") +
            (received.error ? "True" : "False"));
  if (received.error) return;
  path = received;
  hasPath = true;
  currentWaypoint = 0;
}

void AstarAI::FixedUpdate() {
  if (!hasPath) return;
  if (currentWaypoint >= int(path.vectorPath.size())) {
    Log::Info("End Of Path Reached");
    return;
  }
  CharacterController* mover = controller.Get();
  if (!mover) return;
  const Vec3& waypoint = path.vectorPath[size_t(currentWaypoint)];
  Vec3 direction = Math::Normalized(waypoint - GetTransform().Position());
  // The speed is scaled by the fixed step before it reaches the mover: 100 with a step of 0.02 s
  // passes a vector of length 2.
  mover->SimpleMove(direction * speed * Time::FixedDeltaTime());
  // The position is read again after the move. At most one waypoint is passed per step, and coming
  // within nextWaypointDistance is enough, so the walker cuts corners.
  if (Math::Distance(GetTransform().Position(), waypoint) < nextWaypointDistance) ++currentWaypoint;
}
