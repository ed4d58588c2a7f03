/*
 * Moves bullets by hand and turns what they hit into marks, effects, pushes and damage. "SetUp"
 * has to arrive before the first Update, since it places both positions and sets the velocity.
 * Update then advances `newPos`, lets SweepFlight cut it back to the first surface, deals with the
 * hit and ends with FinishFlight, after which gravity changes the velocity for the next step.
 * BulletNew can carry on through objects and remembers colliders by id, while BulletSimpleNew ends
 * at its first hit. Both attach what they leave through AttachAt, which hangs it under a
 * counter-scaled anchor on the target.
 */
#include "game/weapons/Projectiles.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/OneShotSound.h"
#include "game/weapons/WeaponTypes.h"

namespace {
constexpr const char* kGroundName = "Ground";
constexpr const char* kMarkAnchorName = "Bullet marks";
constexpr float kMarkLift = 0.01f;  // marks sit this far out along the surface normal
constexpr float kTracerDelay = 0.02f;
constexpr float kShellLifetime = 10.0f;
constexpr float kVisualLifetime = 0.05f;
constexpr float kGlassMarkLifetime = 3.0f;

int ColliderId(const Collider* collider) {
  return collider ? int(collider->GetHandle().slot) : 0;
}

template <class T>
const T* RandomElement(const std::vector<T>& items) {
  // Null for an empty list lets callers skip the effect. The index relies on Range leaving out its
  // upper bound: three items give 0, 1 or 2.
  if (items.empty()) return nullptr;
  return &items[size_t(Random::Range(0, int(items.size())))];
}

// The projectile's own (x, y, 1) in world space, x and y up to `spread` either way: added to
// the velocity every step, it makes the shot drift sideways.
Vec3 ScatterDirection(const Transform& projectile, float spread) {
  // Maps a random value from 0..1 onto -spread..spread: with spread 2, 0.25 gives 1 and 0.75 gives
  // -1. At speed 100 a sideways 1 carries the shot about one unit off for every 100 flown.
  float x = spread * (1.0f - 2.0f * Random::Value());
  float y = spread * (1.0f - 2.0f * Random::Value());
  return projectile.TransformDirection(Vec3(x, y, 1.0f));
}
}  // namespace

float SetUpElement(const std::vector<float>& info, int index) {
  return index < int(info.size()) ? info[size_t(index)] : 0.0f;
}

SceneObject& AttachAt(const SceneObject& original, const Vec3& point, const Vec3& normal,
                      SceneObject& attachTo) {
  World& world = attachTo.GetWorld();
  SceneObject& copy = world.Instantiate(original, point, Math::FromToRotation(Math::kUp, normal));
  copy.transform.SetParent(&MarkAnchor(attachTo), true);
  return copy;
}

void Push(Rigidbody* body, float impactForce, const Vec3& travel, const Vec3& point) {
  if (!body) return;
  // A force of 40 along +z gives (0, 10, 40). Acting at the hit point and not the centre, it can
  // also spin the body.
  body->AddForceAtPosition(impactForce * travel + Vec3(0.0f, impactForce / 4.0f, 0.0f), point);
}

const SceneObject* ImpactEffectFor(Name tag, const Ref<SceneObject>& concrete,
                                   const Ref<SceneObject>& blood, const Ref<SceneObject>& wood,
                                   const Ref<SceneObject>& metal, const Ref<SceneObject>* glass) {
  switch (SimpleImpactFor(tag, glass != nullptr)) {
    case SimpleImpact::Concrete:
      return concrete.Get();
    case SimpleImpact::Blood:
      return blood.Get();
    case SimpleImpact::Wood:
      return wood.Get();
    case SimpleImpact::Metal:
      return metal.Get();
    case SimpleImpact::Glass:
      return glass ? glass->Get() : nullptr;
    case SimpleImpact::None:
      break;
  }
  return nullptr;
}

void StartSimpleFlight(Behaviour& projectile, float spread, float speed, float lifetime,
                       Vec3& direction, Vec3& velocity, Vec3& newPos, Vec3& oldPos) {
  Transform& self = projectile.GetTransform();
  direction = ScatterDirection(self, spread);
  newPos = oldPos = self.Position();
  velocity = speed * self.Forward();
  projectile.Owner().GetWorld().Destroy(projectile.Owner(), lifetime);
}

bool SweepFlight(const Vec3& oldPos, Vec3& newPos, const Vec3& forward, uint32_t layerMask,
                 RaycastHit& hit, Vec3& travel) {
  Vec3 segment = newPos - oldPos;
  float length = Math::Magnitude(segment);
  // `travel` gets a direction even for an empty step, since callers turn visuals with
  // LookRotation(travel) and a zero vector has none.
  travel = length > 0.0f ? segment / length : forward;
  if (length <= 0.0f || !Physics::Raycast(oldPos, travel, hit, length, layerMask)) return false;
  newPos = hit.point;
  return true;
}

void FinishFlight(Transform& projectile, Vec3& oldPos, const Vec3& newPos) {
  // This takes the position before the move, so from the second step on a sweep spans two steps:
  // at 10 units a step, the third runs from 10 to 30. Stretches are therefore tested twice, and a
  // projectile that survives a hit has to recognise the collider it already met.
  oldPos = projectile.Position();
  projectile.SetPosition(newPos);
}

Transform& MarkAnchor(SceneObject& target) {
  // Reusing the anchor keeps one per object however many marks it takes. Its scale is worked out
  // once, at creation, and does not follow a target rescaled later.
  if (Transform* anchor = target.transform.Find(kMarkAnchorName)) return *anchor;
  SceneObject& anchor = target.GetWorld().CreateObject(kMarkAnchorName, &target.transform);
  Vec3 scale = target.transform.LossyScale();
  // The inverse cancels the target's scale: (14, 4, 0.4) gives about (0.07, 0.25, 2.5). An axis
  // scaled to 0 has no inverse and takes 1.
  for (int axis = 0; axis < 3; ++axis)
    scale[axis] = scale[axis] != 0.0f ? 1.0f / scale[axis] : 1.0f;
  anchor.transform.SetLocalScale(scale);
  return anchor.transform;
}

// Copies the pose once, so it must be called again whenever the anchor may have moved. The rider
// is not parented here, hence its explicit removal when the handle is dead.
void RideAnchor(SceneObject& rider, const Ref<SceneObject>& anchor) {
  SceneObject* on = anchor.Get();
  if (!on) {
    rider.GetWorld().Destroy(rider);
    return;
  }
  rider.transform.SetPositionAndRotation(on->transform.Position(), on->transform.Rotation());
}

// ---------------------------------------------------------------------------------------

void BulletNew::Awake() {
  if (rotate) rotate->SetActive(false);
}

// Until this runs `maxHits` is 0, which Update takes as a spent budget and removes the bullet. An
// array too short to hold the penetration ends the same way, since missing elements read as 0.
void BulletNew::SetUp(const std::vector<float>& info) {
  damage = SetUpElement(info, AdvancedBulletSetUp::kDamage);
  impactForce = SetUpElement(info, AdvancedBulletSetUp::kForce);
  maxHits = SetUpElement(info, AdvancedBulletSetUp::kPenetration);
  bulletGravity = SetUpElement(info, AdvancedBulletSetUp::kGravity);
  spread = SetUpElement(info, AdvancedBulletSetUp::kScatter);
  speed = SetUpElement(info, AdvancedBulletSetUp::kSpeed);
  // Zero gravity counts as not given and is replaced by a value from the speed: speed 500 gives
  // 20. A flight without drop therefore cannot be asked for with 0.
  if (bulletGravity == 0.0f) bulletGravity = speed / 25.0f;
  Transform& self = GetTransform();
  direction = ScatterDirection(self, spread);
  newPos = oldPos = self.Position();
  velocity = speed * self.Forward();
  Owner().GetWorld().Destroy(Owner(), destroyBulletAfter);
  if (rotate) rotate->SetActive(true);
}

void BulletNew::Update() {
  Transform& self = GetTransform();
  float dt = Time::DeltaTime();
  newPos += (velocity + direction) * dt;
  // Kept before the sweep may pull `newPos` back, so the backward ray below gets the full length.
  // With `oldPos` at 0, a step to 20 and a hit at 5, that ray runs 20 units and not 5.
  Vec3 start = newPos;
  Vec3 travel;
  uint32_t mask = uint32_t(layerMask);
  // Sweeps overlap, so the collider just entered can be found again on the next step. The id test
  // keeps it from charging the budget and dealing damage a second time.
  if (SweepFlight(oldPos, newPos, self.Forward(), mask, hit, travel) &&
      ColliderId(hit.collider) != id)
    EntryHit(travel);
  // A penetrated object is left where a ray cast back along the step first meets it.
  float length = Math::Magnitude(start - oldPos);
  RaycastHit back;
  if (length > 0.0f && penetrated && Physics::Raycast(newPos, -travel, back, length, mask) &&
      ColliderId(back.collider) != id2) {
    // ExitHit and LeaveMark read `hit`, so the backward ray's result replaces it just once it is
    // accepted as an exit.
    hit = back;
    ExitHit();
  }
  // Marks and damage are done by now. The lines below still use the bullet, so they rely on
  // Destroy not freeing it at once.
  if (maxHits <= 0.0f || hasHit) Owner().GetWorld().Destroy(Owner());
  FinishFlight(self, oldPos, newPos);
  velocity.y -= bulletGravity * dt;
  if (bulletRotation && rotate) rotate->transform.SetRotation(Math::LookRotation(travel));
}

void BulletNew::EntryHit(const Vec3& travel) {
  SceneObject& target = *hit.object;
  const PenetrationNew* penetration = target.GetBehaviour<PenetrationNew>();
  // With a budget of 3, an object of count 2 is passed and leaves 1, and the next of count 2 stops
  // the bullet. A budget equal to the count is accepted but falls to 0, which ends the bullet in
  // this same Update; flying on takes more than the count.
  if (!penetration || maxHits < float(penetration->count)) {
    hasHit = true;
  } else {
    penetrated = true;
    maxHits -= float(penetration->count);
  }
  hitType = EntrySurface(target.tag);
  LeaveMark(hitType, BulletMarksNew::kEntry);
  id = ColliderId(hit.collider);
  // What the damage does to the target may remove it: hold the body by handle.
  Ref<Rigidbody> body = hit.rigidbody;
  Vec3 point = hit.point;
  SendMessageUpwards(target, Msg::ApplyDamage, damage, Receiver::NotRequired);
  if (body) {
    Push(body.Get(), impactForce, travel, point);
    hasHit = true;  // a body that moves stops the bullet whatever its budget
  }
}

// Closes the pair begun by EntryHit: clearing `penetrated` stops the backward rays until the next
// entry, and `id2` keeps the same collider from receiving two exit marks in a row.
void BulletNew::ExitHit() {
  hitType = ExitSurface(hit.object->tag);
  LeaveMark(hitType, BulletMarksNew::kExit);
  id2 = ColliderId(hit.collider);
  penetrated = false;
}

void BulletNew::LeaveMark(HitTypeBullet surface, int typeOfProjectile) {
  if (!bulletMarksTemplate) return;
  SceneObject& mark =
      AttachAt(*bulletMarksTemplate, hit.point + hit.normal * kMarkLift, hit.normal, *hit.object);
  if (BulletMarksNew* marks = mark.GetBehaviour<BulletMarksNew>())
    marks->BulletHitObject(surface, typeOfProjectile);
}

void BulletNew::Reflect(ClassBuilder<BulletNew>& c) {
  c.Field<&BulletNew::damage>("damage")
      .Field<&BulletNew::impactForce>("impactForce")
      .Field<&BulletNew::maxHits>("maxHits")
      .Field<&BulletNew::bulletGravity>("bulletGravity")
      .Field<&BulletNew::spread>("spread")
      .Field<&BulletNew::speed>("speed")
      .Field<&BulletNew::destroyBulletAfter>("destroyBulletAfter")
      .Field<&BulletNew::bulletMarksTemplate>("bulletMarksTemplate")
      .Field<&BulletNew::rotate>("rotate")
      .Field<&BulletNew::bulletRotation>("bulletRotation")
      .Field<&BulletNew::layerMask>("layerMask")
      .Field<&BulletNew::velocity>("velocity")
      .Field<&BulletNew::direction>("direction")
      .Field<&BulletNew::newPos>("newPos")
      .Field<&BulletNew::oldPos>("oldPos")
      .Field<&BulletNew::hasHit>("hasHit")
      .Field<&BulletNew::penetrated>("penetrated")
      .Field<&BulletNew::hitType>("hitType")
      .Field<&BulletNew::id>("id")
      .Field<&BulletNew::id2>("id2")
      .Operation<&BulletNew::SetUp>("SetUp");
}

// ---------------------------------------------------------------------------------------

void BulletSimpleNew::Awake() {
  if (tracer) tracer->SetActive(false);
}

// The array is taken by value because a coroutine can outlive a reference to the caller's vector.
// The flight starts before the wait, so the bullet already moves while its tracer is hidden, and
// the tracer is tested again afterwards because it may have gone meanwhile.
Routine BulletSimpleNew::SetUp(std::vector<float> info) {
  damage = SetUpElement(info, SimpleBulletSetUp::kDamage);
  impactForce = SetUpElement(info, SimpleBulletSetUp::kForce);
  spread = SetUpElement(info, SimpleBulletSetUp::kScatter);
  speed = SetUpElement(info, SimpleBulletSetUp::kSpeed);
  StartSimpleFlight(*this, spread, speed, destroyBulletAfter, direction, velocity, newPos, oldPos);
  if (!tracer) co_return;
  co_await Wait(kTracerDelay);
  if (tracer) tracer->SetActive(true);
}

void BulletSimpleNew::Update() {
  Transform& self = GetTransform();
  float dt = Time::DeltaTime();
  newPos += (velocity + direction) * dt;
  Vec3 travel;
  if (SweepFlight(oldPos, newPos, self.Forward(), uint32_t(layerMask), hit, travel)) Impact(travel);
  FinishFlight(self, oldPos, newPos);
  velocity.y -= bulletGravity * dt;
  if (tracer) tracer->transform.SetRotation(Math::LookRotation(travel));
}

// The effect is attached while the target is sure to exist; the damage may then remove it, in
// which case the body's handle gives null and Push does nothing. A tag without an effect still
// takes damage and push.
void BulletSimpleNew::Impact(const Vec3& travel) {
  SceneObject& target = *hit.object;
  const SceneObject* effect = ImpactEffectFor(target.tag, Concrete, Blood, Wood, Metal, &Glass);
  World& world = Owner().GetWorld();
  if (effect) {
    SceneObject& copy = AttachAt(*effect, hit.point, hit.normal, target);
    world.Destroy(copy, effectLifetime);
  }
  Ref<Rigidbody> body = hit.rigidbody;
  Vec3 point = hit.point;
  SendMessageUpwards(target, Msg::ApplyDamage, damage, Receiver::NotRequired);
  Push(body.Get(), impactForce, travel, point);
  world.Destroy(Owner());
}

void BulletSimpleNew::Reflect(ClassBuilder<BulletSimpleNew>& c) {
  c.Field<&BulletSimpleNew::damage>("damage")
      .Field<&BulletSimpleNew::impactForce>("impactForce")
      .Field<&BulletSimpleNew::spread>("spread")
      .Field<&BulletSimpleNew::speed>("speed")
      .Field<&BulletSimpleNew::bulletGravity>("bulletGravity")
      .Field<&BulletSimpleNew::destroyBulletAfter>("destroyBulletAfter")
      .Field<&BulletSimpleNew::tracer>("tracer")
      .Field<&BulletSimpleNew::layerMask>("layerMask")
      .Field<&BulletSimpleNew::Concrete>("Concrete")
      .Field<&BulletSimpleNew::Wood>("Wood")
      .Field<&BulletSimpleNew::Metal>("Metal")
      .Field<&BulletSimpleNew::Blood>("Blood")
      .Field<&BulletSimpleNew::Glass>("Glass")
      .Field<&BulletSimpleNew::effectLifetime>("effectLifetime")
      .Field<&BulletSimpleNew::velocity>("velocity")
      .Field<&BulletSimpleNew::direction>("direction")
      .Field<&BulletSimpleNew::newPos>("newPos")
      .Field<&BulletSimpleNew::oldPos>("oldPos")
      .Operation<&BulletSimpleNew::SetUp>("SetUp");
}

void PenetrationNew::Reflect(ClassBuilder<PenetrationNew>& c) {
  c.Field<&PenetrationNew::count>("count");
}

// ---------------------------------------------------------------------------------------

bool BulletMarksNew::Particles(const std::vector<Ref<SceneObject>>& templates) {
  const Ref<SceneObject>* chosen = RandomElement(templates);
  if (!chosen || !*chosen) return false;
  Transform& self = GetTransform();
  SceneObject& copy = Owner().GetWorld().Instantiate(**chosen, self.Position(), self.Rotation());
  copy.transform.SetParent(&self, true);
  return true;
}

void BulletMarksNew::Sound(const std::vector<std::string>& clips, float volume) {
  const std::string* clip = RandomElement(clips);
  AudioSource* source = Owner().GetBehaviour<AudioSource>();
  if (clip && source) source->PlayOneShot(*clip, volume);
}

// The decal is chosen in the switch and applied at the end, so a surface whose required lists are
// empty returns before the texture is touched.
void BulletMarksNew::BulletHitObject(HitTypeBullet HitObject, int TypeOfProjectile) {
  bool entry = TypeOfProjectile == kEntry;
  const std::string* decal = nullptr;
  switch (HitObject) {
    case HitTypeBullet::BODY:
      if (BloodParticles.empty()) return;
      decal = &transparent;
      Particles(BloodParticles);
      break;
    case HitTypeBullet::CONCRETE:
      if (concrete.empty()) return;
      decal = RandomElement(concrete);
      if (entry) Sound(hitConcreteSound, hitVolume);
      break;
    case HitTypeBullet::WOOD:
      if (wood.empty() || WoodParticles.empty()) return;
      decal = RandomElement(wood);
      Particles(WoodParticles);
      if (entry) Sound(hitWoodSound, hitVolume);
      break;
    case HitTypeBullet::METAL:
      if (metal.empty()) return;
      decal = RandomElement(metal);
      if (entry) Sound(hitMetalSound, 1.0f);
      break;
    case HitTypeBullet::GLASS:
      if (glass.empty()) return;
      decal = RandomElement(glass);
      // Overwrites the template's lifetime on this copy, so glass marks go after 3 s whatever the
      // field says. It has to precede the Destroy below, which reads it.
      destroyAfter = kGlassMarkLifetime;
      break;
    case HitTypeBullet::SENTRYGUN:
      if (MetalParticles.empty()) return;
      decal = &transparent;
      Particles(MetalParticles);
      if (entry) Sound(hitMetalSound, hitVolume);
      break;
  }
  if (!decal) return;
  MeshRenderer* renderer = Owner().GetBehaviour<MeshRenderer>();
  if (!renderer) renderer = Owner().GetBehaviourInChildren<MeshRenderer>(true);
  if (renderer) renderer->GetMaterial().SetTexture(*decal);
  Owner().GetWorld().Destroy(Owner(), destroyAfter);
}

void BulletMarksNew::Reflect(ClassBuilder<BulletMarksNew>& c) {
  c.Field<&BulletMarksNew::concrete>("concrete")
      .Field<&BulletMarksNew::wood>("wood")
      .Field<&BulletMarksNew::metal>("metal")
      .Field<&BulletMarksNew::glass>("glass")
      .Field<&BulletMarksNew::transparent>("transparent")
      .Field<&BulletMarksNew::ConcreteParticles>("ConcreteParticles")
      .Field<&BulletMarksNew::WoodParticles>("WoodParticles")
      .Field<&BulletMarksNew::MetalParticles>("MetalParticles")
      .Field<&BulletMarksNew::BloodParticles>("BloodParticles")
      .Field<&BulletMarksNew::hitWoodSound>("hitWoodSound")
      .Field<&BulletMarksNew::hitMetalSound>("hitMetalSound")
      .Field<&BulletMarksNew::hitConcreteSound>("hitConcreteSound")
      .Field<&BulletMarksNew::hitVolume>("hitVolume")
      .Field<&BulletMarksNew::destroyAfter>("destroyAfter");
}

// ---------------------------------------------------------------------------------------

void Bullet::Awake() {
  Owner().GetWorld().Destroy(Owner(), kVisualLifetime);
}

void PlayShellDropSoundNew::Awake() {
  Owner().GetWorld().Destroy(Owner(), kShellLifetime);
}

void PlayShellDropSoundNew::OnCollisionEnter(const Collision& collision) {
  // The ground is known by its object name, not a tag. Touching anything else leaves `once` clear,
  // so a case that bounces off a wall first still sounds on landing.
  if (once || !collision.collider || collision.collider->Owner().name != kGroundName) return;
  if (const std::string* clip = RandomElement(shellDropSound))
    PlayOneShotSoundAtTimeScale(*clip, GetTransform().Position(), 0.7f);
  once = true;
  SetEnabled(false);
}

void PlayShellDropSoundNew::Reflect(ClassBuilder<PlayShellDropSoundNew>& c) {
  c.Field<&PlayShellDropSoundNew::shellDropSound>("shellDropSound")
      .Field<&PlayShellDropSoundNew::once>("once");
}
