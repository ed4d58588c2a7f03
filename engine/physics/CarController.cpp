/*
 * Simulates a car's drivetrain on top of a rigid body and its wheel colliders. Awake hands mass
 * and balance to the body and records each tyre's own stiffness; after that, every FixedUpdate
 * turns the input fields into a gear, an engine speed and a torque, writes motor, brake, steering
 * and grip to the wheels, and pushes on the body with anti-roll and downforce. The readings it
 * leaves behind are plain fields. CheckTuning is registered as a load check and guards the values
 * this arithmetic divides by or clamps between.
 */
#include "engine/physics/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace {
constexpr float kKmh = 3.6f;
// Below this the car counts as stopped: the pedal that was braking now backs up or pulls away.
constexpr float kStoppedSpeed = 1.0f;
// A tyre sliding faster than this, lengthwise or across, skids.
constexpr float kSkidSlip = 2.5f;

}  // namespace

void CarWheel::Reflect(StructBuilder<CarWheel>& s) {
  s.Field<&CarWheel::collider>("collider")
      .Field<&CarWheel::steer>("steer")
      .Field<&CarWheel::drive>("drive")
      .Field<&CarWheel::handbrake>("handbrake");
}

// Two straight lines meeting at the peak. With the default speeds, 2200 rpm lies halfway up the
// first and gives 80 % of full torque, 5000 rpm halfway down the second and gives 75 %. The clamp
// lets a standing car pull with its idle torque, and needs idleRpm no higher than maxRpm.
float CarController::EngineTorqueAt(float rpm) const {
  float r = std::clamp(rpm, idleRpm, maxRpm);
  float share = r < peakTorqueRpm
                    ? Math::Lerp(0.6f, 1.0f, Math::InverseLerp(idleRpm, peakTorqueRpm, r))
                    : Math::Lerp(1.0f, 0.5f, Math::InverseLerp(peakTorqueRpm, maxRpm, r));
  return maxEngineTorque * share;
}

void CarController::Awake() {
  body_ = Owner().GetBehaviour<Rigidbody>();
  if (body_) {
    body_->mass = mass;
    body_->centerOfMass = centerOfMass;
  }
  // FixedUpdate overwrites the live stiffness each step, so it scales these copies; scaling the
  // live value would shrink the grip again and again. They are indexed like wheels, which must not
  // grow after this.
  sideStiffness_.resize(wheels.size());
  forwardStiffness_.resize(wheels.size());
  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* wheel = wheels[i].collider.Get();
    sideStiffness_[i] = wheel ? wheel->sidewaysFriction.stiffness : 1.0f;
    forwardStiffness_[i] = wheel ? wheel->forwardFriction.stiffness : 1.0f;
  }
  engineRpm = idleRpm;
}

// Moves at most one gear per physics step, judged by the engine speed in the current gear; reverse
// is left alone. The shift points must lie far enough apart that the speed after a change does not
// trigger the opposite one.
void CarController::ChooseGear() {
  int top = int(gearRatios.size());
  if (gear < 0 || top == 0) return;
  if (engineRpm > shiftUpRpm && gear < top) {
    ++gear;
  } else if (engineRpm < shiftDownRpm && gear > 1) {
    --gear;
  }
}

// With 12000 N/m, a left wheel compressed 0.02 m and a right one 0.07 m give 600 N: down at the
// left contact, up at the right. An airborne wheel has no contact point, so its half is skipped.
// The caller has already made sure that body_ is set.
void CarController::ApplyAntiRoll(size_t left, size_t right, const Vec3& up) {
  WheelCollider* a = wheels[left].collider.Get();
  WheelCollider* b = wheels[right].collider.Get();
  if (!a || !b) return;
  WheelHit hitA, hitB;
  bool groundA = a->GetGroundHit(hitA), groundB = b->GetGroundHit(hitB);
  if (!groundA && !groundB) return;
  // The more compressed side pushes down on the other: the body leans less and both keep load.
  float force = (b->Compression() - a->Compression()) * antiRoll;
  if (groundA) body_->AddForceAtPosition(up * -force, hitA.point);
  if (groundB) body_->AddForceAtPosition(up * force, hitB.point);
}

void CarController::FixedUpdate() {
  const Transform& transform = GetTransform();
  position = transform.Position();
  if (!body_ || body_->isKinematic) {
    speed = forwardSpeed = 0.0f;
    return;
  }
  float step = Time::FixedDeltaTime();
  Vec3 velocity = body_->velocity;
  speed = glm::length(velocity);
  forwardSpeed = glm::dot(velocity, transform.Forward());

  bool driving = Driving();
  float throttle = driving ? std::clamp(throttleInput, -1.0f, 1.0f) : 0.0f;
  float steerTarget = driving ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;
  bool handbrake = driving && handbrakeInput;
  // At the default rate and a 0.02 s step this moves 0.05, so centre to full lock takes 0.4 s.
  steer_ = Math::MoveTowards(steer_, steerTarget, steerRate * step);
  // At 80 km/h of a 160 km/h top speed the default lock is halfway, 21 degrees.
  float lock = Math::Lerp(maxSteerAngle, steerAngleAtTopSpeed,
                          std::abs(forwardSpeed) * kKmh / std::max(topSpeed, 1.0f));

  // The pedal against the motion brakes; once stopped it drives that way.
  if (throttle < 0.0f && forwardSpeed < kStoppedSpeed) gear = -1;
  // Rolling back at 5 m/s, a forward pedal leaves reverse engaged and so brakes; first gear comes
  // in once the car is slower than 1 m/s. The gear test keeps a higher forward gear from being
  // reset.
  if (throttle > 0.0f && forwardSpeed > -kStoppedSpeed && gear < 0) gear = 1;
  bool braking = (throttle < 0.0f && gear > 0) || (throttle > 0.0f && gear < 0);

  int driven = 0;
  float wheelRpm = 0.0f;
  for (const CarWheel& wheel : wheels)
    if (wheel.drive && wheel.collider) {
      ++driven;
      wheelRpm += std::abs(wheel.collider->Rpm());
    }
  wheelRpm = driven > 0 ? wheelRpm / float(driven) : 0.0f;
  // Forward gears count from 1, so gear 1 reads the first ratio. Reverse has a positive ratio too;
  // the torque's sign is turned further down.
  auto ratioOf = [&](int g) {
    float box = g < 0 ? reverseRatio : gearRatios.empty() ? 1.0f : gearRatios[size_t(g - 1)];
    return box * finalDriveRatio;
  };
  // Worked out in the old gear for the shift decision, then again in the gear chosen: 500 wheel
  // rpm at an overall 12 is 6000, and after shifting up to an overall 8 it is 4000.
  engineRpm = std::clamp(wheelRpm * ratioOf(gear), idleRpm, maxRpm);
  ChooseGear();
  float ratio = ratioOf(gear);
  engineRpm = std::clamp(wheelRpm * ratio, idleRpm, maxRpm);

  float pedal = braking ? 0.0f : std::abs(throttle);
  // A cut pedal burns no fuel and brings in engine braking below. The speed test uses the whole
  // velocity, so it limits reverse as well.
  if (fuel <= 0.0f || speed * kKmh >= topSpeed || wheelRpm * ratio >= maxRpm) pedal = 0.0f;
  fuel = std::max(0.0f, fuel - fuelPerSecond * pedal * step);
  // The total is shared equally: 200 Nm at full pedal, an overall ratio of 12, 0.85 efficiency and
  // two driven wheels give 1020 Nm each.
  float wheelTorque =
      driven > 0 ? EngineTorqueAt(engineRpm) * pedal * ratio * drivetrainEfficiency / float(driven)
                 : 0.0f;
  if (gear < 0) wheelTorque = -wheelTorque;
  float brake = braking ? brakeTorque * std::abs(throttle) : 0.0f;
  if (!driving) brake = brakeTorque;  // parked or left: the brakes hold it

  Vec3 up = transform.Up();
  slipVelocity = 0.0f;
  skidding = false;
  for (size_t i = 0; i < wheels.size(); ++i) {
    const CarWheel& wheel = wheels[i];
    WheelCollider* collider = wheel.collider.Get();
    if (!collider) continue;
    collider->steerAngle = wheel.steer ? steer_ * lock : 0.0f;
    collider->motorTorque = wheel.drive ? wheelTorque : 0.0f;
    float hold = brake;
    if (wheel.drive && pedal == 0.0f && !braking) hold += engineBraking;
    if (wheel.handbrake && handbrake) hold += handbrakeTorque;
    collider->brakeTorque = hold;
    float grip = 1.0f;
    WheelHit hit;
    if (collider->GetGroundHit(hit)) {
      if (hit.collider) {
        Name tag = hit.collider->Owner().tag;
        for (Name loose : looseGroundTags)
          if (tag == loose) grip = looseGroundGrip;
      }
      float slip = std::hypot(hit.forwardSlip, hit.sidewaysSlip);
      slipVelocity = std::max(slipVelocity, slip);
      // Each direction is tested alone: slips of 2 and 2 read 2.83 in slipVelocity but do not
      // count as a skid.
      if (std::abs(hit.forwardSlip) > kSkidSlip || std::abs(hit.sidewaysSlip) > kSkidSlip)
        skidding = true;
    }
    collider->forwardFriction.stiffness = forwardStiffness_[i] * grip;
    // Only sideways grip drops with the handbrake, which lets the tail swing out. On loose ground
    // the default factors multiply to 0.324.
    collider->sidewaysFriction.stiffness =
        sideStiffness_[i] * grip * (wheel.handbrake && handbrake ? handbrakeGrip : 1.0f);
  }
  // A last wheel without a partner gets no anti-roll bar.
  for (size_t i = 0; i + 1 < wheels.size(); i += 2) ApplyAntiRoll(i, i + 1, up);
  // Grows with the square of speed along the car's own down axis: 1350 N at 30 m/s by default.
  body_->AddForce(up * (-downforce * speed * speed));
}

std::string CarController::CheckTuning(std::string& field) const {
  // Returns true when the value fails, that is when it is zero, negative, infinite or NaN, and
  // names the field at fault.
  auto positive = [&](float value, const char* name) {
    if (std::isfinite(value) && value > 0.0f) return false;
    field = name;
    return true;
  };
  if (wheels.empty()) {
    field = "wheels";
    return "a car needs its wheels";
  }
  if (gearRatios.empty()) {
    field = "gearRatios";
    return "a car needs at least one gear ratio";
  }
  for (float ratio : gearRatios)
    if (positive(ratio, "gearRatios")) return "every gear ratio must be above 0";
  if (positive(finalDriveRatio, "finalDriveRatio")) return "must be above 0";
  if (positive(reverseRatio, "reverseRatio")) return "must be above 0";
  if (positive(mass, "mass")) return "a car needs a mass above 0 kg";
  if (positive(maxEngineTorque, "maxEngineTorque")) return "must be above 0";
  // Keeps the bounds of the rpm clamps in order.
  if (positive(maxRpm - idleRpm, "maxRpm")) return "must be above idleRpm";
  return {};
}

void CarController::Reflect(ClassBuilder<CarController>& c) {
  c.Field<&CarController::wheels>("wheels")
      .Field<&CarController::mass>("mass")
      .Field<&CarController::centerOfMass>("centerOfMass")
      .Field<&CarController::maxEngineTorque>("maxEngineTorque")
      .Field<&CarController::idleRpm>("idleRpm")
      .Field<&CarController::peakTorqueRpm>("peakTorqueRpm")
      .Field<&CarController::maxRpm>("maxRpm")
      .Field<&CarController::gearRatios>("gearRatios")
      .Field<&CarController::reverseRatio>("reverseRatio")
      .Field<&CarController::finalDriveRatio>("finalDriveRatio")
      .Field<&CarController::drivetrainEfficiency>("drivetrainEfficiency")
      .Field<&CarController::shiftUpRpm>("shiftUpRpm")
      .Field<&CarController::shiftDownRpm>("shiftDownRpm")
      .Field<&CarController::topSpeed>("topSpeed")
      .Field<&CarController::brakeTorque>("brakeTorque")
      .Field<&CarController::handbrakeTorque>("handbrakeTorque")
      .Field<&CarController::handbrakeGrip>("handbrakeGrip")
      .Field<&CarController::engineBraking>("engineBraking")
      .Field<&CarController::maxSteerAngle>("maxSteerAngle")
      .Field<&CarController::steerAngleAtTopSpeed>("steerAngleAtTopSpeed")
      .Field<&CarController::steerRate>("steerRate")
      .Field<&CarController::antiRoll>("antiRoll")
      .Field<&CarController::downforce>("downforce")
      .Field<&CarController::looseGroundTags>("looseGroundTags")
      .Field<&CarController::looseGroundGrip>("looseGroundGrip")
      .Field<&CarController::fuel>("fuel")
      .Field<&CarController::fuelPerSecond>("fuelPerSecond")
      .Field<&CarController::hitPoints>("hitPoints")
      .Field<&CarController::throttleInput>("throttleInput")
      .Field<&CarController::steerInput>("steerInput")
      .Field<&CarController::handbrakeInput>("handbrakeInput")
      .Field<&CarController::driveActive>("driveActive")
      .Field<&CarController::controlsEnabled>("controlsEnabled")
      .Field<&CarController::position>("position")
      .Field<&CarController::speed>("speed")
      .Field<&CarController::forwardSpeed>("forwardSpeed")
      .Field<&CarController::engineRpm>("engineRpm")
      .Field<&CarController::gear>("gear")
      .Field<&CarController::slipVelocity>("slipVelocity")
      .Field<&CarController::skidding>("skidding")
      .LoadCheck<&CarController::CheckTuning>();
}

// Driving looks at engineRunning alone here; controlsEnabled is kept in step for code that reads
// it.
void EngineStartCarController::StartEngine() {
  engineRunning = true;
  controlsEnabled = true;
}

// From the next physics step the inputs are ignored and full brakes hold the car.
void EngineStartCarController::StopEngine() {
  engineRunning = false;
  controlsEnabled = false;
}

void EngineStartCarController::Reflect(ClassBuilder<EngineStartCarController>& c) {
  c.Field<&EngineStartCarController::engineRunning>("engineRunning")
      .Operation<&EngineStartCarController::StartEngine>("StartEngine")
      .Operation<&EngineStartCarController::StopEngine>("StopEngine");
}
