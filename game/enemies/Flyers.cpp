/*
 * Moves flying objects round closed lists of points. The jet flies along its own nose while its
 * rotation eases toward the current waypoint, so it sweeps through curves; a timer skips a point
 * it cannot reach, and its model rolls apart from the flight path. ChangeTarget runs beside that
 * as a routine, renaming the jet and dropping flares. The eagle moves straight at its target
 * instead.
 */
#include "game/enemies/Flyers.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace {
constexpr float kWaypointReach = 15.0f;
constexpr float kWaypointGiveUp = 10.7f;  // seconds before a waypoint not reached is skipped
// The give-up timer counts below this. A takeNextWPTimer set to 11 or more stands still, and
// giving up is off until a waypoint is reached and resets it.
constexpr float kTimerCap = 11.0f;
constexpr float kFlareGap = 0.1f;
constexpr int kFlaresPerWarning = 2;
constexpr float kFlareForwardImpulse = 20.0f;
constexpr float kPointReach = 3.0f;

// A field check gives the complaint as text, or null when the value is fine.
const char* TooFewWaypoints(const void* value) {
  const auto& points = *static_cast<const std::vector<Ref<SceneObject>>*>(value);
  return points.size() < 2 ? "a jet route needs at least two waypoints" : nullptr;
}
}  // namespace

void FollowWaypointsNew::NextWaypoint() {
  takeNextWPTimer = 0.0f;
  currentWaypoint = currentWaypoint + 1 < int(waypoint.size()) ? currentWaypoint + 1 : 0;
}

void FollowWaypointsNew::Update() {
  if (waypoint.empty()) return;
  // currentWaypoint is a reflected field, so it can hold an index outside the list; such a value
  // restarts the loop.
  if (currentWaypoint < 0 || currentWaypoint >= int(waypoint.size())) currentWaypoint = 0;
  SceneObject* point = waypoint[size_t(currentWaypoint)].Get();
  if (!point) return;
  Transform& self = GetTransform();
  float dt = Time::DeltaTime();
  Vec3 goal = point->transform.Position();
  if (Math::Distance(self.Position(), goal) < kWaypointReach) {
    NextWaypoint();
  } else {
    self.SetPosition(self.Position() + self.Forward() * speed * dt);
  }
  if (takeNextWPTimer < kTimerCap) {
    takeNextWPTimer += dt;
    if (takeNextWPTimer > kWaypointGiveUp) NextWaypoint();
  }
  // Read again, since NextWaypoint may have moved the index above.
  point = waypoint[size_t(currentWaypoint)].Get();
  if (!point) return;
  Vec3 toPoint = point->transform.Position() - self.Position();
  if (Math::SqrMagnitude(toPoint) <= 0.0f) return;
  // The turn closes a share of the remaining angle: at 0.5 and 0.02 s, one hundredth per frame.
  self.SetRotation(Math::Slerp(self.Rotation(), Math::LookRotation(toPoint), rotationSpeed * dt));
  if (SceneObject* model = jetModel.Get()) {
    Vec3 forward = self.Forward();
    float angle = Math::Angle(toPoint, forward);
    // The sign of the cross product tells the side: flying along +z with the point at +x gives y =
    // -1 for unit vectors, so the roll is -90 degrees.
    float roll = Math::Cross(toPoint, forward).y < 0.0f ? -angle : angle;
    Transform& banked = model->transform;
    banked.SetLocalRotation(
        Math::Slerp(banked.LocalRotation(), Math::Euler(0.0f, 0.0f, roll), dt * tiltSpeed));
  }
}

Routine FollowWaypointsNew::ChangeTarget() {
  if (!enabledAntiRocket) co_return;
  for (int i = 0; i < kFlaresPerWarning; ++i) {
    // The wait comes first, so the flares leave about 0.1 s and 0.2 s after the routine starts.
    co_await Wait(kFlareGap);
    Owner().name = GOTarget;
    const SceneObject* original = antiRocket.Get();
    if (!original) continue;
    Transform& self = GetTransform();
    World& world = Owner().GetWorld();
    SceneObject& flare = world.Instantiate(*original, self.Position(), self.Rotation());
    if (auto* body = flare.GetBehaviour<Rigidbody>()) {
      // The push is in the jet's own axes: up to 5 to either side, up to 5 down and 20 forward,
      // then turned into world space.
      Vec3 push(Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 0.0f), kFlareForwardImpulse);
      body->AddForce(self.TransformDirection(push), ForceMode::Impulse);
    }
    flare.name = AntiGOTarget;
    world.Destroy(flare, flareLifetime);
  }
}

void FollowWaypointsNew::Reflect(ClassBuilder<FollowWaypointsNew>& c) {
  c.Field<&FollowWaypointsNew::waypoint>("waypoint", TooFewWaypoints)
      .Field<&FollowWaypointsNew::currentWaypoint>("currentWaypoint")
      .Field<&FollowWaypointsNew::speed>("speed")
      .Field<&FollowWaypointsNew::rotationSpeed>("rotationSpeed")
      .Field<&FollowWaypointsNew::jetModel>("jetModel")
      .Field<&FollowWaypointsNew::tiltSpeed>("tiltSpeed")
      .Field<&FollowWaypointsNew::takeNextWPTimer>("takeNextWPTimer")
      .Field<&FollowWaypointsNew::antiRocket>("antiRocket")
      .Field<&FollowWaypointsNew::enabledAntiRocket>("enabledAntiRocket")
      .Field<&FollowWaypointsNew::GOTarget>("GOTarget")
      .Field<&FollowWaypointsNew::AntiGOTarget>("AntiGOTarget")
      .Field<&FollowWaypointsNew::flareLifetime>("flareLifetime", FieldChecks::NonNegative)
      .Operation<&FollowWaypointsNew::ChangeTarget>("ChangeTarget");
}

// ---------------------------------------------------------------------------------------

void EagleMover::Update() {
  if (Targets.empty()) return;
  if (CurrentTargetNumber < 0 || CurrentTargetNumber >= int(Targets.size()))
    CurrentTargetNumber = 0;
  SceneObject* point = Targets[size_t(CurrentTargetNumber)].Get();
  if (!point) return;
  Transform& self = GetTransform();
  step = speed * Time::DeltaTime();
  Vec3 goal = point->transform.Position();
  if (Math::SqrMagnitude(goal - self.Position()) > 0.0f) self.LookAt(goal);
  // MoveTowards stops at the goal, so a long frame cannot overshoot the point.
  self.SetPosition(Math::MoveTowards(self.Position(), goal, step));
  if (Math::Distance(self.Position(), goal) < kPointReach)
    CurrentTargetNumber =
        CurrentTargetNumber + 1 < int(Targets.size()) ? CurrentTargetNumber + 1 : 0;
}

void EagleMover::Reflect(ClassBuilder<EagleMover>& c) {
  c.Field<&EagleMover::Targets>("Targets")
      .Field<&EagleMover::CurrentTargetNumber>("CurrentTargetNumber")
      .Field<&EagleMover::speed>("speed")
      .Field<&EagleMover::step>("step");
}
