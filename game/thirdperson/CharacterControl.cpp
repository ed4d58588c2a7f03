/*
 * Drives a third-person player: each Update reads the input, moves the body by the animator's root
 * motion, writes the state flags to the animator and looks ahead for things to use. LookAhead and
 * UseKeys start routines for cars, horses and doors, which take away the capsule or the rotation
 * and wait fixed times. Those routines, the trigger callbacks and the operations registered by
 * name share flags such as canRotate, atWall, driving and usingRifle, so whatever one step
 * switches off a later one has to give back. In WeaponList, entry 0 is the axe and entry 1 the
 * shotgun.
 */
#include "game/thirdperson/CharacterControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "game/core/Vocabulary.h"
#include "game/thirdperson/KitCommon.h"
#include "game/thirdperson/KitProps.h"
#include "game/thirdperson/KitVehicles.h"
#include "game/thirdperson/KitZombie.h"

namespace {
constexpr int kGroundLayer = 9;  // terrain: its own footsteps, always ground
// The downward speed carried from one frame to the next stops here, however long the fall lasts.
constexpr float kFallLimit = -15.0f;
constexpr float kCoverRayLength = 10.0f;
constexpr float kCoverMinDistance = 5.0f;
constexpr float kReach = 1.0f;
constexpr float kJerrycanReach = 1.5f;
constexpr float kPushForce = 200.0f;
constexpr float kHeadDamage = 100.0f;
constexpr float kBodyDamage = 20.0f;
constexpr float kMissDistance = 100.0f;
constexpr int kShotgunLayer = 1;

const Name kVertical{"Vertical"}, kHorizontal{"Horizontal"}, kMouseY{"Mouse Y"}, kJump{"Jump"};
const Name kRunKey{"Sprint"}, kCrouchKey{"LeftControl"}, kUseKey{"Use"}, kLeaveHorseKey{"F"},
    kLeaveCoverKey{"H"}, kAxeKey{"Weapon1"}, kShotgunKey{"Weapon2"};
const Name kHorseName{"horse"}, kDoorFront{"doorFront"}, kDoorBack{"doorBack"};

// Animator parameters, hashed once.
struct Params {
  // Each name must match a parameter of the character's controller, which CheckAnimator tests. The
  // last one, reload, is set on the shotgun's own animator and is therefore not in that check's
  // list.
  int onHorse = Animator::StringToHash("OnHorse"), stop = Animator::StringToHash("Stop"),
      jump = Animator::StringToHash("Jump"), kickDoor = Animator::StringToHash("KickDoor"),
      jumpOver = Animator::StringToHash("JumpOverObstcle"),
      jumpUpHigh = Animator::StringToHash("JumpUpHigh"),
      stopBack = Animator::StringToHash("StopBack"), aiming = Animator::StringToHash("Aiming"),
      run = Animator::StringToHash("Run"), chopping = Animator::StringToHash("ChoppingTree"),
      getInCar = Animator::StringToHash("GetInCar"),
      getInLowCar = Animator::StringToHash("GetInLowCar"),
      crouch = Animator::StringToHash("Crouch"), usingRifle = Animator::StringToHash("UsingRifle"),
      atWall = Animator::StringToHash("AtThewall"),
      slideToCover = Animator::StringToHash("SlideToCover"),
      glider = Animator::StringToHash("Glider"), speed = Animator::StringToHash("Speed"),
      strafe = Animator::StringToHash("Strafe"), aimHeight = Animator::StringToHash("AimHeight"),
      grounded = Animator::StringToHash("Grounded"), fueling = Animator::StringToHash("Fueling"),
      pickJerry = Animator::StringToHash("PickJerry"), stopAll = Animator::StringToHash("StopAll"),
      sgsReload = Animator::StringToHash("SGSReload"),
      reloadWeapon = Animator::StringToHash("ReloadWeapon"), die = Animator::StringToHash("Die"),
      swapAxe = Animator::StringToHash("SwapAxe"),
      swapShotGun = Animator::StringToHash("SwapShotGun"),
      reload = Animator::StringToHash("reload");
};
const Params& P() {
  static const Params params;
  return params;
}

SceneObject* Child(SceneObject* object, std::string_view path) {
  // A null object or a missing child gives null, so callers can pass the result straight to
  // Attach, which ignores nulls.
  if (!object) return nullptr;
  Transform* found = object->transform.Find(path);
  return found ? &found->Owner() : nullptr;
}

// Puts `item` at `place` and makes it its child.
void Attach(SceneObject* item, SceneObject* place) {
  if (!item || !place) return;
  // The pose is set in world space first and kept by the parenting, so the item sits exactly on
  // the place and follows it from then on.
  item->transform.SetPositionAndRotation(place->transform.Position(), place->transform.Rotation());
  item->transform.SetParent(&place->transform, true);
}

// The object a collider belongs to, for the kit's props whose behaviour sits above the collider.
template <class T>
SceneObject* OwnerOf(SceneObject* object) {
  // Falls back to the object itself when no T sits on or above it. A non-null object therefore
  // never gives null, but the caller still has to check for the behaviour.
  T* found = object ? object->GetBehaviourInParent<T>() : nullptr;
  return found ? &found->Owner() : object;
}
}  // namespace

void WeaponInfo::Reflect(StructBuilder<WeaponInfo>& s) {
  s.Field<&WeaponInfo::weaponName>("weaponName")
      .Field<&WeaponInfo::fireRate>("fireRate")
      .Field<&WeaponInfo::weaponTransform>("weaponTransform")
      .Field<&WeaponInfo::weaponMuzzlePoint>("weaponMuzzlePoint")
      .Field<&WeaponInfo::weaponKickBack>("weaponKickBack")
      .Field<&WeaponInfo::bulletPrefab>("bulletPrefab")
      .Field<&WeaponInfo::totalAmmo>("totalAmmo")
      .Field<&WeaponInfo::magazine>("magazine");
}

void CharacterControl::Reflect(ClassBuilder<CharacterControl>& c) {
  c.Field<&CharacterControl::WeaponList>("WeaponList")
      .Field<&CharacterControl::currentWeapon>("currentWeapon")
      .Field<&CharacterControl::health>("health")
      .Field<&CharacterControl::hydratation>("hydratation")
      .Field<&CharacterControl::gravity>("gravity")
      .Field<&CharacterControl::moveDirection>("moveDirection")
      .Field<&CharacterControl::_speed>("_speed")
      .Field<&CharacterControl::_strafe>("_strafe")
      .Field<&CharacterControl::t>("t")
      .Field<&CharacterControl::x>("x")
      .Field<&CharacterControl::rotY>("rotY")
      .Field<&CharacterControl::AimYSpeed>("AimYSpeed")
      .Field<&CharacterControl::shootTime>("shootTime")
      .Field<&CharacterControl::alive>("alive")
      .Field<&CharacterControl::canRotate>("canRotate")
      .Field<&CharacterControl::_run>("_run")
      .Field<&CharacterControl::_crouch>("_crouch")
      .Field<&CharacterControl::_jump>("_jump")
      .Field<&CharacterControl::_stop>("_stop")
      .Field<&CharacterControl::_stopBack>("_stopBack")
      .Field<&CharacterControl::_kickDoor>("_kickDoor")
      .Field<&CharacterControl::_jumpOverObstcle>("_jumpOverObstcle")
      .Field<&CharacterControl::_jumpUpHigh>("_jumpUpHigh")
      .Field<&CharacterControl::_canSlideToCover>("_canSlideToCover")
      .Field<&CharacterControl::_getInCar>("_getInCar")
      .Field<&CharacterControl::_getInLowCar>("_getInLowCar")
      .Field<&CharacterControl::_glider>("_glider")
      .Field<&CharacterControl::_getOnHorse>("_getOnHorse")
      .Field<&CharacterControl::_ridingHorse>("_ridingHorse")
      .Field<&CharacterControl::shooting>("shooting")
      .Field<&CharacterControl::driving>("driving")
      .Field<&CharacterControl::gliding>("gliding")
      .Field<&CharacterControl::chopTree>("chopTree")
      .Field<&CharacterControl::usingRifle>("usingRifle")
      .Field<&CharacterControl::usingAxe>("usingAxe")
      .Field<&CharacterControl::atWall>("atWall")
      .Field<&CharacterControl::rifleAiming>("rifleAiming")
      .Field<&CharacterControl::holdingJerry>("holdingJerry")
      .Field<&CharacterControl::doorSide>("doorSide")
      .Field<&CharacterControl::currentWallAngleY>("currentWallAngleY")
      .Field<&CharacterControl::lookIKweight>("lookIKweight")
      .Field<&CharacterControl::bodyWeight>("bodyWeight")
      .Field<&CharacterControl::headWeight>("headWeight")
      .Field<&CharacterControl::eyesWeight>("eyesWeight")
      .Field<&CharacterControl::clampWeight>("clampWeight")
      .Field<&CharacterControl::characterMask>("characterMask")
      .Field<&CharacterControl::curJerrycan>("curJerrycan")
      .Field<&CharacterControl::currentHorse>("currentHorse")
      .Field<&CharacterControl::currDoor>("currDoor")
      .Field<&CharacterControl::currCar>("currCar")
      .Field<&CharacterControl::currGlide>("currGlide")
      .Field<&CharacterControl::currentWall>("currentWall")
      .Field<&CharacterControl::carCamPoint>("carCamPoint")
      .Field<&CharacterControl::jerrycanPosition>("jerrycanPosition")
      .Field<&CharacterControl::lookAtPos>("lookAtPos")
      .Field<&CharacterControl::mountPoint>("mountPoint")
      .Field<&CharacterControl::ShotGun>("ShotGun")
      .Field<&CharacterControl::axeHandPosistion>("axeHandPosistion")
      .Field<&CharacterControl::shotgunHandPosition>("shotgunHandPosition")
      .Field<&CharacterControl::axeHolster>("axeHolster")
      .Field<&CharacterControl::shotgunHolster>("shotgunHolster")
      .Field<&CharacterControl::m_FootstepSounds>("m_FootstepSounds")
      .Field<&CharacterControl::m_GroundFootstepSounds>("m_GroundFootstepSounds")
      .Field<&CharacterControl::landingSound>("landingSound")
      .Field<&CharacterControl::openCarDoor>("openCarDoor")
      .Field<&CharacterControl::closeCarDoor>("closeCarDoor")
      .Field<&CharacterControl::shotGunShot>("shotGunShot")
      .Field<&CharacterControl::poringGasSound>("poringGasSound")
      .Operation<&CharacterControl::OnAnimatorIK>("OnAnimatorIK")
      .Operation<&CharacterControl::TurnOffCollider>("TurnOffCollider")
      .Operation<&CharacterControl::TurnOnCollider>("TurnOnCollider")
      .Operation<&CharacterControl::footStep>("footStep")
      .Operation<&CharacterControl::landing>("landing")
      .Operation<&CharacterControl::openCarDoorSound>("openCarDoorSound")
      .Operation<&CharacterControl::closeCarDoorSound>("closeCarDoorSound")
      .Operation<&CharacterControl::jerrycanPick>("jerrycanPick")
      .Operation<&CharacterControl::finishFuelling>("finishFuelling")
      .Operation<&CharacterControl::PouringGasSound>("PouringGasSound")
      .Operation<&CharacterControl::GetOutCar>("GetOutCar")
      .Operation<&CharacterControl::GetOfGlider>("GetOfGlider")
      .LoadCheck<&CharacterControl::CheckAnimator>();
}

std::string CharacterControl::CheckAnimator(std::string& field) const {
  // Names the field that the messages below are about; the empty string returned at the end means
  // the controller passed.
  field = "Animator.controller";
  const auto* animator = Owner().GetBehaviour<Animator>();
  if (!animator) return "the character needs an Animator on its object";
  const std::string& assets = Owner().GetWorld().AssetsRoot();
  std::shared_ptr<const AnimatorController> controller;
  std::string error = "no such controller recipe";
  // A text that starts with a brace is the recipe itself and is parsed in place; other non-empty
  // text names a controller to load. An empty text leaves the error set above.
  if (!animator->controller.empty() && animator->controller.front() == '{')
    controller = AnimatorController::Parse(animator->controller, Owner().name, assets, error);
  else if (!animator->controller.empty())
    controller = AnimatorControllers::Load(assets, animator->controller);
  if (!controller) return "the controller does not load: " + error;
  static constexpr const char* kParameters[] = {
      "OnHorse",   "Stop",         "Jump",      "KickDoor",     "JumpOverObstcle", "JumpUpHigh",
      "StopBack",  "Aiming",       "Run",       "ChoppingTree", "GetInCar",        "GetInLowCar",
      "Crouch",    "UsingRifle",   "AtThewall", "SlideToCover", "Glider",          "Speed",
      "Strafe",    "AimHeight",    "Grounded",  "Fueling",      "PickJerry",       "StopAll",
      "SGSReload", "ReloadWeapon", "Die",       "SwapAxe",      "SwapShotGun"};
  // Finds a misspelt or missing parameter by name here, where WriteAnimator would only have its
  // hash to go by.
  for (const char* parameter : kParameters)
    if (controller->FindParameter(Animator::StringToHash(parameter)) < 0)
      return "the controller has no parameter \"" + std::string(parameter) + "\"";
  bool slide = false;
  // Only the first layer is searched, because OnTriggerEnter looks for the slide on layer 0.
  if (!controller->layers.empty())
    for (const AnimatorStateDef& state : controller->layers.front().states)
      slide = slide || state.fullPathHash == SlideToCoverState();
  if (!slide) return "the controller's base layer has no state \"SprintSlideToCower\"";
  return {};
}

int CharacterControl::SlideToCoverState() {
  // The layer's name is part of the full path, and the spelling has to match the controller's
  // state exactly: OnTriggerEnter recognises a slide by this hash alone.
  static const int hash = Animator::StringToHash("Base Layer.SprintSlideToCower");
  return hash;
}

void CharacterControl::Start() {
  World& world = World::Current();
  auto find = [&](Ref<SceneObject>& slot, std::string_view name) {
    // Names are looked up only for slots left empty, so a reference that was already set wins.
    if (!slot) slot = world.Find(name);
  };
  find(ShotGun, "remmington");
  find(axeHandPosistion, "axeMountPoint");
  find(shotgunHandPosition, "shotgunMountPoint");
  find(axeHolster, "axeHolster");
  find(shotgunHolster, "shotgunHolster");
  animator_ = Owner().GetBehaviour<Animator>();
  source_ = Owner().GetBehaviour<AudioSource>();
  capsule_ = Owner().GetBehaviour<CharacterController>();
  // The holsters must be found before this, because Attach does nothing with a null place and the
  // weapons would stay where they are.
  Holster(1, shotgunHolster.Get());
  Holster(0, axeHolster.Get());
}

void CharacterControl::Update() {
  float dt = Time::DeltaTime();
  if (alive) {
    // One unit lasts ten seconds, so 6 units are gone in a minute, and running out kills just as
    // zero health does.
    hydratation -= dt / 10.0f;
    ReadMovement(dt);
    Face(dt);
    if (rifleAiming)
      rotY = 0.0f;
    else
      rotY = Math::Clamp(rotY + Input::GetAxis(kMouseY) * dt * AimYSpeed, -1.0f, 1.0f);
    // Works with the rifleAiming that CoverAndAiming decided in the frame before, since that call
    // comes later in this one.
    Fire();
    Fall(dt);
    if (health <= 0.0f || hydratation <= 0.0f) {
      alive = false;
      Die();
    }
    // Comes before LookAhead, so a flag raised there reaches the animator in the next frame, while
    // the movement flags read above reach it in this one.
    WriteAnimator();
    LookAhead();
    UseKeys();
    CoverAndAiming();
    SwitchWeapons();
  }
  // Set anew every frame, also after death, so the weights that TurnOffCollider and TurnOnCollider
  // assign last only until the next Update.
  lookIKweight = (atWall || driving || gliding || _ridingHorse) ? 0.0f : 1.0f;
}

void CharacterControl::ReadMovement(float dt) {
  float vertical = Input::GetAxis(kVertical);
  float horizontal = Input::GetAxis(kHorizontal);
  _speed = vertical;
  _strafe = horizontal;
  _run = Input::GetKey(kRunKey);
  _crouch = Input::GetKey(kCrouchKey);
  _jump = Input::GetButton(kJump);
  // t climbs by one a second while running straight and sinks as fast otherwise. It is added to
  // the axis, so an axis between -1 and 1 gives a _speed between -2 and 2: full forward with run
  // held for 0.6 s makes 1.6.
  t = Math::Clamp01(t + ((_run && horizontal == 0.0f) ? dt : -dt));
  _speed += vertical >= 0.0f ? t : -t;
  // The same ramp for running sideways. Each ramp needs the other axis at zero, so both sink
  // during a diagonal run.
  x = Math::Clamp01(x + ((_run && vertical == 0.0f) ? dt : -dt));
  _strafe += horizontal >= 0.0f ? x : -x;
  // True for a short time after run is released at speed. With the forward axis still at 1 and t
  // at 1, _speed starts near 2 and takes half a second to sink to 1.5.
  _stop = _speed > 1.5f && !_run && horizontal == 0.0f;
  _stopBack = _speed < -1.5f && !_run && horizontal == 0.0f;
}

void CharacterControl::Face(float dt) {
  // In cover the wall sets the rotation, and canRotate is cleared while a clip, a car, a horse or
  // a glider determines it.
  if (atWall || !canRotate) return;
  Camera* camera = Camera::Main();
  if (!camera) return;
  Transform& transform = GetTransform();
  Vec3 forward = camera->GetTransform().Forward();
  Quat turned = Math::Slerp(transform.Rotation(), Math::LookRotation(forward), dt * 10.0f);
  // Only the yaw is kept, so a camera looking up or down does not tilt the character.
  transform.SetRotation(Math::Euler(0.0f, Math::EulerAngles(turned).y, 0.0f));
}

void CharacterControl::Fire() {
  // An index outside the list counts as having no weapon, which also covers an empty list.
  if (currentWeapon < 0 || currentWeapon >= int(WeaponList.size())) {
    shooting = false;
    return;
  }
  WeaponInfo& weapon = WeaponList[size_t(currentWeapon)];
  if (weapon.magazine <= 0 || !rifleAiming) {
    shooting = false;
    return;
  }
  float now = Time::GameTime();
  if (!Input::GetMouseButton(0) || shootTime > now) return;
  // fireRate is the pause between shots in seconds, not a number of shots per second: 0.8 allows
  // the next shot 0.8 s from now.
  shootTime = now + weapon.fireRate;
  Shoot();
  shooting = true;
  if (usingRifle) {
    if (animator_) animator_->SetTrigger(P().sgsReload);
    if (SceneObject* gun = ShotGun.Get())
      if (auto* gunAnimator = gun->GetBehaviour<Animator>()) gunAnimator->SetTrigger(P().reload);
  }
  weapon.magazine = std::max(0, weapon.magazine - 1);
  // The shot that empties the magazine sets the reload trigger, and only with ammunition in
  // reserve. Later calls return at the magazine check above, so it is set once.
  if (weapon.magazine == 0 && weapon.totalAmmo > 0) {
    shooting = false;
    if (animator_) animator_->SetTrigger(P().reloadWeapon);
  }
}

void CharacterControl::Fall(float dt) {
  moveDirection.y -= gravity * dt;
  ApplyRootMotion(dt);
  moveDirection.y = std::max(moveDirection.y, kFallLimit);
}

// The animator's motion of its last evaluation carries the body: through the capsule while it
// is on, straight onto the transform while a clip has turned it off (vaults, climbs, mounting),
// and not at all while the body sits in or on something that carries it.
void CharacterControl::ApplyRootMotion(float dt) {
  Vec3 motion = animator_ ? animator_->DeltaPosition() : Vec3(0.0f);
  if (capsule_ && capsule_->IsEnabled()) {
    // With the capsule on, moveDirection alone supplies the vertical motion. The clip's own rise
    // counts only in the branch below, where vaults and climbs need it.
    motion.y = 0.0f;
    capsule_->Move(motion + Vec3(0.0f, moveDirection.y * dt, 0.0f));
  } else if (!GetTransform().Parent()) {
    GetTransform().SetPosition(GetTransform().Position() + motion);
  }
}

void CharacterControl::WriteAnimator() {
  if (!animator_) return;
  Animator& a = *animator_;
  const Params& p = P();
  a.SetBool(p.onHorse, _getOnHorse);
  a.SetBool(p.stop, _stop);
  a.SetBool(p.jump, _jump);
  a.SetBool(p.kickDoor, _kickDoor);
  a.SetBool(p.jumpOver, _jumpOverObstcle);
  a.SetBool(p.jumpUpHigh, _jumpUpHigh);
  a.SetBool(p.stopBack, _stopBack);
  a.SetBool(p.aiming, rifleAiming);
  a.SetBool(p.run, _run);
  a.SetBool(p.chopping, chopTree);
  a.SetBool(p.getInCar, _getInCar);
  a.SetBool(p.getInLowCar, _getInLowCar);
  a.SetBool(p.crouch, _crouch);
  a.SetBool(p.usingRifle, usingRifle);
  a.SetBool(p.atWall, atWall);
  a.SetBool(p.slideToCover, _canSlideToCover);
  a.SetBool(p.glider, _glider);
  a.SetFloat(p.speed, _speed);
  a.SetFloat(p.strafe, _strafe);
  a.SetFloat(p.aimHeight, rotY);
  // While riding, the flag keeps its last value, so the height of the horse's back is not taken
  // for a fall.
  if (!_ridingHorse) a.SetBool(p.grounded, isGrounded());
}

Vec3 CharacterControl::LookOrigin() const {
  return GetTransform().Position() + Math::kUp;
}

void CharacterControl::LookAhead() {
  Transform& transform = GetTransform();
  // Both rays start one metre above the character's position: a long one for walls to slide to,
  // and a short one for things within reach. Only the first object a ray meets counts, so anything
  // in front hides what stands behind it.
  Vec3 origin = LookOrigin();
  Vec3 forward = transform.Forward();
  bool usePressed = Input::GetKeyDown(kUseKey);
  RaycastHit hit;
  if (Physics::Raycast(origin, forward, hit, kCoverRayLength, Physics::kDefaultRaycastLayers,
                       QueryTriggers::Ignore)) {
    // The distance is measured to the wall object's own position, not to the point hit. The key
    // press lasts one frame, so with the wall still ahead the flag is true for one frame too,
    // which the next WriteAnimator passes on.
    if (hit.object->name == "wall")
      _canSlideToCover = Math::Distance(hit.object->transform.Position(), transform.Position()) >
                             kCoverMinDistance &&
                         usePressed;
    else
      _canSlideToCover = false;
  }
  if (!Physics::Raycast(origin, forward, hit, kReach, Physics::kDefaultRaycastLayers,
                        QueryTriggers::Ignore))
    return;
  SceneObject* object = hit.object;
  if (object->CompareTag(Tags::Wall)) {
    // Once the short ray hits nothing, the method returns before this chain and the flag stays as
    // it was; TurnOnCollider is what clears it then.
    _jumpOverObstcle = _jump;
  } else if (object->name == "horse") {
    currentHorse = object;
    mountPoint = Child(object, "horseMountPoint");
    // The key may be held here, not just pressed, so mounting_ and _ridingHorse have to keep the
    // routine from starting again in the following frames.
    if (!mounting_ && !_ridingHorse && Input::GetKey(kUseKey)) {
      _getOnHorse = true;
      if (SceneObject* point = mountPoint.Get())
        transform.SetPositionAndRotation(point->transform.Position(), point->transform.Rotation());
      StartRoutine(MountHorse());
    }
  } else if (object->CompareTag(Tags::JumpUpZone)) {
    _jumpUpHigh = _jump;
  } else if (object->CompareTag(Tags::CarDoor)) {
    SceneObject* carObject = OwnerOf<CarControl>(object);
    currCar = carObject;
    if (!driving && usePressed) {
      // With a can in hand the same key refuels the car instead of opening it. Rotation then stays
      // off until finishFuelling turns it on again.
      if (holdingJerry) {
        if (animator_) animator_->SetBool(P().fueling, true);
        canRotate = false;
        if (SceneObject* fuelPoint = Child(carObject, "fuelPoint"))
          transform.SetPositionAndRotation(fuelPoint->transform.Position(),
                                           fuelPoint->transform.Rotation());
      } else if (capsule_ && capsule_->IsEnabled() && canRotate) {
        // GetInCar switches off both the capsule and canRotate, which were tested just above, so a
        // second press during the boarding does not start it again.
        auto* car = carObject->GetBehaviour<CarControl>();
        if (car && car->lowDoors)
          _getInLowCar = true;
        else
          _getInCar = true;
        StartRoutine(GetInCar());
      }
    }
  } else if (object->CompareTag(Name(kDoorFront)) || object->CompareTag(Name(kDoorBack))) {
    Transform* parent = object->transform.Parent();
    // The controller is looked for exactly two levels above the collider; on a door built
    // otherwise it is not found and the door cannot be kicked.
    Transform* doorTransform = parent ? parent->Parent() : nullptr;
    auto* door = doorTransform ? doorTransform->Owner().GetBehaviour<DoorController>() : nullptr;
    if (usePressed && door && door->closedDoor) {
      currDoor = &door->Owner();
      _kickDoor = true;
      // The side that was hit decides how KickDoor breaks the door: 1, the front, breaks it
      // forward, and 2, the back, breaks it backward.
      doorSide = object->CompareTag(Name(kDoorFront)) ? 1 : 2;
      StartRoutine(KickDoor());
    }
  } else if (object->CompareTag(Tags::Glider)) {
    SceneObject* gliderObject = OwnerOf<FlightScript>(object);
    currGlide = gliderObject;
    auto* glider = gliderObject->GetBehaviour<FlightScript>();
    if (usePressed && glider && !glider->gliderBroken) {
      if (animator_) animator_->SetTrigger(P().stopAll);
      // The capsule has to be off here: with no capsule and the glider as parent, ApplyRootMotion
      // adds nothing and the glider alone carries the body.
      TurnOffCollider();
      Attach(&Owner(), Child(gliderObject, "sitPoint"));
      _glider = gliding = true;
    }
  } else {
    // Reached only when the short ray hits something that fits none of the cases above; a ray that
    // hits nothing returns earlier and keeps currGlide.
    currGlide.Reset();
  }
}

void CharacterControl::UseKeys() {
  Transform& transform = GetTransform();
  if (Input::GetKeyDown(kUseKey)) {
    // This press frees the character from the car and clears the flags, but the capsule and the
    // rotation stay off until GetOutCar has waited and restores them.
    if (driving) {
      if (SceneObject* sit = Child(currCar.Get(), "sitPoint"))
        transform.SetPositionAndRotation(sit->transform.Position(), sit->transform.Rotation());
      transform.SetParent(nullptr, true);
      driving = _getInCar = _getInLowCar = false;
    }
    SceneObject* can = curJerrycan.Get();
    auto* jerrycan = can ? can->GetBehaviour<Jerrycan>() : nullptr;
    // The can offered by OnTriggerEnter must also be close by and still hold gas, so one emptied
    // by finishFuelling is not picked up again.
    if (jerrycan && !holdingJerry &&
        Math::Distance(can->transform.Position(), transform.Position()) <= kJerrycanReach &&
        jerrycan->hasGas) {
      if (animator_) {
        animator_->SetTrigger(P().stopAll);
        animator_->SetBool(P().pickJerry, true);
      }
      // Only the animator is told of the pick-up here; jerrycanPick attaches the can. With
      // usingRifle cleared, aiming away from a wall ends in this same frame, and with it firing.
      usingRifle = usingAxe = false;
    }
  }
  // Clearing _getOnHorse at once keeps a held key from starting DismountHorse in every frame;
  // _ridingHorse stays true until that routine has waited.
  if (_ridingHorse && _getOnHorse && Input::GetKey(kLeaveHorseKey)) {
    _getOnHorse = false;
    if (SceneObject* horse = currentHorse.Get())
      if (auto* control = horse->GetBehaviour<HorseControl>()) control->canControll = false;
    transform.SetParent(nullptr, true);
    StartRoutine(DismountHorse());
  }
  // currentWall is set on entering a wall's trigger and cleared on leaving it, so this press takes
  // cover on the spot, without a slide.
  if (Input::GetKeyDown(kUseKey) && currentWall) TakeCover();
}

void CharacterControl::TakeCover() {
  SceneObject* wall = currentWall.Get();
  if (!wall) return;
  // The character takes over the wall object's rotation, so a wall has to be placed with its
  // forward axis pointing the way the character should face.
  GetTransform().SetRotation(wall->transform.Rotation());
  atWall = true;
  currentWallAngleY = wall->transform.EulerAngles().y;
}

void CharacterControl::CoverAndAiming() {
  if (atWall) {
    // Repeated every frame, so a wall that turns takes the character with it. Face does nothing
    // meanwhile, so the two do not compete.
    if (SceneObject* wall = currentWall.Get())
      GetTransform().SetRotation(wall->transform.Rotation());
    if (Input::GetKeyDown(kLeaveCoverKey)) {
      atWall = false;
      rifleAiming = false;
    }
    // At a wall, aiming changes when the right button goes down or up. Away from walls it is
    // worked out each frame from the held button, so starting to run or losing canRotate ends it
    // at once.
    if (usingRifle) {
      if (Input::GetMouseButtonDown(1)) rifleAiming = true;
      if (Input::GetMouseButtonUp(1)) rifleAiming = false;
    }
    return;
  }
  rifleAiming = false;
  if (usingRifle && !_run && canRotate && Input::GetMouseButton(1)) rifleAiming = true;
}

void CharacterControl::SwitchWeapons() {
  if (Input::GetKeyDown(kAxeKey) && !usingAxe) {
    if (holdingJerry) {
      if (animator_) animator_->SetTrigger(P().sgsReload);
      DropJerrycan();
    }
    StartRoutine(UseAxe());
  }
  if (Input::GetKeyDown(kShotgunKey) && !usingRifle) {
    // The can is put down before the routine starts, because the shotgun needs the hand that holds
    // it.
    if (holdingJerry) DropJerrycan();
    StartRoutine(UseShotgun());
  }
}

void CharacterControl::OnAnimatorIK(int) {
  if (!animator_) return;
  if (SceneObject* target = lookAtPos.Get())
    animator_->SetLookAtPosition(target->transform.Position());
  animator_->SetLookAtWeight(lookIKweight, bodyWeight, headWeight, eyesWeight, clampWeight);
}

void CharacterControl::OnTriggerEnter(Collider& other) {
  SceneObject& object = other.Owner();
  if (object.name == "wall") {
    currentWall = &object;
    if (animator_) {
      // Arriving in a slide takes cover without a key press. The next state is checked as well,
      // since the blend into the slide may still be running when the trigger is entered.
      int slide = SlideToCoverState();
      if (animator_->GetCurrentAnimatorStateInfo(0).fullPathHash == slide ||
          animator_->GetNextAnimatorStateInfo(0).fullPathHash == slide)
        TakeCover();
    }
  } else if (object.name == "jerrycan" && !curJerrycan) {
    // The root is kept rather than the child with the trigger, because the root is what gets
    // carried and where the can's behaviours are looked up. A can already noted is not replaced by
    // another.
    curJerrycan = &object.transform.Root().Owner();
  }
}

void CharacterControl::OnTriggerExit(Collider& other) {
  SceneObject& object = other.Owner();
  if (object.name == "wall") {
    atWall = false;
    currentWall.Reset();
  } else if (object.name == "jerrycan" && !holdingJerry) {
    // A carried can must stay known after its trigger is left, because DropJerrycan and
    // finishFuelling reach it through curJerrycan.
    curJerrycan.Reset();
  }
}

bool CharacterControl::isGrounded() const {
  // The terrain layer is added to whatever characterMask holds, so a mask set without it still
  // finds the ground.
  uint32_t mask = uint32_t(characterMask) | Physics::LayerBit(kGroundLayer);
  return Physics::CheckSphere(GetTransform().Position(), 0.5f, mask, QueryTriggers::Ignore);
}

void CharacterControl::Shoot() {
  if (currentWeapon < 0 || currentWeapon >= int(WeaponList.size())) return;
  WeaponInfo& weapon = WeaponList[size_t(currentWeapon)];
  Camera* camera = Camera::Main();
  SceneObject* muzzle = weapon.weaponMuzzlePoint.Get();
  if (!camera || !muzzle) return;
  World& world = World::Current();
  // The ray starts at the middle of the screen, not at the muzzle. The muzzle is then turned
  // towards the point found, so the tracer still runs from the gun to what the player sees in the
  // centre.
  ScreenRay ray = camera->ScreenPointToRay(
      Vec2(float(camera->PixelWidth() / 2), float(camera->PixelHeight() / 2)));
  LineRenderer* tracer = nullptr;
  if (SceneObject* prefab = weapon.bulletPrefab.Get()) {
    SceneObject& shot =
        world.Instantiate(*prefab, muzzle->transform.Position(), muzzle->transform.Rotation());
    tracer = shot.GetBehaviourInChildren<LineRenderer>();
  }
  // The nearest hit that is not the shooter's own body.
  std::array<RaycastHit, 16> hits;
  int count = Physics::RaycastAll(ray.origin, ray.direction, hits);
  const RaycastHit* hit = nullptr;
  // Hits on the character and its children are passed over, since a camera behind it may look
  // straight through it. At most 16 hits are considered.
  for (int i = 0; i < count && !hit; ++i)
    if (!hits[size_t(i)].object->transform.IsChildOf(GetTransform())) hit = &hits[size_t(i)];
  // The muzzle and the tracer need an end point even on a miss, so one 100 m along the ray is
  // used.
  Vec3 end = hit ? hit->point : ray.GetPoint(kMissDistance);
  muzzle->transform.LookAt(end);
  if (hit) {
    // Kinematic bodies are left out because forces do not move them.
    if (Rigidbody* body = hit->rigidbody; body && !body->isKinematic)
      body->AddForce(
          Math::Normalized(hit->object->transform.Position() - GetTransform().Position()) *
          kPushForce);
    // The Enemy is looked for on the root, while the name of the object actually hit picks the
    // damage: one hit on the head counts as much as five elsewhere, 100 against 20.
    if (auto* zombie = hit->object->transform.Root().Owner().GetBehaviour<Enemy>())
      zombie->ReceiveDamage(hit->object->name == "Bip001 Head" ? kHeadDamage : kBodyDamage);
    if (auto* pane = hit->object->GetBehaviour<glassBreaker>()) pane->Break();
  }
  if (tracer) {
    tracer->SetPositionCount(2);
    tracer->SetPosition(0, muzzle->transform.Position());
    tracer->SetPosition(1, end);
  }
  PlayOnNewObject(shotGunShot, muzzle, muzzle->transform.Position(), 0.5f);
}

void CharacterControl::Die() {
  alive = false;
  if (animator_) {
    // Set directly, because SetShotgunLayer does nothing unless usingRifle is set.
    animator_->SetLayerWeight(kShotgunLayer, 0.0f);
    animator_->SetTrigger(P().die);
  }
  SetCapsule(false);
}

void CharacterControl::footStep() {
  if (!isGrounded() || !capsule_ || !capsule_->IsEnabled() || !source_) return;
  RaycastHit hit;
  // From one metre above the feet, a two-metre ray reaches one metre below them, which leaves room
  // for slopes and steps.
  if (!Physics::Raycast(LookOrigin(), Math::kDown, hit, 2.0f, Physics::kDefaultRaycastLayers,
                        QueryTriggers::Ignore))
    return;
  std::vector<std::string>& clips =
      hit.object->layer == kGroundLayer ? m_GroundFootstepSounds : m_FootstepSounds;
  // A clip is picked from slot 1 upwards and then swapped into slot 0, so it is not played twice
  // running: with four clips the choice is among slots 1 to 3. A list with fewer than two clips
  // stays silent.
  if (clips.size() < 2) return;
  size_t pick = size_t(Random::Range(1, int(clips.size())));
  source_->PlayOneShot(clips[pick]);
  std::swap(clips[pick], clips[0]);
}

void CharacterControl::PlayOwn(const std::string& clip) {
  if (source_ && !clip.empty()) source_->PlayOneShot(clip);
}

void CharacterControl::landing() {
  PlayOwn(landingSound);
}
void CharacterControl::openCarDoorSound() {
  PlayOwn(openCarDoor);
}
void CharacterControl::closeCarDoorSound() {
  PlayOwn(closeCarDoor);
}

void CharacterControl::SetCapsule(bool enabled) {
  if (capsule_) capsule_->SetEnabled(enabled);
}

void CharacterControl::SetShotgunLayer(float weight) {
  // Without the shotgun in use the weight is left alone, so callers can ask for 0 or 1 whatever
  // the character holds.
  if (animator_ && usingRifle) animator_->SetLayerWeight(kShotgunLayer, weight);
}

void CharacterControl::Holster(int weapon, SceneObject* holster) {
  // A list too short for the index is ignored here, and an unset weapon or holster is ignored by
  // Attach.
  if (weapon < int(WeaponList.size()))
    Attach(WeaponList[size_t(weapon)].weaponTransform.Get(), holster);
}

void CharacterControl::TurnOffCollider() {
  // With the capsule off, ApplyRootMotion moves the transform directly, height included. Cover has
  // to end as well, or CoverAndAiming would go on forcing the wall's rotation on the character.
  SetCapsule(false);
  atWall = false;
  currentWall.Reset();
  canRotate = false;
  lookIKweight = 0.0f;
  SetShotgunLayer(0.0f);
}

void CharacterControl::TurnOnCollider() {
  SetCapsule(true);
  // Both flags are cleared here because LookAhead renews them only while a wall or a jump zone is
  // in the short ray; left set, they would ask for the same jump again.
  _jumpOverObstcle = _jumpUpHigh = false;
  canRotate = true;
  chopTree = false;
  lookIKweight = 1.0f;
  SetShotgunLayer(1.0f);
}

void CharacterControl::GetOfGlider() {
  _glider = gliding = false;
  currGlide.Reset();
  GetTransform().SetParent(nullptr, true);
  // The glider may be pitched or banked when it is left. Only the heading is kept, so the
  // character stands upright.
  GetTransform().SetRotation(Math::Euler(0.0f, GetTransform().EulerAngles().y, 0.0f));
  SetCapsule(true);
  canRotate = true;
  SetShotgunLayer(1.0f);
}

void CharacterControl::DropJerrycan() {
  SceneObject* can = curJerrycan.Get();
  // Cleared even when the can no longer exists, so the character is not left unable to pick up
  // another.
  holdingJerry = false;
  if (!can) return;
  can->transform.SetParent(nullptr, true);
  // Undoes what jerrycanPick did, and physics takes over the can again. curJerrycan is kept, so a
  // can that still has gas can be picked up again at once.
  if (auto* body = can->GetBehaviour<Rigidbody>()) body->isKinematic = false;
  if (auto* box = can->GetBehaviour<BoxCollider>()) box->SetEnabled(true);
}

void CharacterControl::jerrycanPick() {
  if (animator_) animator_->SetBool(P().pickJerry, false);
  SceneObject* can = curJerrycan.Get();
  if (!can) return;
  // Physics and collisions go off before the can is put in the hand; otherwise it would fall out
  // of it or push against the character.
  if (auto* body = can->GetBehaviour<Rigidbody>()) body->isKinematic = true;
  if (auto* box = can->GetBehaviour<BoxCollider>()) box->SetEnabled(false);
  Attach(can, jerrycanPosition.Get());
  holdingJerry = true;
}

void CharacterControl::finishFuelling() {
  // The tank goes to 100 whatever it held before, and the can is used up whole.
  if (SceneObject* carObject = currCar.Get())
    if (auto* car = carObject->GetBehaviour<CarControl>()) car->fuel = 100.0f;
  if (animator_) animator_->SetBool(P().fueling, false);
  canRotate = true;
  if (SceneObject* can = curJerrycan.Get())
    if (auto* jerrycan = can->GetBehaviour<Jerrycan>()) jerrycan->hasGas = false;
  DropJerrycan();
  if (animator_) animator_->SetTrigger(P().sgsReload);
}

void CharacterControl::PouringGasSound() {
  if (SceneObject* can = curJerrycan.Get())
    PlayOnNewObject(poringGasSound, can, can->transform.Position(), 1.0f);
}

Routine CharacterControl::GetInCar() {
  // Both weapons are put away before the boarding, so neither stays in the hand on the way into
  // the car.
  Holster(1, shotgunHolster.Get());
  Holster(0, axeHolster.Get());
  SetCapsule(false);
  canRotate = false;
  if (animator_) animator_->SetTrigger(P().stopAll);
  co_await Wait(0.1f);
  SceneObject* carObject = currCar.Get();
  if (!carObject) co_return;
  auto* car = carObject->GetBehaviour<CarControl>();
  carCamPoint = Child(carObject, "carCamPoint");
  if (car) car->openDoor = true;
  // Two places are used in turn: sitPoint while the boarding plays, and seat once driving begins,
  // 0.1 + 4.5 = 4.6 s after the start.
  Attach(&Owner(), Child(carObject, "sitPoint"));
  co_await Wait(4.5f);
  driving = true;
  if (car) car->openDoor = false;
  Attach(&Owner(), Child(carObject, "seat"));
}

Routine CharacterControl::GetOutCar() {
  SceneObject* carObject = currCar.Get();
  if (!carObject) co_return;
  auto* car = carObject->GetBehaviour<CarControl>();
  if (car) car->engineStopped = true;
  if (SceneObject* seat = Child(carObject, "seat"))
    GetTransform().SetPositionAndRotation(seat->transform.Position(), seat->transform.Rotation());
  // Remembered apart from currCar, because LookAhead may put another car there during the wait.
  exitSitPoint_ = Child(carObject, "sitPoint");
  carCamPoint.Reset();
  if (car) car->openDoor = true;
  co_await Wait(5.0f);
  // GetInCar took these two away, and LookAhead tests both before boarding, so no car can be
  // entered until this point.
  SetCapsule(true);
  canRotate = true;
  driving = false;
  if (car) car->openDoor = false;
  if (SceneObject* sit = exitSitPoint_.Get()) GetTransform().SetPosition(sit->transform.Position());
  // A car may stand on a slope or lie tilted, so only the heading is kept and the character gets
  // out upright.
  GetTransform().SetRotation(Math::Euler(0.0f, GetTransform().EulerAngles().y, 0.0f));
  SetShotgunLayer(1.0f);
  GetTransform().SetParent(nullptr, true);
}

Routine CharacterControl::MountHorse() {
  mounting_ = true;
  SetCapsule(false);
  canRotate = false;
  if (animator_) animator_->SetTrigger(P().stopAll);
  SetShotgunLayer(1.0f);
  // Set before the wait, so LookAhead does not start a second mounting and WriteAnimator leaves
  // the grounded flag alone during the climb.
  _ridingHorse = true;
  co_await Wait(1.6f);
  mounting_ = false;
  SceneObject* horseObject = currentHorse.Get();
  auto* horse = horseObject ? horseObject->GetBehaviour<HorseControl>() : nullptr;
  if (!horse) co_return;
  horse->canControll = true;
  if (SceneObject* back = horse->backBone.Get()) {
    // As a child of the back bone the rider follows the horse's movement. The rider sits a quarter
    // of a metre below the bone's position and takes its rotation from the saddle, if there is
    // one.
    GetTransform().SetParent(&back->transform, true);
    GetTransform().SetPosition(back->transform.Position() - Vec3(0.0f, 0.25f, 0.0f));
  }
  if (SceneObject* saddle = horse->horseSaddle.Get())
    GetTransform().SetRotation(saddle->transform.Rotation());
}

Routine CharacterControl::DismountHorse() {
  co_await Wait(1.6f);
  // Held true through the wait, so the use key cannot mount the horse again while the character is
  // still getting off.
  _ridingHorse = false;
  if (SceneObject* point = mountPoint.Get()) {
    float step = Time::DeltaTime() * 10.0f;
    Transform& transform = GetTransform();
    transform.SetPositionAndRotation(
        Math::Lerp(transform.Position(), point->transform.Position(), step),
        Math::Slerp(transform.Rotation(), point->transform.Rotation(), step));
  }
  // Gives back the capsule and the rotation that MountHorse switched off.
  TurnOnCollider();
}

Routine CharacterControl::KickDoor() {
  canRotate = false;
  if (SceneObject* doorObject = currDoor.Get()) {
    if (auto* door = doorObject->GetBehaviour<DoorController>()) {
      if (doorSide == 1)
        door->breakDoorForward = true;
      else
        door->breakDoorBackward = true;
      // LookAhead tests this before it starts a kick, so the same door is not kicked again while
      // it counts as open.
      door->closedDoor = false;
      door->StartRoutine(door->DoorSound());
    }
  }
  co_await Wait(0.5f);
  _kickDoor = false;
  canRotate = true;
}

Routine CharacterControl::UseAxe() {
  Holster(1, shotgunHolster.Get());
  if (animator_) animator_->SetBool(P().swapAxe, true);
  // Set before the wait, so another press of the axe key in the next half second does not start
  // this routine again.
  usingAxe = true;
  usingRifle = false;
  currentWeapon = 0;
  co_await Wait(0.5f);
  if (!WeaponList.empty()) Attach(WeaponList[0].weaponTransform.Get(), axeHandPosistion.Get());
  if (animator_) animator_->SetBool(P().swapAxe, false);
}

Routine CharacterControl::UseShotgun() {
  Holster(0, axeHolster.Get());
  if (animator_) animator_->SetBool(P().swapShotGun, true);
  currentWeapon = 1;
  co_await Wait(0.5f);
  usingAxe = false;
  // Set only after the wait: CoverAndAiming needs it to begin aiming, so the character does not
  // take aim before the gun reaches the hand.
  usingRifle = true;
  if (WeaponList.size() > 1) Attach(WeaponList[1].weaponTransform.Get(), shotgunHandPosition.Get());
  if (animator_) animator_->SetBool(P().swapShotGun, false);
}
