/*
 * Turns an aim point into a shot and points the rifle at it. Fire checks that the gun may shoot,
 * scatters the direction, then either raycasts and sends ApplyDamage up from the object hit, or
 * hands over to Lob, which launches a copied projectile with the velocity LobVelocity works out.
 * Reload and ShowTracer are routines started from Fire and share the ammunition count and the
 * effect objects with it. SoldierAim needs nothing from the firing: Update feeds the animator's
 * look-at, and LateUpdate then turns the rifle itself.
 */
#include "game/soldiers/SoldierCombat.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/soldiers/SoldierSenses.h"

namespace {
constexpr float kShortestLob = 0.4f;  // seconds of flight, however close the target

// A direction at most `degrees` off `direction`, spread evenly over the cone's disc.
Vec3 Scatter(const Vec3& direction, float degrees) {
  if (degrees <= 0.0f) return direction;
  // The cross product needs an axis that is not parallel to the direction, so a nearly vertical
  // one uses kRight; with kUp the side would have almost no length to normalize.
  Vec3 side = Math::Normalized(
      Math::Cross(direction, std::abs(direction.y) < 0.99f ? Math::kUp : Math::kRight));
  // The square root keeps shots from crowding the middle, because the outer rings of the disc hold
  // more area. With 4 degrees of spread a random value of 0.25 gives 2 degrees off.
  float off = degrees * std::sqrt(Random::Value());
  float around = Random::Range(0.0f, 360.0f);
  Vec3 axis = Math::Rotate(Math::AngleAxis(around, direction), side);
  return Math::Rotate(Math::AngleAxis(off, axis), direction);
}
}  // namespace

Vec3 LobVelocity(const Vec3& offset, float flightTime, float drag) {
  float h = Time::FixedDeltaTime();
  Vec3 gravity = Physics::Gravity();
  // At least one step, so that a flight time of zero does not lead to a division by zero below.
  float steps = std::max(flightTime / h, 1.0f);
  // After n steps from v0 the velocity is a^n × v0 + g × h × (1 + a + ... + a^(n−1)), with a the
  // drag's factor a step; summed over the flight's steps, the launch carries it h × reach × v0
  // and gravity pulls it g × h² × fall.
  float reach = steps;
  // Without drag each step adds one more g × h of speed, so the sum is 1 + 2 + ... + n: 50 steps
  // give 1275. The closed forms below divide by 1 − a, which would be zero here.
  float fall = 0.5f * steps * (steps + 1.0f);
  if (drag > 0.0f) {
    float a = 1.0f / (1.0f + drag * h);
    reach = a * (1.0f - std::pow(a, steps)) / (1.0f - a);
    fall = (steps - reach) / (1.0f - a);
  }
  return (offset - gravity * (h * h * fall)) / (h * reach);
}

// --- SoldierGun --------------------------------------------------------------------------

void SoldierGun::Reflect(ClassBuilder<SoldierGun>& c) {
  c.Field<&SoldierGun::muzzle>("muzzle")
      .Field<&SoldierGun::damage>("damage")
      .Field<&SoldierGun::range>("range")
      .Field<&SoldierGun::fireInterval>("fireInterval")
      .Field<&SoldierGun::layerMask>("layerMask")
      .Field<&SoldierGun::magazine>("magazine")
      .Field<&SoldierGun::ammo>("ammo")
      .Field<&SoldierGun::reloadTime>("reloadTime")
      .Field<&SoldierGun::shotSound>("shotSound")
      .Field<&SoldierGun::reloadSound>("reloadSound")
      .Field<&SoldierGun::volume>("volume")
      .Field<&SoldierGun::tracer>("tracer")
      .Field<&SoldierGun::tracerTime>("tracerTime")
      .Field<&SoldierGun::flash>("flash")
      .Field<&SoldierGun::hearingRadius>("hearingRadius")
      .Field<&SoldierGun::projectile>("projectile")
      .Field<&SoldierGun::lobSpeed>("lobSpeed")
      .Field<&SoldierGun::reloading>("reloading")
      .Field<&SoldierGun::shotsFired>("shotsFired")
      .Operation<&SoldierGun::Reload>("Reload")
      .Operation<&SoldierGun::ShowTracer>("ShowTracer");
}

SoldierShot SoldierGun::Fire(const Vec3& aimPoint, float spreadDegrees) {
  SoldierShot shot;
  double now = Time::GameTimeExact();
  if (!IsActiveAndEnabled() || reloading || now < nextShotTime_) return shot;
  // The reload starts with the first call that finds the magazine empty, not with the last round,
  // and that call returns an unfired shot.
  if (ammo <= 0) {
    StartRoutine(Reload());
    return shot;
  }
  const Transform& from = muzzle ? muzzle->transform : GetTransform();
  shot.from = from.Position();
  Vec3 toward = aimPoint - shot.from;
  // Leaves before any ammunition or time is spent, since an aim point on the muzzle gives no
  // direction.
  if (Math::SqrMagnitude(toward) < Math::kEpsilon) return shot;
  Vec3 direction = Scatter(Math::Normalized(toward), spreadDegrees);

  nextShotTime_ = now + double(fireInterval);
  --ammo;
  ++shotsFired;
  shot.fired = true;
  RaycastHit hit;
  if (const SceneObject* lobbed = projectile.Get()) {
    shot.lobbed = true;
    shot.to = shot.from + direction * glm::length(toward);
    Lob(*lobbed, shot.from, shot.to);
  } else if (Physics::Raycast(shot.from, direction, hit, range, uint32_t(layerMask),
                              QueryTriggers::Ignore)) {
    // Triggers are the hit boxes of squad mates and the like: shots pass them.
    shot.to = hit.point;
    shot.struck = hit.object;
    SendMessageUpwards(*hit.object, Msg::ApplyDamage, damage, Receiver::NotRequired);
  } else {
    shot.to = shot.from + direction * range;
  }
  PlayOneShotSound(shotSound, shot.from, volume, Random::Range(0.95f, 1.05f));
  SoldierSenses::ReportNoise(shot.from, hearingRadius);
  if (tracer || flash) {
    // Stopping the running routine first keeps an earlier shot's wait from hiding this shot's
    // effects too soon, as fireInterval may be set shorter than tracerTime.
    StopRoutine("ShowTracer");
    StartRoutine("ShowTracer");
    LineRenderer* line = shot.lobbed ? nullptr : tracer.Get();
    if (line) {
      line->SetPositionCount(2);
      line->SetPosition(0, shot.from);
      line->SetPosition(1, shot.to);
    }
  }
  return shot;
}

void SoldierGun::Lob(const SceneObject& original, const Vec3& from, const Vec3& to) {
  Vec3 offset = to - from;
  // The time comes from the ground distance alone: 30 m at 15 m/s takes 2 s, while 3 m would take
  // 0.2 s and is raised to 0.4 s. A lobSpeed below 1 counts as 1, which rules out dividing by
  // zero.
  float flight =
      std::max(glm::length(Vec2(offset.x, offset.z)) / std::max(lobSpeed, 1.0f), kShortestLob);
  const Rigidbody* body = original.GetBehaviour<Rigidbody>();
  Vec3 velocity = LobVelocity(offset, flight, body ? body->drag : 0.0f);
  SceneObject& copy = World::Current().Instantiate(original, from, Math::LookRotation(velocity));
  if (auto* launched = copy.GetBehaviour<Rigidbody>()) launched->velocity = velocity;
  // It leaves through the shooter's own body.
  std::vector<Collider*> own, shooter;
  copy.GetBehavioursInChildren(own);
  GetTransform().Root().Owner().GetBehavioursInChildren(shooter);
  for (Collider* a : own)
    for (Collider* b : shooter) Physics::IgnoreCollision(*a, *b);
}

// Hides what ShowTracer leaves on when it is stopped in the middle of its wait, as
// SoldierHealth::Die does.
void SoldierGun::OnDisable() {
  if (LineRenderer* line = tracer.Get()) line->SetEnabled(false);
  if (SceneObject* burst = flash.Get()) burst->SetActive(false);
}

Routine SoldierGun::ShowTracer() {
  if (LineRenderer* line = tracer.Get()) line->SetEnabled(true);
  if (SceneObject* burst = flash.Get()) burst->SetActive(true);
  co_await Wait(tracerTime);
  if (LineRenderer* line = tracer.Get()) line->SetEnabled(false);
  if (SceneObject* burst = flash.Get()) burst->SetActive(false);
}

Routine SoldierGun::Reload() {
  if (reloading) co_return;
  reloading = true;
  PlayOneShotSoundAtTimeScale(reloadSound, GetTransform().Position(), 0.8f);
  co_await Wait(reloadTime);
  ammo = magazine;
}

// --- SoldierAim --------------------------------------------------------------------------

void SoldierAim::Reflect(ClassBuilder<SoldierAim>& c) {
  c.Field<&SoldierAim::gun>("gun")
      .Field<&SoldierAim::aimPoint>("aimPoint")
      .Field<&SoldierAim::weight>("weight")
      .Field<&SoldierAim::bodyWeight>("bodyWeight");
}

void SoldierAim::Awake() {
  if (SceneObject* rifle = gun.Get()) gunRest_ = rifle->transform.LocalRotation();
}

void SoldierAim::Update() {
  if (auto* animator = Owner().GetBehaviour<Animator>()) {
    animator->SetLookAtPosition(aimPoint);
    animator->SetLookAtWeight(weight, bodyWeight, 1.0f, 0.0f, 0.4f);
  }
}

void SoldierAim::LateUpdate() {
  SceneObject* rifle = gun.Get();
  if (!rifle) return;
  Transform& transform = rifle->transform;
  // Each frame starts from the rest rotation. Turning on from the last frame's result would add
  // up, and a weight of 0.5 would creep onto the target instead of stopping halfway.
  transform.SetLocalRotation(gunRest_);
  if (weight <= 0.0f) return;
  Vec3 toward = aimPoint - transform.Position();
  if (Math::SqrMagnitude(toward) < Math::kEpsilon) return;
  transform.SetRotation(
      Math::Slerp(transform.Rotation(), Math::LookRotation(toward), Math::Clamp01(weight)));
}
