/*
 * Runs a knife strike as a timed coroutine plus a per-frame ray test. KnifeAttack opens a window
 * by setting `attack`, Update shows the model and casts toward the blade while it is open, and
 * Strike answers a hit within reach by the target's tag. `id` links them: a new strike clears it
 * and damage other than to glass sets it, so contact over many frames counts once. The strike
 * counter lets a newer strike take over from one still waiting.
 */
#include "game/weapons/Knife.h"

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/weapons/Projectiles.h"

namespace {
constexpr float kStrikeWindow = 0.3f;
constexpr float kRayLength = 100.0f;
constexpr float kKnifeAnimSpeed = 3.0f;
constexpr float kSlashVolume = 0.4f;
constexpr float kSlashHeight = 1.0f;  // the swing sounds this far above the knife
constexpr float kConcreteVolume = 0.3f;
constexpr int kGlassDamage = 10000;  // glass always breaks

int ColliderId(const RaycastHit& hit) {
  return hit.collider ? int(hit.collider->GetHandle().slot) : 0;
}

// Speed is set on the clip's state before playing, and the rewind makes a strike that interrupts
// another start its animation from the beginning. A missing component or empty name is skipped, so
// either animation may be left unset.
void PlayClip(Animation* clips, const std::string& name, float speed) {
  if (!clips || name.empty()) return;
  if (AnimationState* state = clips->State(name)) state->speed = speed;
  clips->Rewind(name);
  clips->Play(name);
}
}  // namespace

void MeleeKnifeNew::Awake() {
  ShowKnife(false);
}

AudioSource* MeleeKnifeNew::Source() const {
  return Owner().GetBehaviour<AudioSource>();
}

// `shown_` lets Update call this every frame while the renderers are walked just on a change. With
// no model the flag stays as it was, so a later call still takes effect once one is set.
void MeleeKnifeNew::ShowKnife(bool show) {
  if (show == shown_ || !knifeGO) return;
  shown_ = show;
  std::vector<Renderer*> renderers;
  knifeGO->GetBehavioursInChildren(renderers, true);
  for (Renderer* renderer : renderers) renderer->SetEnabled(show);
}

Routine MeleeKnifeNew::KnifeAttack() {
  int strike = ++strikes_;
  id = 0;
  attack = true;
  Transform& self = GetTransform();
  PlayAudioClip(slash, self.Position() + Vec3(0.0f, kSlashHeight, 0.0f), kSlashVolume);
  PlayClip(anim.Get(), knifeAnimation, kKnifeAnimSpeed);
  PlayClip(cameraKnAnim.Get(), cameraKnifeAnim, 1.0f);
  co_await Wait(kStrikeWindow);
  // A newer strike now owns the window. If strikes begin at 0 and 0.2 s, the first wakes at 0.3 s
  // and leaves with `attack` still true, and the second closes it at 0.5 s.
  if (strike != strikes_) co_return;
  attack = false;
  if (AudioSource* source = Source()) source->Stop();
  co_await Wait(waitTime);
  if (strike == strikes_) ShowKnife(false);
}

void MeleeKnifeNew::Update() {
  if (!attack) return;
  ShowKnife(true);
  if (!go) return;
  Vec3 origin = GetTransform().Position();
  Vec3 toBlade = go->transform.Position() - origin;
  float length = Math::Magnitude(toBlade);
  // The blade point may coincide with the origin; the division below needs a nonzero length.
  if (length <= 0.0f) return;
  RaycastHit hit;
  if (!Physics::Raycast(origin, toBlade / length, hit, kRayLength, uint32_t(layerMask))) return;
  // The ray runs 100 units, well past the reach, so a surface out of reach is still seen here and
  // silences the looping concrete sound. With a reach of 3, a wall at 2.9 is struck and one at
  // exactly 3 is not.
  if (hit.distance >= knifeAttackRange) {
    if (AudioSource* source = Source()) source->Stop();
    return;
  }
  Strike(hit);
}

void MeleeKnifeNew::Strike(const RaycastHit& knifeHit) {
  // What the damage does may remove the target: hold the body by handle.
  Ref<Rigidbody> body = knifeHit.rigidbody;
  SceneObject& target = *knifeHit.object;
  Name tag = target.tag;
  if (tag == Tags::Untagged) {
    Mark(defaultParticles, knifeHit);
    SoundIfIdle(audioConcrete, kConcreteVolume, false);
  } else if (tag == Tags::Enemy) {
    int struck = ColliderId(knifeHit);
    // For an enemy the blood and sound sit inside the once-per-collider test too; on wood and
    // metal the particles repeat each frame and the damage alone is limited.
    if (struck != id) {
      id = struck;
      Mark(bloodParticles, knifeHit);
      PlayAudioClip(audioEnemy, GetTransform().Position(), 1.0f);
      SendMessageUpwards(target, Msg::ApplyKnifeDamage, damage, Receiver::NotRequired);
    }
  } else if (tag == Tags::Wood) {
    Mark(woodParticles, knifeHit);
    KnifeDamage(knifeHit);
  } else if (tag == Tags::Glass) {
    SendMessageUpwards(target, Msg::ApplyDamage, kGlassDamage, Receiver::NotRequired);
  } else if (tag == Tags::Metal) {
    Mark(metalParticles, knifeHit);
    SoundIfIdle(audioMetal, 1.0f, false);
    KnifeDamage(knifeHit);
  } else if (tag == Tags::Concrete) {
    Mark(concreteParticles, knifeHit);
    SoundIfIdle(audioConcrete, kConcreteVolume, true);
  } else if (tag == Tags::SentryGun) {
    Mark(metalParticles, knifeHit);
    KnifeDamage(knifeHit);
  }
  // Runs for every tag, listed or not, and on each frame of contact, so the total push grows with
  // the time the ray stays on the body. A body removed by the damage gives null here.
  if (Rigidbody* rigidbody = body.Get())
    rigidbody->AddForceAtPosition(force * GetTransform().Right(), knifeHit.point);
}

void MeleeKnifeNew::KnifeDamage(const RaycastHit& knifeHit) {
  int struck = ColliderId(knifeHit);
  // Just the last collider is remembered: a ray passing over A, B and A again damages A twice.
  if (struck == id) return;
  id = struck;
  SendMessageUpwards(*knifeHit.object, Msg::ApplyDamage, damage, Receiver::NotRequired);
}

// The effect sprays along the slash and stays a while with what was struck: a strike copies
// one every frame it touches, so each must go again.
void MeleeKnifeNew::Mark(const Ref<SceneObject>& effect, const RaycastHit& knifeHit) {
  if (!effect) return;
  World& world = Owner().GetWorld();
  Quat rotation = Math::FromToRotation(Math::kUp, GetTransform().Right());
  SceneObject& copy = world.Instantiate(*effect, knifeHit.point, rotation);
  copy.transform.SetParent(&MarkAnchor(*knifeHit.object), true);
  world.Destroy(copy, effectLifetime);
}

void MeleeKnifeNew::SoundIfIdle(const std::string& clip, float volume, bool loop) {
  AudioSource* source = Source();
  // One source serves both concrete and metal, so a clip already playing is left alone, and clip,
  // volume and loop are all set anew before each start.
  if (!source || clip.empty() || source->IsPlaying()) return;
  source->SetClip(clip);
  source->volume = volume;
  source->loop = loop;
  source->Play();
}

void MeleeKnifeNew::PlayAudioClip(const std::string& clip, const Vec3& position, float volume) {
  if (!clip.empty()) PlayOneShotSoundAtTimeScale(clip, position, volume);
}

void MeleeKnifeNew::Reflect(ClassBuilder<MeleeKnifeNew>& c) {
  c.Field<&MeleeKnifeNew::damage>("damage")
      .Field<&MeleeKnifeNew::force>("force")
      .Field<&MeleeKnifeNew::knifeAttackRange>("knifeAttackRange")
      .Field<&MeleeKnifeNew::waitTime>("waitTime")
      .Field<&MeleeKnifeNew::knifeGO>("knifeGO")
      .Field<&MeleeKnifeNew::anim>("anim")
      .Field<&MeleeKnifeNew::knifeAnimation>("knifeAnimation")
      .Field<&MeleeKnifeNew::cameraKnAnim>("cameraKnAnim")
      .Field<&MeleeKnifeNew::cameraKnifeAnim>("cameraKnifeAnim")
      .Field<&MeleeKnifeNew::go>("go")
      .Field<&MeleeKnifeNew::layerMask>("layerMask")
      .Field<&MeleeKnifeNew::defaultParticles>("defaultParticles")
      .Field<&MeleeKnifeNew::bloodParticles>("bloodParticles")
      .Field<&MeleeKnifeNew::woodParticles>("woodParticles")
      .Field<&MeleeKnifeNew::metalParticles>("metalParticles")
      .Field<&MeleeKnifeNew::concreteParticles>("concreteParticles")
      .Field<&MeleeKnifeNew::effectLifetime>("effectLifetime")
      .Field<&MeleeKnifeNew::slash>("slash")
      .Field<&MeleeKnifeNew::audioConcrete>("audioConcrete")
      .Field<&MeleeKnifeNew::audioEnemy>("audioEnemy")
      .Field<&MeleeKnifeNew::audioMetal>("audioMetal")
      .Field<&MeleeKnifeNew::attack>("attack")
      .Field<&MeleeKnifeNew::id>("id")
      .Operation<&MeleeKnifeNew::KnifeAttack>("KnifeAttack");
}
