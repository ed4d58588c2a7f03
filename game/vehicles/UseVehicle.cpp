/*
 * Puts the player into vehicles and back onto free ground. A ray along the view finds a vehicle,
 * and the use key sends it Action 1; GetIn then frees the rigid body, switches the player object
 * off and parents it to the vehicle. While inCar is set, Update copies the input to the car
 * controller and starts Action 2 when the key is held. GetOut parks the body and places the player
 * where FreeExitSpot finds room. In both boarding classes waitTime is the lock that keeps a second
 * GetIn or GetOut from starting while one is still waiting.
 */
#include "game/vehicles/UseVehicle.h"

#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CarController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TargetIndicator.h"
#include "game/core/Vocabulary.h"
#include "game/flow/LevelManager.h"
#include "game/ui/HUDManager.h"

namespace {
const Name kUseKey("Use");
const Name kHandbrake("Jump");
const Name kVertical("Vertical");
const Name kHorizontal("Horizontal");
// Invoke names the method by this string, which is the one registered in both Reflect methods, so
// a rename has to change all of them.
const Name kWaitedEffect("waitedeffect");
constexpr int kGetIn = 1;
constexpr int kGetOut = 2;
// Handled by UseVehicleNew alone; UseVehicleNew2::Action does nothing for this value.
constexpr int kThrownOut = 3;
constexpr float kMovingSpeed = 0.5f;  // m/s: leaving faster skips the handbrake
constexpr float kThrownOutDamage = 1000.0f;
// The player's capsule: 2 m tall, 0.4 m round, its object at the middle.
constexpr float kPlayerRadius = 0.4f;
constexpr float kPlayerHalfHeight = 1.0f;
constexpr float kStandClearance = 0.1f;  // of the feet above the ground

LevelManager* Level() {
  return LevelManager::m_instance.Get();
}

HUDManager* Hud(const Behaviour& behaviour) {
  return behaviour.Owner().GetWorld().FindFirst<HUDManager>();
}

void ShowCrosshair(const Behaviour& behaviour, bool shown) {
  if (HUDManager* hud = Hud(behaviour))
    if (SceneObject* cross = hud->RootCross.Get()) cross->SetActive(shown);
}

// A parked body is kinematic, so forces and collisions don't move it. Its velocities are zeroed as
// well, so that it doesn't carry on with its old motion when it is released. A null object or one
// with no rigid body is left alone.
void SetParked(SceneObject* body, bool parked) {
  Rigidbody* rigidbody = body ? body->GetBehaviour<Rigidbody>() : nullptr;
  if (!rigidbody) return;
  rigidbody->isKinematic = parked;
  if (parked) {
    rigidbody->velocity = Vec3(0.0f);
    rigidbody->angularVelocity = Vec3(0.0f);
  }
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.Get()) o->SetActive(active);
}

// Heading in degrees around the vertical axis: forward (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
// Pitch and roll drop out, so a player turned to a tilted car still stands upright.
float Yaw(const SceneObject& object) {
  Vec3 forward = object.transform.Forward();
  return std::atan2(forward.x, forward.z) * Math::kRad2Deg;
}

// Climbs from the object through its parents, so a collider deep in the car's hierarchy counts as
// the car. A null car matches nothing.
bool PartOf(const SceneObject* object, const SceneObject* car) {
  for (const SceneObject* o = object; o && car;
       o = o->transform.Parent() ? &o->transform.Parent()->Owner() : nullptr)
    if (o == car) return true;
  return false;
}

// A standing player fits with its feet on the ground found under `spot`; the object position is
// written to `standing`.
bool StandsAt(const Vec3& spot, float fromHeight, const SceneObject* car, Vec3& standing) {
  RaycastHit ground;
  Vec3 top(spot.x, fromHeight, spot.z);
  // The ray ends 6 m below the spot. With fromHeight 13 and spot.y 10 it is 13 - 10 + 6 = 9 m long
  // and reaches down to y = 4.
  if (!Physics::Raycast(top, -Math::kUp, ground, fromHeight - spot.y + 6.0f,
                        Physics::kDefaultRaycastLayers, QueryTriggers::Ignore))
    return false;
  // The car's own body is no ground to stand on, and neither is a slope steeper than about 53
  // degrees, whose normal has a y below 0.6.
  if (PartOf(ground.object, car) || ground.normal.y < 0.6f) return false;
  Vec3 centre = ground.point + Math::kUp * (kPlayerHalfHeight + kStandClearance);
  // Three overlapping spheres stand in for the capsule. With the centre 1.1 m above the ground
  // they cover heights from 0.15 m to 2.05 m, so flat ground underfoot doesn't count as an
  // obstacle.
  for (float up : {-0.55f, 0.0f, 0.55f})
    if (Physics::CheckSphere(centre + Math::kUp * up, kPlayerRadius, Physics::kDefaultRaycastLayers,
                             QueryTriggers::Ignore))
      return false;
  // Nothing solid between the car and the spot: no stepping through a wall.
  if (Physics::Linecast(top, centre, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore))
    return false;
  standing = centre;
  return true;
}
}  // namespace

void DriveFromInput(CarController& car) {
  car.throttleInput = Input::GetAxis(kVertical);
  car.steerInput = Input::GetAxis(kHorizontal);
  car.handbrakeInput = Input::GetButton(kHandbrake);
}

Vec3 FreeExitSpot(const Vec3& wanted, const Vec3& carCentre, const SceneObject* car) {
  // Rays start over the car's middle height, so a spot under the terrain or a floor below the
  // car finds the surface the car stands on instead.
  float fromHeight = std::max(wanted.y, carCentre.y) + 2.0f;
  Vec3 standing;
  if (StandsAt(wanted, fromHeight, car, standing)) return standing;
  constexpr int kDirections = 12;
  // Searches rings outward from the wanted spot, so the first hit is on the nearest ring that has
  // room. There are 12 rings of 12 spots, 144 at the most, and each spot can cost several physics
  // queries.
  for (float radius = 0.5f; radius <= 6.0f; radius += 0.5f)
    for (int i = 0; i < kDirections; ++i) {
      // The spots are 30 degrees apart: i = 0 lies along +z and i = 3 along +x.
      float angle = float(i) * 2.0f * Math::kPi / float(kDirections);
      Vec3 spot = wanted + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
      if (StandsAt(spot, fromHeight, car, standing)) return standing;
    }
  // Hemmed in on every side: on the roof.
  return carCentre + Math::kUp * 2.5f;
}

// --- UseVehicleScriptNew -----------------------------------------------------------------

void UseVehicleScriptNew::Start() {
  // A HUD that is already assigned is kept; the world is searched just when the field is empty.
  if (!HUD) HUD = Owner().GetWorld().FindFirst<HUDManager>();
}

void UseVehicleScriptNew::Update() {
  HUDManager* hud = HUD.Get();
  RaycastHit hit;
  const Transform& t = GetTransform();
  // The prompt follows this ray each frame, so it goes out as soon as nothing on the layer mask is
  // within reach.
  if (!Physics::Raycast(t.Position(), t.Forward(), hit, maxRayDistance, uint32_t(layerMask))) {
    if (hud) hud->ShowInfo = false;
    return;
  }
  if (hud) hud->ShowInfo = true;
  if (!Input::GetKeyDown(kUseKey)) return;
  // Whatever the ray hit gets the message, and an object that has no Action is no error.
  BroadcastMessage(*hit.object, Msg::Action, MessageArg(kGetIn), Receiver::NotRequired);
  if (hud) {
    hud->ShowInfo = false;
    if (SceneObject* cross = hud->RootCross.Get()) cross->SetActive(false);
  }
}

void UseVehicleScriptNew::Reflect(ClassBuilder<UseVehicleScriptNew>& c) {
  c.Field<&UseVehicleScriptNew::maxRayDistance>("maxRayDistance")
      .Field<&UseVehicleScriptNew::layerMask>("layerMask")
      .Field<&UseVehicleScriptNew::HUD>("HUD");
}

// --- UseVehicleNew ------------------------------------------------------------------------

CarController* UseVehicleNew::Car() const {
  SceneObject* body = vehicleScript.Get();
  return body ? body->GetBehaviour<CarController>() : nullptr;
}

void UseVehicleNew::Awake() {
  controller = Owner().GetWorld().Find(TargetName);
  SetParked(vehicleScript.Get(), true);
}

void UseVehicleNew::Update() {
  if (!inCar) return;
  if (CarController* car = Car()) DriveFromInput(*car);
  // The key is read as held, so a new routine starts on each frame until inCar clears. The
  // waitTime test at the top of GetOut turns the extra ones away.
  if (Input::GetKey(kUseKey)) StartRoutine(Action(kGetOut));
}

Routine UseVehicleNew::Action(int useVehicle) {
  if (useVehicle == kGetIn) co_await GetIn();
  if (useVehicle == kGetOut) co_await GetOut();
  if (useVehicle == kThrownOut) ThrowOut();
}

Routine UseVehicleNew::GetIn() {
  if (waitTime) co_return;
  waitTime = true;
  CarController* car = Car();
  // The drive is switched on at once, but controlsEnabled follows only after the 0.4 s wait below.
  if (car) car->driveActive = true;
  SetParked(vehicleScript.Get(), false);
  if (LevelManager* level = Level()) level->CarControls();
  if (auto* source = Owner().GetBehaviour<AudioSource>(); source && !startEngine.empty())
    source->PlayOneShot(startEngine, 1.0f);
  SceneObject* player = controller.Get();
  // The player is switched off before it is moved and parented, so it isn't active while it
  // changes place.
  if (player) player->SetActive(false);
  SetActive(vehicle, true);
  SetActive(hands, true);
  inCar = true;
  if (LevelManager* level = Level()) level->PlayerInCar();
  if (HUDManager* hud = Hud(*this); hud && car) hud->Car = car;
  if (player && vehicleScript) {
    player->transform.SetRotation(Math::Euler(Vec3(0.0f, Yaw(*vehicleScript), 0.0f)));
    player->transform.SetPosition(GetTransform().Position() + Vec3(2.0f, 0.0f, 0.0f));
    if (SceneObject* rig = vehicle.Get()) player->transform.SetParent(&rig->transform);
  }
  Invoke(kWaitedEffect, 2.0f);
  co_await Wait(0.4f);
  // Looked up again instead of reusing the pointer from before the wait, since the car may have
  // changed while the routine slept.
  if (CarController* drivenCar = Car()) drivenCar->controlsEnabled = true;
  // Releases the body a second time, in case something parked it during the wait.
  SetParked(vehicleScript.Get(), false);
  waitTime = false;
}

void UseVehicleNew::waitedeffect() {
  // Runs 2 s after boarding. The player may have left by then, and with no parent a local position
  // of zero would put it at the world's origin, so inCar is tested.
  if (SceneObject* player = controller.Get(); player && inCar)
    player->transform.SetLocalPosition(Vec3(0.0f));
}

void UseVehicleNew::PutPlayerDown(SceneObject& player, const Vec3& position) {
  // Detached first, so that the rotation and position set below no longer depend on the car, and
  // activated last, when the player is already in its place.
  player.transform.SetParent(nullptr);
  if (vehicleScript)
    player.transform.SetRotation(Math::Euler(Vec3(0.0f, Yaw(*vehicleScript), 0.0f)));
  player.transform.SetPosition(position);
  player.SetActive(true);
}

Routine UseVehicleNew::GetOut() {
  if (waitTime) co_return;
  waitTime = true;
  CarController* car = Car();
  if (car) car->driveActive = false;
  if (LevelManager* level = Level()) level->NormalControls();
  // Read before SetParked zeroes the body's velocity. With no car the speed counts as 0 and takes
  // the slow branch.
  float speed = car ? car->speed : 0.0f;
  SetParked(vehicleScript.Get(), true);
  ShowCrosshair(*this, true);
  // At 0.3 m/s the handbrake sounds and the player stays inside for another 0.7 s; at 5 m/s it
  // gets out at once. The body is already parked in both cases.
  if (speed < kMovingSpeed) {
    if (auto* source = Owner().GetBehaviour<AudioSource>(); source && !handbrake.empty())
      source->PlayOneShot(handbrake, 1.0f);
    co_await Wait(0.7f);
  }
  SetActive(vehicle, false);
  SetActive(hands, false);
  inCar = false;
  if (CarController* leftCar = Car()) leftCar->controlsEnabled = false;
  if (SceneObject* player = controller.Get()) {
    // Both points fall back to this object's own position when their reference is empty, so
    // FreeExitSpot has a place to start from.
    Vec3 wanted = getOutPosition ? getOutPosition->transform.Position() : GetTransform().Position();
    Vec3 centre = vehicleScript ? vehicleScript->transform.Position() : GetTransform().Position();
    PutPlayerDown(*player, FreeExitSpot(wanted, centre, vehicleScript.Get()));
  }
  co_await Wait(0.3f);
  waitTime = false;
}

void UseVehicleNew::ThrowOut() {
  // Does nothing while GetIn or GetOut is in progress, as these hold the same lock.
  if (waitTime) return;
  waitTime = true;
  SetActive(vehicle, false);
  SetActive(hands, false);
  inCar = false;
  if (CarController* car = Car()) car->controlsEnabled = false;
  SceneObject* player = controller.Get();
  // With no player the vehicle has still been emptied; only the placing and the damage are left
  // out.
  if (!player) return;
  // The player appears right at the seat, without the search for free ground that GetOut makes.
  Vec3 at = seat ? seat->transform.Position() : GetTransform().Position();
  PutPlayerDown(*player, at);
  SendMessage(*player, Msg::ApplyDamage, MessageArg(kThrownOutDamage), Receiver::Required);
}

void UseVehicleNew::Reflect(ClassBuilder<UseVehicleNew>& c) {
  c.Field<&UseVehicleNew::TargetName>("TargetName")
      .Field<&UseVehicleNew::controller>("controller")
      .Field<&UseVehicleNew::inCar>("inCar")
      .Field<&UseVehicleNew::vehicleScript>("vehicleScript")
      .Field<&UseVehicleNew::vehicle>("vehicle")
      .Field<&UseVehicleNew::hands>("hands")
      .Field<&UseVehicleNew::waitTime>("waitTime")
      .Field<&UseVehicleNew::getOutPosition>("getOutPosition")
      .Field<&UseVehicleNew::seat>("seat")
      .Field<&UseVehicleNew::startEngine>("startEngine")
      .Field<&UseVehicleNew::handbrake>("handbrake")
      .Operation<&UseVehicleNew::Action>("Action")
      .Operation<&UseVehicleNew::waitedeffect>("waitedeffect");
}

// --- UseVehicleNew2 -----------------------------------------------------------------------

void UseVehicleNew2::Awake() {
  // A car placed from a template cannot name the scene's player: it is found by name.
  if (!PlayerObject) PlayerObject = Owner().GetWorld().Find(ObjectNames::PlayerController);
  // The car begins with its engine off and its body parked, and stays so until GetIn.
  if (EngineStartCarController* car = CarScript.Get()) car->StopEngine();
  SetParked(&Owner(), true);
  Invoke(kWaitedEffect, 2.0f);
}

void UseVehicleNew2::waitedeffect() {
  // The player may have boarded during the two seconds since Awake, and inCar then keeps the
  // running engine from being stopped.
  if (EngineStartCarController* car = CarScript.Get(); car && !inCar) car->StopEngine();
}

void UseVehicleNew2::Update() {
  if (!inCar) return;
  if (EngineStartCarController* car = CarScript.Get()) DriveFromInput(*car);
  if (Input::GetKey(kUseKey)) StartRoutine(Action(kGetOut));
}

void UseVehicleNew2::OnTriggerEnter(Collider& other) {
  SceneObject& hit = other.Owner();
  // The tag is tested on the touched object itself, while the damage message goes up through its
  // parents.
  if (hit.CompareTag(Tags::Player)) return;
  SendMessageUpwards(hit, Msg::Damage, MessageArg(500), Receiver::NotRequired);
}

Routine UseVehicleNew2::Action(int useVehicle) {
  if (useVehicle == kGetIn) co_await GetIn();
  if (useVehicle == kGetOut) co_await GetOut();
}

Routine UseVehicleNew2::GetIn() {
  if (waitTime) co_return;
  waitTime = true;
  SetParked(&Owner(), false);
  if (LevelManager* level = Level()) level->CarControls();
  if (SceneObject* camera = CarCamera.Get()) {
    // Detached so that the car's transform no longer carries the camera along; GetOut parents it
    // to the car again.
    camera->transform.SetParent(nullptr);
    camera->SetActive(true);
  }
  EngineStartCarController* car = CarScript.Get();
  if (car) car->StartEngine();
  if (HUDManager* hud = Hud(*this); hud && car) hud->Car = car;
  if (SceneObject* player = PlayerObject.Get()) {
    player->SetActive(false);
    player->transform.SetParent(&GetTransform());
  }
  inCar = true;
  if (LevelManager* level = Level()) level->PlayerInCar();
  co_await Wait(0.4f);
  waitTime = false;
  if (TargetIndicator* indicator = Owner().GetWorld().FindFirst<TargetIndicator>())
    indicator->RemoveIndicator(&Owner());
}

Routine UseVehicleNew2::GetOut() {
  if (waitTime) co_return;
  waitTime = true;
  // Parked before the player is placed, so the car doesn't roll on while FreeExitSpot tests the
  // ground around it.
  SetParked(&Owner(), true);
  if (LevelManager* level = Level()) level->NormalControls();
  if (SceneObject* player = PlayerObject.Get()) {
    // Back where it got in, relative to the car, unless the car now stands against a wall.
    Vec3 wanted = player->transform.Position();
    player->transform.SetParent(nullptr);
    player->transform.SetPosition(FreeExitSpot(wanted, GetTransform().Position(), &Owner()));
    player->SetActive(true);
  }
  if (SceneObject* camera = CarCamera.Get()) {
    camera->SetActive(false);
    camera->transform.SetParent(&GetTransform());
  }
  if (EngineStartCarController* car = CarScript.Get()) car->StopEngine();
  ShowCrosshair(*this, true);
  // There is no wait before this point, so Update doesn't run with the car half left. The wait
  // below only delays the next boarding.
  inCar = false;
  co_await Wait(0.3f);
  waitTime = false;
  if (TargetIndicator* indicator = Owner().GetWorld().FindFirst<TargetIndicator>())
    indicator->AddIndicator(Owner(), 1);
}

void UseVehicleNew2::Reflect(ClassBuilder<UseVehicleNew2>& c) {
  c.Field<&UseVehicleNew2::inCar>("inCar")
      .Field<&UseVehicleNew2::CarCamera>("CarCamera")
      .Field<&UseVehicleNew2::CarScript>("CarScript")
      .Field<&UseVehicleNew2::PlayerObject>("PlayerObject")
      .Field<&UseVehicleNew2::waitTime>("waitTime")
      .Operation<&UseVehicleNew2::Action>("Action")
      .Operation<&UseVehicleNew2::waitedeffect>("waitedeffect");
}
