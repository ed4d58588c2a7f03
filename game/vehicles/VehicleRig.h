#pragma once
// What the driver sees and hears: the orbit camera behind the car, the steering wheel and road
// wheels that follow the car controller, and the engine, tyre and skid sounds.
#include "engine/core/Reflection.h"

class AudioSource;
class CarController;
class WheelCollider;

// Follows `target` from behind and above; the middle mouse button looks around, the wheel
// zooms. It stops short of walls between the car and itself.
class VehicleCameraNew : public Behaviour {
 public:
  Ref<SceneObject> target;
  float targetHeight = 2.0f;
  float targetRight = 0.0f;
  float distance = 6.0f;
  float maxDistance = 12.0f;
  float minDistance = 3.0f;
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  float zoomRate = 0.5f;
  float rotationDampening = 3.0f;
  float distmod = 0.0f;
  bool prevButtonRight = true;
  float x = 0.0f;
  float y = 0.0f;
  float wallMargin = 0.3f;  // metres kept between the camera and a wall behind it
  int wallLayers = 0;       // what the camera will not pass through

  void Awake() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<VehicleCameraNew>& c);
};

class RotatetWheel : public Behaviour {
 public:
  float maxSteeringAngle = 90.0f;
  float steering = 0.0f;
  Ref<CarController> car;

  void Update() override;
  static void Reflect(ClassBuilder<RotatetWheel>& c);
};

// Puts a road wheel's model where its collider's wheel is, steered and spinning.
class WheelAlignment_Script : public Behaviour {
 public:
  Ref<WheelCollider> CorrespondingCollider;
  bool itsTank = false;
  float RotationValue = 0.0f;

  void Update() override;
  static void Reflect(ClassBuilder<WheelAlignment_Script>& c);
};

// Engine note by revs and throttle, tyre roar by speed, squeal by slip.
class VehicleSounds : public Behaviour {
 public:
  Ref<CarController> car;
  Ref<AudioSource> engine, tyres, skid;
  float idlePitch = 0.55f;
  float maxPitch = 1.9f;
  float tyreFullSpeed = 25.0f;  // m/s at full tyre volume
  float skidStartSlip = 2.0f;   // m/s of slip where the squeal starts
  float skidFullSlip = 7.0f;

  void Update() override;
  static void Reflect(ClassBuilder<VehicleSounds>& c);
};
