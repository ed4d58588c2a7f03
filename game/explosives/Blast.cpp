/*
 * Applies blasts to whatever stands around them and handles the objects that set them off or show
 * them. ExplosionAdvancedNew goes off as it awakes: one pass shakes and hurts the player, a second
 * damages and pushes bodies, and both collect colliders through Overlaps and look each one up
 * again before use. ScripotExplosion replaces its own object with a blast template, while
 * EnabledExpoladNew plays a wreck's two bursts in sequence. FlashFade dims a light to nothing and
 * then switches itself off.
 */
#include "game/explosives/Blast.h"

#include <cmath>
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/core/Vocabulary.h"
#include "game/player/HealthControllerPlayer.h"

namespace {
constexpr float kShakeSeconds = 1.0f;
constexpr int kReceiverDamage = 10000;
constexpr float kPlayerHeight = 1.0f;  // the player is measured from a point this far up
constexpr float kSecondBurstDelay = 0.1f;
constexpr float kWreckBurstHeight = 5.0f;
constexpr float kWreckPieceDrag = 0.1f;
constexpr float kWreckSoundRange = 1000.0f;

// What a blast overlaps, held as handles: a receiver may remove colliders at once while the
// blast still walks the list. A receiver may also set off another blast there and then (a
// wreck, a fuel drum), so each level of such nesting has buffers of its own. They grow to the
// largest blast seen and are kept.
class Overlaps {
 public:
  Overlaps(const Vec3& centre, float radius) {
    // Adding a level may move the outer ones, but a moved vector keeps its heap buffer, so the
    // spans held by blasts still walking their lists stay valid.
    if (int(levels_.size()) <= depth_) levels_.emplace_back();
    Level& level = levels_[size_t(depth_++)];
    if (level.found.empty()) level.found.resize(256);
    int count = Physics::OverlapSphere(centre, radius, level.found, Physics::kAllLayers);
    // A full buffer may mean that colliders were left out, so it is doubled and the query
    // repeated: exactly 256 hits lead to a second query with room for 512.
    while (count == int(level.found.size())) {
      level.found.resize(level.found.size() * 2);
      count = Physics::OverlapSphere(centre, radius, level.found, Physics::kAllLayers);
    }
    level.handles.resize(size_t(count));
    for (int i = 0; i < count; ++i) level.handles[size_t(i)] = level.found[size_t(i)]->GetHandle();
    handles_ = level.handles;
  }
  // Gives the level back. This relies on objects ending in the reverse order of their creation, as
  // loop temporaries do; a copy would lower the depth twice, hence the deleted copy operations.
  ~Overlaps() { --depth_; }
  Overlaps(const Overlaps&) = delete;
  Overlaps& operator=(const Overlaps&) = delete;

  const Handle* begin() const { return handles_.data(); }
  const Handle* end() const { return handles_.data() + handles_.size(); }

 private:
  struct Level {
    std::vector<Collider*> found;
    std::vector<Handle> handles;
  };
  static inline std::vector<Level> levels_;
  static inline int depth_ = 0;
  std::span<const Handle> handles_;
};

// Yields null once the collider is gone, which is why both passes test the result before using it.
Collider* Resolve(Handle handle) {
  return Ref<Collider>::FromHandle(handle).Get();
}

// The falloff: full at the centre, nothing at the full radius.
float Closeness(const Vec3& centre, const Vec3& target, float radius) {
  // A zero radius counts as the far edge, which avoids the division and gives 0. With a radius of
  // 12, a target 3 away gets 0.75.
  float t = radius > 0.0f ? Math::Clamp01(Math::Distance(centre, target) / radius) : 1.0f;
  return 1.0f - t;
}

bool RayTowards(const Vec3& centre, const Vec3& target, float reach, RaycastHit& hit) {
  Vec3 towards = target - centre;
  float length = Math::Magnitude(towards);
  // A target exactly at the centre gives no direction, so the ray goes up instead of dividing by
  // zero.
  Vec3 direction = length > 0.0f ? towards / length : Math::kUp;
  return Physics::Raycast(centre, direction, hit, reach);
}
}  // namespace

// Creating the object is all it takes to set off the blast; the object then stays for
// explosionTimeout seconds.
void ExplosionAdvancedNew::Awake() {
  Detonate();
  Owner().GetWorld().Destroy(Owner(), explosionTimeout);
}

void ExplosionAdvancedNew::Detonate() {
  Vec3 centre = GetTransform().Position();
  PlayerPass(centre);
  ObjectPass(centre);
}

void ExplosionAdvancedNew::PlayerPass(const Vec3& centre) {
  float radius = explosionRadius;
  for (Handle handle : Overlaps(centre, radius)) {
    Collider* collider = Resolve(handle);
    if (!collider) continue;
    auto* player = collider->Owner().GetBehaviour<HealthControllerPlayer>();
    if (!player) continue;
    // The shake comes before the ray test, so a player behind cover or beyond a third of the
    // radius is shaken but not hurt.
    StartRoutine(player->Shake(kShakeSeconds));
    RaycastHit hit;
    // The first thing the ray meets must be this very collider, so anything solid in between
    // shields the player.
    if (!RayTowards(centre, player->GetTransform().Position(), radius / 3.0f, hit) ||
        hit.collider != collider)
      continue;
    float closeness = Closeness(
        centre, hit.object->transform.Position() + Vec3(0.0f, kPlayerHeight, 0.0f), radius);
    // The product is cut to a whole number before the halving, which cuts again: 0.75 of 101 is
    // 75.75, becomes 75 and then 37.
    player->ApplyDamage(int(closeness * explosionDamage) / 2);
  }
}

void ExplosionAdvancedNew::ObjectPass(const Vec3& centre) {
  float radius = explosionRadius;
  // Objects are gathered within a third of the radius, but the falloff runs over all of it. With a
  // radius of 12 the reach is 4, and an object positioned 4 away still gets two thirds of the
  // damage.
  float reach = radius / 3.0f;
  for (Handle handle : Overlaps(centre, reach)) {
    Collider* collider = Resolve(handle);
    if (!collider) continue;
    SceneObject& object = collider->Owner();
    // Receivers of this name take a flat amount, with no falloff and no ray test.
    if (object.name == ObjectNames::DamageReceiver)
      SendMessageUpwards(object, Msg::ApplyDamage, kReceiverDamage, Receiver::NotRequired);
    // The receiver may have removed the collider at once.
    collider = Resolve(handle);
    if (!collider) continue;
    // The body the collider belongs to: ragdoll parts and props carry their colliders on
    // objects below the body's own.
    Rigidbody* body = collider->AttachedRigidbody();
    if (!body) continue;
    RaycastHit hit;
    // The ray may meet another body on the way; then that one takes the damage and the push, not
    // the body it was aimed at.
    if (!RayTowards(centre, body->GetTransform().Position(), reach, hit) || !hit.rigidbody)
      continue;
    // Held as a handle because the damage message may remove the body; the push is given only if
    // it is still there.
    Ref<Rigidbody> struck = hit.rigidbody;
    double damage =
        double(Closeness(centre, hit.object->transform.Position(), radius) * explosionDamage);
    SendMessageUpwards(*hit.object, Msg::ApplyDamage, damage, Receiver::NotRequired);
    if (Rigidbody* pushed = struck.Get())
      pushed->AddExplosionForce(explosionPower, centre, radius, 0.0f);
  }
}

void ExplosionAdvancedNew::Reflect(ClassBuilder<ExplosionAdvancedNew>& c) {
  c.Field<&ExplosionAdvancedNew::explosionRadius>("explosionRadius", FieldChecks::NonNegative)
      .Field<&ExplosionAdvancedNew::explosionPower>("explosionPower", FieldChecks::NonNegative)
      .Field<&ExplosionAdvancedNew::explosionDamage>("explosionDamage")
      .Field<&ExplosionAdvancedNew::explosionTimeout>("explosionTimeout");
}

// ---------------------------------------------------------------------------------------

void ScripotExplosion::Activate() {
  World& world = Owner().GetWorld();
  const Transform& charge = GetTransform();
  if (const SceneObject* blast = expl.Get())
    world.Instantiate(*blast, charge.Position(), charge.Rotation());
  // The charge goes even when no blast template is set.
  world.Destroy(Owner());
}

void ScripotExplosion::Reflect(ClassBuilder<ScripotExplosion>& c) {
  c.Field<&ScripotExplosion::expl>("expl").Operation<&ScripotExplosion::Activate>("Activate");
}

// ---------------------------------------------------------------------------------------

Routine EnabledExpoladNew::Enable() {
  World& world = Owner().GetWorld();
  Vec3 position = GetTransform().Position();
  PlayAudioClip(explSound, position, 1.0f);
  if (const SceneObject* burst = explosion.Get())
    world.Instantiate(*burst, position + Vec3(0.0f, kWreckBurstHeight, 0.0f),
                      GetTransform().Rotation());
  // The first burst appears 5 units above the wreck at once; the second follows 0.1 s later at the
  // wreck's own position, read afresh in case it has moved.
  co_await Wait(kSecondBurstDelay);
  for (const Ref<Rigidbody>& piece : rigidb)
    if (Rigidbody* body = piece.Get()) body->drag = kWreckPieceDrag;
  if (const SceneObject* burst = explosion2.Get())
    world.Instantiate(*burst, GetTransform().Position(), GetTransform().Rotation());
  // destryAfter counts from the second burst, not from the call.
  world.Destroy(Owner(), destryAfter);
}

void EnabledExpoladNew::PlayAudioClip(const std::string& clip, const Vec3& position, float volume) {
  if (clip.empty()) return;
  // The source is adjusted after playback is requested, since the range is not among the call's
  // arguments.
  if (AudioSource* source = Audio::PlayClipAtPoint(clip, position, volume, 1.0f))
    source->maxDistance = kWreckSoundRange;
}

void EnabledExpoladNew::Reflect(ClassBuilder<EnabledExpoladNew>& c) {
  c.Field<&EnabledExpoladNew::explosion>("explosion")
      .Field<&EnabledExpoladNew::explosion2>("explosion2")
      .Field<&EnabledExpoladNew::destryAfter>("destryAfter")
      .Field<&EnabledExpoladNew::explSound>("explSound")
      .Field<&EnabledExpoladNew::rigidb>("rigidb")
      .Operation<&EnabledExpoladNew::Enable>("Enable");
}

// ---------------------------------------------------------------------------------------

void FlashFade::Awake() {
  light_ = Owner().GetBehaviour<Light>();
  if (light_) startIntensity_ = light_->intensity;
}

void FlashFade::Update() {
  if (!light_) return;
  age_ += Time::DeltaTime();
  // The fade is linear: with seconds at 0.5, an age of 0.1 leaves 0.8 of the starting intensity. A
  // duration of zero or less puts the light out at the first Update.
  float left = seconds > 0.0f ? 1.0f - Math::Clamp01(age_ / seconds) : 0.0f;
  light_->intensity = startIntensity_ * left;
  if (left <= 0.0f) {
    light_->SetEnabled(false);
    // Ends the updates once the light is out.
    SetEnabled(false);
  }
}

void FlashFade::Reflect(ClassBuilder<FlashFade>& c) {
  c.Field<&FlashFade::seconds>("seconds");
}
