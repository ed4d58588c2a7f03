/*
 * Drives small map props, mostly one behaviour per object with no links between them. Some act
 * once in Start, some answer a trigger, and the others advance a little each Update, scaled by the
 * frame time. Sounds go through two shared helpers, one picking a random clip and one playing it
 * on the object's own AudioSource, except where the sound is placed in the world instead. Missing
 * references and empty clip lists mostly just skip the effect.
 */
#include "game/world/WorldProps.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CarController.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/ui/Widgets.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/ui/HUDManager.h"

namespace {
constexpr float kTurnDegreesPerSecond = 40.0f;
constexpr float kTeleportVolume = 0.7f;
constexpr float kWhizVolume = 0.3f;
constexpr float kRandomSoundSeconds = 10.0f;
constexpr float kFallSpeed = 5.0f;
constexpr float kWindRise = 2.0f;
constexpr float kWindFall = 5.0f;

// Returns a pointer into the caller's list, or null when it is empty, so use it before the list
// changes. The indexing relies on Range leaving out its upper bound.
const std::string* RandomClip(const std::vector<std::string>& clips) {
  if (clips.empty()) return nullptr;
  return &clips[size_t(Random::Range(0, int(clips.size())))];
}

// Replaces the source's clip and then starts it, so the clip has to be set first. Unlike
// PlayOneShot, this changes what the source holds.
void PlayOnOwnSource(Behaviour& self, const std::string& clip) {
  if (clip.empty()) return;
  if (AudioSource* source = self.Owner().GetBehaviour<AudioSource>()) {
    source->SetClip(clip);
    source->Play();
  }
}
}  // namespace

void MoveUpAndDownNew::Start() {
  // Both ends of the path are measured from here, so place the prop before it starts; later moves
  // by other code are overwritten in Update.
  low_ = GetTransform().Position();
}

void MoveUpAndDownNew::Update() {
  // The next leg starts the frame after the last one reached its end.
  if (progress_ >= 1.0f) {
    progress_ = 0.0f;
    rising_ = !rising_;
  }
  // With speed 2 and frames of 0.5 seconds, progress grows by 0.25, giving four frames per leg.
  // The clamp makes each leg end exactly on its end point. A speed of zero or less avoids the
  // division and finishes a leg every frame, so the prop jumps between low and high.
  progress_ = speed > 0.0f ? Math::Clamp01(progress_ + Time::DeltaTime() / speed) : 1.0f;
  Vec3 high = low_ + Vec3(0.0f, amount, 0.0f);
  GetTransform().SetPosition(rising_ ? Math::Lerp(low_, high, progress_)
                                     : Math::Lerp(high, low_, progress_));
}

void MoveUpAndDownNew::Reflect(ClassBuilder<MoveUpAndDownNew>& c) {
  c.Field<&MoveUpAndDownNew::amount>("amount").Field<&MoveUpAndDownNew::speed>("speed");
}

void RotateAroundNew::Update() {
  Transform& own = GetTransform();
  // Turning around its own position spins the prop in place; at 40 degrees a second a full turn
  // takes 9 seconds.
  own.RotateAround(own.Position(), Math::kUp, kTurnDegreesPerSecond * Time::DeltaTime());
}

// The offset is subtracted: a target at (5, 10, 0) with offset (0, 2, 0) puts this object at (5,
// 8, 0), below it.
void TargetPointPositionNew::Update() {
  if (const SceneObject* followed = target.Get())
    GetTransform().SetPosition(followed->transform.Position() - offsetY);
}

void TargetPointPositionNew::Reflect(ClassBuilder<TargetPointPositionNew>& c) {
  c.Field<&TargetPointPositionNew::target>("target").Field<&TargetPointPositionNew::offsetY>(
      "offsetY");
}

void TeleporterNew::OnTriggerEnter(Collider& other) {
  const SceneObject* destination = target.Get();
  if (!destination) return;
  // Moves whatever object owns the collider, not just the player, and sets only its position. The
  // sound comes from the teleporter's own source.
  other.Owner().transform.SetPosition(destination->transform.Position());
  if (AudioSource* source = Owner().GetBehaviour<AudioSource>(); source && !teleportSound.empty())
    source->PlayOneShot(teleportSound, kTeleportVolume);
}

void TeleporterNew::Reflect(ClassBuilder<TeleporterNew>& c) {
  c.Field<&TeleporterNew::target>("target").Field<&TeleporterNew::teleportSound>("teleportSound");
}

void PickUpSkullsNew::OnTriggerEnter(Collider& other) {
  if (other.Owner().tag != Tags::Player) return;
  // Played at a position rather than on this object's source, because the object is destroyed on
  // the next line.
  PlayOneShotSound(pickUpSound, GetTransform().Position(), 1.0f, Random::Range(0.95f, 1.05f));
  Owner().GetWorld().Destroy(Owner());
}

void PickUpSkullsNew::Reflect(ClassBuilder<PickUpSkullsNew>& c) {
  c.Field<&PickUpSkullsNew::pickUpSound>("pickUpSound");
}

void PlayAudioNew::OnTriggerEnter(Collider& other) {
  // The player's own collider is skipped; anything else that enters sets off a sound.
  if (other.Owner().tag == Tags::Player) return;
  if (const std::string* clip = RandomClip(bulletWhizSound))
    PlayOneShotSoundAtTimeScale(*clip, GetTransform().Position(), kWhizVolume);
}

void PlayAudioNew::Reflect(ClassBuilder<PlayAudioNew>& c) {
  c.Field<&PlayAudioNew::bulletWhizSound>("bulletWhizSound");
}

void TriggerHitSoundNew::OnTriggerEnter(Collider&) {
  if (const std::string* clip = RandomClip(hitSounds)) PlayOnOwnSource(*this, *clip);
}

void TriggerHitSoundNew::Reflect(ClassBuilder<TriggerHitSoundNew>& c) {
  c.Field<&TriggerHitSoundNew::hitSounds>("hitSounds");
}

void PlaySoundNew::Start() {
  PlayOnOwnSource(*this, playSound);
}

void PlaySoundNew::Reflect(ClassBuilder<PlaySoundNew>& c) {
  c.Field<&PlaySoundNew::playSound>("playSound");
}

void RandomSoundNew::Start() {
  if (const std::string* clip = RandomClip(bulletSounds)) PlayOnOwnSource(*this, *clip);
  // Scheduled even when no clip was found, so the object doesn't linger.
  Owner().GetWorld().Destroy(Owner(), kRandomSoundSeconds);
}

void RandomSoundNew::Reflect(ClassBuilder<RandomSoundNew>& c) {
  c.Field<&RandomSoundNew::bulletSounds>("bulletSounds");
}

void FadeLightNew::Start() {
  Light* light = Owner().GetBehaviour<Light>();
  if (!light) {
    // Removes only this behaviour; the object stays.
    Owner().GetWorld().Destroy(*this);
    return;
  }
  // The starting brightness comes from the light itself, replacing any value set in the field.
  intensity = light->intensity;
  fadeTime = std::abs(fadeTime);
  // Brightness lost per second: intensity 3 over 2 seconds gives 1.5. A fadeTime of 0 would divide
  // by zero, so the rate becomes the intensity itself and the fade takes one second.
  fadeSpeed = fadeTime == 0.0f ? intensity : intensity / fadeTime;
}

void FadeLightNew::Update() {
  // The fade begins on the frame after the delay runs out.
  if (delay > 0.0f) {
    delay -= Time::DeltaTime();
    return;
  }
  if (intensity <= 0.0f) return;
  intensity -= fadeSpeed * Time::DeltaTime();
  if (Light* light = Owner().GetBehaviour<Light>()) light->intensity = intensity;
}

void FadeLightNew::Reflect(ClassBuilder<FadeLightNew>& c) {
  c.Field<&FadeLightNew::delay>("delay")
      .Field<&FadeLightNew::fadeTime>("fadeTime")
      .Field<&FadeLightNew::fadeSpeed>("fadeSpeed")
      .Field<&FadeLightNew::intensity>("intensity");
}

void FadeOutNew::Start() {
  if (!HUD) HUD = Owner().GetWorld().FindFirst<HUDManager>();
  fadeOut = true;
  PlayOnOwnSource(*this, fadeOutSound);
}

void FadeOutNew::Update() {
  if (!fadeOut) return;
  // Capping time at fadeTime lets the ratio reach exactly 1, so the last step writes a fully clear
  // tint before the behaviour turns off. With fadeTime 5, one second gives 0.2 and an alpha of
  // 0.8. A fadeTime of zero or less clears the tint at once.
  time = std::min(time + Time::DeltaTime(), fadeTime);
  tempTime = fadeTime > 0.0f ? Math::Clamp01(time / fadeTime) : 1.0f;
  if (HUDManager* hud = HUD.Get())
    if (RawImage* tint = hud->FadeTexture.Get())
      tint->color = Color(1.0f, 1.0f, 1.0f, 1.0f - tempTime);
  if (tempTime >= 1.0f) SetEnabled(false);
}

void FadeOutNew::Reflect(ClassBuilder<FadeOutNew>& c) {
  c.Field<&FadeOutNew::fadeTime>("fadeTime")
      .Field<&FadeOutNew::fadeOut>("fadeOut")
      .Field<&FadeOutNew::time>("time")
      .Field<&FadeOutNew::tempTime>("tempTime")
      .Field<&FadeOutNew::fadeOutSound>("fadeOutSound")
      .Field<&FadeOutNew::HUD>("HUD");
}

void SkitEmiterNew::Start() {
  for (const Ref<ParticleSystem>& system : emiter)
    if (ParticleSystem* emitter = system.Get()) emitter->Owner().SetActive(true);
}

void SkitEmiterNew::Update() {
  const CarController* car = skid.Get();
  // With no car set this is false, so the emitters are stopped.
  bool skidding = car && car->skidding;
  for (const Ref<ParticleSystem>& system : emiter) {
    ParticleSystem* emitter = system.Get();
    if (!emitter) continue;
    if (skidding) {
      // One extra particle per emitter on each skidding frame, so the amount of smoke also depends
      // on the frame rate.
      emitter->Emit(1);
      emitter->Play();
    } else if (emitter->IsEmitting()) {
      emitter->StopEmitting();
    }
  }
}

void SkitEmiterNew::Reflect(ClassBuilder<SkitEmiterNew>& c) {
  c.Field<&SkitEmiterNew::skid>("skid").Field<&SkitEmiterNew::emiter>("emiter");
}

void VolumeControllerNew::Update() {
  AudioSource* source = Owner().GetBehaviour<AudioSource>();
  if (!source) return;
  float scale = Time::TimeScale();
  // While time is slowed or sped up, pitch follows the scale and vol and the volume hold still; at
  // scale 0.5 the pitch is 0.5.
  if (scale != 1.0f) {
    source->pitch = scale;
    return;
  }
  float vertical = 0.0f;
  if (const CharacterController* mover = controller.Get()) vertical = mover->Velocity().y;
  // Counts speed in both directions, so a fast rise sounds like a fall. Without a controller
  // vertical stays 0 and the wind dies down.
  bool falling = vertical < -kFallSpeed || vertical > kFallSpeed;
  float dt = Time::DeltaTime();
  // Each frame closes part of the remaining gap: at 0.02 seconds, 4% on the way up and 10% on the
  // way down, so the wind fades faster than it builds.
  vol = falling ? Math::Lerp(vol, 1.0f, dt * kWindRise) : Math::Lerp(vol, 0.0f, dt * kWindFall);
  // The offsets keep a quiet base sound at rest: vol 0 gives volume 0.25 and pitch 1, vol 0.5
  // gives 0.75 and 1.5.
  source->volume = vol + 0.25f;
  source->pitch = vol + 1.0f;
}

void VolumeControllerNew::Reflect(ClassBuilder<VolumeControllerNew>& c) {
  c.Field<&VolumeControllerNew::vol>("vol").Field<&VolumeControllerNew::controller>("controller");
}
