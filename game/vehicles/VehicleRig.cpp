/*
 * Turns the state of a car into what the driver sees and hears. Each behaviour reads its source
 * anew every frame: the camera takes the pose of its target, the steering wheel and the sounds
 * take values from the CarController, and a road wheel takes the pose and speed of its
 * WheelCollider. The behaviours don't call one another, and one whose main reference is empty
 * leaves its object as it is or keeps its last value. Apart from the steer angle of a tank's
 * wheels, nothing is written back to the car.
 */
#include "game/vehicles/VehicleRig.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CarController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/player/ViewControl.h"

namespace {
const Name kMouseX("Mouse X");
const Name kMouseY("Mouse Y");
const Name kScroll("Mouse ScrollWheel");

float YawOf(const Transform& t) {
  Vec3 forward = t.Forward();
  return std::atan2(forward.x, forward.z) * Math::kRad2Deg;
}
}  // namespace

// --- VehicleCameraNew ---------------------------------------------------------------------

void VehicleCameraNew::Awake() {
  // The names cross over: x holds the turn around the vertical axis and y the tilt. Starting from
  // the present angles keeps the view from jumping on the first frame.
  Vec3 angles = GetTransform().EulerAngles();
  x = angles.y;
  y = angles.x;
  // Keeps physics from turning the camera, whose rotation is set in LateUpdate.
  if (auto* body = Owner().GetBehaviour<Rigidbody>()) body->freezeRotation = true;
}

void VehicleCameraNew::LateUpdate() {
  SceneObject* followed = target.Get();
  if (!followed) return;
  // Releasing the left button stops the camera from swinging round behind the car, and releasing
  // the right one lets it follow again.
  if (Input::GetMouseButtonUp(0)) prevButtonRight = false;
  if (Input::GetMouseButtonUp(1)) prevButtonRight = true;
  float dt = Time::DeltaTime();
  if (Input::GetMouseButton(2)) {
    // Mouse movement is already an amount per frame, so it isn't multiplied by dt. With xSpeed 250
    // one unit turns the view 250 * 0.02 = 5 degrees.
    x += Input::GetAxis(kMouseX) * xSpeed * 0.02f;
    y -= Input::GetAxis(kMouseY) * ySpeed * 0.02f;
  } else if (prevButtonRight) {
    // Closes a share of the remaining angle each frame: with dampening 3 and dt 0.02 it is 6 %, so
    // 50 degrees off gives a step of 3. Only the heading follows; the tilt stays where the mouse
    // left it.
    x = Math::LerpAngle(YawOf(GetTransform()), YawOf(followed->transform), rotationDampening * dt);
  }
  // The step grows with the distance: at 6 m, with zoomRate 0.5, a scroll of 0.1 moves the camera
  // 0.3 m closer.
  distance -= Input::GetAxis(kScroll) * zoomRate * std::abs(distance);
  distance = std::clamp(distance, minDistance, maxDistance);
  y = MouseLookNew::ClampAngle(y, yMinLimit, yMaxLimit);

  Quat rotation = Math::Euler(y, x, 0.0f);
  // The offset is subtracted below, so its negative height lifts the pivot above the target.
  Vec3 offset = Vec3(0.0f, -targetHeight, 0.0f) - (rotation * Math::kRight) * targetRight;
  Vec3 pivot = followed->transform.Position() - offset;
  Vec3 back = -(rotation * Math::kForward);
  float reach = std::max(0.0f, distance - distmod);
  // A wall between the car and the camera pulls the camera in front of it.
  RaycastHit wall;
  // The hit distance is how far the sphere's centre travelled, which leaves wallMargin between
  // camera and wall. Only reach is shortened, so the camera returns to its full distance once the
  // wall is gone.
  if (wallLayers != 0 && reach > 0.0f &&
      Physics::SphereCast(pivot, wallMargin, back, wall, reach, uint32_t(wallLayers),
                          QueryTriggers::Ignore))
    reach = std::max(0.0f, wall.distance);
  GetTransform().SetPositionAndRotation(pivot + back * reach, rotation);
}

void VehicleCameraNew::Reflect(ClassBuilder<VehicleCameraNew>& c) {
  c.Field<&VehicleCameraNew::target>("target")
      .Field<&VehicleCameraNew::targetHeight>("targetHeight")
      .Field<&VehicleCameraNew::targetRight>("targetRight")
      .Field<&VehicleCameraNew::distance>("distance")
      .Field<&VehicleCameraNew::maxDistance>("maxDistance")
      .Field<&VehicleCameraNew::minDistance>("minDistance")
      .Field<&VehicleCameraNew::xSpeed>("xSpeed")
      .Field<&VehicleCameraNew::ySpeed>("ySpeed")
      .Field<&VehicleCameraNew::yMinLimit>("yMinLimit")
      .Field<&VehicleCameraNew::yMaxLimit>("yMaxLimit")
      .Field<&VehicleCameraNew::zoomRate>("zoomRate")
      .Field<&VehicleCameraNew::rotationDampening>("rotationDampening")
      .Field<&VehicleCameraNew::distmod>("distmod")
      .Field<&VehicleCameraNew::prevButtonRight>("prevButtonRight")
      .Field<&VehicleCameraNew::x>("x")
      .Field<&VehicleCameraNew::y>("y")
      .Field<&VehicleCameraNew::wallMargin>("wallMargin")
      .Field<&VehicleCameraNew::wallLayers>("wallLayers");
}

// --- RotatetWheel -------------------------------------------------------------------------

void RotatetWheel::Update() {
  // Without a car the steering field keeps its value and can be set from elsewhere.
  if (CarController* controller = car.Get()) steering = controller->steerInput;
  GetTransform().SetLocalRotation(Math::Euler(-maxSteeringAngle * steering, 0.0f, 0.0f));
}

void RotatetWheel::Reflect(ClassBuilder<RotatetWheel>& c) {
  c.Field<&RotatetWheel::maxSteeringAngle>("maxSteeringAngle")
      .Field<&RotatetWheel::steering>("steering")
      .Field<&RotatetWheel::car>("car");
}

// --- WheelAlignment_Script ----------------------------------------------------------------

void WheelAlignment_Script::Update() {
  WheelCollider* wheel = CorrespondingCollider.Get();
  if (!wheel) return;
  if (itsTank) wheel->steerAngle = 0.0f;
  // The collider's own pose is where its suspension ray left the wheel this step.
  Vec3 position;
  Quat pose;
  // Only the position is used from this call; the rotation is built below from the collider's
  // transform, the summed spin and the steer angle.
  wheel->GetWorldPose(position, pose);
  GetTransform().SetPositionAndRotation(
      position,
      wheel->GetTransform().Rotation() * Math::Euler(RotationValue, wheel->steerAngle, 0.0f));
  // One rpm is 6 degrees a second, so 100 rpm over 0.02 s adds 12 degrees. fmod keeps the sum
  // small and its sign, so a wheel can also spin backwards.
  RotationValue = std::fmod(RotationValue + wheel->Rpm() * 6.0f * Time::DeltaTime(), 360.0f);
}

void WheelAlignment_Script::Reflect(ClassBuilder<WheelAlignment_Script>& c) {
  c.Field<&WheelAlignment_Script::CorrespondingCollider>("CorrespondingCollider")
      .Field<&WheelAlignment_Script::itsTank>("itsTank")
      .Field<&WheelAlignment_Script::RotationValue>("RotationValue");
}

// --- VehicleSounds ------------------------------------------------------------------------

void VehicleSounds::Update() {
  CarController* controller = car.Get();
  if (!controller) return;
  bool running = controller->Driving();
  // Only pitch and volume are set here, so the sources have to be playing already.
  if (AudioSource* source = engine.Get()) {
    float revs = Math::InverseLerp(controller->idleRpm, controller->maxRpm, controller->engineRpm);
    source->pitch = Math::Lerp(idlePitch, maxPitch, revs);
    // Idling sounds at 0.45 and full throttle, forward or reverse, at 1.
    source->volume = running ? 0.45f + 0.55f * std::abs(controller->throttleInput) : 0.0f;
  }
  if (AudioSource* source = tyres.Get())
    source->volume = 0.5f * Math::Clamp01(controller->speed / tyreFullSpeed);
  // With the default limits a slip of 4.5 m/s lies halfway between 2 and 7 and gives a volume of
  // 0.5.
  if (AudioSource* source = skid.Get())
    source->volume = Math::InverseLerp(skidStartSlip, skidFullSlip, controller->slipVelocity);
}

void VehicleSounds::Reflect(ClassBuilder<VehicleSounds>& c) {
  c.Field<&VehicleSounds::car>("car")
      .Field<&VehicleSounds::engine>("engine")
      .Field<&VehicleSounds::tyres>("tyres")
      .Field<&VehicleSounds::skid>("skid")
      .Field<&VehicleSounds::idlePitch>("idlePitch")
      .Field<&VehicleSounds::maxPitch>("maxPitch")
      .Field<&VehicleSounds::tyreFullSpeed>("tyreFullSpeed")
      .Field<&VehicleSounds::skidStartSlip>("skidStartSlip")
      .Field<&VehicleSounds::skidFullSlip>("skidFullSlip");
}
