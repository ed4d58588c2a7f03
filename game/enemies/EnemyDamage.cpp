/*
 * Keeps a zombie's health and turns it into a ragdoll when that runs out. A head hit sets a flag
 * that the next ApplyDamage uses and clears; the killing hit goes on to KillZombie, which hands
 * the body from controller and animation to physics and starts the delayed removal. Update
 * measures the velocity the falling body inherits. EnemyTally reads the zombies' counters after
 * the frame's updates and adds up what changed, and EffectLifetime removes short-lived objects.
 */
#include "game/enemies/EnemyDamage.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/PathFollowing.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Vocabulary.h"
#include "game/enemies/Ragdoll.h"
#include "game/ui/ManagerScore.h"

namespace {
// Lighter bodies (spent cases, dropped guns, grenades) are kicked aside, not deadly.
constexpr float kDeadlyMass = 10.0f;

ManagerScore* ScoreByTag() {
  SceneObject* holder = World::Current().FindWithTag(Tags::ScoreManager);
  return holder ? holder->GetBehaviour<ManagerScore>() : nullptr;
}
}  // namespace

// --- EnemyDamageNew ----------------------------------------------------------------------

void EnemyDamageNew::Reflect(ClassBuilder<EnemyDamageNew>& c) {
  c.Field<&EnemyDamageNew::hitPoints>("hitPoints")
      .Field<&EnemyDamageNew::headDamageMultiplier>("headDamageMultiplier")
      .Field<&EnemyDamageNew::scoreManager>("scoreManager")
      .Field<&EnemyDamageNew::headshot>("headshot")
      .Field<&EnemyDamageNew::destryAfter>("destryAfter")
      .Field<&EnemyDamageNew::destroyEffect>("destroyEffect")
      .Field<&EnemyDamageNew::ragdollCenter>("ragdollCenter")
      .Field<&EnemyDamageNew::previous>("previous")
      .Field<&EnemyDamageNew::vel>("vel")
      .Field<&EnemyDamageNew::hitPain>("hitPain")
      .Operation<&EnemyDamageNew::ApplyDamage>("ApplyDamage")
      .Operation<&EnemyDamageNew::KillZombie>("KillZombie")
      .Operation<&EnemyDamageNew::DestroyRagdoll>("DestroyRagdoll");
}

void EnemyDamageNew::Awake() {
  if (!scoreManager) scoreManager = ScoreByTag();
  // Alive, the body parts are triggers and physics does not move them; KillZombie reverses both.
  Ragdoll::SetSimulated(Owner(), false);
  Ragdoll::SetTriggers(Owner(), true);
  previous = GetTransform().Position();
}

void EnemyDamageNew::Update() {
  if (hitPoints <= 0.0f) return;
  float dt = Time::DeltaTime();
  Vec3 position = GetTransform().Position();
  // Velocity comes from the distance covered since the last frame: 0.1 units in 0.02 s gives 5 per
  // second. A frame without time keeps the last value, since dividing by zero would spoil the
  // ragdoll's launch.
  if (dt > 0.0f) vel = (position - previous) / dt;
  previous = position;
}

void EnemyDamageNew::OnControllerColliderHit(const ControllerColliderHit& hit) {
  if (!hit.rigidbody || hitPoints <= 0.0f || hit.rigidbody->mass < kDeadlyMass) return;
  // The fallen parts of another zombie are not the loose crate that kills: a pack walking over
  // its dead would otherwise fall one after another.
  if (hit.rigidbody->Owner().GetBehaviourInParent<EnemyDamageNew>()) return;
  // One point more than is left, so the hit ends below zero: 40 left takes 41 and ends at -1.
  ApplyDamage(hitPoints + 1.0f);
  if (auto* source = Owner().GetBehaviour<AudioSource>(); source && !hitPain.empty())
    source->PlayOneShot(hitPain);
}

void EnemyDamageNew::ApplyDamage(float damage) {
  if (hitPoints <= 0.0f) return;
  bool headHit = headshot;
  // With a multiplier of 3, a head hit of 30 takes 90 and leaves 10 of 100.
  if (headshot) damage *= float(headDamageMultiplier);
  hitPoints -= damage;
  if (ManagerScore* score = scoreManager.Get()) score->DrawCrosshair();
  ++hitsTaken_;
  headHitsTaken_ += headHit;
  bool killed = hitPoints <= 0.0f;
  if (killed) {
    killedByHeadShot_ = headHit;
    KillZombie();
  }
  // The mark is good for one hit; left set, the next body hit would be multiplied and counted as a
  // head shot.
  headshot = false;
}

void EnemyDamageNew::KillZombie() {
  SceneObject& zombie = Owner();
  World& world = zombie.GetWorld();
  for (Behaviour* behaviour : zombie.Behaviours()) {
    if (dynamic_cast<PathFollower*>(behaviour) || dynamic_cast<Seeker*>(behaviour)) {
      behaviour->SetEnabled(false);
      world.Destroy(*behaviour);
    }
  }
  // Controller and animation stop before the parts are simulated, or they would go on driving the
  // body that physics now moves.
  if (auto* mover = zombie.GetBehaviour<CharacterController>()) mover->SetEnabled(false);
  if (auto* animation = zombie.GetBehaviour<Animation>()) animation->SetEnabled(false);
  Ragdoll::SetTriggers(zombie, false);
  Ragdoll::SetSimulated(zombie, true, vel);
  Ragdoll::Flatten(zombie);
  Ragdoll::DisableScripts(zombie);
  if (auto* source = zombie.GetBehaviour<AudioSource>()) source->loop = false;
  StartRoutine(DestroyRagdoll());
}

Routine EnemyDamageNew::DestroyRagdoll() {
  co_await Wait(destryAfter);
  if (const SceneObject* effect = destroyEffect.Get()) {
    // The ragdoll may have come to rest away from the zombie's root, so the effect prefers the
    // centre part's place.
    const Transform& at = ragdollCenter ? ragdollCenter->transform : GetTransform();
    World::Current().Instantiate(*effect, at.Position(), at.Rotation());
  }
  co_await Wait(0.05f);
  World::Current().Destroy(Owner());
}

// --- EnemyDamageHeadNew ------------------------------------------------------------------

void EnemyDamageHeadNew::Reflect(ClassBuilder<EnemyDamageHeadNew>& c) {
  c.Field<&EnemyDamageHeadNew::enemyDamage>("enemyDamage")
      .Operation<&EnemyDamageHeadNew::ApplyDamage>("ApplyDamage");
}

// The amount is ignored: this marks the hit, and must run before the health's own ApplyDamage to
// affect that hit.
void EnemyDamageHeadNew::ApplyDamage(float) {
  if (EnemyDamageNew* health = enemyDamage.Get()) health->headshot = true;
}

// --- EnemyTally --------------------------------------------------------------------------

void EnemyTally::Reflect(ClassBuilder<EnemyTally>& c) {
  c.Field<&EnemyTally::hits>("hits")
      .Field<&EnemyTally::headShots>("headShots")
      .Field<&EnemyTally::kills>("kills")
      .Field<&EnemyTally::headShotKills>("headShotKills");
}

void EnemyTally::LateUpdate() {
  std::erase_if(seen_, [](const Seen& seen) { return !seen.zombie; });
  for (EnemyDamageNew* zombie : Owner().GetWorld().FindAll<EnemyDamageNew>()) {
    auto known = std::find_if(seen_.begin(), seen_.end(),
                              [zombie](const Seen& seen) { return seen.zombie.Get() == zombie; });
    if (known == seen_.end()) known = seen_.insert(seen_.end(), Seen{zombie});
    hits += zombie->HitsTaken() - known->hits;
    headShots += zombie->HeadHitsTaken() - known->headHits;
    known->hits = zombie->HitsTaken();
    known->headHits = zombie->HeadHitsTaken();
    // A zombie that began with no hit points never has a hit counted, so it is no kill.
    bool dead = zombie->hitPoints <= 0.0f && zombie->HitsTaken() > 0;
    // Counted on the change from alive to dead, since the body stays in the world for destryAfter
    // seconds and is seen again on later frames.
    if (dead && !known->dead) {
      ++kills;
      headShotKills += zombie->KilledByHeadShot();
    }
    known->dead = dead;
  }
}

// --- EffectLifetime ----------------------------------------------------------------------

void EffectLifetime::Reflect(ClassBuilder<EffectLifetime>& c) {
  c.Field<&EffectLifetime::seconds>("seconds");
}

void EffectLifetime::Awake() {
  Owner().GetWorld().Destroy(Owner(), seconds);
}
