#pragma once
// Getting in and out of cars and buggies.
//
// UseVehicleScriptNew rides on the player's view camera: a short ray finds a vehicle in front,
// shows the use prompt, and the use key (E) sends it "Action" 1. UseVehicleNew boards the
// drivetrain cars and buggies (and throws the driver out of a destroyed buggy); UseVehicleNew2
// boards the cars started with a key. While in, the player object is off and parented to the
// car, the car's rig (camera, hands) is on and the touch set shows the steering; holding E gets
// out at the exit point, or at the nearest free spot when a wall stands there.
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class AudioSource;
class CarController;
class EngineStartCarController;
class HUDManager;

// The car answers the driver's keys: W/S (or the touch steering) drive and brake, A/D steer,
// Space holds the handbrake.
void DriveFromInput(CarController& car);

// Where a player leaving a car stands: `wanted` if a standing player fits there on the ground,
// else the nearest spot around the car that does; never inside geometry or under the ground.
// Returns the position of the player object (its capsule's centre).
Vec3 FreeExitSpot(const Vec3& wanted, const Vec3& carCentre, const SceneObject* car);

class UseVehicleScriptNew : public Behaviour {
 public:
  float maxRayDistance = 2.0f;
  int layerMask = 0;
  Ref<HUDManager> HUD;

  void Start() override;
  void Update() override;
  static void Reflect(ClassBuilder<UseVehicleScriptNew>& c);
};

class UseVehicleNew : public Behaviour {
 public:
  std::string TargetName = "PlayerController";
  Ref<SceneObject> controller;
  bool inCar = false;
  Ref<SceneObject> vehicleScript;
  Ref<SceneObject> vehicle;
  Ref<SceneObject> hands;
  bool waitTime = false;
  Ref<SceneObject> getOutPosition;
  Ref<SceneObject> seat;
  std::string startEngine;
  std::string handbrake;

  void Awake() override;
  void Update() override;
  Routine Action(int useVehicle);
  void waitedeffect();
  static void Reflect(ClassBuilder<UseVehicleNew>& c);

  CarController* Car() const;

 private:
  Routine GetIn();
  Routine GetOut();
  void ThrowOut();
  // The player on foot again, off the car, turned to its heading, at `position`.
  void PutPlayerDown(SceneObject& player, const Vec3& position);
};

class UseVehicleNew2 : public Behaviour {
 public:
  bool inCar = false;
  Ref<SceneObject> CarCamera;
  Ref<EngineStartCarController> CarScript;
  Ref<SceneObject> PlayerObject;
  bool waitTime = false;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  Routine Action(int useVehicle);
  void waitedeffect();
  static void Reflect(ClassBuilder<UseVehicleNew2>& c);

 private:
  Routine GetIn();
  Routine GetOut();
};
