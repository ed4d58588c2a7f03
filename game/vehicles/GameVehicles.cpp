/*
 * Registers the vehicle classes by name in one call, together with the physics, render, audio and
 * core classes they work with.
 */
#include "game/vehicles/GameVehicles.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameCore.h"
#include "game/vehicles/Buggy.h"
#include "game/vehicles/Helicopter.h"
#include "game/vehicles/UseVehicle.h"
#include "game/vehicles/VehicleRig.h"

void RegisterGameVehiclesClasses() {
  // The engine and core groups go in ahead of the vehicles that refer to their classes.
  RegisterPhysicsClasses();
  RegisterRenderClasses();
  RegisterAudioClasses();
  RegisterGameCoreClasses();
  RegisterClass<UseVehicleScriptNew>("UseVehicleScriptNew");
  RegisterClass<UseVehicleNew>("UseVehicleNew");
  RegisterClass<UseVehicleNew2>("UseVehicleNew2");
  RegisterClass<VehicleCameraNew>("VehicleCameraNew");
  RegisterClass<RotatetWheel>("RotatetWheel");
  RegisterClass<WheelAlignment_Script>("WheelAlignment_Script");
  RegisterClass<VehicleSounds>("VehicleSounds");
  RegisterClass<ObjectSpeedNew>("ObjectSpeedNew");
  RegisterClass<BuggyDamageNew>("BuggyDamageNew");
  RegisterClass<BuggyAdjustRotationNew>("BuggyAdjustRotationNew");
  // The helicopter's classes are listed in Helicopter.cpp, so a new one is added there.
  RegisterHelicopterClasses();
}
