/*
 * Runs a beast as a four-state machine held in event, and sweeps its spat projectile for hits.
 * Each frame Update measures the distance to the player, rescues a fallen beast, may start an
 * attack and runs the current state. While hunting or retreating, the path follower does the
 * walking; from the snarl to the end of the attack its canMove is off, and leaps and charges drive
 * the character controller directly. State 3 lasts one frame: it redirects the follower, returns
 * to hunting and leaves AttackAgain to restore the chase.
 */
#include "game/enemies/BeastAI.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/PathFollowing.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/player/PlayerController.h"

namespace {
constexpr float kSnarlTime = 0.7f;
constexpr float kTurnRate = 4.0f;
constexpr float kLocomotionFade = 0.5f;
constexpr float kAttackFade = 0.2f;
constexpr float kSightDrop = 0.3f;
constexpr float kLeapForward = 10.0f;
constexpr float kLeapUp = 5.0f;
constexpr float kLeapBiteReach = 1.0f;
constexpr float kFall = 10.0f;
constexpr float kChargeSpeed = 20.0f;
constexpr float kChargeBiteReach = 1.5f;
constexpr float kChargeWalkSpeed = 5.0f;
constexpr float kForcedChargeTime = 1.3f;
constexpr float kSpitLaunchAt = 0.3f;
// Given in the beast's own axes; Attack turns it into world space at launch.
const Vec3 kSpitVelocity{0.0f, 5.0f, 22.0f};
constexpr float kFallbackTime = 2.0f;
// Cut off from the player: how long without a way there before walking rounds, how wide they
// are, how long each leg is walked before the player is tried again, and how far short of the
// player a path may end and still count as reaching them.
constexpr float kCutOffAfter = 1.0f;
constexpr float kCircleRadius = 9.0f;
constexpr float kCircleLeg = 3.0f;
// Degrees added for each leg. As 70 does not divide 360, successive rounds aim at different
// points; the angles repeat only after 36 legs.
constexpr float kCircleStep = 70.0f;
constexpr float kShortOfWall = 0.5f;
constexpr float kReachSlack = 2.5f;
constexpr float kShortestLeg = 2.0f;
constexpr int kLegTries = 5;
constexpr float kLegPathDelay = 0.5f;
// A drop this far below the last ground stood on is a fall out of the world.
constexpr float kLostFall = 12.0f;
}  // namespace

void AStarBeastAINew::Reflect(ClassBuilder<AStarBeastAINew>& c) {
  c.Field<&AStarBeastAINew::aipath>("aipath")
      .Field<&AStarBeastAINew::controller>("controller")
      .Field<&AStarBeastAINew::anim>("anim")
      .Field<&AStarBeastAINew::target>("target")
      .Field<&AStarBeastAINew::attackRange>("attackRange")
      .Field<&AStarBeastAINew::layerMask>("layerMask")
      .Field<&AStarBeastAINew::event>("event")
      .Field<&AStarBeastAINew::attackChoice>("attackChoice")
      .Field<&AStarBeastAINew::tempAttackChoice>("tempAttackChoice")
      .Field<&AStarBeastAINew::attackTime>("attackTime")
      .Field<&AStarBeastAINew::tempAttackTime>("tempAttackTime")
      .Field<&AStarBeastAINew::prepareToAttackTime>("prepareToAttackTime")
      .Field<&AStarBeastAINew::tempTime>("tempTime")
      .Field<&AStarBeastAINew::attackRepeatTime>("attackRepeatTime")
      .Field<&AStarBeastAINew::minDamage>("minDamage")
      .Field<&AStarBeastAINew::maxDamage>("maxDamage")
      .Field<&AStarBeastAINew::projectile>("projectile")
      .Field<&AStarBeastAINew::launchPosition>("launchPosition")
      .Field<&AStarBeastAINew::backUpPoints>("backUpPoints")
      .Field<&AStarBeastAINew::normalSpeed>("normalSpeed")
      .Field<&AStarBeastAINew::runAwaySpeed>("runAwaySpeed")
      .Field<&AStarBeastAINew::sleepVelocity>("sleepVelocity")
      .Field<&AStarBeastAINew::animationSpeed>("animationSpeed")
      .Field<&AStarBeastAINew::prepareToAttackSound>("prepareToAttackSound")
      .Field<&AStarBeastAINew::biteSound>("biteSound")
      .Field<&AStarBeastAINew::vel>("vel")
      .Field<&AStarBeastAINew::distance>("distance")
      .Field<&AStarBeastAINew::moveDirection>("moveDirection")
      .Field<&AStarBeastAINew::once>("once")
      .Operation<&AStarBeastAINew::AttckSound>("AttckSound")
      .Operation<&AStarBeastAINew::AttackAgain>("AttackAgain");
}

// Controller, follower and animation already assigned are kept, and only missing ones are looked
// up on the owner. The target is looked up afresh regardless.
void AStarBeastAINew::Awake() {
  target = World::Current().FindWithTag(Tags::Player);
  if (!controller) controller = Owner().GetBehaviour<CharacterController>();
  if (!aipath) aipath = Owner().GetBehaviour<PathFollower>();
  if (!anim) anim = Owner().GetBehaviour<Animation>();
  if (PathFollower* follower = aipath.Get()) {
    follower->target = target;
    follower->speed = normalSpeed;
  }
  // Prepare may overwrite attackChoice with the charge, so the configured attack is kept here for
  // state 3 to restore.
  tempAttackChoice = attackChoice;
  if (Animation* clips = anim.Get()) {
    for (const char* looping : {"walk", "idle"})
      if (AnimationState* state = clips->State(looping)) state->wrapMode = WrapMode::Loop;
    if (AnimationState* crouch = clips->State("crouchLook")) {
      crouch->wrapMode = WrapMode::ClampForever;
      crouch->speed = 0.7f;
    }
  }
}

// The circle point is a separate object in the world that this beast created, so the beast has to
// remove it itself.
void AStarBeastAINew::OnDestroy() {
  if (SceneObject* point = circlePoint_.Get()) World::Current().Destroy(*point);
}

// The cast must end on an object that itself carries the Player tag. Hitting nothing counts as not
// seen, just as hitting a wall does.
bool AStarBeastAINew::CanSeePlayer() const {
  const SceneObject* goal = target.Get();
  if (!goal) return false;
  RaycastHit hit;
  Vec3 eye = goal->transform.Position() - Vec3(0.0f, kSightDrop, 0.0f);
  if (!Physics::Linecast(GetTransform().Position(), eye, hit, uint32_t(layerMask))) return false;
  return hit.object && hit.object->CompareTag(Tags::Player);
}

void AStarBeastAINew::Update() {
  SceneObject* goal = target.Get();
  if (!goal) return;
  float dt = Time::DeltaTime();
  distance = Math::Distance(GetTransform().Position(), goal->transform.Position());
  CharacterController* mover = controller.Get();
  vel = mover ? Math::Magnitude(mover->Velocity()) : 0.0f;
  if (mover) CatchFall(*mover);

  // The sight cast comes last, so it runs only for a hunting beast within range. Event is already
  // 0 during the run to the fallback point, so a visible player in range can start another attack
  // then.
  if (distance <= attackRange && event == 0 && CanSeePlayer()) {
    event = 1;
    prepareToAttackTime = kSnarlTime;
  }
  // A charge is left out: it runs along the heading the beast had when the snarl ended.
  if (event == 1 || (event == 2 && attackChoice != 3)) FaceTarget(dt);

  switch (event) {
    case 0:
      Hunt(dt);
      break;
    case 1:
      Prepare(dt);
      break;
    case 2:
      Attack(dt);
      break;
    case 3:
      // Lets the next snarl sound again, since AttckSound stays silent while this is set.
      once = false;
      attackChoice = tempAttackChoice;
      if (PathFollower* follower = aipath.Get()) {
        follower->target = backUpPoints;
        follower->speed = runAwaySpeed;
        follower->canMove = true;
      }
      // Leaves this state at once, so only one AttackAgain is started for each attack.
      event = 0;
      StartRoutine(AttackAgain());
      break;
    default:
      break;
  }
}

void AStarBeastAINew::Hunt(float dt) {
  if (vel <= sleepVelocity) {
    CrossFade("idle", kLocomotionFade);
  } else {
    // Walk playback follows the real speed: at 4 metres per second and an animationSpeed of 0.3
    // the clip plays at 1.2.
    CrossFade("walk", kLocomotionFade);
    if (Animation* clips = anim.Get())
      if (AnimationState* walk = clips->State("walk")) walk->speed = vel * animationSpeed;
  }
  CircleWhenCutOff(dt);
}

// Runs every frame of the snarl and moves on to the attack when the countdown reaches zero. The
// follower is stopped here and stays stopped until state 3 sets canMove again.
void AStarBeastAINew::Prepare(float dt) {
  AttckSound();
  if (PathFollower* follower = aipath.Get()) follower->canMove = false;
  CrossFade("crouchLook", kLocomotionFade);
  prepareToAttackTime -= dt;
  if (prepareToAttackTime > 0.0f) return;
  tempAttackTime = attackTime;
  const SceneObject* goal = target.Get();
  const PlayerController* player = goal ? goal->GetBehaviour<PlayerController>() : nullptr;
  // A player whose state is not 0 draws the charge whatever attack was configured. A beast already
  // set to charge keeps its own attackTime.
  if (attackChoice != 3 && player && player->state != 0) {
    attackChoice = 3;
    tempAttackTime = kForcedChargeTime;
  }
  event = 2;
}

void AStarBeastAINew::Attack(float dt) {
  tempAttackTime -= dt;
  CharacterController* mover = controller.Get();
  Transform& transform = GetTransform();
  switch (attackChoice) {
    case 1: {
      if (!mover) break;
      // On the ground the leap velocity is set anew, so a beast that lands with attack time left
      // leaps again.
      if (mover->IsGrounded()) {
        moveDirection = transform.Forward() * kLeapForward;
        moveDirection.y = kLeapUp;
      } else if (distance < kLeapBiteReach) {
        // Close to the player in mid-air, the beast is thrown back along its own facing, whether
        // or not the bite is ready.
        moveDirection = -transform.Forward() * kLeapForward;
        if (Time::GameTime() > tempTime) Bite();
      }
      // The velocity is kept between frames, so the fall builds up: 5 up against 10 per second
      // reaches its top after about 0.5 seconds, some 1.25 metres up.
      moveDirection.y -= kFall * dt;
      mover->Move(moveDirection * dt);
      // Also waits for the ground, so the follower does not take over a beast still in the air.
      if (tempAttackTime <= 0.0f && mover->IsGrounded()) event = 3;
      CrossFade("attack", kAttackFade);
      break;
    }
    case 2:
      CrossFade("attack", kAttackFade);
      // With the default attackTime of 1, the spit leaves about 0.7 seconds into the attack.
      // Moving to state 3 in the same frame keeps it to one shot, and ends the attack even when no
      // projectile is assigned.
      if (tempAttackTime < kSpitLaunchAt) {
        if (const SceneObject* spit = projectile.Get()) {
          const Transform& from = launchPosition ? launchPosition->transform : transform;
          SceneObject& shot = World::Current().Instantiate(*spit, from.Position(), from.Rotation());
          if (auto* body = shot.GetBehaviour<Rigidbody>())
            body->velocity = transform.TransformDirection(kSpitVelocity);
        }
        event = 3;
      }
      break;
    case 3:
      tempAttackTime -= dt;
      if (mover && mover->IsGrounded()) {
        moveDirection = transform.Forward() * kChargeSpeed;
        // The direction is rebuilt each frame, so this is a slight downward push that does not
        // build up as it does in the leap.
        moveDirection.y -= kFall * dt;
        mover->Move(moveDirection * dt);
        if (Animation* clips = anim.Get()) {
          clips->Play("walk");
          if (AnimationState* walk = clips->State("walk")) walk->speed = kChargeWalkSpeed;
        }
        if (Time::GameTime() > tempTime && distance < kChargeBiteReach) {
          Bite();
          event = 3;
        }
      }
      // Tested outside the grounded branch, so a charge that leaves the ground still ends.
      if (tempAttackTime <= 0.0f) event = 3;
      break;
    default:
      break;
  }
}

// Callers check tempTime first; this sets it to the next moment a bite is allowed, a limit shared
// by leap and charge. A target with no damage handler is accepted.
void AStarBeastAINew::Bite() {
  if (SceneObject* goal = target.Get())
    SendMessage(*goal, Msg::ApplyDamage, Random::Range(minDamage, maxDamage),
                Receiver::NotRequired);
  tempTime = Time::GameTime() + attackRepeatTime;
  PlayAudioClip(biteSound, GetTransform().Position(), 1.0f);
}

// Needs a live target, which Update has checked before calling. Turns by a share of the remaining
// angle: at 60 frames per second, 4/60 or about a fifteenth each frame.
void AStarBeastAINew::FaceTarget(float dt) {
  const SceneObject* goal = target.Get();
  Transform& transform = GetTransform();
  Vec3 toward = goal->transform.Position() - transform.Position();
  toward.y = 0.0f;
  // Directly above or below the player there is no level direction to look along.
  if (Math::SqrMagnitude(toward) < Math::kEpsilon) return;
  Quat turned = Math::Slerp(transform.Rotation(), Math::LookRotation(toward), dt * kTurnRate);
  // Keeps only the yaw, so the beast stays upright.
  transform.SetRotation(Math::Euler(0.0f, Math::EulerAngles(turned).y, 0.0f));
}

void AStarBeastAINew::CrossFade(const char* clip, float fade) {
  if (Animation* clips = anim.Get()) clips->CrossFade(clip, fade);
}

// Called on every frame of the snarl; the flag lets only the first call through, and is set even
// if there is no sound to play.
void AStarBeastAINew::AttckSound() {
  if (once) return;
  once = true;
  if (auto* source = Owner().GetBehaviour<AudioSource>(); source && !prepareToAttackSound.empty()) {
    source->SetClip(prepareToAttackSound);
    source->loop = false;
    source->Play();
  }
}

Routine AStarBeastAINew::AttackAgain() {
  co_await Wait(kFallbackTime);
  if (PathFollower* follower = aipath.Get()) {
    follower->speed = normalSpeed;
    follower->target = target;
  }
}

// The pitch is random rather than the time scale, so these sounds do not follow slow motion.
void AStarBeastAINew::PlayAudioClip(const std::string& clip, const Vec3& position, float volume) {
  if (!clip.empty()) PlayOneShotSound(clip, position, volume, Random::Range(0.95f, 1.05f));
}

// Called on each hunting frame. It first finishes a leg under way, then times how long the player
// has been out of reach, and after a full second sends the follower to a point on a circle about
// the player.
void AStarBeastAINew::CircleWhenCutOff(float dt) {
  PathFollower* follower = aipath.Get();
  SceneObject* goal = target.Get();
  if (!follower || !goal) return;
  SceneObject* point = circlePoint_.Get();
  // Circling is read from the follower's target, so whatever redirects the follower also ends the
  // round without a flag to clear.
  bool circling = point && follower->target.Get() == point;
  if (circling) {
    circleTime_ -= dt;
    // The follower's verdict on the old path says nothing of the new leg until its path came.
    bool legWalked = follower->targetReached && circleTime_ < kCircleLeg - kLegPathDelay;
    if (circleTime_ <= 0.0f || legWalked) {
      follower->target = target;  // try the player again
      cutOffTime_ = 0.0f;
    }
    return;
  }
  // Cut off: no path at all, or one that ends well short of the player (the nearest ground to
  // a player up on a roof or a platform).
  bool cutOff = !follower->HasPath() || (follower->targetReached && distance > kReachSlack);
  // A follower sent elsewhere, as in the retreat, does not count as cut off. Any frame with a
  // usable path restarts the count.
  if (follower->target.Get() != goal || !cutOff) {
    cutOffTime_ = 0.0f;
    return;
  }
  cutOffTime_ += dt;
  if (cutOffTime_ < kCutOffAfter) return;
  // Rounds about the spot below the player, each leg a straight walk over the ground the beast
  // stands on: where a wall cuts the leg short, the leg ends before the wall.
  Vec3 here = GetTransform().Position();
  Vec3 centre = goal->transform.Position();
  centre.y = here.y;
  // A leg a wall cuts too short is passed over for the next one round.
  Vec3 aim = here;
  // Starting with aim at the beast makes the first pass run. After five tries the last aim is
  // used, however short.
  for (int leg = 0; leg < kLegTries && Math::Distance(here, aim) < kShortestLeg; ++leg) {
    // The angle carries over between calls, so the rounds go on where they stopped. From 0 the
    // first leg aims at 70 degrees, about 8.5 metres along x and 3.1 along z from the centre.
    circleAngle_ += kCircleStep;
    float radians = glm::radians(circleAngle_);
    aim = centre + Vec3(std::sin(radians), 0.0f, std::cos(radians)) * kCircleRadius;
    NavHit wall;
    if (Nav::Raycast(here, aim, wall))
      aim = wall.position + Math::Normalized(here - wall.position) * kShortOfWall;
  }
  // Made on first need and then moved for each new leg.
  if (!point) {
    point = &World::Current().CreateObject("BeastCirclePoint");
    circlePoint_ = point;
  }
  point->transform.SetPosition(aim);
  follower->target = circlePoint_;
  circleTime_ = kCircleLeg;
  cutOffTime_ = 0.0f;
}

// Notes the position on every grounded frame and, once the beast is far enough below it, moves the
// beast back.
void AStarBeastAINew::CatchFall(const CharacterController& mover) {
  Transform& transform = GetTransform();
  if (mover.IsGrounded()) {
    lastGround_ = transform.Position();
    hasGround_ = true;
    return;
  }
  // With the last ground at height 3, nothing happens until the beast is down at -9. A beast that
  // has never stood on ground is left alone.
  if (!hasGround_ || transform.Position().y > lastGround_.y - kLostFall) return;
  NavHit ground;
  Vec3 back = lastGround_;
  // Takes the mesh point's place on the map but keeps the beast's old height, as its origin need
  // not lie on the mesh. If no mesh is near, the last ground position itself serves.
  if (Nav::SamplePosition(lastGround_, kCircleRadius, ground))
    back = ground.position + Vec3(0.0f, lastGround_.y - ground.position.y, 0.0f);
  transform.SetPosition(back);
  // Otherwise the speed gathered in the fall would carry on from the restored place.
  moveDirection = Vec3(0.0f);
}

// --- BeastSpit ---------------------------------------------------------------------------

void BeastSpit::Reflect(ClassBuilder<BeastSpit>& c) {
  c.Field<&BeastSpit::damage>("damage")
      .Field<&BeastSpit::lifeTime>("lifeTime")
      .Field<&BeastSpit::layerMask>("layerMask")
      .Field<&BeastSpit::splashSound>("splashSound");
}

// The first sweep starts from the spawn point, not from the world origin.
void BeastSpit::Start() {
  last_ = GetTransform().Position();
}

void BeastSpit::Update() {
  age_ += Time::DeltaTime();
  Vec3 now = GetTransform().Position();
  RaycastHit hit;
  // Testing the whole stretch since the last frame keeps thin obstacles from being skipped:
  // launched at about 22.6 metres per second, the spit covers nearly 0.4 metres per frame at 60
  // frames per second.
  bool struck = Physics::Linecast(last_, now, hit, uint32_t(layerMask), QueryTriggers::Ignore);
  last_ = now;
  if (!struck && age_ < lifeTime) return;
  if (struck) {
    // The hit may be on a child such as a limb, so the tag is checked and the damage sent at the
    // top of its hierarchy.
    SceneObject& root = hit.object->transform.Root().Owner();
    if (root.CompareTag(Tags::Player))
      SendMessage(root, Msg::ApplyDamage, damage, Receiver::NotRequired);
    if (!splashSound.empty()) PlayOneShotSoundAtTimeScale(splashSound, hit.point, 0.8f);
  }
  // Reached by a hit or by old age; a spit that merely expires makes no splash.
  World::Current().Destroy(Owner());
}
