/*
 * Keeps the player's hit points and turns damage, landings and climbs into sounds and kicks of the
 * view pivots. The kick routines act on kickGO and kickGO2 while Update draws both back to the
 * rotations stored in Awake; kickGO3 serves the shake. When the points run out, ApplyDamage calls
 * Die, which puts a replacement in the player's pose and switches the player off. DamagePlayer is
 * a trigger that sends a lethal amount through the same ApplyDamage.
 */
#include "game/player/HealthControllerPlayer.h"

#include <algorithm>
#include <cmath>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Kick.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"

namespace {
// Sent by name to footStepScript, so it must match the operation FootStepsController registers.
const Name kJumpLand("JumpLand");
constexpr int kKillDamage = 10000;
}  // namespace

// The pivots must be in their neutral pose here: whatever rotation they have now is what each kick
// and shake returns to.
void HealthControllerPlayer::Awake() {
  if (kickGO) kickRest_ = kickGO->transform.LocalRotation();
  if (kickGO2) kickRest2_ = kickGO2->transform.LocalRotation();
  if (kickGO3) shakeRest_ = kickGO3->transform.LocalRotation();
}

void HealthControllerPlayer::Update() {
  const float dt = Time::DeltaTime();
  if (kickGO) {
    Transform& pivot = kickGO->transform;
    // Covers a share of the remaining angle each frame, so the return starts fast and slows down.
    // With returnSpeed 2 and dt 0.02 this pivot closes 2% of the gap and kickGO2 below 1%.
    pivot.SetLocalRotation(Math::Slerp(pivot.LocalRotation(), kickRest_, dt * returnSpeed * 0.5f));
  }
  if (kickGO2) {
    Transform& pivot = kickGO2->transform;
    pivot.SetLocalRotation(
        Math::Slerp(pivot.LocalRotation(), kickRest2_, dt * returnSpeed * 0.25f));
  }
  // Only a living, hurt player heals: at zero or below the points stay put, so regeneration cannot
  // undo a death. The next line trims the last step's overshoot.
  if (hitPoints > 0.0f && hitPoints < maximumHitPoints) hitPoints += dt * regenerationSpeed;
  if (hitPoints > maximumHitPoints) hitPoints = maximumHitPoints;
  if (time > 0.0f) time -= dt;
  // A hit sets time to 2, so alpha starts near 1.5, crosses zero after about 1.5 s and comes to
  // rest near -0.5.
  alpha = time - 0.5f;
}

const std::string* HealthControllerPlayer::RandomHitSound() const {
  if (hitSound.empty()) return nullptr;
  return &hitSound[size_t(Random::Range(0, int(hitSound.size())))];
}

void HealthControllerPlayer::ApplyDamage(int damage) {
  // Protection is a flat amount taken off each hit: with protection 10 a hit of 30 costs 20, and
  // one of 10 or less is ignored along with its sound and kick. A player already at zero takes no
  // more, so Die is not called again from here.
  if (hitPoints <= 0.0f || protectFromDamage >= damage) return;
  hitPoints -= float(damage - protectFromDamage);
  StartRoutine(HitCameraEffect(kickGO2, Vec3(0.0f), kbtime));
  if (const std::string* clip = RandomHitSound())
    PlayAudioClip(*clip, GetTransform().Position(), 1.0f);
  // A second sound with its own random draw, on a source that is left alone while still playing,
  // so quick hits do not cut it short.
  if (playsoundsGO)
    if (auto* grunt = playsoundsGO->GetBehaviour<AudioSource>(); grunt && !grunt->IsPlaying())
      if (const std::string* clip = RandomHitSound()) {
        grunt->SetClip(*clip);
        grunt->volume = 0.4f;
        grunt->Play();
      }
  time = 2.0f;
  if (hitPoints <= 0.0f) Die();
}

// A note of 2 plays the body's fall; any other value plays the legs' landing and asks the
// footsteps for their double thud. The view kicks are the same either way, with separate sideways
// draws so that camera and weapon do not move in step.
void HealthControllerPlayer::Grounded(int note) {
  float r1 = Random::Range(minOffset * 0.5f, maxoffset * 0.5f);
  StartRoutine(FallCameraEffect(kickGO, Vec3(kbamount / 3.0f, r1, 0.0f), kbtime / 0.3f));
  float r2 = Random::Range(minOffset * 0.5f, maxoffset * 0.5f);
  StartRoutine(FallWeaponEffect(kickGO2, Vec3(kbamount / 3.0f, r2, 0.0f), kbtime * 2.0f));
  if (note == 2) {
    if (auto* own = Owner().GetBehaviour<AudioSource>()) own->PlayOneShot(bodyHitGround, 0.8f);
  } else {
    PlayAudioClip(legsHitGround, GetTransform().Position(), 0.1f);
    if (footStepScript) SendMessage(*footStepScript, kJumpLand, {}, Receiver::NotRequired);
  }
}

// Effect 1 kicks about x with a random y, 2 about z alone, and any other value gives a milder mix.
// Camera and weapon get the same strength and time, but each draws its own random part.
void HealthControllerPlayer::ClimbEffect(int effect) {
  if (effect == 1) {
    StartRoutine(
        FallCameraEffect(kickGO, Vec3(40.0f, Random::Range(minOffset, maxoffset), 0.0f), 0.3f));
    StartRoutine(
        FallWeaponEffect(kickGO2, Vec3(40.0f, Random::Range(minOffset, maxoffset), 0.0f), 0.3f));
  } else if (effect == 2) {
    StartRoutine(FallCameraEffect(kickGO, Vec3(0.0f, 0.0f, 40.0f), 0.6f));
    StartRoutine(FallWeaponEffect(kickGO2, Vec3(0.0f, 0.0f, 40.0f), 0.6f));
  } else {
    // Integer bounds draw whole numbers and exclude the upper one, so y runs from -5 to 4.
    StartRoutine(FallCameraEffect(kickGO, Vec3(15.0f, float(Random::Range(-5, 5)), 10.0f), 0.5f));
    StartRoutine(FallWeaponEffect(kickGO2, Vec3(15.0f, float(Random::Range(-5, 5)), 10.0f), 0.5f));
  }
}

// This and the two routines below pass straight on to Kick. The parameter `time` hides the member
// of that name, so the damage timer is not involved.
Routine HealthControllerPlayer::FallCameraEffect(Ref<SceneObject> pivot, Vec3 kbDirection,
                                                 float time) {
  return Kick(pivot, kbDirection, time);
}

Routine HealthControllerPlayer::FallWeaponEffect(Ref<SceneObject> pivot, Vec3 kbDirection,
                                                 float time) {
  return Kick(pivot, kbDirection, time);
}

Routine HealthControllerPlayer::HitCameraEffect(Ref<SceneObject> pivot, Vec3 kbDirection,
                                                float time) {
  return Kick(pivot, kbDirection, time);
}

// `remaining` runs from 1 to 0 over shakeTime and scales the jitter, so the shake fades out.
// Overlapping shakes do not add up, since each starts every frame from the same rest.
Routine HealthControllerPlayer::Shake(float shakeTime) {
  Ref<SceneObject> pivot = kickGO3;
  if (!pivot || shakeTime <= 0.0f) co_return;
  // The shake jitters around the pivot's rest and hands it back there: a random walk of the
  // rotation would leave the view rolled for good once the shake is over.
  const Quat rest = shakeRest_;
  const float rate = 1.0f / shakeTime;
  float remaining = 1.0f;
  while (true) {
    remaining -= Time::DeltaTime() * rate;
    // Checked again after each wait, because the pivot may have been destroyed between frames.
    if (!pivot) co_return;
    Transform& shaken = pivot->transform;
    if (remaining <= 0.0f) break;
    // At normal time scale each component moves by at most 0.02, roughly two degrees. Slow motion
    // shrinks the jitter, and a time scale of zero leaves the pivot at rest.
    float power = Time::TimeScale() * remaining / 50.0f;
    shaken.SetLocalRotation(rest);
    if (power > 0.0f) {
      Quat q = shaken.Rotation();
      q.x += Random::Range(-power, power);
      q.y += Random::Range(-power, power);
      q.z += Random::Range(-power, power);
      // Adding to single components breaks the unit length a rotation needs, so it is restored
      // here.
      shaken.SetRotation(glm::normalize(q));
    }
    co_await NextFrame();
  }
  pivot->transform.SetLocalRotation(rest);
}

// Needs a deadReplacement; without one nothing happens, not even the sound. The death sound is
// left out while the player's own source is still playing.
void HealthControllerPlayer::Die() {
  if (!deadReplacement) return;
  Transform& body = GetTransform();
  auto* own = Owner().GetBehaviour<AudioSource>();
  if (!own || !own->IsPlaying()) PlayOneShotSound(dieSound, body.Position(), 1.0f, 1.0f);
  SceneObject& dead =
      Owner().GetWorld().Instantiate(*deadReplacement, body.Position(), body.Rotation());
  Vec3 velocity(0.0f);
  // The body's speed passes to the replacement so that it falls on in the direction of travel. A
  // Rigidbody takes precedence over the CharacterController, and with neither it starts at rest.
  if (auto* rigidbody = Owner().GetBehaviour<Rigidbody>())
    velocity = rigidbody->velocity;
  else if (auto* mover = Owner().GetBehaviour<CharacterController>())
    velocity = mover->Velocity();
  CopyTransformsRecurse(body, dead.transform, velocity);
  // Comes last, because the steps above still read the player's pose and speed.
  Owner().SetActive(false);
}

// Walks both hierarchies together, pairing children by name. A parent is placed before its
// children, since moving it afterwards would carry them along. A child of dst without a namesake
// keeps its own pose relative to its parent, and its whole branch is skipped; among equal names
// the first in src is used.
void HealthControllerPlayer::CopyTransformsRecurse(const Transform& src, Transform& dst,
                                                   const Vec3& velocity) {
  if (auto* rigidbody = dst.Owner().GetBehaviour<Rigidbody>()) {
    rigidbody->velocity = velocity;
    rigidbody->useGravity = true;
  }
  dst.SetPositionAndRotation(src.Position(), src.Rotation());
  for (Transform* child : dst.Children())
    for (Transform* match : src.Children())
      if (match->Owner().name == child->Owner().name) {
        CopyTransformsRecurse(*match, *child, velocity);
        break;
      }
}

void HealthControllerPlayer::PlayAudioClip(const std::string& clip, const Vec3& position,
                                           float volume) {
  PlayOneShotSoundAtTimeScale(clip, position, volume);
}

void HealthControllerPlayer::Reflect(ClassBuilder<HealthControllerPlayer>& c) {
  c.Field<&HealthControllerPlayer::maximumHitPoints>("maximumHitPoints")
      .Field<&HealthControllerPlayer::hitPoints>("hitPoints")
      .Field<&HealthControllerPlayer::regenerationSpeed>("regenerationSpeed")
      .Field<&HealthControllerPlayer::protectFromDamage>("protectFromDamage")
      .Field<&HealthControllerPlayer::deadReplacement>("deadReplacement")
      .Field<&HealthControllerPlayer::time>("time")
      .Field<&HealthControllerPlayer::alpha>("alpha")
      .Field<&HealthControllerPlayer::playsoundsGO>("playsoundsGO")
      .Field<&HealthControllerPlayer::dieSound>("dieSound")
      .Field<&HealthControllerPlayer::legsHitGround>("legsHitGround")
      .Field<&HealthControllerPlayer::bodyHitGround>("bodyHitGround")
      .Field<&HealthControllerPlayer::hitSound>("hitSound")
      .Field<&HealthControllerPlayer::returnSpeed>("returnSpeed")
      .Field<&HealthControllerPlayer::kickGO>("kickGO")
      .Field<&HealthControllerPlayer::kickGO2>("kickGO2")
      .Field<&HealthControllerPlayer::kbamount>("kbamount")
      .Field<&HealthControllerPlayer::minOffset>("minOffset")
      .Field<&HealthControllerPlayer::maxoffset>("maxoffset")
      .Field<&HealthControllerPlayer::kbtime>("kbtime")
      .Field<&HealthControllerPlayer::kickGO3>("kickGO3")
      .Field<&HealthControllerPlayer::footStepScript>("footStepScript")
      .Operation<&HealthControllerPlayer::ApplyDamage>("ApplyDamage")
      .Operation<&HealthControllerPlayer::Grounded>("Grounded")
      .Operation<&HealthControllerPlayer::ClimbEffect>("ClimbEffect")
      .Operation<&HealthControllerPlayer::Shake>("Shake")
      .Operation<&HealthControllerPlayer::Die>("Die");
}

// ---------------------------------------------------------------------------------------

void DamagePlayer::OnTriggerEnter(Collider& other) {
  SceneObject& object = other.Owner();
  if (!object.CompareTag(Tags::Player)) return;
  auto* health = object.GetBehaviour<HealthControllerPlayer>();
  if (!health) return;
  // Outright, whatever the protection: a flat 10000 would leave a well-protected player alive.
  int throughEverything = health->protectFromDamage + int(std::ceil(health->hitPoints));
  health->ApplyDamage(std::max(kKillDamage, throughEverything));
}
