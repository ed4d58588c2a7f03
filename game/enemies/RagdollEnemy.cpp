/*
 * Lets enemies take hits, drop as ragdolls and stand up again, or be replaced by a ragdoll copy on
 * death. Body hits arrive at ApplyDamage and hits on parts with BodyPartsDamageNew at Headshot;
 * both lower hitPoints and call KnockDown. GetUP later calls StandUp, which undoes KnockDown using
 * the links in bones_. limp_ tells whether those links are valid, so the two must change together.
 * RagdollSpawnerNew works separately, posing a fresh copy and hiding the original.
 */
#include "game/enemies/RagdollEnemy.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/ui/ManagerScore.h"

namespace {
// How far below a fallen body the ground is looked for when it stands up.
constexpr float kGroundSearch = 3.0f;
}  // namespace

// --- EnemyDamageRagdollNew ---------------------------------------------------------------

void EnemyDamageRagdollNew::Reflect(ClassBuilder<EnemyDamageRagdollNew>& c) {
  c.Field<&EnemyDamageRagdollNew::hitPoints>("hitPoints")
      .Field<&EnemyDamageRagdollNew::pointsToAdd>("pointsToAdd")
      .Field<&EnemyDamageRagdollNew::headShotPoints>("headShotPoints")
      .Field<&EnemyDamageRagdollNew::scoreManager>("scoreManager")
      .Field<&EnemyDamageRagdollNew::headshot>("headshot")
      .Field<&EnemyDamageRagdollNew::dieSound>("dieSound")
      .Operation<&EnemyDamageRagdollNew::ApplyDamage>("ApplyDamage")
      .Operation<&EnemyDamageRagdollNew::Headshot>("Headshot")
      .Operation<&EnemyDamageRagdollNew::GetUP>("GetUP");
}

void EnemyDamageRagdollNew::Awake() {
  // A manager set in the scene wins over the tagged one. There may be none at all, so each use
  // tests for it.
  if (!scoreManager) {
    if (SceneObject* holder = World::Current().FindWithTag(Tags::ScoreManager))
      scoreManager = holder->GetBehaviour<ManagerScore>();
  }
  // Starts in the same animated state that StandUp restores: kinematic bodies with trigger hit
  // boxes.
  Ragdoll::SetSimulated(Owner(), false);
  Ragdoll::SetTriggers(Owner(), true);
}

Routine EnemyDamageRagdollNew::ApplyDamage(float damage) {
  // After a head shot, body hits are ignored until GetUP clears the flag.
  if (hitPoints <= 0.0f || headshot) co_return;
  if (ManagerScore* score = scoreManager.Get()) score->DrawCrosshair();
  hitPoints -= damage;
  KnockDown();
  if (!dieSound.empty()) PlayOneShotSoundAtTimeScale(dieSound, GetTransform().Position(), 1.0f);
  co_await Wait(0.5f);
  // Fetched again, since the manager may have gone during the half second of waiting.
  if (ManagerScore* score = scoreManager.Get()) score->addScore(pointsToAdd);
  if (hitPoints <= 0.0f) StartRoutine(GetUP());
}

void EnemyDamageRagdollNew::Headshot(float headDamage) {
  // Tests only the hit points, so a head that is hit again while some are left still costs health
  // and scores.
  if (hitPoints <= 0.0f) return;
  ManagerScore* score = scoreManager.Get();
  if (score) score->DrawCrosshair();
  headshot = true;
  hitPoints -= headDamage;
  KnockDown();
  if (score) score->addScore(headShotPoints);
  if (hitPoints <= 0.0f) StartRoutine(GetUP());
}

Routine EnemyDamageRagdollNew::GetUP() {
  // At exactly 0 the enemy stays down for good.
  if (!(hitPoints < 0.0f)) co_return;
  co_await Wait(5.0f);
  // A fixed amount, whatever the enemy started with. It has to be above 0, or both damage paths
  // would go on ignoring hits.
  hitPoints = 10.0f;
  StandUp();
  headshot = false;
}

void EnemyDamageRagdollNew::KnockDown() {
  if (auto* animation = Owner().GetBehaviour<Animation>()) animation->SetEnabled(false);
  // A second hit on a lying body must not flatten it again: the links would then name the root as
  // each part's parent, and the true places would be lost.
  if (limp_) return;
  limp_ = true;
  Ragdoll::SetTriggers(Owner(), false);
  Ragdoll::SetSimulated(Owner(), true);
  bones_ = Ragdoll::Flatten(Owner());
}

void EnemyDamageRagdollNew::StandUp() {
  if (limp_) {
    limp_ = false;
    Ragdoll::SetSimulated(Owner(), false);
    // Must come before the ground ray below, which ignores triggers and so passes through the
    // body's own hit boxes.
    Ragdoll::SetTriggers(Owner(), true);
    // It gets up where it lies: under its uppermost part, on the ground there.
    Transform& root = GetTransform();
    if (!bones_.empty() && bones_.front().bone) {
      // Read before Reassemble, which puts the part back at its place relative to the root and so
      // loses where it fell.
      Vec3 fallen = bones_.front().bone->transform.Position();
      // Keeps the root's own height in case no ground is found within 3 units below the part.
      Vec3 standing(fallen.x, root.Position().y, fallen.z);
      RaycastHit ground;
      if (Physics::Raycast(fallen, Math::kDown, ground, kGroundSearch,
                           Physics::kDefaultRaycastLayers, QueryTriggers::Ignore))
        standing.y = ground.point.y;
      root.SetPosition(standing);
    }
    Ragdoll::Reassemble(bones_);
    bones_.clear();
  }
  // Switched on last, so the clips take over a hierarchy that is whole again.
  if (auto* animation = Owner().GetBehaviour<Animation>()) animation->SetEnabled(true);
}

// --- BodyPartsDamageNew ------------------------------------------------------------------

void BodyPartsDamageNew::Reflect(ClassBuilder<BodyPartsDamageNew>& c) {
  c.Field<&BodyPartsDamageNew::healthScript>("healthScript")
      .Field<&BodyPartsDamageNew::multiplier>("multiplier")
      .Operation<&BodyPartsDamageNew::ApplyDamage>("ApplyDamage");
}

void BodyPartsDamageNew::ApplyDamage(float damage) {
  // Goes in as a head shot, so a hit on such a part also earns headShotPoints and sets the
  // headshot flag. With a multiplier of 2, damage of 5 takes 10 hit points.
  if (EnemyDamageRagdollNew* health = healthScript.Get()) health->Headshot(multiplier * damage);
}

// --- RagdollSpawnerNew -------------------------------------------------------------------

void RagdollSpawnerNew::Reflect(ClassBuilder<RagdollSpawnerNew>& c) {
  c.Field<&RagdollSpawnerNew::deadReplacement>("deadReplacement")
      .Operation<&RagdollSpawnerNew::Die>("Die");
}

void RagdollSpawnerNew::CopyTransformsRecurse(const Transform& src, Transform& dst,
                                              const Vec3& velocity) {
  HealthControllerPlayer::CopyTransformsRecurse(src, dst, velocity);
}

void RagdollSpawnerNew::Die() {
  const SceneObject* replacement = deadReplacement.Get();
  if (!replacement) return;
  Transform& character = GetTransform();
  SceneObject& copy =
      World::Current().Instantiate(*replacement, character.Position(), character.Rotation());
  Vec3 velocity(0.0f);
  // A rigid body's velocity is preferred and the mover's is used without one, so the copy carries
  // on the character's motion; with neither it starts at rest.
  if (auto* body = Owner().GetBehaviour<Rigidbody>())
    velocity = body->velocity;
  else if (auto* mover = Owner().GetBehaviour<CharacterController>())
    velocity = mover->Velocity();
  // The pose is copied while the copy still has its full hierarchy to walk alongside the
  // character's; flattening first would break that match.
  CopyTransformsRecurse(character, copy.transform, velocity);
  // The links are dropped, because this copy is never put back together.
  Ragdoll::Flatten(copy);
  Owner().SetActive(false);
}
