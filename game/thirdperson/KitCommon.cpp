/*
 * Looks up the player's character and plays one-off sounds on objects that remove themselves.
 * Lookups fill empty references and leave set ones alone, so a failed search can simply be
 * repeated.
 */
#include "game/thirdperson/KitCommon.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/core/Vocabulary.h"
#include "game/thirdperson/CharacterControl.h"

void FindKitPlayer(Ref<SceneObject>& player, Ref<CharacterControl>& script) {
  if (!player) player = World::Current().FindWithTag(Tags::Player);
  if (!script && player) script = player->GetBehaviour<CharacterControl>();
}

void PlayOnNewObject(const std::string& clip, SceneObject* parent, const Vec3& position,
                     float volume) {
  if (clip.empty()) return;
  World& world = World::Current();
  SceneObject& audio = world.CreateObject("Audio", parent ? &parent->transform : nullptr);
  audio.transform.SetPosition(position);
  auto* source = audio.AddBehaviour<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.0f;
  source->volume = volume;
  source->SetClip(clip);
  source->Play();
  const AudioClip* resolved = source->Clip();
  // The delay equals the clip's length, so the sound ends before its object goes; an unresolved
  // clip gives a delay of zero.
  world.Destroy(audio, resolved ? resolved->Length() : 0.0f);
}
