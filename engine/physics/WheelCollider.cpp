/*
 * Turns one suspension ray per wheel and step into forces on the body above, and carries the
 * wheel's spin and compression from step to step. AimRay has to run before Simulate, which casts
 * along the origin, axis and reach stored there. Simulate pushes through AddForce and AddTorque,
 * which only gather, so wheels run one after another read the same body velocity. The contact,
 * compression and spin it leaves behind are what GetGroundHit, Rpm and GetWorldPose report between
 * steps.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/Rigidbody.h"

namespace {
// Used to turn a wheel's load into the mass it carries: 2943 N stands for 300 kg.
constexpr float kGravity = 9.81f;

PhysicsWorld::Impl* BackendOf(const Behaviour& behaviour) {
  PhysicsWorld* physics = PhysicsWorld::Of(behaviour.Owner().GetWorld());
  return physics ? &physics->Backend() : nullptr;
}

float Signum(float value) {
  return value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : 0.0f;
}

// The body's own push at a point, with its centre of mass found once for all its wheels.
void PushAt(Rigidbody& body, const Vec3& bodyCenter, const Vec3& force, const Vec3& point) {
  body.AddForce(force);
  body.AddTorque(glm::cross(point - bodyCenter, force));
}
}  // namespace

// The sign of the slip is dropped, so callers put the direction back. With the default curve a
// slip of 0.5 gives 0.5, 1.5 gives 0.875 halfway down the ease, and 3 gives 0.75.
float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::abs(slip);
  float grip;
  if (s <= extremumSlip) {
    grip = extremumSlip > 0.0f ? extremumValue * s / extremumSlip : extremumValue;
  } else if (s < asymptoteSlip) {
    // The divisor is positive here, since slip lies strictly between the two points. If
    // asymptoteSlip is not above extremumSlip, this branch is never taken and grip drops straight
    // to asymptoteValue.
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    grip = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
  } else {
    grip = asymptoteValue;
  }
  return grip * stiffness;
}

void WheelFrictionCurve::Reflect(StructBuilder<WheelFrictionCurve>& c) {
  c.Field<&WheelFrictionCurve::extremumSlip>("extremumSlip")
      .Field<&WheelFrictionCurve::extremumValue>("extremumValue")
      .Field<&WheelFrictionCurve::asymptoteSlip>("asymptoteSlip")
      .Field<&WheelFrictionCurve::asymptoteValue>("asymptoteValue")
      .Field<&WheelFrictionCurve::stiffness>("stiffness");
}

WheelCollider::~WheelCollider() {
  if (!registered_) return;
  if (PhysicsWorld::Impl* impl = BackendOf(*this)) impl->RemoveWheel(*this);
}

void WheelCollider::OnEnable() {
  if (PhysicsWorld::Impl* impl = BackendOf(*this)) impl->AddWheel(*this);
}

void WheelCollider::OnDisable() {
  // Stops GetGroundHit from handing out the old contact while the wheel is disabled.
  grounded_ = false;
  if (PhysicsWorld::Impl* impl = BackendOf(*this)) impl->RemoveWheel(*this);
}

Rigidbody* WheelCollider::AttachedRigidbody() const {
  // Kept from the last search, which asks every behaviour on the way up what it is; a body that
  // is gone or no longer above the wheel is searched for again.
  if (Rigidbody* body = attached_.Get())
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
      if (t == &body->GetTransform()) return body;
  Rigidbody* body = Owner().GetBehaviourInParent<Rigidbody>();
  // A null result never passes the check above, so a wheel without a body searches again on each
  // call.
  attached_ = body;
  return body;
}

float WheelCollider::Rpm() const {
  // 10 radians per second is about 95.5 turns per minute.
  return angularVelocity_ * 60.0f / (2.0f * Math::kPi);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& transform = GetTransform();
  // With 0.3 m of travel and 0.1 m pressed in, the wheel sits 0.2 m below its centre point.
  position = transform.TransformPoint(center) -
             transform.Up() * std::max(0.0f, suspensionDistance - compression_);
  // The rightmost turn applies first: the model rolls about its own axle, then the axle is
  // steered. Swapped, a steered wheel would wobble as it rolls.
  rotation = transform.Rotation() * Math::AngleAxis(steerAngle, Math::kUp) *
             Math::AngleAxis(spinAngle_, Math::kRight);
}

// The box is only ever widened, so one box can gather several wheels, and the caller must give it
// its starting value.
void WheelCollider::AimRay(Vec3& low, Vec3& high) {
  const Transform& transform = GetTransform();
  rayUp_ = transform.Up();
  rayOrigin_ = transform.TransformPoint(center);
  reach_ = std::max(0.0f, suspensionDistance) + std::max(radius, 1e-3f);
  Vec3 end = rayOrigin_ - rayUp_ * reach_;
  low = glm::min(low, glm::min(rayOrigin_, end));
  high = glm::max(high, glm::max(rayOrigin_, end));
}

void WheelCollider::Simulate(PhysicsWorld::Impl& impl, Rigidbody& body, const Vec3& bodyCenter,
                             float step) {
  // The step is a divisor below. Returning here keeps the last contact and spin as they were.
  if (step <= 0.0f) return;
  const Transform& transform = GetTransform();
  Vec3 up = rayUp_;
  // Inertia of a solid disc, 2.5 for the default 20 kg and 0.5 m. The floor keeps the divisions
  // below finite when mass or radius is zero.
  float inertia = std::max(0.5f * mass * radius * radius, 1e-3f);
  // Must be read before compression_ is overwritten, as the damper works from the difference.
  // After a step in the air it is 0, so landing 0.1 m deep in a 0.02 s step counts as 5 m/s.
  float previousCompression = compression_;
  RaycastHit ray;
  grounded_ = impl.RaycastNear(rayOrigin_, -up, reach_, &ray);
  float reach = reach_;
  if (!grounded_) {
    // In the air the wheel spins free: driven, braked and slowed by its bearings.
    compression_ = 0.0f;
    hit_ = WheelHit{};
    float spin = angularVelocity_ + motorTorque / inertia * step;
    // Braking stops at zero spin, so a strong brake holds the wheel and cannot turn it backwards.
    spin = Math::MoveTowards(spin, 0.0f, std::max(0.0f, brakeTorque) / inertia * step);
    angularVelocity_ = spin / (1.0f + wheelDampingRate * step);
    spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * step * Math::kRad2Deg, 360.0f);
    return;
  }
  // With the default reach of 0.8 m, ground at 0.6 m gives 0.2 m. Ground closer than the radius is
  // capped at full travel.
  compression_ = std::clamp(reach - ray.distance, 0.0f, std::max(0.0f, suspensionDistance));
  hit_.point = ray.point;
  hit_.normal = ray.normal;
  hit_.collider = ray.collider;
  // Forces do not move a kinematic body, so the wheel records contact and compression and leaves
  // its spin alone.
  if (body.isKinematic) {
    hit_.force = 0.0f;
    return;
  }

  // Suspension: spring beyond the rest point, damper on the compression speed; it never pulls.
  float compressionSpeed = (compression_ - previousCompression) / step;
  float rest = std::clamp(targetPosition, 0.0f, 1.0f) * suspensionDistance;
  // By default the rest point is 0.15 m, so a steady 0.2 m gives 35000 × 0.05 = 1750 N. The floor
  // matters when the spring extends fast and the damper term outweighs it.
  float load = std::max(0.0f, spring * (compression_ - rest) + damper * compressionSpeed);
  PushAt(body, bodyCenter, up * load, ray.point);

  // Tyre frame on the ground.
  Vec3 steered = Math::AngleAxis(steerAngle, up) * transform.Forward();
  Vec3 forward = Math::Normalized(steered - ray.normal * glm::dot(steered, ray.normal));
  Vec3 sideways = Math::Normalized(glm::cross(ray.normal, forward));
  Vec3 ground = body.velocity + glm::cross(body.angularVelocity, ray.point - bodyCenter);
  float along = glm::dot(ground, forward);
  float across = glm::dot(ground, sideways);
  // The share of the body this wheel carries, to keep a step's push from overshooting.
  float carried = std::max(load / kGravity, 1.0f);

  // Lengthwise: spin and ground force solved together (implicitly, so a light wheel on a heavy
  // car stays stable), then held to the friction curve.
  float spin = angularVelocity_ + motorTorque / inertia * step;
  spin = Math::MoveTowards(spin, 0.0f, std::max(0.0f, brakeTorque) / inertia * step);
  // Slope of the rising part of the curve, in newtons per metre per second of slip.
  float stiffness = load * forwardFriction.stiffness * forwardFriction.extremumValue /
                    std::max(forwardFriction.extremumSlip, 1e-3f);
  // Solves for the spin left after the ground has pushed back during this step. With inertia 2.5,
  // stiffness 3000, radius 0.5, step 0.02, spin 20 and ground speed 9, it gives 320 / 17.5 =
  // 18.29, a slip of 0.14 instead of 1.
  float coupled = (inertia * spin + stiffness * radius * along * step) /
                  (inertia + stiffness * radius * radius * step);
  float slip = coupled * radius - along;
  float push;
  if (std::abs(slip) <= forwardFriction.extremumSlip) {
    push = stiffness * slip;
    spin = coupled;
  } else {
    // Past the peak the straight slope no longer holds, so the force comes from the curve and its
    // reaction is taken off the uncoupled spin.
    push = Signum(slip) * load * forwardFriction.Evaluate(slip);
    spin -= push * radius * step / inertia;
  }
  // At most the force that would cancel the slip within the step: 300 kg slipping at 0.1 m/s over
  // 0.02 s allows 1500 N.
  push = std::clamp(push, -carried * std::abs(slip) / step, carried * std::abs(slip) / step);

  // Sideways: against the sliding, by the curve.
  float grip = -Signum(across) * load * sidewaysFriction.Evaluate(across);
  float most = carried * std::abs(across) / step;
  grip = std::clamp(grip, -most, most);

  // Both share one grip.
  float peakAlong = load * forwardFriction.stiffness * forwardFriction.extremumValue;
  float peakAcross = load * sidewaysFriction.stiffness * sidewaysFriction.extremumValue;
  if (peakAlong > 0.0f && peakAcross > 0.0f) {
    // Shares of the two peaks combine as an ellipse: 0.8 and 0.6 just fit, while two full shares
    // make 1.41 and each is cut to about 0.71. A zero peak skips this, as it would be a divisor.
    float used = std::hypot(push / peakAlong, grip / peakAcross);
    if (used > 1.0f) {
      push /= used;
      grip /= used;
    }
  }
  PushAt(body, bodyCenter, forward * push + sideways * grip, ray.point);

  angularVelocity_ = spin;
  spinAngle_ = std::fmod(spinAngle_ + angularVelocity_ * step * Math::kRad2Deg, 360.0f);
  hit_.forwardDir = forward;
  hit_.sidewaysDir = sideways;
  hit_.force = load;
  // Uses the spin after the ground's reaction, with the opposite sign to the local slip above.
  hit_.forwardSlip = along - spin * radius;
  hit_.sidewaysSlip = across;
}

void WheelCollider::Reflect(ClassBuilder<WheelCollider>& c) {
  c.Field<&WheelCollider::center>("center")
      .Field<&WheelCollider::radius>("radius")
      .Field<&WheelCollider::suspensionDistance>("suspensionDistance")
      .Field<&WheelCollider::spring>("spring")
      .Field<&WheelCollider::damper>("damper")
      .Field<&WheelCollider::targetPosition>("targetPosition")
      .Field<&WheelCollider::mass>("mass")
      .Field<&WheelCollider::wheelDampingRate>("wheelDampingRate")
      .Field<&WheelCollider::forwardFriction>("forwardFriction")
      .Field<&WheelCollider::sidewaysFriction>("sidewaysFriction")
      .Field<&WheelCollider::motorTorque>("motorTorque")
      .Field<&WheelCollider::brakeTorque>("brakeTorque")
      .Field<&WheelCollider::steerAngle>("steerAngle");
}
