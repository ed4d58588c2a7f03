/*
 * Runs the car, the horse and the glider. The car and the glider look up the player in Start and
 * then ask each frame or step whether the character's flags and its current vehicle point at them;
 * the horse instead waits for its own canControll flag. The car and the horse move in Update and
 * pass their state to the animator in FixedUpdate, while the glider steers a rigid body wholly in
 * FixedUpdate. The car moves its transform directly, so it relies on ray casts to stop at
 * obstacles and stay on the ground.
 */
#include "game/thirdperson/KitVehicles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Vocabulary.h"
#include "game/thirdperson/CharacterControl.h"
#include "game/thirdperson/KitCommon.h"

namespace {
const Name kVertical{"Vertical"}, kHorizontal{"Horizontal"}, kRunKey{"Sprint"};
const Name kApplyGrav{"ApplyGrav"};
const int kOpenParam = Animator::StringToHash("Open");
const int kSpeedParam = Animator::StringToHash("Speed");
const int kStrafeParam = Animator::StringToHash("Strafe");
const int kRunningParam = Animator::StringToHash("Running");
constexpr float kSilentFuel = 0.5f;  // at or below it the engine makes no sound
constexpr float kGliderCruise = 10.0f;

// Gives zero without a clip, so the engine routines then have no sound to wait out.
float ClipLength(AudioSource& source) {
  const AudioClip* clip = source.Clip();
  return clip ? clip->Length() : 0.0f;
}

// The nearest hit along a ray that is not part of `self` (nor of what rides it).
bool RaycastOthers(const Vec3& origin, const Vec3& direction, float distance, const Transform& self,
                   RaycastHit& nearest) {
  std::array<RaycastHit, 16> hits;
  // Triggers are ignored, so a trigger volume neither stops the car nor counts as ground. The
  // buffer holds 16 hits, the vehicle's own parts included.
  int count = Physics::RaycastAll(origin, direction, hits, distance, Physics::kDefaultRaycastLayers,
                                  QueryTriggers::Ignore);
  for (int i = 0; i < count; ++i) {
    if (hits[size_t(i)].object->transform.IsChildOf(self)) continue;
    nearest = hits[size_t(i)];
    return true;
  }
  return false;
}
}  // namespace

// --- CarControl ---------------------------------------------------------------------------

void CarControl::Reflect(ClassBuilder<CarControl>& c) {
  c.Field<&CarControl::fuel>("fuel")
      .Field<&CarControl::lowDoors>("lowDoors")
      .Field<&CarControl::openDoor>("openDoor")
      .Field<&CarControl::engineStarted>("engineStarted")
      .Field<&CarControl::engineStopped>("engineStopped")
      .Field<&CarControl::startStopEng>("startStopEng")
      .Field<&CarControl::engineStart>("engineStart")
      .Field<&CarControl::engineIdle>("engineIdle")
      .Field<&CarControl::engineStop>("engineStop")
      .Field<&CarControl::_animator>("_animator")
      .Field<&CarControl::objPlayer>("objPlayer")
      .Field<&CarControl::CharCtrlScript>("CharCtrlScript")
      .Field<&CarControl::driveSpeed>("driveSpeed")
      .Field<&CarControl::reverseSpeed>("reverseSpeed")
      .Field<&CarControl::acceleration>("acceleration")
      .Field<&CarControl::steerSpeed>("steerSpeed")
      .Field<&CarControl::currentSpeed>("currentSpeed");
}

void CarControl::Start() {
  FindKitPlayer(objPlayer, CharCtrlScript);
  if (!_animator) _animator = Owner().GetBehaviour<Animator>();
  if (!startStopEng) startStopEng = Owner().GetBehaviour<AudioSource>();
  // The engine's running hum has a source of its own, so starting and stopping never cut it.
  if (!engineIdle.empty()) {
    // The hum's object is a child of the car, so the sound travels with it. Without an idle clip
    // no source is made and IdleSound returns at once.
    SceneObject& hum = World::Current().CreateObject("EngineHum", &GetTransform());
    idleSource_ = hum.AddBehaviour<AudioSource>();
    idleSource_->playOnAwake = false;
    idleSource_->loop = true;
    idleSource_->spatialBlend = 1.0f;
    idleSource_->volume = 0.6f;
    idleSource_->SetClip(engineIdle);
  }
}

// Comparing currCar with this object matters once a scene has several cars: the driving flag alone
// would make them all burn fuel and move.
bool CarControl::DrivenByPlayer() const {
  CharacterControl* player = CharCtrlScript.Get();
  return player && player->driving && player->currCar.Get() == &Owner();
}

void CarControl::Update() {
  float dt = Time::DeltaTime();
  CharacterControl* player = CharCtrlScript.Get();
  AudioSource* source = startStopEng.Get();
  if (DrivenByPlayer()) {
    // Fuel burns by time, not distance: a tenth of a unit per second, so a full 100 lasts 1000
    // seconds even when the car stands still with the driver inside.
    fuel = std::max(0.0f, fuel - dt / 10.0f);
    // The engine waits for the shared source to fall silent, so getting back in while the stop
    // sound plays doesn't cut it off.
    if (!engineStarted && source && !source->IsPlaying()) StartRoutine(EngineStart());
    Drive(dt);
  } else {
    // A car without its driver halts at once instead of rolling on.
    currentSpeed = 0.0f;
  }
  if (engineStarted && player && !player->driving && !engineStopped) StartRoutine(EngineStop());
  IdleSound();
}

void CarControl::IdleSound() {
  if (!idleSource_) return;
  // The hum ends at 0.5 fuel, yet Drive still accepts throttle until the fuel is 0, so the last
  // drops are driven in silence.
  bool running = engineStarted && !engineStopped && fuel > kSilentFuel;
  if (running && !idleSource_->IsPlaying())
    idleSource_->Play();
  else if (!running && idleSource_->IsPlaying())
    idleSource_->Stop();
  // Pitch rises with speed in either direction: 0.8 at rest, 1.76 at 12 metres per second forward,
  // 1.2 at 5 in reverse.
  if (running) idleSource_->pitch = 0.8f + 0.08f * std::fabs(currentSpeed);
}

void CarControl::FixedUpdate() {
  if (Animator* animator = _animator.Get()) animator->SetBool(kOpenParam, openDoor);
}

// The flags change before the wait, so Update doesn't start a second routine while the sound
// plays. The source is fetched again after the wait because it may have been destroyed meanwhile.
Routine CarControl::EngineStart() {
  engineStopped = false;
  engineStarted = true;
  AudioSource* source = startStopEng.Get();
  if (!source) co_return;
  source->SetClip(engineStart);
  if (fuel > kSilentFuel) source->Play();
  co_await Wait(ClipLength(*source));
  if (AudioSource* still = startStopEng.Get()) still->Stop();
}

// Mirrors EngineStart: setting engineStopped and clearing engineStarted up front keeps Update from
// asking for the stop again, and leaves the car ready for the next start.
Routine CarControl::EngineStop() {
  engineStopped = true;
  engineStarted = false;
  AudioSource* source = startStopEng.Get();
  if (!source) co_return;
  source->SetClip(engineStop);
  if (fuel > kSilentFuel) source->Play();
  co_await Wait(ClipLength(*source));
  if (AudioSource* still = startStopEng.Get()) still->Stop();
}

// Arcade driving: throttle and steering from the character's keys while there is fuel; the car
// keeps to the ground under it and stops against what it runs into.
void CarControl::Drive(float dt) {
  // An empty tank only zeroes the throttle, so the car slows to a stop at the usual rate and can
  // still be steered while it rolls.
  float throttle = fuel > 0.0f ? Input::GetAxis(kVertical) : 0.0f;
  float steer = Input::GetAxis(kHorizontal);
  float wanted = throttle >= 0.0f ? throttle * driveSpeed : throttle * reverseSpeed;
  currentSpeed = Math::MoveTowards(currentSpeed, wanted, acceleration * dt);
  Transform& transform = GetTransform();
  // Steering grows with speed up to 4 metres per second: at 2 the grip is 0.5 and the default turn
  // rate 35 degrees per second, at rest the car can't turn. In reverse the grip is negative, which
  // swaps the turning direction as in a real car.
  float grip = Math::Clamp(currentSpeed / 4.0f, -1.0f, 1.0f);
  transform.Rotate(Vec3(0.0f, steer * steerSpeed * grip * dt, 0.0f), true);
  Vec3 along = transform.Forward() * (currentSpeed >= 0.0f ? 1.0f : -1.0f);
  float step = std::fabs(currentSpeed) * dt;
  RaycastHit hit;
  // The ray starts at the car's origin, so the extra 2.2 metres cover the body ahead of it. At 12
  // metres per second and a 0.02 s frame the step is 0.24 and the ray 2.44 long. On a hit the car
  // keeps its place, though the turn above has already been applied.
  if (step > 0.0f && RaycastOthers(transform.Position() + Vec3(0.0f, 0.6f, 0.0f), along,
                                   step + 2.2f, transform, hit)) {
    currentSpeed = 0.0f;
    return;
  }
  transform.SetPosition(transform.Position() + along * step);
  KeepOnGround();
}

void CarControl::KeepOnGround() {
  Transform& transform = GetTransform();
  RaycastHit hit;
  // Starting 3 metres up lets the ray find ground that rises above the car's origin; with a length
  // of 10 it reaches 7 metres below. If nothing is hit, the height stays as it was.
  if (RaycastOthers(transform.Position() + Vec3(0.0f, 3.0f, 0.0f), Math::kDown, 10.0f, transform,
                    hit))
    transform.SetPosition(Vec3(transform.Position().x, hit.point.y, transform.Position().z));
}

// --- HorseControl -------------------------------------------------------------------------

void HorseControl::Reflect(ClassBuilder<HorseControl>& c) {
  c.Field<&HorseControl::canControll>("canControll")
      .Field<&HorseControl::_run>("_run")
      .Field<&HorseControl::_speed>("_speed")
      .Field<&HorseControl::_strafe>("_strafe")
      .Field<&HorseControl::_walkSpeed>("_walkSpeed")
      .Field<&HorseControl::rotationSpeed>("rotationSpeed")
      .Field<&HorseControl::gravity>("gravity")
      .Field<&HorseControl::speed>("speed")
      .Field<&HorseControl::moveDirection>("moveDirection")
      .Field<&HorseControl::backBone>("backBone")
      .Field<&HorseControl::horseSaddle>("horseSaddle")
      .Field<&HorseControl::_animator>("_animator")
      .Field<&HorseControl::_charCtrl>("_charCtrl");
}

void HorseControl::Start() {
  if (!_animator) _animator = Owner().GetBehaviour<Animator>();
  if (!_charCtrl) _charCtrl = Owner().GetBehaviour<CharacterController>();
}

// Builds one motion from the keys and the fall, then moves once. The fall is added whether or not
// the horse is being ridden, so a riderless horse still drops to the ground.
void HorseControl::Update() {
  float dt = Time::DeltaTime();
  Transform& transform = GetTransform();
  Vec3 motion(0.0f);
  if (canControll) {
    _run = Input::GetKey(kRunKey);
    _speed = Input::GetAxis(kVertical);
    _strafe = Input::GetAxis(kHorizontal);
    if (_speed > 0.0f) motion += transform.Forward() * (_walkSpeed * dt);
    if (_speed < 0.0f) motion -= transform.Forward() * (_walkSpeed * 0.5f * dt);
    if (_strafe != 0.0f) transform.Rotate(Vec3(0.0f, _strafe * rotationSpeed * dt, 0.0f));
    // Set after the motion is computed, so a change of pace takes effect on the next frame.
    // Backing up uses half the pace: 1 when walking, 4 when running.
    _walkSpeed = _run ? 8.0f : 2.0f;
  } else {
    _speed = _strafe = 0.0f;
  }
  // The speed factor scales the fall as well: with gravity 10 and speed 6 the horse gains 60 units
  // per second of fall speed each second.
  motion += moveDirection * speed * dt;
  moveDirection.y -= gravity * dt;
  CharacterController* capsule = _charCtrl.Get();
  if (capsule && capsule->IsEnabled()) {
    // Standing on the ground ends a fall: the fall speed does not keep gathering under the hooves.
    if (HasFlag(capsule->Move(motion), CollisionFlags::Below))
      moveDirection.y = std::max(moveDirection.y, 0.0f);
  } else {
    // Without an enabled capsule the transform is moved directly, with no collision to stop it.
    transform.SetPosition(transform.Position() + motion);
  }
}

void HorseControl::FixedUpdate() {
  Animator* animator = _animator.Get();
  if (!animator) return;
  animator->SetFloat(kSpeedParam, _speed);
  animator->SetFloat(kStrafeParam, _strafe);
  animator->SetBool(kRunningParam, _run);
}

// --- FlightScript -------------------------------------------------------------------------

void FlightScript::Reflect(ClassBuilder<FlightScript>& c) {
  c.Field<&FlightScript::moveSpeed>("moveSpeed")
      .Field<&FlightScript::rotSpeed>("rotSpeed")
      .Field<&FlightScript::gliderBroken>("gliderBroken")
      .Field<&FlightScript::applyGravity>("applyGravity")
      .Field<&FlightScript::deadZone>("deadZone")
      .Field<&FlightScript::objPlayer>("objPlayer")
      .Field<&FlightScript::CharCtrlScript>("CharCtrlScript")
      .Operation<&FlightScript::ApplyGrav>("ApplyGrav");
}

void FlightScript::Start() {
  FindKitPlayer(objPlayer, CharCtrlScript);
  body_ = Owner().GetBehaviour<Rigidbody>();
  sound_ = Owner().GetBehaviour<AudioSource>();
}

bool FlightScript::Carrying() const {
  CharacterControl* player = CharCtrlScript.Get();
  return player && player->gliding && player->currGlide.Get() == &Owner();
}

void FlightScript::ApplyGrav() {
  applyGravity = true;
}

void FlightScript::FixedUpdate() {
  if (Carrying() && !gliderBroken) {
    // A parked glider waits on its stand, held still, until someone hangs on it.
    if (body_ && body_->isKinematic) body_->isKinematic = false;
    // Gravity sets in half a second after the character takes hold. IsInvoking keeps later steps
    // from scheduling it again, and kApplyGrav must match the operation name registered in
    // Reflect.
    if (!applyGravity && !IsInvoking(kApplyGrav)) Invoke(kApplyGrav, 0.5f);
    Steer(Time::DeltaTime());
    if (sound_ && !sound_->IsPlaying()) sound_->Play();
  } else if (sound_ && sound_->IsPlaying()) {
    sound_->Stop();
  }
}

void FlightScript::Steer(float dt) {
  if (!body_) return;
  Transform& transform = GetTransform();
  if (applyGravity) body_->AddForce(Math::kDown * 200.0f);
  float raw = Input::GetAxisRaw(kVertical);
  float pitch = sound_ ? sound_->pitch : 1.0f;
  if (raw > 0.0f) {
    // Each Lerp covers a fraction of the remaining gap: from 10 at a step of 0.02 the speed gains
    // 1 percent of 490, reaching 14.9.
    moveSpeed = Math::Lerp(moveSpeed, 500.0f, dt * 0.5f);
    pitch = Math::Lerp(pitch, 2.0f, dt * 0.5f);
  } else if (raw < 0.0f) {
    moveSpeed = Math::Lerp(moveSpeed, 1.0f, dt);
    pitch = Math::Lerp(pitch, 0.5f, dt);
  } else {
    moveSpeed = Math::Lerp(moveSpeed, kGliderCruise, dt * 0.1f);
  }
  if (sound_) sound_->pitch = pitch;
  body_->AddForce(transform.Forward() * moveSpeed);
  float horizontal = Input::GetAxis(kHorizontal);
  float vertical = Input::GetAxis(kVertical);
  if (std::fabs(horizontal) > deadZone) {
    // Sideways input banks the glider twice as hard as it turns it, with the roll negated to lean
    // into the turn. All three torques scale with rotSpeed, so its default of 0 gives none.
    body_->AddRelativeTorque(Math::kForward * (-rotSpeed * 2.0f * horizontal));
    body_->AddRelativeTorque(Math::kUp * (rotSpeed * horizontal));
  }
  if (std::fabs(vertical) > deadZone)
    body_->AddRelativeTorque(Math::kRight * (rotSpeed / 4.0f * vertical));
  Vec3 heading = transform.Forward();
  heading.y = 0.0f;
  // Eases the glider back to level along its flat heading, 4 percent of the way at a step of 0.02.
  // Pointing straight up or down leaves no flat heading to look along, so the step is skipped.
  if (Math::SqrMagnitude(heading) > Math::kEpsilon)
    body_->MoveRotation(Math::Slerp(transform.Rotation(), Math::LookRotation(heading), 2.0f * dt));
  body_->velocity = transform.Forward() * kGliderCruise;
}

void FlightScript::OnCollisionEnter(const Collision& collision) {
  if (!collision.collider || collision.collider->Owner().name == "Player") return;
  // A glider whose moveSpeed is still exactly 10, the default, survives a hit. Once throttle has
  // changed the speed, the slow easing back only approaches 10, so a collision then breaks it and
  // makes a carried player let go.
  if (moveSpeed == kGliderCruise) return;
  if (CharacterControl* player = CharCtrlScript.Get(); player && Carrying()) player->GetOfGlider();
  gliderBroken = true;
}
