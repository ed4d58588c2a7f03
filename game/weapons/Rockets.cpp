/*
 * Moves weapon projectiles frame by frame, decides what happens when they strike something, and
 * runs the sight check that marks a jet for homing. Rockets and arrows are hidden in Awake, get
 * their numbers through SetUp and then step in Update, where a sweep between oldPos and newPos
 * finds the hit. CheckTargetNew and RocketNew share no pointer: one renames the jet and the other
 * looks that name up in the world. Held objects are fetched through Get again each frame, because
 * they may have been destroyed in between.
 */
#include "game/weapons/Rockets.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "game/core/Vocabulary.h"
#include "game/weapons/Projectiles.h"
#include "game/weapons/ScriptWeapon.h"
#include "game/weapons/WeaponTypes.h"

namespace {
constexpr float kVisualDelay = 0.02f;
constexpr float kLockLookDelay = 0.5f;  // the rocket clears the tube before it looks for a lock
constexpr float kWarnDistance = 80.0f;  // the target is told to release flares
constexpr float kReachDistance = 4.0f;  // close enough to burst without touching
// From the default rate 1 to the default limit 5 this takes (5 - 1) / 5 = 0.8 seconds of homing.
constexpr float kTurnRateGain = 5.0f;   // per second, up to maxRotationSpeed
constexpr int kDirectHitDamage = 5000;
// Floor for the pause between lock tones; timer / 5 falls below it once the timer is under 0.35.
constexpr float kToneMinimumGap = 0.07f;

void SetVisible(const Ref<SceneObject>& visual, bool shown) {
  if (SceneObject* object = visual.Get()) object->SetActive(shown);
}

void Explode(const Ref<SceneObject>& explosion, const Vec3& at, const Quat& rotation) {
  if (const SceneObject* original = explosion.Get())
    World::Current().Instantiate(*original, at, rotation);
}
}  // namespace

// ---------------------------------------------------------------------------------------

void RocketNew::Awake() {
  SetVisible(rocketProjectile, false);
  StartRoutine(LookForLock());
}

// Looks once only, so a lock gained after this moment does not turn the rocket. The name it
// searches for is set by CheckTargetNew::Update.
Routine RocketNew::LookForLock() {
  co_await Wait(kLockLookDelay);
  SceneObject* locked = Owner().GetWorld().Find(ObjectNames::JetLock);
  if (!locked) co_return;
  target = locked;
  if (AudioSource* source = Owner().GetBehaviour<AudioSource>()) source->Play();
}

Routine RocketNew::SetUp(std::vector<float> info) {
  damage = SetUpElement(info, RocketSetUp::kDamage);
  speed = SetUpElement(info, RocketSetUp::kSpeed);
  newPos = oldPos = GetTransform().Position();
  // Scheduled before the early return below, so a rocket without a visual expires too.
  Owner().GetWorld().Destroy(Owner(), destroyRocketAfter);
  if (!rocketProjectile) co_return;
  co_await Wait(kVisualDelay);
  SetVisible(rocketProjectile, true);
}

void RocketNew::Update() {
  if (done_) return;
  Transform& self = GetTransform();
  float dt = Time::DeltaTime();
  // velocity is added to the forward direction before the scaling, so it counts in multiples of
  // speed: with speed 100, a velocity.y of -0.1 sinks the rocket 10 units a second.
  newPos += (self.Forward() + velocity) * speed * dt;
  Vec3 travel;
  bool struck = SweepFlight(oldPos, newPos, self.Forward(), uint32_t(layerMask), hit, travel);
  FinishFlight(self, oldPos, newPos);
  if (struck) {
    DirectHit();
    return;
  }
  SceneObject* chased = target.Get();
  if (!chased) {
    // No target, or it was destroyed on the way: on straight, falling ever more.
    if (SceneObject* visual = rocketProjectile.Get())
      visual->transform.SetRotation(Math::LookRotation(travel));
    velocity.y -= rocketGravity * dt;
    return;
  }
  World& world = Owner().GetWorld();
  Vec3 position = self.Position();
  // Inside this range the message goes out every frame. A flare that is found replaces the stored
  // target, so the rocket keeps after it in later frames, and flies straight on if that flare is
  // destroyed.
  if (Math::Distance(position, chased->transform.Position()) < kWarnDistance) {
    SendMessageUpwards(*chased, Msg::ChangeTarget, {}, Receiver::NotRequired);
    if (SceneObject* flare = world.Find(ObjectNames::AntiRocket)) chased = flare;
    target = chased;
  }
  // The test comes before the addition, so the rate may end slightly above the limit: 4.95 + 5 *
  // 0.02 = 5.05.
  if (rotationSpeed < maxRotationSpeed) rotationSpeed += kTurnRateGain * dt;
  Vec3 toTarget = chased->transform.Position() - position;
  // A zero vector gives no direction to look along, so the rotation is then kept. Otherwise the
  // slerp covers a share of the remaining angle: rate 5 in a 0.02 s frame turns a tenth of it.
  if (Math::SqrMagnitude(toTarget) > 0.0f)
    self.SetRotation(
        Math::Slerp(self.Rotation(), Math::LookRotation(toTarget), rotationSpeed * dt));
  // This way of bursting sends no damage message itself; it only spawns the explosion template.
  if (Math::Magnitude(toTarget) < kReachDistance) {
    Explode(explTemplate, position, self.Rotation());
    DestryRocket();
  }
}

// Reads the hit that SweepFlight filled in the same Update, so call it only after a sweep that
// struck.
void RocketNew::DirectHit() {
  Explode(explTemplate, hit.point, Math::FromToRotation(Math::kUp, hit.normal));
  if (hit.object)
    SendMessageUpwards(*hit.object, Msg::ApplyDamage, kDirectHitDamage, Receiver::NotRequired);
  DestryRocket();
  // Must follow DestryRocket, which plays the particle systems on the children; stopped any
  // earlier, the trails would be started again.
  for (const Ref<ParticleSystem>& effect : RocketEffects)
    if (ParticleSystem* particles = effect.Get()) particles->StopEmitting();
}

void RocketNew::DestryRocket() {
  // Makes a second call harmless, and the flag also keeps Update from flying a rocket that has
  // already burst.
  if (done_) return;
  done_ = true;
  std::vector<ParticleSystem*> effects;
  Owner().GetBehavioursInChildren(effects, true);
  // Systems on the rocket itself are left out because they go with it; those on children play on
  // after the children are detached below.
  for (ParticleSystem* particles : effects)
    if (&particles->Owner() != &Owner()) particles->Play();
  World& world = Owner().GetWorld();
  // The trails stay behind on their own until their particles have faded.
  std::vector<Transform*> children = GetTransform().Children();
  // Walks a copy of the child list, since detaching a child changes the parent's own list.
  for (Transform* child : children) {
    child->SetParent(nullptr, true);
    world.Destroy(child->Owner(), effectLifetime);
  }
  world.Destroy(Owner());
}

void RocketNew::Reflect(ClassBuilder<RocketNew>& c) {
  c.Field<&RocketNew::damage>("damage")
      .Field<&RocketNew::speed>("speed")
      .Field<&RocketNew::rocketGravity>("rocketGravity")
      .Field<&RocketNew::destroyRocketAfter>("destroyRocketAfter", FieldChecks::NonNegative)
      .Field<&RocketNew::rocketProjectile>("rocketProjectile")
      .Field<&RocketNew::layerMask>("layerMask")
      .Field<&RocketNew::explTemplate>("explTemplate")
      .Field<&RocketNew::RocketEffects>("RocketEffects")
      .Field<&RocketNew::rotationSpeed>("rotationSpeed")
      .Field<&RocketNew::maxRotationSpeed>("maxRotationSpeed")
      .Field<&RocketNew::effectLifetime>("effectLifetime", FieldChecks::NonNegative)
      .Field<&RocketNew::velocity>("velocity")
      .Field<&RocketNew::newPos>("newPos")
      .Field<&RocketNew::oldPos>("oldPos")
      .Field<&RocketNew::target>("target")
      .Operation<&RocketNew::SetUp>("SetUp")
      .Operation<&RocketNew::DestryRocket>("DestryRocket");
}

// ---------------------------------------------------------------------------------------

void CheckTargetNew::Awake() {
  if (!wepScript) wepScript = Owner().GetBehaviour<ScriptWeapon>();
}

// With a jet held, timer falls while the ray hits and the weapon is active with exactly one round
// left. It climbs back to timeToSetTarget while the ray hits nothing, and stands still when the
// ray hits but the weapon is not in that state. With the default 2, a jet is locked after two
// seconds in the sights.
void CheckTargetNew::Update() {
  float dt = Time::DeltaTime();
  Transform& self = GetTransform();
  SceneObject* held = target.Get();
  if (!Physics::Raycast(self.Position(), self.Forward(), hit, distance, uint32_t(layerMask))) {
    if (timer < timeToSetTarget) timer += dt;
    // The jet is freed only when timer is full again. Firing uses up the last round, which halts
    // the countdown but leaves the name JetLock; from near zero the release then takes about two
    // seconds by default, longer than the 0.5 s after which the rocket looks for that name.
    if (held && timer >= timeToSetTarget) {
      held->name = ObjectNames::JetAI;
      target = nullptr;
    }
  } else if (const ScriptWeapon* weapon = wepScript.Get();
             weapon && weapon->gunActive && weapon->bulletsLeft == 1) {
    // Only a jet bearing the free name is taken up, and only while none is held.
    if (!held && hit.object && hit.object->name == ObjectNames::JetAI) target = held = hit.object;
    if (held && timer > 0.0f) {
      timer -= dt;
      held->name = timer <= 0.0f ? ObjectNames::JetLock : ObjectNames::Jet;
    }
  }
  // With a start of 2, tones begin half a second into the lock. They go on at full lock, where
  // timer sits just below zero, for example 0.01 - 0.02 = -0.01. The routine is started each
  // frame, and its playing flag drops the surplus starts.
  if (timer > -0.1f && timer < 1.5f) StartRoutine(PlaySound());
}

Routine CheckTargetNew::PlaySound() {
  if (playing) co_return;
  playing = true;
  // The pause shortens as the lock nears: 0.3 s at timer 1.5, 0.2 s at 1.0.
  co_await Wait(std::max(timer / 5.0f, kToneMinimumGap));
  playing = false;
  AudioSource* source = Owner().GetBehaviour<AudioSource>();
  if (source && !hitTargetSound.empty()) source->PlayOneShot(hitTargetSound);
}

void CheckTargetNew::Reflect(ClassBuilder<CheckTargetNew>& c) {
  c.Field<&CheckTargetNew::timeToSetTarget>("timeToSetTarget", FieldChecks::NonNegative)
      .Field<&CheckTargetNew::timer>("timer")
      .Field<&CheckTargetNew::distance>("distance", FieldChecks::NonNegative)
      .Field<&CheckTargetNew::layerMask>("layerMask")
      .Field<&CheckTargetNew::target>("target")
      .Field<&CheckTargetNew::hitTargetSound>("hitTargetSound")
      .Field<&CheckTargetNew::playing>("playing")
      .Field<&CheckTargetNew::wepScript>("wepScript")
      .Operation<&CheckTargetNew::PlaySound>("PlaySound");
}

// ---------------------------------------------------------------------------------------

void ArrowNew::Awake() {
  SetVisible(arrowModel, false);
}

Routine ArrowNew::SetUp(std::vector<float> info) {
  damage = SetUpElement(info, SimpleBulletSetUp::kDamage);
  impactForce = SetUpElement(info, SimpleBulletSetUp::kForce);
  spread = SetUpElement(info, SimpleBulletSetUp::kScatter);
  speed = SetUpElement(info, SimpleBulletSetUp::kSpeed);
  StartSimpleFlight(*this, spread, speed, destroyArrowAfter, direction, velocity, newPos, oldPos);
  if (!arrowModel) co_return;
  co_await Wait(kVisualDelay);
  SetVisible(arrowModel, true);
}

void ArrowNew::Update() {
  Transform& self = GetTransform();
  // Once stuck, the arrow neither sweeps nor falls; it only follows its anchor.
  if (hasHit) {
    RideAnchor(Owner(), follow);
    return;
  }
  float dt = Time::DeltaTime();
  newPos += (velocity + direction) * dt;
  Vec3 travel;
  // ArrowHit has to run before FinishFlight, because it may pull newPos back to the contact point.
  if (SweepFlight(oldPos, newPos, self.Forward(), uint32_t(layerMask), hit, travel))
    ArrowHit(travel);
  FinishFlight(self, oldPos, newPos);
  velocity.y -= arrowGravity * dt;
  if (SceneObject* model = arrowModel.Get())
    model->transform.SetRotation(Math::LookRotation(travel));
}

void ArrowNew::ArrowHit(const Vec3& travel) {
  SceneObject& struck = *hit.object;
  World& world = Owner().GetWorld();
  Quat upToNormal = Math::FromToRotation(Math::kUp, hit.normal);
  // What the damage does may remove the target: hold what is needed after it by handle.
  Ref<SceneObject> struckRef = &struck;
  Ref<Rigidbody> body = hit.rigidbody;
  Vec3 point = hit.point;
  if (exploadingArrow) {
    SendMessageUpwards(struck, Msg::ApplyDamage, damage, Receiver::NotRequired);
    Explode(explTemplate, point, upToNormal);
    world.Destroy(Owner());
    SetEnabled(false);
    return;
  }
  // The effect is chosen by the target's tag and attached to it, so this comes before the damage
  // message, which may remove the target.
  if (const SceneObject* effect =
          ImpactEffectFor(struck.tag, Concrete, Blood, Wood, Metal, nullptr))
    world.Destroy(AttachAt(*effect, point, hit.normal, struck), effectLifetime);
  SendMessageUpwards(struck, Msg::ApplyDamage, damage, Receiver::NotRequired);
  SceneObject* stillThere = struckRef.Get();
  // A target that the damage removed, or one without a rigidbody, gets no anchor and the arrow
  // just stops below.
  if (body && stillThere) {
    // The anchor is a child of the struck object, so it moves with it, and it starts with the
    // rotation of the arrow's root. It has its own timed removal because it does not belong to the
    // arrow.
    SceneObject& anchor = world.CreateObject("Arrow anchor", &stillThere->transform);
    anchor.transform.SetPositionAndRotation(point, GetTransform().Root().Rotation());
    world.Destroy(anchor, destroyArrowAfter);
    if (Collider* own = Owner().GetBehaviour<Collider>()) own->isTrigger = true;
    follow = &anchor;
    hasHit = true;
    Push(body.Get(), impactForce, travel, point);
    newPos = point;
    return;
  }
  // Ends later updates only; the current Update still goes on to FinishFlight.
  SetEnabled(false);
}

// Hands the arrow to physics: the new body is pushed along its own negative z axis, and the script
// is switched off so that Update no longer sets the position as well.
void ArrowNew::ArrowAddRigidBody() {
  auto* body = Owner().AddBehaviour<Rigidbody>();
  body->drag = 1.0f;
  body->AddRelativeForce(Vec3(0.0f, 0.0f, -200.0f));
  SetEnabled(false);
}

void ArrowNew::Reflect(ClassBuilder<ArrowNew>& c) {
  c.Field<&ArrowNew::damage>("damage")
      .Field<&ArrowNew::impactForce>("impactForce")
      .Field<&ArrowNew::spread>("spread")
      .Field<&ArrowNew::speed>("speed")
      .Field<&ArrowNew::arrowGravity>("arrowGravity")
      .Field<&ArrowNew::destroyArrowAfter>("destroyArrowAfter", FieldChecks::NonNegative)
      .Field<&ArrowNew::arrowModel>("arrowModel")
      .Field<&ArrowNew::layerMask>("layerMask")
      .Field<&ArrowNew::Concrete>("Concrete")
      .Field<&ArrowNew::Wood>("Wood")
      .Field<&ArrowNew::Metal>("Metal")
      .Field<&ArrowNew::Blood>("Blood")
      .Field<&ArrowNew::effectLifetime>("effectLifetime", FieldChecks::NonNegative)
      .Field<&ArrowNew::exploadingArrow>("exploadingArrow")
      .Field<&ArrowNew::explTemplate>("explTemplate")
      .Field<&ArrowNew::velocity>("velocity")
      .Field<&ArrowNew::direction>("direction")
      .Field<&ArrowNew::newPos>("newPos")
      .Field<&ArrowNew::oldPos>("oldPos")
      .Field<&ArrowNew::hasHit>("hasHit")
      .Field<&ArrowNew::follow>("follow")
      .Operation<&ArrowNew::SetUp>("SetUp")
      .Operation<&ArrowNew::ArrowAddRigidBody>("ArrowAddRigidBody");
}

// ---------------------------------------------------------------------------------------

void LauncherNew::OnCollisionEnter(const Collision& collision) {
  // The message goes to the struck object alone, not up its parents, and only if the name matches
  // exactly.
  if (collision.collider && collision.collider->Owner().name == DamageTargetName)
    SendMessage(collision.collider->Owner(), Msg::ApplyDamage, Random::Range(minDamage, maxDamage),
                Receiver::NotRequired);
  // Whatever was struck, the grenade ends here, and with it the whole hierarchy from its root.
  World::Current().Destroy(GetTransform().Root().Owner());
}

void LauncherNew::Reflect(ClassBuilder<LauncherNew>& c) {
  c.Field<&LauncherNew::minDamage>("minDamage")
      .Field<&LauncherNew::maxDamage>("maxDamage")
      .Field<&LauncherNew::DamageTargetName>("DamageTargetName");
}
