/*
 * Runs a zombie as a small state machine fed by a sight sensor. Enemy::Start caches its components
 * and the player, then starts a routine that calls Step once a frame; Step picks the state, the
 * nav destination and the values meant for the animator. FixedUpdate passes those values on to the
 * agent and animator and turns empty health into Die. EnemySences only raises or clears
 * playerInSight, which Step reads while idle or on patrol. Damage and clip callbacks change the
 * state from outside Step, so any state can be cut short between two frames.
 */
#include "game/thirdperson/KitZombie.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Vocabulary.h"
#include "game/thirdperson/CharacterControl.h"

namespace {
constexpr float kReachToStrike = 1.8f;  // attacks start this close
constexpr float kBlowReach = 1.7f;      // and land only this close
constexpr float kGiveUpDistance = 30.0f;
constexpr float kFeedDistance = 0.5f;
constexpr float kPatrolChoiceInterval = 5.0f;
// Compared with timer, which counts chosen points rather than time. From its default of 1 it
// passes 5 after five choices; after the reset to 0 a later patrol takes six.
constexpr float kPatrolPointsBeforeRest = 5.0f;

// Hashed once at start-up so that the per-step updates need no string work. The spellings have to
// match the animator's parameters, "Hited" included.
const int kSpeedParam = Animator::StringToHash("Speed");
const int kAggressiveParam = Animator::StringToHash("Aggressive");
const int kAttackIdParam = Animator::StringToHash("AttackId");
const int kHitedTrigger = Animator::StringToHash("Hited");
const int kFeedTrigger = Animator::StringToHash("Feed");
}  // namespace

// Makes the fields and four operations reachable by name. The animation clips call three of the
// operations, so renaming one here means renaming it in the clips too. counted_ is left out and
// stays internal to Die.
void Enemy::Reflect(ClassBuilder<Enemy>& c) {
  c.Field<&Enemy::state>("state")
      .Field<&Enemy::health>("health")
      .Field<&Enemy::alive>("alive")
      .Field<&Enemy::idling>("idling")
      .Field<&Enemy::aggro>("aggro")
      .Field<&Enemy::feeding>("feeding")
      .Field<&Enemy::speed>("speed")
      .Field<&Enemy::attackID>("attackID")
      .Field<&Enemy::attackTime>("attackTime")
      .Field<&Enemy::attackTimeReset>("attackTimeReset")
      .Field<&Enemy::idlingTime>("idlingTime")
      .Field<&Enemy::idleTimeReset>("idleTimeReset")
      .Field<&Enemy::walkRadius>("walkRadius")
      .Field<&Enemy::timer>("timer")
      .Field<&Enemy::timeCheck>("timeCheck")
      .Field<&Enemy::target>("target")
      .Field<&Enemy::lookDirection>("lookDirection")
      .Field<&Enemy::aggroSound>("aggroSound")
      .Field<&Enemy::hitSound>("hitSound")
      .Field<&Enemy::feedingSound>("feedingSound")
      .Field<&Enemy::ragDallColliders>("ragDallColliders")
      .Field<&Enemy::rigidBodies>("rigidBodies")
      .Field<&Enemy::agent>("agent")
      .Field<&Enemy::_animator>("_animator")
      .Field<&Enemy::source>("source")
      .Field<&Enemy::mySences>("mySences")
      .Field<&Enemy::Player>("Player")
      .Field<&Enemy::playerScript>("playerScript")
      .Operation<&Enemy::ReceiveDamage>("ReceiveDamage")
      .Operation<&Enemy::ApplyDamage>("ApplyDamage")
      .Operation<&Enemy::SwitchToAttack>("SwitchToAttack")
      .Operation<&Enemy::EnemySounds>("EnemySounds");
}

void Enemy::Start() {
  SceneObject& self = Owner();
  _animator = self.GetBehaviour<Animator>();
  mySences = self.GetBehaviourInChildren<EnemySences>();
  source = self.GetBehaviour<AudioSource>();
  agent = self.GetBehaviour<NavMeshAgent>();
  Player = World::Current().FindWithTag(Tags::Player);
  playerScript = Player ? Player->GetBehaviour<CharacterControl>() : nullptr;
  // Replaces whatever state the scene data gave the zombie.
  state = State::Idle;
  std::vector<Rigidbody*> bodies;
  self.GetBehavioursInChildren(bodies, true);
  rigidBodies.assign(bodies.begin(), bodies.end());
  // Kinematic bodies ignore forces, so the limbs follow the animation until Die releases them.
  for (Rigidbody* body : bodies) body->isKinematic = true;
  // Started last because Step reads the references cached above.
  StartRoutine(StateMachine());
}

// Checks alive before each frame's step, so the loop ends for good once FixedUpdate or Die clears
// it; setting alive again does not restart it.
Routine Enemy::StateMachine() {
  while (alive) {
    Step(Time::DeltaTime());
    co_await NextFrame();
  }
}

// Without a player this gives the zombie's own position: distances come out as 0, and
// TurnTowardsPlayer gets a zero direction and does nothing.
Vec3 Enemy::PlayerPosition() const {
  SceneObject* player = Player.Get();
  return player ? player->transform.Position() : GetTransform().Position();
}

bool Enemy::PlayerInSight() const {
  EnemySences* sences = mySences.Get();
  return sences && sences->playerInSight;
}

// Enters the roar. Step does not leave Aggro by itself; the way out is SwitchToAttack, called by
// the clip, or a hit through ReceiveDamage.
void Enemy::Sighted() {
  idling = false;
  state = State::Aggro;
  PlayRandom(aggroSound);
}

void Enemy::PlayRandom(const std::vector<std::string>& clips) {
  AudioSource* own = source.Get();
  if (!own || clips.empty()) return;
  // The range must exclude its upper bound, or the index could run one past the last clip. The
  // check for an empty list above keeps an empty range from being indexed.
  own->PlayOneShot(clips[size_t(Random::Range(0, int(clips.size())))]);
}

void Enemy::TurnTowardsPlayer(float dt) {
  Transform& transform = GetTransform();
  lookDirection = PlayerPosition() - transform.Position();
  // Dropping the height keeps the body upright when the player stands higher or lower.
  lookDirection.y = 0.0f;
  // A direction of almost no length gives LookRotation nothing to aim at.
  if (Math::SqrMagnitude(lookDirection) < Math::kEpsilon) return;
  // Each call covers a share of the angle that is left: with dt at 0.02 that is 6 percent, so the
  // turn slows as it nears the player.
  transform.SetRotation(
      Math::Slerp(transform.Rotation(), Math::LookRotation(lookDirection), dt * 3.0f));
}

// Runs exactly one case per call, so a state chosen here first acts on the next frame. speed is
// not a velocity but the animator's parameter, 0 to stand and 1 to move; the agent is halted
// through idling, which FixedUpdate copies to it.
void Enemy::Step(float dt) {
  NavMeshAgent* nav = agent.Get();
  float distance = Math::Distance(PlayerPosition(), GetTransform().Position());
  switch (state) {
    case State::Idle:
      speed = 0;
      idling = true;
      if (idlingTime > 0.0f) idlingTime -= dt;
      if (PlayerInSight()) Sighted();
      // The rest is over. The countdown is refilled here for the next visit to Idle, and clearing
      // idling lets FixedUpdate release the agent.
      if (idlingTime <= 0.0f) {
        idlingTime = idleTimeReset;
        idling = false;
        state = State::Patrol;
        speed = 1;
      }
      break;
    case State::Patrol: {
      if (nav && !idling) nav->SetDestination(target);
      speed = 1;
      if (PlayerInSight()) Sighted();
      float now = Time::GameTime();
      if (now - timeCheck > kPatrolChoiceInterval) {
        Vec3 wanted = GetTransform().Position() + Random::InsideUnitSphere() * walkRadius;
        NavHit hit;
        // The random point may lie off the nav mesh, so it is moved to the nearest place found
        // there. If none is found the old target stays, yet the choice still counts towards the
        // next rest.
        if (Nav::SamplePosition(wanted, walkRadius, hit)) target = hit.position;
        timeCheck = now;
        timer += 1.0f;
      }
      if (timer > kPatrolPointsBeforeRest) {
        state = State::Idle;
        timer = 0.0f;
      }
      break;
    }
    case State::Attack:
      idling = false;
      speed = 1;
      target = PlayerPosition();
      // Set again every frame because the player moves.
      if (nav) nav->SetDestination(target);
      if (distance < kReachToStrike) {
        speed = 0;
        TurnTowardsPlayer(dt);
        // The countdown runs only within reach. From 1.0 with steps of 0.02, attackID stays 0 for
        // about fifty frames, then becomes 1 or 2 for one step while the countdown is rewound.
        if (attackTime > 0.0f) {
          attackTime -= dt;
          attackID = 0;
        }
        if (attackTime <= 0.0f) {
          attackTime = attackTimeReset;
          attackID = Random::Range(1, 3);
        }
      }
      if (distance > kGiveUpDistance) state = State::Idle;
      // Checked after the distance test so that a dead player wins over giving up: the zombie goes
      // to feed even from beyond 30.
      if (CharacterControl* player = playerScript.Get(); player && !player->alive)
        state = State::Feed;
      break;
    case State::Aggro:
      speed = 0;
      idling = true;
      aggro = true;
      break;
    case State::Feed:
      idling = false;
      speed = 1;
      target = PlayerPosition();
      if (distance < kFeedDistance) {
        speed = 0;
        TurnTowardsPlayer(dt);
        // feeding lets the trigger fire on the first step within reach and not again.
        if (!feeding)
          if (Animator* animator = _animator.Get()) animator->SetTrigger(kFeedTrigger);
        feeding = true;
        if (AudioSource* own = source.Get(); own && !feedingSound.empty()) {
          own->SetClip(feedingSound);
          own->Play();
        }
      }
      break;
  }
}

void Enemy::FixedUpdate() {
  // Has to come before the health check. Die stops the agent, and this line would otherwise set it
  // moving again whenever idling is false.
  if (NavMeshAgent* nav = agent.Get()) nav->isStopped = idling;
  // Stays true after death, so Die runs again on each physics step; its work can be repeated, and
  // counted_ protects the tally.
  if (health <= 0.0f) {
    alive = false;
    Die();
  }
  // Die disables the animator, which also ends these updates.
  if (Animator* animator = _animator.Get(); animator && animator->IsEnabled()) {
    animator->SetInteger(kSpeedParam, speed);
    animator->SetBool(kAggressiveParam, aggro);
    animator->SetInteger(kAttackIdParam, attackID);
  }
}

void Enemy::Die() {
  if (NavMeshAgent* nav = agent.Get()) nav->isStopped = true;
  alive = false;
  // The animator has to let go of the bones before physics can move them.
  if (Animator* animator = _animator.Get()) animator->SetEnabled(false);
  // The hit boxes a shot finds on the living body become the ragdoll's solid limbs.
  for (const Ref<Collider>& collider : ragDallColliders) {
    if (!collider) continue;
    collider->isTrigger = false;
    collider->SetEnabled(true);
  }
  for (const Ref<Rigidbody>& body : rigidBodies)
    if (body) body->isKinematic = false;
  // Set even when the scene has no tally, so one added later does not count this death.
  if (!counted_) {
    counted_ = true;
    if (auto* tally = World::Current().FindFirst<ZombieTally>()) ++tally->killed;
  }
}

void ZombieTally::Reflect(ClassBuilder<ZombieTally>& c) {
  c.Field<&ZombieTally::killed>("killed");
}

// A hit starts the chase from any state, whether or not the zombie has seen the player. Health is
// only lowered here; death is noticed in the next FixedUpdate.
void Enemy::ReceiveDamage(float dmg) {
  if (Animator* animator = _animator.Get()) animator->SetTrigger(kHitedTrigger);
  state = State::Attack;
  idling = false;
  health -= dmg;
}

// Measures again when the blow lands, since the player may have moved since the swing began. A
// player 1.75 away can be swung at, as that is under 1.8, but is not hurt.
void Enemy::ApplyDamage(float dmg) {
  CharacterControl* player = playerScript.Get();
  if (player && Math::Distance(PlayerPosition(), GetTransform().Position()) <= kBlowReach)
    player->health -= dmg;
}

// Ends the roar. aggro is cleared as well, so the animator's flag drops at the next FixedUpdate.
void Enemy::SwitchToAttack() {
  aggro = false;
  state = State::Attack;
}

void Enemy::EnemySounds() {
  PlayRandom(hitSound);
}

// --- EnemySences --------------------------------------------------------------------------

void EnemySences::Reflect(ClassBuilder<EnemySences>& c) {
  c.Field<&EnemySences::fieldOfViewAngle>("fieldOfViewAngle")
      .Field<&EnemySences::playerInSight>("playerInSight")
      .Field<&EnemySences::col>("col")
      .Field<&EnemySences::player>("player")
      .Field<&EnemySences::enemyScript>("enemyScript");
}

void EnemySences::Start() {
  col = Owner().GetBehaviour<SphereCollider>();
  player = World::Current().FindWithTag(Tags::Player);
  // The sensor sits below the zombie in the hierarchy, so the Enemy is looked up on the root
  // object.
  enemyScript = Owner().transform.Root().Owner().GetBehaviour<Enemy>();
}

bool EnemySences::IsPlayerCollider(const Collider& other) const {
  SceneObject* target = player.Get();
  // Compares the owning object itself; a collider on one of the player's child objects does not
  // count.
  return target && &other.Owner() == target;
}

// Sight needs a living zombie, the player inside the view cone and a clear ray. A failed check
// returns without clearing playerInSight, so once seen, the player stays seen until OnTriggerExit.
void EnemySences::OnTriggerStay(Collider& other) {
  Enemy* enemy = enemyScript.Get();
  if (!enemy || !enemy->alive || !IsPlayerCollider(other)) return;
  Transform& transform = GetTransform();
  Vec3 direction = other.Owner().transform.Position() - transform.Position();
  // The angle is measured from straight ahead, so the default 110 degrees allows 55 to either
  // side.
  if (Math::Angle(direction, transform.Forward()) >= fieldOfViewAngle * 0.5f) return;
  SphereCollider* sphere = col.Get();
  // The collider's radius is in local units: a radius of 10 under a scale of 1.5 reaches 15.
  // Without a sphere the reach is 0.
  float reach = sphere ? sphere->radius * transform.LossyScale().x : 0.0f;
  RaycastHit hit;
  // The ray starts one unit up to clear the ground and skips triggers, so the sensor's own sphere
  // cannot stop it. The first solid thing hit must carry the player's tag, so a wall between them
  // blocks the view.
  if (Physics::Raycast(transform.Position() + transform.Up(), Math::Normalized(direction), hit,
                       reach, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore) &&
      hit.object->CompareTag(Tags::Player)) {
    // Said once a sighting, not every physics step of it.
    if (!playerInSight) Log::Info("I SEE U!!!");
    playerInSight = true;
  }
}

void EnemySences::OnTriggerExit(Collider& other) {
  if (IsPlayerCollider(other)) playerInSight = false;
}
