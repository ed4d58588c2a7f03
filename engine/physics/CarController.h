#pragma once
// Car controllers: a body on WheelColliders driven like a road car.
//
// CarController is the drivetrain car: an engine whose torque curve falls off from its peak,
// an automatic gearbox and a differential sharing the torque among the driven wheels, brakes,
// a handbrake on the rear that lets the tail slide, steering that eases off at speed, an
// anti-roll bar per axle and downforce so a hard turn at speed leans the car instead of rolling
// it, less grip on loose ground, fuel, and hit points for game code to keep. It drives only while
// `driveActive` and `controlsEnabled` are both set; parked, it holds its brakes.
//
// EngineStartCarController is the same car started with a key: it drives while its engine runs
// (StartEngine / StopEngine), and its controls are on exactly then.
//
// Inputs are fields the game writes every frame: throttleInput (-1 reverse / brake .. 1),
// steerInput (-1 left .. 1 right) and handbrakeInput. Readings, written every physics step:
// position, speed (m/s), forwardSpeed (m/s, negative backing up), engineRpm, gear (-1
// reverse, 1..n), slipVelocity (m/s, the largest tyre slip), skidding. Every tuning value is scene
// data; a car without wheels, gear ratios, a final drive, an engine or a mass is refused at load.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Name.h"
#include "engine/core/Reflection.h"

class Rigidbody;
class WheelCollider;

struct CarWheel {
  Ref<WheelCollider> collider;
  bool steer = false;      // turned by the steering
  bool drive = false;      // driven through the differential
  bool handbrake = false;  // held by the handbrake, and lets go sideways with it
  static void Reflect(StructBuilder<CarWheel>& s);
};

class CarController : public Behaviour {
 public:
  // Listed in left, right pairs per axle (front first); each pair shares an anti-roll bar.
  std::vector<CarWheel> wheels;
  float mass = 0.0f;  // kg, given to the body at start
  Vec3 centerOfMass{0.0f, 0.3f, 0.0f};
  // Engine: full torque from peakTorqueRpm, falling to half at maxRpm; 60 % at idle.
  float maxEngineTorque = 0.0f;  // newton-metres
  float idleRpm = 900.0f;
  float peakTorqueRpm = 3500.0f;
  float maxRpm = 6500.0f;
  std::vector<float> gearRatios;
  float reverseRatio = 3.2f;
  float finalDriveRatio = 0.0f;
  float drivetrainEfficiency = 0.85f;
  float shiftUpRpm = 5800.0f;
  float shiftDownRpm = 2200.0f;
  float topSpeed = 160.0f;            // km/h: the engine stops pushing above it
  float brakeTorque = 3000.0f;        // per wheel, newton-metres
  float handbrakeTorque = 4000.0f;    // per handbrake wheel
  float handbrakeGrip = 0.45f;        // sideways grip of the handbrake wheels while it is on
  float engineBraking = 60.0f;        // per driven wheel, off the throttle
  float maxSteerAngle = 34.0f;        // degrees, at a standstill
  float steerAngleAtTopSpeed = 8.0f;  // degrees, at topSpeed
  float steerRate = 2.5f;             // full lock per second
  float antiRoll = 12000.0f;          // newtons per metre of difference in travel on an axle
  float downforce = 1.5f;             // newtons per (m/s)^2
  std::vector<Name> looseGroundTags{Name("Grass"), Name("Dirt")};
  float looseGroundGrip = 0.72f;  // grip there, of the tyres' own
  float fuel = 100.0f;
  float fuelPerSecond = 0.05f;  // at full throttle
  float hitPoints = 100.0f;

  float throttleInput = 0.0f;
  float steerInput = 0.0f;
  bool handbrakeInput = false;

  bool driveActive = false;
  bool controlsEnabled = false;

  Vec3 position{0.0f};  // of the body
  float speed = 0.0f;
  float forwardSpeed = 0.0f;
  float engineRpm = 0.0f;
  int gear = 1;
  float slipVelocity = 0.0f;
  bool skidding = false;  // a tyre slides past its grip

  // True when the car answers its inputs.
  virtual bool Driving() const { return driveActive && controlsEnabled; }
  float EngineTorqueAt(float rpm) const;
  Rigidbody* Body() const { return body_; }

  void Awake() override;
  void FixedUpdate() override;
  // The first tuning value the car cannot drive with, or empty.
  std::string CheckTuning(std::string& field) const;
  static void Reflect(ClassBuilder<CarController>& c);

 private:
  void ChooseGear();
  void ApplyAntiRoll(size_t left, size_t right, const Vec3& up);

  Rigidbody* body_ = nullptr;
  float steer_ = 0.0f;  // eased steering, -1..1
  // The tyres' own grip, as the scene set it.
  std::vector<float> sideStiffness_, forwardStiffness_;
};

class EngineStartCarController : public CarController {
 public:
  bool engineRunning = false;
  bool Driving() const override { return engineRunning; }
  void StartEngine();
  void StopEngine();
  static void Reflect(ClassBuilder<EngineStartCarController>& c);
};
