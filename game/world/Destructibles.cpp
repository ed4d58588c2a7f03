/*
 * Turns damage and collisions into broken props. Each damage method ignores hits once hitPoints is
 * zero or below, so the lethal hit is the one that starts the ending: at once in
 * DestructionDamageNew, through a timed routine in ObjectDamageNew and GlassScriptNew. Glass can
 * also be broken directly by ShatterGlassHit, and the shatter flag tells the routine that this has
 * already happened. collidePhysics needs no hit points and reacts to one hard bump, while the two
 * debris classes schedule their own removal when they start.
 */
#include "game/world/Destructibles.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Vocabulary.h"
#include "game/ui/ManagerScore.h"

namespace {
constexpr float kWreckSwapSeconds = 0.3f;
constexpr float kShatterDelay = 0.1f;
constexpr float kShardPush = 0.5f;
constexpr float kBumpSpeed = 1.0f;
constexpr float kDebrisSeconds = 10.0f;

void PlayOn(SceneObject& object, const std::string& clip, float volume) {
  if (clip.empty()) return;
  if (AudioSource* source = object.GetBehaviour<AudioSource>()) source->PlayOneShot(clip, volume);
}

// The prop stays until its wreck has taken over, but no longer shows or blocks: the wreck
// stands where it stood.
void Vanish(SceneObject& prop) {
  std::vector<Collider*> colliders;
  prop.GetBehavioursInChildren(colliders);
  for (Collider* collider : colliders) collider->SetEnabled(false);
  std::vector<MeshRenderer*> renderers;
  prop.GetBehavioursInChildren(renderers);
  for (MeshRenderer* renderer : renderers) renderer->SetEnabled(false);
}
}  // namespace

// --- ObjectDamageNew ---------------------------------------------------------------------

void ObjectDamageNew::Start() {
  // A manager that is already set wins over the tag search. When neither gives one, damage still
  // works but draws no crosshair and adds no score.
  if (scoreManager) return;
  if (SceneObject* holder = Owner().GetWorld().FindWithTag(Tags::ScoreManager))
    scoreManager = holder->GetBehaviour<ManagerScore>();
}

void ObjectDamageNew::ApplyDamage(float damage) {
  // Besides stopping a second Destruction, this makes a prop left at the default 0 hit points
  // immune to damage.
  if (hitPoints <= 0.0f) return;
  hitPoints -= damage;
  // The crosshair call comes before the death test, so the lethal hit draws it too.
  ManagerScore* score = scoreManager.Get();
  if (score) score->DrawCrosshair();
  if (hitPoints <= 0.0f) StartRoutine(Destruction());
}

// Runs up to the wait as soon as the points are added, then removes the prop 0.3 seconds later.
// With no deadReplacement nothing is hidden, so the prop stays visible and solid for that time.
Routine ObjectDamageNew::Destruction() {
  if (ManagerScore* score = scoreManager.Get()) score->addScore(pointsToAdd);
  if (const SceneObject* wreck = deadReplacement.Get()) {
    // Out of the way first, or the wreck would be thrown clear of the prop's collider.
    Vanish(Owner());
    const Transform& own = GetTransform();
    SceneObject& copy = Owner().GetWorld().Instantiate(*wreck, own.Position(), own.Rotation());
    // The wreck carries on the prop's motion, which needs a Rigidbody on both; otherwise it keeps
    // the velocities it was created with.
    const Rigidbody* body = Owner().GetBehaviour<Rigidbody>();
    if (Rigidbody* copied = copy.GetBehaviour<Rigidbody>(); copied && body) {
      copied->velocity = body->velocity;
      copied->angularVelocity = body->angularVelocity;
    }
  }
  co_await Wait(kWreckSwapSeconds);
  Owner().GetWorld().Destroy(Owner());
}

// Damage arrives by the registered string, so "ApplyDamage" has to stay the same here and in the
// other breakable classes, even if a method is renamed.
void ObjectDamageNew::Reflect(ClassBuilder<ObjectDamageNew>& c) {
  c.Field<&ObjectDamageNew::hitPoints>("hitPoints")
      .Field<&ObjectDamageNew::pointsToAdd>("pointsToAdd")
      .Field<&ObjectDamageNew::deadReplacement>("deadReplacement")
      .Field<&ObjectDamageNew::scoreManager>("scoreManager")
      .Operation<&ObjectDamageNew::ApplyDamage>("ApplyDamage");
}

// --- DestructionDamageNew ----------------------------------------------------------------

void DestructionDamageNew::ApplyDamage(float damage) {
  if (hitPoints <= 0.0f) return;
  hitPoints -= damage;
  if (hitPoints > 0.0f) return;
  // Reached once, by the hit that takes hitPoints to zero or below. With 10 points, hits of 4 and
  // 4 leave 2, and a third 4 gives -2 and breaks the prop. Either object may be unset, in which
  // case its half of the swap is skipped.
  PlayOn(Owner(), destructionSound, 1.0f);
  if (SceneObject* broken = replacement.Get()) broken->SetActive(true);
  if (SceneObject* intact = hide.Get()) intact->SetActive(false);
  SetEnabled(false);
}

void DestructionDamageNew::Reflect(ClassBuilder<DestructionDamageNew>& c) {
  c.Field<&DestructionDamageNew::hitPoints>("hitPoints")
      .Field<&DestructionDamageNew::replacement>("replacement")
      .Field<&DestructionDamageNew::hide>("hide")
      .Field<&DestructionDamageNew::destructionSound>("destructionSound")
      .Operation<&DestructionDamageNew::ApplyDamage>("ApplyDamage");
}

// --- GlassScriptNew ----------------------------------------------------------------------

void GlassScriptNew::ApplyDamage(int damage) {
  if (hitPoints <= 0.0f) return;
  hitPoints -= float(damage);
  if (hitPoints <= 0.0f) StartRoutine(Shatter());
}

// Has two ways in. An unbroken pane waits 0.1 seconds, swaps to shards and then lets them lie for
// removeGlassAfter; a pane already broken by ShatterGlassHit skips straight to that second wait,
// so the swap and sound aren't repeated.
Routine GlassScriptNew::Shatter() {
  World& world = Owner().GetWorld();
  if (!shatter) {
    // Set before the first wait, so the pane counts as broken while the delay runs.
    shatter = true;
    co_await Wait(kShatterDelay);
    ShowShards();
    if (SceneObject* pane = normalGlass.Get()) world.Destroy(*pane);
    PlayOn(Owner(), destructionSound, 1.0f);
    // Cleared only after ShowShards has read it; clearing it earlier would drop the push.
    explPos = Vec3(0.0f);
  }
  co_await Wait(removeGlassAfter);
  if (SceneObject* shards = statteredGlass.Get()) world.Destroy(*shards);
  SetEnabled(false);
}

void GlassScriptNew::ShowShards() {
  SceneObject* shards = statteredGlass.Get();
  if (!shards) return;
  shards->SetActive(true);
  if (explPos == Vec3(0.0f)) return;
  // Points from the blast to this object and grows with the distance; each shard gets the same
  // velocity. With the object at (4, 1, 0) and the blast at (2, 1, 0), the push is (2, 0, 0) * 0.5
  // = (1, 0, 0).
  Vec3 push = (GetTransform().Position() - explPos) * kShardPush;
  std::vector<Rigidbody*> bodies;
  shards->GetBehavioursInChildren(bodies);
  for (Rigidbody* body : bodies) {
    // A kinematic body ignores its velocity, so the shards are released to the physics before the
    // push is set.
    body->isKinematic = false;
    body->useGravity = true;
    body->velocity = push;
  }
}

// Breaks the pane at once, without touching hitPoints or starting a timer. The shards are removed
// by Shatter, which still needs ApplyDamage to use up the hit points. Set explPos before the call
// if the shards should fly.
void GlassScriptNew::ShatterGlassHit() {
  if (SceneObject* pane = normalGlass.Get()) Owner().GetWorld().Destroy(*pane);
  shatter = true;
  ShowShards();
  PlayOn(Owner(), destructionSound, 1.0f);
}

void GlassScriptNew::Reflect(ClassBuilder<GlassScriptNew>& c) {
  c.Field<&GlassScriptNew::hitPoints>("hitPoints")
      .Field<&GlassScriptNew::normalGlass>("normalGlass")
      .Field<&GlassScriptNew::statteredGlass>("statteredGlass")
      .Field<&GlassScriptNew::shatter>("shatter")
      .Field<&GlassScriptNew::removeGlassAfter>("removeGlassAfter")
      .Field<&GlassScriptNew::destructionSound>("destructionSound")
      .Field<&GlassScriptNew::explPos>("explPos")
      .Operation<&GlassScriptNew::ApplyDamage>("ApplyDamage")
      .Operation<&GlassScriptNew::ShatterGlassHit>("ShatterGlassHit");
}

// --- collidePhysics ----------------------------------------------------------------------

void collidePhysics::OnCollisionEnter(const Collision& collision) {
  // A bump at exactly kBumpSpeed is still ignored, and a weak one leaves collided false, so a
  // later hard bump can count.
  if (collided || Math::Magnitude(collision.relativeVelocity) <= kBumpSpeed) return;
  collided = true;
  if (thisIsHedgeHigh) {
    World& world = Owner().GetWorld();
    if (const SceneObject* broken = HedgeHighpBrokPref.Get())
      world.Instantiate(*broken, GetTransform().Position(), GetTransform().Rotation());
    // The hedge goes even when no broken version is set; it then just disappears.
    world.Destroy(Owner());
    return;
  }
  // A prop that already has a body keeps it, with its settings; adding one is what lets a fixed
  // prop tumble.
  if (!Owner().GetBehaviour<Rigidbody>()) Owner().AddBehaviour<Rigidbody>();
}

void collidePhysics::Reflect(ClassBuilder<collidePhysics>& c) {
  c.Field<&collidePhysics::collided>("collided")
      .Field<&collidePhysics::thisIsHedgeHigh>("thisIsHedgeHigh")
      .Field<&collidePhysics::HedgeHighpBrokPref>("HedgeHighpBrokPref");
}

// --- SelfDestroy, DestryAfterNew ---------------------------------------------------------

void SelfDestroy::Start() {
  if (!aSource) aSource = Owner().GetBehaviour<AudioSource>();
  // Two clips are the minimum because the draw starts at index 1: with three clips it picks 1 or
  // 2. The indexing relies on Range leaving out its upper bound.
  if (crashsound.size() >= 2)
    if (AudioSource* source = aSource.Get())
      source->PlayOneShot(crashsound[size_t(Random::Range(1, int(crashsound.size())))]);
  // Removal is scheduled whether or not a sound was played.
  Owner().GetWorld().Destroy(Owner(), kDebrisSeconds);
}

void SelfDestroy::Reflect(ClassBuilder<SelfDestroy>& c) {
  c.Field<&SelfDestroy::crashsound>("crashsound").Field<&SelfDestroy::aSource>("aSource");
}

void DestryAfterNew::Start() {
  Owner().GetWorld().Destroy(Owner(), destroyAfter);
}

void DestryAfterNew::Reflect(ClassBuilder<DestryAfterNew>& c) {
  c.Field<&DestryAfterNew::destroyAfter>("destroyAfter");
}
