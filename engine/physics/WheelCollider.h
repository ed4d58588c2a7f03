#pragma once
// WheelCollider: one wheel of a car, a suspension ray cast with a tyre, pushing on the nearest
// Rigidbody above it. Our own ray-cast vehicle, stepped with the physics.
//
// Each physics step the wheel casts from its centre down its object's -up axis, as far as
// suspensionDistance + radius. On ground, the spring (newtons per metre of compression beyond
// the rest point set by targetPosition) and damper (newtons per metre per second) push the body
// up at the wheel; the tyre then pushes along the ground: lengthwise to bring the contact's speed
// to the wheel's rolling speed, sideways to cancel the contact's sideways speed, each by its
// friction curve times the load, within the combined grip. The wheel's spin is its own state,
// driven by motorTorque, held back by brakeTorque and by the ground. Slips are in metres per
// second: forwardSlip is ground speed minus rolling speed along the wheel (positive while
// braking or skidding, negative while spinning up); sidewaysSlip is the ground speed across it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

class Collider;
class Rigidbody;
struct PhysicsInternals;

// Grip for a slip: rises linearly to extremumValue at extremumSlip, eases to asymptoteValue at
// asymptoteSlip, and stays there; the grip times stiffness times the load is the most force.
struct WheelFrictionCurve {
  float extremumSlip = 1.0f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 2.0f;
  float asymptoteValue = 0.75f;
  float stiffness = 1.0f;
  float Evaluate(float slip) const;
  static void Reflect(StructBuilder<WheelFrictionCurve>& c);
};

struct WheelHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 forwardDir{0.0f};
  Vec3 sidewaysDir{0.0f};
  float force = 0.0f;  // suspension force, newtons
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  Collider* collider = nullptr;
};

class WheelCollider : public Behaviour {
 public:
  Vec3 center{0.0f};  // in the object's local frame
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;  // rest point: 0 fully extended, 1 fully compressed
  float mass = 20.0f;           // of the wheel, for its spin
  float wheelDampingRate = 0.25f;
  WheelFrictionCurve forwardFriction{1.0f, 1.0f, 2.0f, 0.75f, 1.0f};
  WheelFrictionCurve sidewaysFriction{0.5f, 1.0f, 1.5f, 0.75f, 1.0f};
  float motorTorque = 0.0f;  // newton-metres, positive drives forward
  float brakeTorque = 0.0f;  // newton-metres, never negative
  float steerAngle = 0.0f;   // degrees about the object's up, positive turns right

  ~WheelCollider() override;

  bool IsGrounded() const { return grounded_; }
  // How far the spring is pressed in, metres (0 fully extended).
  float Compression() const { return compression_; }
  float Rpm() const;
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel's model belongs: at the end of the suspension, turned by steer and spin.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  Rigidbody* AttachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(ClassBuilder<WheelCollider>& c);

 private:
  friend struct PhysicsInternals;
  // Where this step's suspension ray runs, grown into the box [low, high] around it.
  void AimRay(Vec3& low, Vec3& high);
  // One physics step, along the aimed ray: suspension and tyre forces onto the body, whose
  // centre of mass (unmoved while its wheels run) is `bodyCenter`.
  void Simulate(PhysicsWorld::Impl& impl, Rigidbody& body, const Vec3& bodyCenter, float step);

  bool grounded_ = false;
  WheelHit hit_;
  float compression_ = 0.0f;      // metres, 0 fully extended
  float angularVelocity_ = 0.0f;  // radians per second
  float spinAngle_ = 0.0f;        // degrees
  bool registered_ = false;
  Vec3 rayOrigin_{0.0f};
  Vec3 rayUp_{0.0f, 1.0f, 0.0f};
  float reach_ = 0.0f;
  mutable Ref<Rigidbody> attached_;
};
