/*
 * Steers a physics-driven drone between two fly targets and runs its gun in rounds.
 * FlyToRandomPosition sets the pair oldFlyTarget and flyTarget, and FixedUpdate turns their blend
 * by flyLerp into forces and torques. FoldoutTurret sets unfolded, which lets FixedUpdate aim the
 * gun and MonitorPlayer keep running, and FoldinTurret clears it. Shoot counts hits on the player
 * in hitsThisRound, and whichever of MonitorPlayer and FoldinTurret ends the round reads and
 * resets that count. Awake has to come first, since it sets the ray mask and both fly targets.
 * HealthController is independent of all this and handles damage, healing and the wreck.
 */
#include "game/enemies/OrbDrone.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Vocabulary.h"

namespace {
constexpr const char* kFightClip = "FightSequence";
constexpr const char* kFoldClip = "Take 001";
constexpr int kFightLayer = -1;
constexpr float kLookAhead = 0.35f;  // seconds: the drone steers where it will be
constexpr float kPushGain = 300.0f;
constexpr float kTorqueGain = 100.0f;
constexpr float kBobHeight = 0.05f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kAimHeight = 1.4f;  // above the player's aiming point
constexpr float kShotRange = 1000.0f;
constexpr int kShotDamage = 20;
constexpr float kFlashSeconds = 0.05f;
constexpr float kGroundClearance = 1.5f;
constexpr float kFlightPathRadius = 1.2f;
constexpr int kPositionTries = 100;
constexpr float kMonitorGap = 1.0f / 6.0f;
constexpr int kPainfulHits = 8;  // more hits than this in a round hurt
// Cosine of the half angle that counts as in front: 0.4 is about 66 degrees to either side.
constexpr float kFrontDot = 0.4f;

// Both tests matter: nothing is steered or healed in a frame without elapsed time or with the time
// scale at zero.
bool Running() {
  return Time::DeltaTime() > 0.0f && Time::TimeScale() > 0.0f;
}

Vec3 Flat(const Vec3& v) {
  return Math::Normalized(Vec3(v.x, 0.0f, v.z));
}
}  // namespace

void OrbController::Awake() {
  World& world = Owner().GetWorld();
  if (!player) player = world.Find(ObjectNames::TargetPoint);
  // Shots and sight rays skip the drone's own layer, so a ray that starts at the turret isn't
  // stopped by the drone's own colliders on that layer.
  mask = int(Physics::kAllLayers & ~Physics::LayerBit(Owner().layer) &
             ~Physics::LayerBit(Physics::kIgnoreRaycastLayer));
  // With both targets equal, the blend gives the starting position whatever flyLerp is, so the
  // drone hovers in place until the first flight is chosen.
  flyTarget = oldFlyTarget = GetTransform().Position();
  // The fight is the clip: a drone without it would hang in the air doing nothing, so it is
  // refused, with what to mend.
  auto* animation = Owner().GetBehaviour<Animation>();
  AnimationState* fight = animation ? animation->State(kFightClip) : nullptr;
  if (!fight) {
    Log::Error(Owner().Path() +
               ": OrbController: field \"clips\" of its Animation needs the "
               "fight clip \"FightSequence\"; the drone stays grounded");
    SetEnabled(false);
    return;
  }
  fight->layer = kFightLayer;
  animation->Play(kFightClip);
  if (SceneObject* flash = muzzleFlash.Get()) flash->SetActive(false);
  source_ = Owner().GetBehaviour<AudioSource>();
}

// Without a player this falls back to the drone's own position, so callers get a usable point and
// needn't test for null.
Vec3 OrbController::PlayerPosition() const {
  const SceneObject* target = player.Get();
  return target ? target->transform.Position() : GetTransform().Position();
}

Vec3 OrbController::TurretPosition() const {
  const SceneObject* gun = turret.Get();
  return gun ? gun->transform.Position() : GetTransform().Position();
}

Vec3 OrbController::FlatDirectionToPlayer(const Vec3& from) const {
  return Flat(PlayerPosition() - from);
}

// Compares hierarchy roots, so a hit on any collider of the player's body counts, not just one on
// the aiming point itself. Without a player nothing matches.
bool OrbController::IsPlayer(const SceneObject& object) const {
  const SceneObject* target = player.Get();
  return target && &const_cast<SceneObject&>(object).transform.Root() ==
                       &const_cast<SceneObject*>(target)->transform.Root();
}

bool OrbController::FoldPlaying() const {
  auto* animation = Owner().GetBehaviour<Animation>();
  return animation && animation->IsPlaying(kFoldClip);
}

void OrbController::PlayFold(float speed) {
  auto* animation = Owner().GetBehaviour<Animation>();
  if (!animation) return;
  AnimationState* fold = animation->State(kFoldClip);
  if (!fold) return;
  fold->speed = speed;
  // Played backwards, the clip has to start from its end; from time 0 a negative speed would have
  // nothing left to play.
  fold->time = speed >= 0.0f ? 0.0f : fold->Length();
  animation->Play(kFoldClip);
}

void OrbController::Tell(Name hook) {
  if (SceneObject* target = player.Get()) SendMessage(*target, hook, {}, Receiver::NotRequired);
}

float OrbController::TurretPitch() const {
  const SceneObject* gun = turret.Get();
  if (!gun) return 0.0f;
  float pitch = gun->transform.LocalEulerAngles().x;
  // Maps the angle to -180..180, so 350 reads as -10 and a slight tilt upwards or downwards stays
  // close to 0.
  return pitch > 180.0f ? pitch - 360.0f : pitch;
}

void OrbController::SetTurretPitch(float pitch) {
  if (SceneObject* gun = turret.Get()) gun->transform.SetLocalRotation(Math::Euler(pitch, 0, 0));
}

void OrbController::FixedUpdate() {
  if (!Running()) return;
  auto* body = Owner().GetBehaviour<Rigidbody>();
  if (!body) return;
  Transform& self = GetTransform();
  float dt = Time::DeltaTime();
  // The bob is added to the goal, not the position, so the same force that flies the drone also
  // makes it sway by 0.05 up and down.
  Vec3 goal = oldFlyTarget * (1.0f - flyLerp) + flyTarget * flyLerp +
              Math::kUp * kBobHeight * std::sin(2.0f * float(Time::GameTime()));
  // Measuring the error from where the drone will be in 0.35 seconds brakes it. Flying at 2 units
  // per second straight towards a goal 0.7 units away, it gets no push, and any closer it is
  // pushed back.
  Vec3 error = goal - (self.Position() + body->velocity * kLookAhead);
  body->AddForce(error * kPushGain);

  Vec3 spin = body->angularVelocity;
  // The spin is in radians per second, while AngleAxis is given degrees: 1 radian per second
  // predicts a turn of about 20 degrees.
  float turn = Math::Magnitude(spin) * kRadiansToDegrees * kLookAhead;
  Quat predicted =
      turn > 0.0f ? Math::AngleAxis(turn, spin / Math::Magnitude(spin)) : Math::kIdentity;
  // Tilts the wanted up axis towards the goal: an error of 1 unit sideways leans the drone by
  // about 17 degrees.
  Vec3 upright = Math::Normalized(Math::kUp + error * 0.3f);
  // The cross product is the axis that turns one direction into the other and shrinks to zero as
  // they line up, so the torque fades by itself near the wanted pose. The first torque rights the
  // drone, the second turns its face to the player.
  body->AddTorque(Math::Cross(predicted * self.Up(), upright) * kTorqueGain);
  body->AddTorque(Math::Cross(predicted * self.Forward(), FlatDirectionToPlayer(TurretPosition())) *
                  kTorqueGain);

  // While the fold clip plays, the turret's rotation is left alone, so aiming and folding don't
  // both set it.
  if (unfolded && !FoldPlaying() && turret) {
    // Taken into the drone's own space because SetTurretPitch writes a local rotation; only the
    // pitch is used, as the body itself does the turning sideways.
    Vec3 local = self.InverseTransformDirection(PlayerPosition() - TurretPosition());
    if (Math::SqrMagnitude(local) > 0.0f) {
      float pitch = Math::EulerAngles(Math::LookRotation(local)).x;
      if (pitch > 180.0f) pitch -= 360.0f;
      SetTurretPitch(TurnTowards(TurretPitch(), pitch, aimSpeed * dt));
    }
  }
}

// Steps along the shorter way round. From 350 to 10 the difference works out as +20, so a step of
// 5 gives 355 instead of going back through 180. Exactly half a turn counts as -180 and goes the
// negative way. A step larger than the rest returns target itself, and FoldinTurret relies on that
// exact value to finish.
float OrbController::TurnTowards(float current, float target, float maxDegreesDelta) {
  float d = std::fmod(target - current + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  d -= 180.0f;
  if (std::fabs(maxDegreesDelta) > std::fabs(d)) return target;
  return current + (d >= 0.0f ? 1.0f : -1.0f) * maxDegreesDelta;
}

// Writes its candidate into flyTarget even when it returns false, so a caller that gives up must
// restore the old target.
bool OrbController::TestPositionCloseToPlayer(float maxDist) {
  float yaw = Random::Range(0.0f, 360.0f);
  float h = Random::Range(1.0f, 5.0f);
  float r = Random::Range(3.0f, maxDist);
  flyTarget = PlayerPosition() + Math::AngleAxis(yaw, Math::kUp) * Vec3(0.0f, h, r);
  RaycastHit ground;
  // The ray covers 5 units above the candidate to 5 below it. With the candidate at height 2 and
  // ground at 1, the ground is above 0.5 and the target is lifted to 2.5.
  if (Physics::Raycast(flyTarget + Vec3(0.0f, 5.0f, 0.0f), Math::kDown, ground, 10.0f) &&
      ground.point.y > flyTarget.y - kGroundClearance)
    flyTarget = ground.point + Vec3(0.0f, kGroundClearance, 0.0f);
  // The capsule from the old target to the new one must be clear of the world's layer.
  uint32_t world = Physics::LayerBit(0);
  Vec3 path = flyTarget - oldFlyTarget;
  float length = Math::Magnitude(path);
  if (Physics::CheckSphere(oldFlyTarget, kFlightPathRadius, world) ||
      Physics::CheckSphere(flyTarget, kFlightPathRadius, world))
    return false;
  RaycastHit blocked;
  // A path of no length has no direction to divide out, and its one point has already passed the
  // sphere tests.
  return length <= 0.0f || !Physics::SphereCast(oldFlyTarget, kFlightPathRadius, path / length,
                                                blocked, length, world);
}

Routine OrbController::FlyToRandomPosition() {
  oldFlyTarget = flyTarget;
  bool success = false;
  for (int i = 0; i < kPositionTries; ++i) {
    // The search ring widens with each try, from 5 units at the first to 14.9 at the last, so near
    // positions are preferred.
    if (TestPositionCloseToPlayer(5.0f + 0.1f * float(i))) {
      success = true;
      if (CanShootTargetFromPosition(flyTarget)) break;
    }
    // Spreads the ray and sphere tests over frames: a full search of 100 tries pauses ten times.
    if (i % 10 == 0) co_await NextFrame();
  }
  if (!success) {
    Log::Warning("Couldn't find clear path");
    flyTarget = oldFlyTarget;
  }
  // Back to the old target's end of the blend, so the flight starts where the last one was headed.
  flyLerp = 0.0f;
}

// True only if the first thing the ray meets belongs to the player; any cover in between makes it
// false.
bool OrbController::CanShootTargetFromPosition(const Vec3& position) const {
  Vec3 aim = PlayerPosition() + Vec3(0.0f, kAimHeight, 0.0f) - position;
  if (Math::SqrMagnitude(aim) <= 0.0f) return false;
  RaycastHit hit;
  if (!Physics::Raycast(position, Math::Normalized(aim), hit, kShotRange, uint32_t(mask)))
    return false;
  return hit.object && IsPlayer(*hit.object);
}

bool OrbController::CanShootTarget() const {
  return CanShootTargetFromPosition(TurretPosition());
}

bool OrbController::TargetIsInFront() const {
  const Transform& self = GetTransform();
  return Math::Dot(FlatDirectionToPlayer(self.Position()), self.Forward()) > kFrontDot;
}

// Behind starts at 90 degrees off the nose, so between about 66 and 90 degrees the player is
// neither in front nor behind.
bool OrbController::TargetIsBehind() const {
  const Transform& self = GetTransform();
  return Math::Dot(FlatDirectionToPlayer(self.Position()), self.Forward()) < 0.0f;
}

void OrbController::FoldoutTurret() {
  PlayFold(1.0f);
  if (source_ && !foldoutSound.empty()) source_->PlayOneShot(foldoutSound);
  // Must be set before MonitorPlayer starts, which returns at once while the gun is folded.
  unfolded = true;
  if (TargetIsInFront() && CanShootTarget()) {
    Tell(Msg::OnPanic);
    gotBehindYet = false;
    hitsThisRound = 0;
    StartRoutine(MonitorPlayer());
  }
}

void OrbController::Shoot() {
  StartRoutine(ShowMuzzleFlash());
  if (source_ && !fireSound.empty()) source_->PlayOneShot(fireSound);
  const SceneObject* gun = turret.Get();
  Vec3 up = gun ? gun->transform.Up() : GetTransform().Up();
  // Spreads the shots slightly: an offset of at most 0.01 on a unit direction is about half a
  // degree.
  Vec3 direction = Math::Normalized(up + Random::InsideUnitSphere() * 0.01f);
  RaycastHit hit;
  // A shot that meets nothing ends here, leaving the flash's roll and the trail's length as the
  // last hit set them.
  if (!Physics::Raycast(TurretPosition(), direction, hit, kShotRange, uint32_t(mask))) return;
  SceneObject& struck = *hit.object;
  // Settled before the damage message goes out, since its receivers may change the struck object.
  bool onPlayer = IsPlayer(struck);
  Ref<SceneObject> root = &struck.transform.Root().Owner();
  SendMessage(*root, Msg::ApplyDamage, kShotDamage, Receiver::NotRequired);
  if (SceneObject* flash = muzzleFlash.Get()) {
    float roll = float(Random::Range(-360, 360));
    flash->transform.SetRotation(Math::LookRotation(direction) * Math::Euler(0.0f, 0.0f, roll));
  }
  if (SceneObject* trail = fireTrail.Get())
    trail->transform.SetLocalScale(Vec3(0.2f, 0.2f, 2.4f * hit.distance));
  if (onPlayer) {
    ++hitsThisRound;
    // A hit reopens the round, so that getting out of the line of fire is reported again.
    gotBehindYet = false;
    StartRoutine(MonitorPlayer());
  }
}

Routine OrbController::MonitorPlayer() {
  while (true) {
    // Folding the gun or an already reported escape ends the watch.
    if (!unfolded || gotBehindYet) co_return;
    if (TargetIsBehind() || !CanShootTarget()) {
      Tell(hitsThisRound > kPainfulHits ? Msg::OnPain : Msg::OnSafe);
      // Set together with the cleared count, so one escape is told once and FoldinTurret doesn't
      // report the same hits again.
      gotBehindYet = true;
      hitsThisRound = 0;
      co_await NextFrame();
    }
    co_await Wait(kMonitorGap);
  }
}

Routine OrbController::ShowMuzzleFlash() {
  if (SceneObject* flash = muzzleFlash.Get()) flash->SetActive(true);
  co_await Wait(kFlashSeconds);
  // Looked up again after the wait, because the flash object may have gone in the meantime.
  if (SceneObject* flash = muzzleFlash.Get()) flash->SetActive(false);
}

Routine OrbController::FoldinTurret() {
  unfolded = false;
  // The gun is levelled before the fold clip runs. In a paused frame it doesn't turn but the loop
  // keeps waiting.
  while (TurretPitch() != 0.0f) {
    if (Running()) SetTurretPitch(TurnTowards(TurretPitch(), 0.0f, aimSpeed * Time::DeltaTime()));
    if (TurretPitch() == 0.0f) break;
    co_await NextFrame();
  }
  PlayFold(-1.0f);
  if (source_ && !foldinSound.empty()) source_->PlayOneShot(foldinSound);
  if (hitsThisRound > kPainfulHits) Tell(Msg::OnPain);
  hitsThisRound = 0;
}

void OrbController::OnHit(const RayAndHit& rayAndHit) {
  auto* body = Owner().GetBehaviour<Rigidbody>();
  if (!body) return;
  body->AddForce(rayAndHit.direction * 200.0f, ForceMode::Impulse);
  // About one hit in five also pushes at the point struck, off the centre, which sets the drone
  // spinning.
  if (Random::Value() < 0.2f)
    body->AddForceAtPosition(rayAndHit.direction * 15.0f, rayAndHit.hit.point, ForceMode::Impulse);
}

void OrbController::Reflect(ClassBuilder<OrbController>& c) {
  // These names are what the fight clip's events and curve address, so renaming one here cuts it
  // off from the clip.
  c.Field<&OrbController::turret>("turret")
      .Field<&OrbController::muzzleFlash>("muzzleFlash")
      .Field<&OrbController::fireTrail>("fireTrail")
      .Field<&OrbController::player>("player")
      .Field<&OrbController::aimSpeed>("aimSpeed")
      .Field<&OrbController::fireSound>("fireSound")
      .Field<&OrbController::foldoutSound>("foldoutSound")
      .Field<&OrbController::foldinSound>("foldinSound")
      .Field<&OrbController::flyLerp>("flyLerp")
      .Field<&OrbController::oldFlyTarget>("oldFlyTarget")
      .Field<&OrbController::flyTarget>("flyTarget")
      .Field<&OrbController::unfolded>("unfolded")
      .Field<&OrbController::gotBehindYet>("gotBehindYet")
      .Field<&OrbController::mask>("mask")
      .Field<&OrbController::hitsThisRound>("hitsThisRound")
      .Operation<&OrbController::FlyToRandomPosition>("FlyToRandomPosition")
      .Operation<&OrbController::FoldoutTurret>("FoldoutTurret")
      .Operation<&OrbController::Shoot>("Shoot")
      .Operation<&OrbController::FoldinTurret>("FoldinTurret")
      .Operation<&OrbController::MonitorPlayer>("MonitorPlayer")
      .Operation<&OrbController::ShowMuzzleFlash>("ShowMuzzleFlash");
}

// ---------------------------------------------------------------------------------------

void HealthController::OnEnable() {
  // Fills up to the current maximum; what earlier hits took from maxHitPoints isn't given back.
  hitPoints = maxHitPoints;
}

void HealthController::Update() {
  if (!Running()) return;
  if (hitPoints > 0.0f) hitPoints += healingSpeed * Time::DeltaTime();
  // The inner max keeps the upper bound from falling below 0, which std::clamp doesn't allow.
  hitPoints = std::clamp(hitPoints, 0.0f, std::max(maxHitPoints, 0.0f));
}

void HealthController::ApplyDamage() {
  // Once the maximum is used up, further hits are ignored, so only one wreck is spawned.
  if (maxHitPoints <= 0.0f) return;
  // Damage comes off the maximum, and hitPoints merely follows it down. With the defaults of 100
  // and 10, the tenth hit destroys the drone however much it has healed.
  maxHitPoints -= damage;
  hitPoints = std::clamp(hitPoints, 0.0f, std::max(maxHitPoints, 0.0f));
  if (maxHitPoints > 0.0f) return;
  World& world = Owner().GetWorld();
  if (const SceneObject* wreck = deadReplacement.Get()) {
    Transform& self = GetTransform();
    world.Instantiate(*wreck, self.Position(), self.Rotation());
  }
  world.Destroy(Owner());
}

float HealthController::normalizedHealth() const {
  return maxHitPoints > 0.0f ? hitPoints / maxHitPoints : 0.0f;
}

void HealthController::Reflect(ClassBuilder<HealthController>& c) {
  c.Field<&HealthController::maxHitPoints>("maxHitPoints")
      .Field<&HealthController::healingSpeed>("healingSpeed")
      .Field<&HealthController::damage>("damage")
      .Field<&HealthController::hitPoints>("hitPoints")
      .Field<&HealthController::deadReplacement>("deadReplacement")
      .Operation<&HealthController::ApplyDamage>("ApplyDamage");
}
