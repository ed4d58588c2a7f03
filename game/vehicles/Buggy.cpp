/*
 * Runs a buggy from impact to wreck. ObjectSpeedNew works out speed from positions at each physics
 * step, and its trigger handler turns that speed into damage for what it meets and, on a solid
 * hit, for the buggy itself. BuggyDamageNew takes that damage through ApplyDamage, copies the
 * remaining hit points to the CarController and starts Detonate once they run out. The same crash
 * makes BuggyAdjustRotationNew jolt the view and set its overlay to full, both of which its Update
 * then eases away.
 */
#include "game/vehicles/Buggy.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CarController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"
#include "game/core/Kick.h"
#include "game/core/Vocabulary.h"
#include "game/vehicles/UseVehicle.h"

namespace {
constexpr float kWheelMass = 40.0f;
constexpr float kWheelRadius = 0.45f;  // a thrown wheel without its own hull
constexpr float kWheelThrow = 40000.0f;
constexpr float kRamDamagePerSpeed = 3000.0f;
constexpr float kCrashDamagePerSpeed = 2.0f;
constexpr int kRunOverDamage = 500;
}  // namespace

// --- ObjectSpeedNew -----------------------------------------------------------------------

void ObjectSpeedNew::Awake() {
  // Seeds the first measurement. Without it the first step would measure from the origin, and a
  // buggy placed 100 m out would read 5000 m/s at 50 steps a second.
  lastPosition = GetTransform().Position();
}

void ObjectSpeedNew::FixedUpdate() {
  Vec3 position = GetTransform().Position();
  float step = Time::FixedDeltaTime();
  // Speed comes from the distance moved, not from a rigidbody, so a buggy that is repositioned in
  // one go shows a burst of speed for one step. A zero step gives zero instead of a division by
  // zero.
  speed = step > 0.0f ? glm::length(position - lastPosition) / step : 0.0f;
  lastPosition = position;
}

void ObjectSpeedNew::OnTriggerEnter(Collider& other) {
  SceneObject& hit = other.Owner();
  AudioSource* source = Owner().GetBehaviour<AudioSource>();
  if (source && !crashSound.empty()) source->SetClip(crashSound);
  if (speed > kCrashSpeed) {
    // Ramming damage goes only to an object named as a damage receiver that isn't tagged as the
    // player. At 10 m/s it is 10 * 3000 = 30000.
    if (hit.name == ObjectNames::DamageReceiver && !hit.CompareTag(Tags::Player))
      SendMessageUpwards(hit, Msg::ApplyDamage, MessageArg(speed * kRamDamagePerSpeed),
                         Receiver::NotRequired);
  }
  // Only something solid is a crash, and one impact is one crash: a soldier's hit boxes are
  // driven through, and the parts of a body knocked flat, or a wall met again on the rebound,
  // within `crashInterval` add nothing.
  float now = Time::GameTime();
  if (speed > kCrashSpeed && !other.isTrigger && now - lastCrash_ >= crashInterval) {
    // lastCrash_ starts far in the past, so the first crash always passes the interval test.
    lastCrash_ = now;
    UseVehicleNew* boarding = uw.Get();
    // The view is jolted only while the driver is aboard; the damage below applies to an empty
    // buggy too.
    if (boarding && boarding->inCar)
      if (BuggyAdjustRotationNew* view = camRot.Get()) view->Crash();
    // At 10 m/s this is 20 points, so a buggy with 100 hit points lasts five such crashes.
    if (BuggyDamageNew* damage = bDamage.Get()) damage->ApplyDamage(speed * kCrashDamagePerSpeed);
    if (source && !crashSound.empty()) {
      source->volume = 1.0f;
      source->Play();
    }
  }
  SendMessageUpwards(hit, Msg::Damage, MessageArg(kRunOverDamage), Receiver::NotRequired);
}

void ObjectSpeedNew::Reflect(ClassBuilder<ObjectSpeedNew>& c) {
  c.Field<&ObjectSpeedNew::speed>("speed")
      .Field<&ObjectSpeedNew::lastPosition>("lastPosition")
      .Field<&ObjectSpeedNew::crashSound>("crashSound")
      .Field<&ObjectSpeedNew::bDamage>("bDamage")
      .Field<&ObjectSpeedNew::camRot>("camRot")
      .Field<&ObjectSpeedNew::uw>("uw")
      .Field<&ObjectSpeedNew::crashInterval>("crashInterval");
}

// --- BuggyDamageNew -----------------------------------------------------------------------

void BuggyDamageNew::Awake() {
  // The CarController keeps its own float copy of the hit points. It is set here and again in
  // ApplyDamage, so code that changes hitPoints elsewhere must update both.
  if (CarController* car = cc.Get()) car->hitPoints = float(hitPoints);
}

// The guard keeps later hits from starting Detonate a second time. Damage is cut to a whole
// number, so 10.6 takes 10 and anything under 1 takes nothing.
void BuggyDamageNew::ApplyDamage(float damage) {
  if (hitPoints <= 0) return;
  hitPoints -= int(damage);
  if (CarController* car = cc.Get()) car->hitPoints = float(hitPoints);
  if (hitPoints <= 0) StartRoutine(Detonate());
}

Routine BuggyDamageNew::Detonate() {
  UseVehicleNew* boarding = vScript.Get();
  // The boarding script runs its own routine for the driver, and the short wait below gives it
  // time before the buggy is destroyed.
  if (boarding && boarding->inCar) boarding->StartRoutine(boarding->Action(3));
  co_await Wait(0.1f);
  World& world = Owner().GetWorld();
  if (SceneObject* wreck = deadReplacement.Get()) {
    wreck->SetActive(true);
    // Detached from the buggy, so that destroying the parent at the end leaves the wreck in the
    // scene. The wheels are detached for the same reason.
    wreck->transform.SetParent(nullptr);
  }
  for (const Ref<SceneObject>& ref : unparentWheels) {
    SceneObject* wheel = ref.Get();
    if (!wheel) continue;
    wheel->transform.SetParent(nullptr);
    // The wheel carries its convex hull, off while it turned on the buggy.
    if (MeshCollider* hull = wheel->GetBehaviour<MeshCollider>()) {
      // Made convex before it is enabled, so the hull never takes part in physics as a concave
      // mesh on a moving body.
      hull->convex = true;
      hull->SetEnabled(true);
    } else if (!wheel->GetBehaviour<Collider>()) {
      // Only a wheel with no collider of any kind gets the sphere; another existing collider is
      // kept as it is.
      wheel->AddBehaviour<SphereCollider>()->radius = kWheelRadius;
    }
    Rigidbody* body = wheel->GetBehaviour<Rigidbody>();
    if (!body) body = wheel->AddBehaviour<Rigidbody>();
    body->mass = kWheelMass;
    wheel->transform.SetPosition(wheel->transform.Position() + Math::kUp);
    // Force over mass is 40000 / 40, an upward push of 1000 m/s² however heavy the wheel was
    // before.
    body->AddForce(Math::kUp * kWheelThrow);
  }
  if (SceneObject* at = pos.Get()) {
    // The place is read while the buggy still exists. The first blast stands unrotated, the second
    // takes the rotation of `pos`.
    Vec3 where = at->transform.Position();
    if (SceneObject* blast = explosion.Get()) world.Instantiate(*blast, where, Quat(1, 0, 0, 0));
    if (SceneObject* blast = explosion2.Get())
      world.Instantiate(*blast, where, at->transform.Rotation());
  }
  // Comes last, because this component's own object goes with the parent.
  if (Transform* parent = GetTransform().Parent()) world.Destroy(parent->Owner());
}

void BuggyDamageNew::Reflect(ClassBuilder<BuggyDamageNew>& c) {
  c.Field<&BuggyDamageNew::hitPoints>("hitPoints")
      .Field<&BuggyDamageNew::cc>("cc")
      .Field<&BuggyDamageNew::vScript>("vScript")
      .Field<&BuggyDamageNew::deadReplacement>("deadReplacement")
      .Field<&BuggyDamageNew::unparentWheels>("unparentWheels")
      .Field<&BuggyDamageNew::explosion>("explosion")
      .Field<&BuggyDamageNew::explosion2>("explosion2")
      .Field<&BuggyDamageNew::pos>("pos")
      .Operation<&BuggyDamageNew::ApplyDamage>("ApplyDamage")
      .Operation<&BuggyDamageNew::Detonate>("Detonate");
}

// --- BuggyAdjustRotationNew ---------------------------------------------------------------

void BuggyAdjustRotationNew::Update() {
  float dt = Time::DeltaTime();
  Transform& own = GetTransform();
  CarController* controller = car.Get();
  // The view levels itself only while there is fuel. Each frame covers a fraction dt * returnSpeed
  // of the remaining turn, about 3% at 60 frames a second with the default 2, so it slows as it
  // nears level.
  if (controller && controller->fuel > 0.0f)
    own.SetLocalRotation(Math::Slerp(own.LocalRotation(), Quat(1, 0, 0, 0), dt * returnSpeed));
  if (SceneObject* holder = camHolder.Get())
    holder->transform.SetLocalRotation(
        Math::Slerp(holder->transform.LocalRotation(), Quat(1, 0, 0, 0), 2.0f * dt));
  // A full flash of 1 fades out in four seconds.
  if (alpha > 0.0f) alpha = std::max(0.0f, alpha - 0.25f * dt);
}

void BuggyAdjustRotationNew::Crash() {
  // Kicks the same holder that Update eases back to level, so no separate return movement is
  // needed. The random first component varies the jolt from crash to crash.
  StartRoutine(CrashHit(camHolder, Vec3(float(Random::Range(-5, 5)), 20.0f, 0.0f), 0.05f));
}

Routine BuggyAdjustRotationNew::CrashHit(Ref<SceneObject> pivot, Vec3 dir, float time) {
  // Set before the kick is awaited, so the flash shows at once; another crash during the fade
  // starts it again from full.
  alpha = 1.0f;
  co_await Kick(pivot, dir, time);
}

void BuggyAdjustRotationNew::OnGUI() {
  if (alpha <= 0.0f || damageTexture.empty()) return;
  GUI::DrawTexture(GuiRect{0.0f, 0.0f, float(Screen::Width()), float(Screen::Height())},
                   damageTexture, Color(1.0f, 1.0f, 1.0f, alpha));
}

void BuggyAdjustRotationNew::Reflect(ClassBuilder<BuggyAdjustRotationNew>& c) {
  c.Field<&BuggyAdjustRotationNew::returnSpeed>("returnSpeed")
      .Field<&BuggyAdjustRotationNew::car>("car")
      .Field<&BuggyAdjustRotationNew::camHolder>("camHolder")
      .Field<&BuggyAdjustRotationNew::damageTexture>("damageTexture")
      .Field<&BuggyAdjustRotationNew::alpha>("alpha")
      .Operation<&BuggyAdjustRotationNew::Crash>("Crash");
}
