/*
 * Lets the player board, fly and lose a helicopter. UseHelicopterScript swaps the walking player
 * for the cockpit camera and opens or closes the controls of HelicopterControllerNew. That
 * controller's Update sets rotor_Velocity, a fraction from 0 to 1, from input and fuel, and its
 * FixedUpdate turns the fraction into lift, tilt and yaw. HelicopterHealthNew burns once damage
 * brings it low enough, marks the controller as damaged and finally detonates, sending the player
 * out through the same boarding routine. RotorHitNew feeds blade strikes into that health.
 */
#include "game/vehicles/Helicopter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Vocabulary.h"
#include "game/flow/LevelManager.h"
#include "game/ui/HUDManager.h"
#include "game/vehicles/UseVehicle.h"

namespace {
const Name kUseKey("Use");
const Name kClimbKey("W");
const Name kSinkKey("S");
const Name kVertical("Vertical");
const Name kHorizontal("Horizontal");
const Name kMouseX("Mouse X");
const Name kMouseY("Mouse Y");
// The codes taken by UseHelicopterScript::Action; other values do nothing.
constexpr int kGetIn = 1;
constexpr int kGetOut = 2;
constexpr float kCyclicFromRotor = 0.3f;  // rotor speed below which the cyclic is centred
constexpr float kForwardForce = 28000.0f;
constexpr float kSidewaysForce = 10000.0f;
// Scaled by the rotor speed, so this push fades as the rotor runs down.
constexpr float kParkedSinkForce = 10000.0f;
constexpr float kLevellingCone = 70.0f;  // degrees from upright within which it levels itself
constexpr float kWashRay = 15.0f;
// At this many hit points or fewer the helicopter burns. From exactly 200, at 20 a second, it has
// ten seconds left.
constexpr float kBurningBelow = 200.0f;
constexpr float kBurnPerSecond = 20.0f;
constexpr float kRotorStrike = 100.0f;
constexpr float kThinAirBand = 15.0f;  // metres below the ceiling over which thrust fades

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.Get()) o->SetActive(active);
}

// Heading in degrees, with pitch and roll left out: forward along +z gives 0, along +x gives 90.
float Yaw(const SceneObject& object) {
  Vec3 forward = object.transform.Forward();
  return std::atan2(forward.x, forward.z) * Math::kRad2Deg;
}

float Sign(float v) {
  return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// The audio source on `object`, if any, switched on or off.
void EnableSource(const Ref<SceneObject>& object, bool enabled) {
  if (SceneObject* o = object.Get())
    if (auto* source = o->GetBehaviour<AudioSource>()) source->SetEnabled(enabled);
}
}  // namespace

// --- UseHelicopterScript --------------------------------------------------------------------

HelicopterControllerNew* UseHelicopterScript::Controller() const {
  // Looked up on each call, so callers must handle null when the body is gone or has no
  // controller.
  SceneObject* body = vehicleScript.Get();
  return body ? body->GetBehaviour<HelicopterControllerNew>() : nullptr;
}

void UseHelicopterScript::Awake() {
  // `controller` is the player's object, found by name, not the HelicopterControllerNew. The
  // lookup replaces whatever the field held before.
  controller = Owner().GetWorld().Find(TargetName);
}

void UseHelicopterScript::Update() {
  // inCar turns true at the start of boarding, so Use may still be down from getting in. GetOut
  // then returns at once because waitTime is set, and the player isn't put straight back outside.
  if (inCar && Input::GetKey(kUseKey)) StartRoutine(Action(kGetOut));
}

Routine UseHelicopterScript::Action(int useVehicle) {
  if (useVehicle == kGetIn) co_await GetIn();
  if (useVehicle == kGetOut) co_await GetOut();
}

// waitTime is shared with GetOut, so neither can start while the other is still running.
Routine UseHelicopterScript::GetIn() {
  if (waitTime) co_return;
  waitTime = true;
  SceneObject* player = controller.Get();
  if (player) player->SetActive(false);
  SetActive(vehicle, true);
  SetActive(fpCamera, true);
  inCar = true;
  if (SceneObject* body = vehicleScript.Get())
    if (auto* rigidbody = body->GetBehaviour<Rigidbody>()) rigidbody->isKinematic = false;
  if (LevelManager* level = LevelManager::m_instance.Get()) level->PlayerInHeli();
  // The HUD hides the crosshair and the use prompt while this one is flown.
  if (HUDManager* hud = Owner().GetWorld().FindFirst<HUDManager>()) hud->Helicopter = vehicleScript;
  if (player && vehicleScript) {
    // The hidden player is turned to the helicopter's heading and placed beside this object, then
    // parented to the rig so that they travel with it.
    player->transform.SetRotation(Math::Euler(Vec3(0.0f, Yaw(*vehicleScript), 0.0f)));
    player->transform.SetPosition(GetTransform().Position() + Vec3(2.0f, 0.0f, 0.0f));
    if (SceneObject* rig = vehicle.Get()) player->transform.SetParent(&rig->transform);
  }
  co_await Wait(0.4f);
  if (HelicopterControllerNew* heli = Controller()) {
    // The controls open only after the 0.4 second wait, and are looked up after it because the
    // helicopter may have gone in the meantime.
    heli->controlsEnabled = true;
    heli->playerInside = true;
  }
  waitTime = false;
}

Routine UseHelicopterScript::GetOut() {
  if (waitTime) co_return;
  waitTime = true;
  SetActive(fpCamera, false);
  inCar = false;
  if (HelicopterControllerNew* heli = Controller()) {
    // The controls close at once, before the player is placed, so no further rotor force is
    // applied by FixedUpdate.
    heli->controlsEnabled = false;
    heli->playerInside = false;
  }
  if (SceneObject* player = controller.Get()) {
    // Unparented first, or the rig would go on carrying the player. Only the heading is copied, so
    // leaving a banked helicopter still leaves the player upright.
    player->transform.SetParent(nullptr);
    if (vehicleScript)
      player->transform.SetRotation(Math::Euler(Vec3(0.0f, Yaw(*vehicleScript), 0.0f)));
    // On the ground the player steps out where a standing player fits; in the air they drop
    // from the door and may open the parachute.
    HelicopterControllerNew* heli = Controller();
    if (SceneObject* exit = getOutPosition.Get()) {
      Vec3 door = exit->transform.Position();
      if (heli && heli->grounded && vehicleScript)
        door = FreeExitSpot(door, vehicleScript->transform.Position() + Math::kUp * 1.5f,
                            &vehicleScript->transform.Root().Owner());
      player->transform.SetPosition(door);
    }
    player->SetActive(true);
  }
  co_await Wait(0.3f);
  // Boarding is refused until this point, 0.3 seconds after leaving.
  waitTime = false;
}

void UseHelicopterScript::Reflect(ClassBuilder<UseHelicopterScript>& c) {
  c.Field<&UseHelicopterScript::TargetName>("TargetName")
      .Field<&UseHelicopterScript::controller>("controller")
      .Field<&UseHelicopterScript::inCar>("inCar")
      .Field<&UseHelicopterScript::vehicleScript>("vehicleScript")
      .Field<&UseHelicopterScript::vehicle>("vehicle")
      .Field<&UseHelicopterScript::fpCamera>("fpCamera")
      .Field<&UseHelicopterScript::waitTime>("waitTime")
      .Field<&UseHelicopterScript::getOutPosition>("getOutPosition")
      .Field<&UseHelicopterScript::startEngine>("startEngine")
      .Field<&UseHelicopterScript::handbrake>("handbrake")
      .Operation<&UseHelicopterScript::Action>("Action");
}

// --- HelicopterControllerNew ----------------------------------------------------------------

void HelicopterControllerNew::Awake() {
  // Either may be missing; the methods below check before using them.
  body_ = Owner().GetBehaviour<Rigidbody>();
  sound_ = Owner().GetBehaviour<AudioSource>();
}

void HelicopterControllerNew::Start() {
  // A scene without terrain leaves this empty, and KeepAboveTerrain then does nothing.
  terrain_ = Owner().GetWorld().FindFirst<TerrainCollider>();
  SetActive(rotatorTextureGO1, false);
  SetActive(rotatorTextureGO2, false);
  if (ParticleSystem* dust = dustEffect.Get()) dust->Stop();
  if (sound_ && !rotatorSound.empty()) {
    sound_->SetClip(rotatorSound);
    // The rotor sound loops from the start; Update shapes it through volume and pitch instead of
    // stopping it.
    sound_->loop = true;
    sound_->Play();
  }
}

// The rotor fraction at which max_Rotor_Force times the fraction equals the weight. A mass of 1000
// under gravity of 9.81 with a maximum force of 19620 gives 0.5. Without a body or a positive
// maximum it returns 0.
float HelicopterControllerNew::HoverRotorVelocity() const {
  if (!body_ || max_Rotor_Force <= 0.0f) return 0.0f;
  return body_->mass * Math::Magnitude(Physics::Gravity()) / max_Rotor_Force;
}

void HelicopterControllerNew::FixedUpdate() {
  float dt = Time::FixedDeltaTime();
  if (rotor_Velocity > kCyclicFromRotor) {
    float y = Input::GetAxis(kMouseY);
    float x = Input::GetAxis(kMouseX);
    // Mouse movement adds up to a stick position between -1 and 1 that stays where the mouse
    // leaves it. It is centred only when the rotor falls to 0.3 or below.
    forwardAccel =
        std::clamp(forwardAccel + dt * std::fabs(y) * sensitivity * Sign(y), -1.0f, 1.0f);
    sidewaysAccel =
        std::clamp(sidewaysAccel + dt * std::fabs(x) * sensitivity * Sign(x), -1.0f, 1.0f);
  } else {
    forwardAccel = 0.0f;
    sidewaysAccel = 0.0f;
  }
  // Runs before the early return, so an abandoned or damaged helicopter is kept above the ground
  // too.
  KeepAboveTerrain();
  if (!controlsEnabled || !body_) return;

  Vec3 torque(0.0f);
  if (main_Rotor_Active) {
    // The middle component is the main rotor's own turning effect on the body, which the tail
    // rotor cancels further down.
    torque = Vec3(forwardAccel * forward_Rotor_Torque_Multiplier, 1.0f,
                  -sidewaysAccel * sideways_Rotor_Torque_Multiplier) *
             max_Rotor_Force * rotor_Velocity;
    // Tilting forward shortens the divisor: 3 with the stick centred, 2.5 fully forward, 3.5 fully
    // back. Full forward thus lifts with 0.4 of the rotor's force instead of a third.
    Vec3 force(sidewaysAccel * kSidewaysForce * rotor_Velocity,
               max_Rotor_Force * rotor_Velocity / (3.0f - 0.5f * forwardAccel),
               forwardAccel * kForwardForce * rotor_Velocity);
    if (Input::GetKey(kSinkKey)) force.y -= collectiveForce;
    if (Input::GetKey(kClimbKey)) force.y += collectiveForce;
    // Comes after the climb key's force, so the ceiling limits that as well. With a ceiling of
    // 100, lift is whole up to 85, half at 92.5 and gone at 100. A downward force is left whole,
    // so the player can still descend.
    if (force.y > 0.0f)
      force.y *=
          std::clamp((serviceCeiling - GetTransform().Position().y) / kThinAirBand, 0.0f, 1.0f);
    body_->AddRelativeForce(force);
    // Works against vertical speed in both directions. Multiplying by the mass makes the slowing
    // the same for a light or heavy body.
    body_->AddForce(Math::kUp * (-body_->velocity.y * climbDamping * body_->mass * rotor_Velocity));
    Transform& t = GetTransform();
    // Eases pitch and roll out while keeping the heading, faster with a faster rotor. Tipped 70
    // degrees or more, the helicopter gets no such help.
    if (Math::Angle(t.Up(), Math::kUp) < kLevellingCone) {
      Quat level = Math::Euler(Vec3(0.0f, Yaw(Owner()), 0.0f));
      t.SetRotation(Math::Slerp(t.Rotation(), level, dt * rotor_Velocity * stabilizacijasAtrums));
    }
  }
  // Update sets the tail speed to max_Rotor_Force * rotor_Velocity / max_tail_Rotor_Force, so with
  // no pedal input this equals the main rotor's turning effect. With 20000, 0.5 and 10000 the tail
  // speed is 1, and both sides come to 10000.
  if (tail_Rotor_Active) torque -= Math::kUp * max_tail_Rotor_Force * tail_Rotor_Velocity;
  body_->AddRelativeTorque(torque);
  // Cleared so that only a new contact in OnCollisionStay can set it again. With the controls
  // closed the return above skips this, and the last value stands.
  grounded = false;
}

// A hard landing must not bury it: the cabin's box stops it on the ground, but at speed the thin
// skids can pass through the terrain's triangles in one step and stay stuck there. The skids'
// underside is the body's origin: a step that would carry it under the terrain ends on it, and
// below the terrain it is lifted back onto it.
void HelicopterControllerNew::KeepAboveTerrain() {
  const TerrainCollider* ground = terrain_.Get();
  // A kinematic body is left alone, so a parked helicopter stays where it was placed.
  if (!ground || !body_ || body_->isKinematic) return;
  Transform& t = GetTransform();
  Vec3 at = t.Position();
  Vec3 origin = ground->GetTransform().Position();
  // HeightAt is given coordinates relative to the terrain's origin, and the origin's height is
  // added back to get a world height.
  float surface = origin.y + ground->HeightAt(at.x - origin.x, at.z - origin.z);
  if (at.y < surface) {
    t.SetPosition(Vec3(at.x, surface, at.z));
    // Only downward speed is removed; a climb already under way continues.
    body_->velocity.y = std::max(body_->velocity.y, 0.0f);
  } else if (float dt = Time::FixedDeltaTime(); at.y + body_->velocity.y * dt < surface) {
    // At 0.1 above ground, falling at 20 with a step of 0.02, the body would end 0.3 under. The
    // speed becomes -5, which ends exactly on the surface. With a zero step the condition can't
    // hold, so there is no division by zero.
    body_->velocity.y = (surface - at.y) / dt;
  }
}

// The ground ray starts at the centre of mass, inside the helicopter's own colliders, and looks
// past them.
void HelicopterControllerNew::OnCollisionStay(const Collision&) {
  Vec3 from = body_ ? body_->WorldCenterOfMass() : GetTransform().Position();
  std::array<RaycastHit, 8> hits;
  int count = Physics::RaycastAll(from, -Math::kUp, hits, rayDistance,
                                  Physics::kDefaultRaycastLayers, QueryTriggers::Ignore);
  for (int i = 0; i < count; ++i) {
    // Only hits on this body are skipped; one without a rigidbody, such as plain ground, counts.
    if (hits[i].rigidbody && hits[i].rigidbody == body_) continue;
    hit = hits[i];
    grounded = true;
    return;
  }
}

void HelicopterControllerNew::Update() {
  float dt = Time::DeltaTime();
  float v = Input::GetAxis(kVertical);
  float h = Input::GetAxis(kHorizontal);

  if (sound_) {
    // Full volume while flown. After that it holds until the rotor is almost still, then fades
    // from full over three seconds. Pitch runs from 0.3 at rest to 1 at a rotor speed of 0.7.
    if (controlsEnabled)
      sound_->volume = 1.0f;
    else if (rotor_Velocity < 0.03f)
      sound_->volume = std::max(0.0f, sound_->volume - dt / 3.0f);
    sound_->pitch = std::clamp(rotor_Velocity + 0.3f, 0.0f, 1.0f);
  }
  if (AudioSource* wind = windSound.Get(); wind && body_ && windFullSpeed > 0.0f)
    wind->volume = std::clamp(Math::Magnitude(body_->velocity) / windFullSpeed, 0.0f, 1.0f);

  // The solid blades fade as the rotor speeds up, and the two spinning textures appear from a
  // rotor speed of about 0.2. alpha comes from the previous frame's speed, since the new one is
  // worked out below.
  alpha = 1.0f - rotor_Velocity;
  if (SceneObject* blades = bladesTextureGO.Get())
    if (auto* renderer = blades->GetBehaviour<MeshRenderer>())
      renderer->GetMaterial().color = Color(1.0f, 1.0f, 1.0f, alpha);
  SetActive(rotatorTextureGO1, alpha <= 0.8f);
  SetActive(rotatorTextureGO2, alpha <= 0.8f);

  // At full rotor speed one unit of fuel lasts three seconds; at 0.2 or less none is used.
  if (fuel > 0.0f && rotor_Velocity > 0.2f) fuel -= rotor_Velocity / 3.0f * dt;

  // The body's rotation comes first in each product, so the rotors spin about the helicopter's own
  // axes even when it is tilted. The main rotor uses half its stored angle, which is why that
  // angle wraps at 720 and the tail's at 360.
  const Quat rotation = GetTransform().Rotation();
  if (main_Rotor_Active)
    if (SceneObject* rotor = main_Rotor_GameObject.Get())
      rotor->transform.SetRotation(rotation * Math::Euler(Vec3(0.0f, rotor_Rotation * 0.5f, 0.0f)));
  if (tail_Rotor_Active)
    if (SceneObject* rotor = tail_Rotor_GameObject.Get())
      rotor->transform.SetRotation(rotation * Math::Euler(Vec3(tail_Rotor_Rotation, 0.0f, 0.0f)));
  // Kept within a turn so the angles stay precise over a long flight.
  rotor_Rotation = std::fmod(rotor_Rotation + max_Rotor_Velocity * rotor_Velocity * dt, 720.0f);
  tail_Rotor_Rotation =
      std::fmod(tail_Rotor_Rotation + max_Tail_Rotor_Velocity * rotor_Velocity * dt, 360.0f);

  // The tail speed that cancels the main rotor's turning effect in FixedUpdate. Taking h away from
  // it unbalances the two, and that difference is what turns the helicopter.
  float balance =
      max_tail_Rotor_Force > 0.0f ? max_Rotor_Force * rotor_Velocity / max_tail_Rotor_Force : 0.0f;
  float tailDemand = 0.0f;
  if (damaged) {
    // Repeated each frame, so controls opened by GetIn on a damaged helicopter are closed again.
    controlsEnabled = false;
    tailDemand = balance - h;
  } else if (controlsEnabled) {
    if (fuel > 0.3f) rotor_Velocity += forwardAccel / 400.0f + 0.01f;
    if (v < -0.2f) rotor_Velocity = Math::Lerp(rotor_Velocity, HoverRotorVelocity(), dt / 3.0f);
    // The pedals act only above a rotor speed of 0.2; below that the tail just balances.
    tailDemand = rotor_Velocity > 0.2f ? balance - h : balance;
  } else {
    // With nobody at the controls the rotor loses about a tenth of its speed each second, leaving
    // roughly 37% after ten seconds.
    rotor_Velocity = Math::Lerp(rotor_Velocity, 0.0f, dt / 10.0f);
    if (body_) body_->AddRelativeForce(-Math::kUp * kParkedSinkForce * rotor_Velocity);
  }
  tail_Rotor_Velocity = tailDemand;
  if (!grounded && !playerInside) tail_Rotor_Velocity = balance - h;

  // Matches the test that lets the rotor speed up only above 0.3, so a nearly empty tank slows the
  // rotor and starts the warning sound.
  if (fuel < 0.3f) {
    rotor_Velocity = Math::Lerp(rotor_Velocity, 0.0f, dt / 15.0f);
    EnableSource(noFuelSoundGO, true);
  }
  // Has to follow the block above, which switches the sound on each frame while fuel is low. The
  // sound ends once the helicopter is down, almost still and empty.
  if (grounded && rotor_Velocity < 0.1f && fuel <= 0.0f) EnableSource(noFuelSoundGO, false);

  // Applied after all the changes above, so FixedUpdate and the next frame's fades see a value
  // from 0 to 1.
  rotor_Velocity = std::clamp(rotor_Velocity, 0.0f, 1.0f);
  // Snaps the last remainder to zero, because fuel stops being used at low rotor speed and might
  // otherwise never reach the empty test above.
  if (fuel < 0.1f) fuel = 0.0f;

  ParticleSystem* dust = dustEffect.Get();
  RaycastHit wash;
  // The ray follows the helicopter's own down direction, so a tilt moves the dust sideways. It is
  // laid flat against the surface it hits and started only if it isn't already playing.
  if (dust && rotor_Velocity > 0.2f &&
      Physics::Raycast(GetTransform().Position(), -GetTransform().Up(), wash, kWashRay,
                       uint32_t(layerMask))) {
    dust->GetTransform().SetPosition(wash.point);
    dust->GetTransform().SetRotation(Math::FromToRotation(Math::kUp, wash.normal));
    if (!dust->IsPlaying()) dust->Play();
  } else if (dust && dust->IsPlaying()) {
    dust->StopEmitting();
  }
}

void HelicopterControllerNew::Reflect(ClassBuilder<HelicopterControllerNew>& c) {
  using H = HelicopterControllerNew;
  // body_, sound_ and terrain_ aren't registered, as Awake and Start look them up.
  c.Field<&H::main_Rotor_GameObject>("main_Rotor_GameObject")
      .Field<&H::tail_Rotor_GameObject>("tail_Rotor_GameObject")
      .Field<&H::max_Rotor_Force>("max_Rotor_Force")
      .Field<&H::max_Rotor_Velocity>("max_Rotor_Velocity")
      .Field<&H::rotor_Velocity>("rotor_Velocity")
      .Field<&H::rotor_Rotation>("rotor_Rotation")
      .Field<&H::max_tail_Rotor_Force>("max_tail_Rotor_Force")
      .Field<&H::max_Tail_Rotor_Velocity>("max_Tail_Rotor_Velocity")
      .Field<&H::tail_Rotor_Velocity>("tail_Rotor_Velocity")
      .Field<&H::tail_Rotor_Rotation>("tail_Rotor_Rotation")
      .Field<&H::forward_Rotor_Torque_Multiplier>("forward_Rotor_Torque_Multiplier")
      .Field<&H::sideways_Rotor_Torque_Multiplier>("sideways_Rotor_Torque_Multiplier")
      .Field<&H::main_Rotor_Active>("main_Rotor_Active")
      .Field<&H::tail_Rotor_Active>("tail_Rotor_Active")
      .Field<&H::fuel>("fuel")
      .Field<&H::noFuelSoundGO>("noFuelSoundGO")
      .Field<&H::rotatorSound>("rotatorSound")
      .Field<&H::rotatorTextureGO1>("rotatorTextureGO1")
      .Field<&H::rotatorTextureGO2>("rotatorTextureGO2")
      .Field<&H::bladesTextureGO>("bladesTextureGO")
      .Field<&H::alpha>("alpha")
      .Field<&H::grounded>("grounded")
      .Field<&H::damaged>("damaged")
      .Field<&H::controlsEnabled>("controlsEnabled")
      .Field<&H::rayDistance>("rayDistance")
      .Field<&H::forwardAccel>("forwardAccel")
      .Field<&H::sidewaysAccel>("sidewaysAccel")
      .Field<&H::sensitivity>("sensitivity")
      .Field<&H::stabilizacijasAtrums>("stabilizacijasAtrums")
      .Field<&H::dustEffect>("dustEffect")
      .Field<&H::layerMask>("layerMask")
      .Field<&H::playerInside>("playerInside")
      .Field<&H::collectiveForce>("collectiveForce")
      .Field<&H::climbDamping>("climbDamping")
      .Field<&H::windSound>("windSound")
      .Field<&H::windFullSpeed>("windFullSpeed")
      .Field<&H::serviceCeiling>("serviceCeiling");
}

// --- HelicopterHealthNew --------------------------------------------------------------------

void HelicopterHealthNew::ApplyDamage(float damage) {
  // Hits after the end are ignored. A hit that leaves 200 points or fewer also sets off the
  // burning in Update.
  if (hitPoints <= 0.0f) return;
  hitPoints -= damage;
  if (hitPoints <= 0.0f) Detonate();
}

void HelicopterHealthNew::Update() {
  // Once lit, the fire goes on to the end, since nothing here adds hit points. callFunction stops
  // it after the detonation.
  if (hitPoints > kBurningBelow || callFunction) return;
  if (SceneObject* fire = particle.Get()) {
    // Both checks start the effect and its sound once instead of restarting them each frame.
    if (auto* emitter = fire->GetBehaviour<ParticleSystem>(); emitter && !emitter->IsPlaying())
      emitter->Play();
    if (auto* source = fire->GetBehaviour<AudioSource>(); source && !source->IsEnabled()) {
      source->SetEnabled(true);
      source->Play();
    }
  }
  if (HelicopterControllerNew* heli = controllScript.Get()) heli->damaged = true;
  hitPoints -= kBurnPerSecond * Time::DeltaTime();
  if (hitPoints <= 0.0f) Detonate();
}

void HelicopterHealthNew::Detonate() {
  // Damage and fire can both lead here, and this lets the blast happen only once.
  if (callFunction) return;
  callFunction = true;
  if (UseHelicopterScript* use = vScript.Get(); use && use->inCar)
    use->StartRoutine(use->Action(kGetOut));
  if (SceneObject* wreck = deadReplacement.Get()) {
    wreck->SetActive(true);
    // Detached, so destroying the parent below doesn't take the wreck with it.
    wreck->transform.SetParent(nullptr);
    BroadcastMessage(*wreck, Msg::Enable, {}, Receiver::NotRequired);
  }
  // The parent holds the whole rig; without one, only this object is destroyed.
  if (Transform* parent = GetTransform().Parent())
    Owner().GetWorld().Destroy(parent->Owner());
  else
    Owner().GetWorld().Destroy(Owner());
  if (LevelManager* level = LevelManager::m_instance.Get()) level->PlayerFaildLevel();
}

void HelicopterHealthNew::Reflect(ClassBuilder<HelicopterHealthNew>& c) {
  c.Field<&HelicopterHealthNew::maximumHitPoints>("maximumHitPoints")
      .Field<&HelicopterHealthNew::hitPoints>("hitPoints")
      .Field<&HelicopterHealthNew::deadReplacement>("deadReplacement")
      .Field<&HelicopterHealthNew::particle>("particle")
      .Field<&HelicopterHealthNew::controllScript>("controllScript")
      .Field<&HelicopterHealthNew::callFunction>("callFunction")
      .Field<&HelicopterHealthNew::vScript>("vScript")
      .Operation<&HelicopterHealthNew::ApplyDamage>("ApplyDamage")
      .Operation<&HelicopterHealthNew::Detonate>("Detonate");
}

// --- RotorHitNew ----------------------------------------------------------------------------

void RotorHitNew::OnTriggerEnter(Collider&) {
  const Transform& t = GetTransform();
  if (SceneObject* sparks = spark.Get())
    Owner().GetWorld().Instantiate(*sparks, t.Position(), t.Rotation());
  // A strike costs 100 points but lands only when more than 100 remain, so strikes alone never
  // detonate the helicopter. From 250, one leaves 150 and starts the fire, and a second leaves 50,
  // which the fire burns off in 2.5 seconds.
  if (HelicopterHealthNew* health = hhp.Get(); health && health->hitPoints > kRotorStrike)
    health->ApplyDamage(kRotorStrike);
}

void RotorHitNew::Reflect(ClassBuilder<RotorHitNew>& c) {
  c.Field<&RotorHitNew::spark>("spark").Field<&RotorHitNew::hhp>("hhp");
}

void RegisterHelicopterClasses() {
  RegisterClass<UseHelicopterScript>("UseHelicopterScript");
  RegisterClass<HelicopterControllerNew>("HelicopterControllerNew");
  RegisterClass<HelicopterHealthNew>("HelicopterHealthNew");
  RegisterClass<RotorHitNew>("RotorHitNew");
}
