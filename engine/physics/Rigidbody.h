#pragma once
// Rigidbody: makes its object (with the colliders on it and its children) a simulated body.
//
// Fields are read by every physics step, so scene data and game code set them directly.
// `velocity` and `angularVelocity` (radians per second, world space) are the body's state at the
// end of the last step; writing them sets the body's velocity for the next one. Forces and
// impulses are gathered and applied at the next step. A kinematic body is not moved by physics:
// it follows its transform (or MovePosition/MoveRotation) and pushes dynamic bodies aside.
// A disabled Rigidbody is no body at all: its colliders become static scenery until re-enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

struct BodyProxy;
struct PhysicsInternals;

enum class ForceMode : int {
  Force,           // newtons, over the step
  Acceleration,    // metres per second squared, over the step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody : public Behaviour {
 public:
  float mass = 1.0f;
  // Linear and angular drag: velocity shrinks by 1 / (1 + drag × step) each step.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  // Centre of mass in the object's local frame (metres from its origin).
  Vec3 centerOfMass{0.0f};
  Vec3 velocity{0.0f};
  Vec3 angularVelocity{0.0f};

  ~Rigidbody() override;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  // A push away from `position` of `force` × (1 − distance / radius) (full force when radius is
  // 0), measured to the centre of mass; nothing beyond the radius. The push points from the
  // explosion, lowered by `upwardsModifier` metres, to the centre of mass, so a positive
  // modifier lifts.
  void AddExplosionForce(float force, const Vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Kinematic bodies move there over the next step (and push what is in the way); dynamic ones
  // are placed there at the next step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  Vec3 WorldCenterOfMass() const;
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(ClassBuilder<Rigidbody>& c);

 private:
  friend struct PhysicsInternals;
  // Gathered until the next step, in world space.
  struct Pending {
    Vec3 force{0.0f};
    Vec3 torque{0.0f};
    Vec3 impulse{0.0f};
    Vec3 angularImpulse{0.0f};
    Vec3 velocityChange{0.0f};
    Vec3 angularVelocityChange{0.0f};
    bool any = false;
    bool hasPosition = false;
    bool hasRotation = false;
    bool sleep = false;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  BodyProxy* proxy_ = nullptr;
  Pending pending_;
};
