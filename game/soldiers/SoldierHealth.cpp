/*
 * Carries a soldier from hits on its body parts to its death and the ragdoll that follows. A hit
 * box multiplies the damage it gets and passes it, with its own object, to TakeHit, which also
 * serves Damage on the root; when the points run out, TakeHit calls Die. The direction of the last
 * hit is kept between the two, because Die turns it into a push on the falling body. Awake comes
 * first: it fills the unset references that Die uses to switch things off.
 */
#include "game/soldiers/SoldierHealth.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/ui/TargetIndicator.h"
#include "game/core/OneShotSound.h"
#include "game/enemies/Ragdoll.h"
#include "game/flow/LevelManager.h"
#include "game/soldiers/SoldierAI.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/ui/ManagerScore.h"

// --- SoldierHealth -----------------------------------------------------------------------

void SoldierHealth::Reflect(ClassBuilder<SoldierHealth>& c) {
  c.Field<&SoldierHealth::hitPoints>("hitPoints")
      .Field<&SoldierHealth::maximumHitPoints>("maximumHitPoints")
      .Field<&SoldierHealth::hitSounds>("hitSounds")
      .Field<&SoldierHealth::dieSound>("dieSound")
      .Field<&SoldierHealth::brain>("brain")
      .Field<&SoldierHealth::aim>("aim")
      .Field<&SoldierHealth::animator>("animator")
      .Field<&SoldierHealth::gun>("gun")
      .Field<&SoldierHealth::deathPush>("deathPush")
      .Field<&SoldierHealth::killScore>("killScore")
      .Operation<&SoldierHealth::Damage>("Damage")
      .Operation<&SoldierHealth::Die>("Die");
}

void SoldierHealth::Awake() {
  SceneObject& soldier = Owner();
  if (!brain) brain = soldier.GetBehaviour<SoldierAI>();
  if (!aim) aim = soldier.GetBehaviour<SoldierAim>();
  if (!animator) animator = soldier.GetBehaviour<Animator>();
  if (!gun) gun = soldier.GetBehaviourInChildren<SoldierGun>();
  // SetTriggers comes before the loop below, so that the root's colliders end up solid even if
  // that call touched them.
  Ragdoll::SetSimulated(soldier, false);
  Ragdoll::SetTriggers(soldier, true);
  // The root's own collider is the body others bump into; the hit boxes below are triggers.
  for (Behaviour* behaviour : soldier.Behaviours())
    if (auto* collider = dynamic_cast<Collider*>(behaviour)) collider->isTrigger = false;
}

void SoldierHealth::TakeHit(float amount, SceneObject& part) {
  // Later hits on a dead soldier change nothing, so the push direction stays that of the hit that
  // killed.
  if (hitPoints <= 0.0f) return;
  hitPoints -= amount;
  SoldierAI* mind = brain.Get();
  SceneObject* shooter = mind ? mind->target.Get() : nullptr;
  // The brain's current target stands for the shooter, since a hit does not say who fired. Without
  // a target the direction keeps its former value, which is zero until a first hit sets it.
  if (shooter)
    lastHitDirection_ = Math::Normalized(part.transform.Position() - shooter->transform.Position());
  if (hitPoints <= 0.0f) {
    Die();
    return;
  }
  if (!hitSounds.empty())
    PlayOneShotSoundAtTimeScale(hitSounds[size_t(Random::Range(0, int(hitSounds.size())))],
                                part.transform.Position(), 1.0f);
  if (mind && mind->IsEnabled()) mind->OnHit();
}

void SoldierHealth::Damage(int amount) {
  // The root counts as the part hit, so no multiplier applies and the push direction is measured
  // to the root.
  TakeHit(float(amount), Owner());
}

void SoldierHealth::Die() {
  SceneObject& soldier = Owner();
  for (TargetIndicator* indicator : TargetIndicator::All()) indicator->RemoveIndicator(&soldier);
  if (!IsEnabled()) return;

  auto* agent = soldier.GetBehaviour<NavMeshAgent>();
  // The soldier falls on in the direction it was moving: an agent at 4 m/s hit along its way
  // starts the fall at 4 + 2.5 = 6.5 m/s.
  Vec3 velocity = (agent ? agent->velocity : Vec3(0.0f)) + lastHitDirection_ * deathPush;
  Ragdoll::SetSimulated(soldier, true, velocity);
  // The root's colliders go off before the ragdoll's own turn solid, or the limbs would push
  // against them.
  for (Behaviour* behaviour : soldier.Behaviours())
    if (auto* collider = dynamic_cast<Collider*>(behaviour)) collider->SetEnabled(false);
  Ragdoll::SetTriggers(soldier, false);
  Ragdoll::Flatten(soldier);

  if (SoldierAim* aiming = aim.Get()) aiming->SetEnabled(false);
  if (SoldierAI* mind = brain.Get()) {
    mind->StopAllRoutines();
    mind->SetEnabled(false);
  }
  if (agent) agent->SetEnabled(false);
  if (Animator* state = animator.Get()) state->SetEnabled(false);
  if (SoldierGun* rifle = gun.Get()) {
    // Stopping the routines ends a waiting reload or tracer; disabling the gun then hides the
    // tracer and the flash through OnDisable.
    rifle->StopAllRoutines();
    rifle->SetEnabled(false);
  }

  if (LevelManager* level = LevelManager::m_instance.Get()) level->PlayerKilledAnEnemy();
  if (ManagerScore* score = World::Current().FindFirst<ManagerScore>()) score->addScore(killScore);
  SetEnabled(false);
  PlayOneShotSoundAtTimeScale(dieSound, soldier.transform.Position(), 1.0f);
}

// --- SoldierHitBox -----------------------------------------------------------------------

void SoldierHitBox::Reflect(ClassBuilder<SoldierHitBox>& c) {
  c.Field<&SoldierHitBox::health>("health")
      .Field<&SoldierHitBox::multiplier>("multiplier")
      .Operation<&SoldierHitBox::ApplyDamage>("ApplyDamage");
}

void SoldierHitBox::Awake() {
  if (!health) health = Owner().GetBehaviourInParent<SoldierHealth>();
}

void SoldierHitBox::ApplyDamage(float damage) {
  if (SoldierHealth* soldier = health.Get()) soldier->TakeHit(damage * multiplier, Owner());
}
