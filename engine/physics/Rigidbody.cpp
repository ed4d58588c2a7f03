/*
 * Turns the pushes, moves and sleep requests of game code into entries in pending_, and has the
 * physics backend add or remove the body as the component is enabled, disabled or destroyed.
 * Relative and explosion calls work out a world-space vector and pass it to AddForce or AddTorque,
 * so the mode rules live there. Nothing here changes velocity or angularVelocity, so a push does
 * not show in GetPointVelocity when it is made.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
PhysicsWorld::Impl* BackendOf(const Behaviour& behaviour) {
  PhysicsWorld* physics = PhysicsWorld::Of(behaviour.Owner().GetWorld());
  return physics ? &physics->Backend() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
  // A null proxy_ means there is no backend body to remove, so the world is not looked up either.
  if (!proxy_) return;
  if (PhysicsWorld::Impl* impl = BackendOf(*this)) impl->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld::Impl* impl = BackendOf(*this)) impl->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (!proxy_) return;
  if (PhysicsWorld::Impl* impl = BackendOf(*this)) impl->RemoveBody(*this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.force += force;
      break;
    case ForceMode::Acceleration:
      // Mass is taken at the time of the call: 2 m/s² on a 3 kg body adds 6 N, and changing mass
      // afterwards does not rescale it.
      pending_.force += force * mass;
      break;
    case ForceMode::Impulse:
      pending_.impulse += force;
      break;
    case ForceMode::VelocityChange:
      pending_.velocityChange += force;
      break;
  }
  pending_.any = true;
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(GetTransform().TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += torque;
      break;
    case ForceMode::Acceleration:
      // Turned into a change of spin here, because a torque giving this acceleration would depend
      // on the body's inertia. 10 rad/s² with a 0.02 s step adds 0.2 rad/s.
      pending_.angularVelocityChange += torque * Time::FixedDeltaTime();
      break;
    case ForceMode::Impulse:
      pending_.angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      pending_.angularVelocityChange += torque;
      break;
  }
  pending_.any = true;
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
  AddTorque(GetTransform().TransformDirection(localTorque), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  // Adds the straight part and also sets pending_.any, so the turning part below need not set it.
  AddForce(force, mode);
  Vec3 arm = position - WorldCenterOfMass();
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += glm::cross(arm, force);
      break;
    case ForceMode::Acceleration:
      pending_.torque += glm::cross(arm, force * mass);
      break;
    case ForceMode::Impulse:
      pending_.angularImpulse += glm::cross(arm, force);
      break;
    case ForceMode::VelocityChange:
      // The change is weighted by mass to get an angular impulse, so the turn still depends on the
      // body's inertia, unlike AddTorque in this mode. 2 m/s on 3 kg at a 1 m arm adds 6.
      pending_.angularImpulse += glm::cross(arm, force * mass);
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  Vec3 center = WorldCenterOfMass();
  float distance = glm::distance(center, position);
  if (radius > 0.0f && distance > radius) return;
  // With force 100, radius 10 and distance 4 the falloff is 0.6 and the push 60. A zero or
  // negative radius skips the cutoff above as well.
  float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  Vec3 away = center - (position - Vec3(0.0f, upwardsModifier, 0.0f));
  float length = glm::length(away);
  // A blast right at the centre of mass gives no direction and would divide by zero, so it pushes
  // straight up.
  away = length > 1e-6f ? away / length : Math::kUp;
  AddForce(away * (force * falloff), mode);
}

void Rigidbody::Sleep() {
  PhysicsWorld::Impl* impl = BackendOf(*this);
  if (proxy_ && impl && proxy_->inWorld) {
    impl->SleepBody(*proxy_);
    pending_.sleep = false;
  } else {
    // Outside the world the request is only remembered. IsSleeping reports it until then, and
    // WakeUp cancels it.
    pending_.sleep = true;
  }
}

void Rigidbody::WakeUp() {
  pending_.sleep = false;
  if (PhysicsWorld::Impl* impl = BackendOf(*this); proxy_ && impl) impl->WakeBody(*proxy_);
}

bool Rigidbody::IsSleeping() const {
  PhysicsWorld::Impl* impl = BackendOf(*this);
  if (proxy_ && impl && proxy_->inWorld) return impl->BodySleeping(*proxy_);
  return pending_.sleep;
}

void Rigidbody::MovePosition(const Vec3& position) {
  // A later call before the step replaces this target, whereas forces add up.
  pending_.hasPosition = true;
  pending_.position = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  pending_.hasRotation = true;
  pending_.rotation = glm::normalize(rotation);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  const Transform& transform = GetTransform();
  // Only position and rotation are applied, so the object's scale does not stretch centerOfMass.
  return transform.Position() + transform.Rotation() * centerOfMass;
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  return velocity + glm::cross(angularVelocity, worldPoint - WorldCenterOfMass());
}

void Rigidbody::Reflect(ClassBuilder<Rigidbody>& c) {
  c.Field<&Rigidbody::mass>("mass")
      .Field<&Rigidbody::drag>("drag")
      .Field<&Rigidbody::angularDrag>("angularDrag")
      .Field<&Rigidbody::useGravity>("useGravity")
      .Field<&Rigidbody::isKinematic>("isKinematic")
      .Field<&Rigidbody::freezeRotation>("freezeRotation")
      .Field<&Rigidbody::centerOfMass>("centerOfMass")
      .Field<&Rigidbody::velocity>("velocity")
      .Field<&Rigidbody::angularVelocity>("angularVelocity")
      .Operation<&Rigidbody::Sleep>("Sleep")
      .Operation<&Rigidbody::WakeUp>("WakeUp");
}
