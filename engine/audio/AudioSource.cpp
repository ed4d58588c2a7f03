/*
 * Keeps each source's playback state and turns it into requests to the current AudioSystem, which
 * owns the voices. A source stores a voice id for its clip, a pause flag and a pending start time;
 * its one-shots are found through the owner handle on their voices. With no current system nothing
 * starts and the queries report silence. Volume, pitch and the like are not pushed from here: the
 * system reads them when a voice starts and again in Render.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

void RegisterAudioClasses() {
  RegisterEnum<AudioGroup>("AudioGroup", {{"Effects", 0}, {"Music", 1}});
  RegisterClass<AudioSource>("AudioSource");
}

void AudioSource::Reflect(ClassBuilder<AudioSource>& c) {
  c.Field<&AudioSource::clip>("clip")
      .Field<&AudioSource::volume>("volume")
      .Field<&AudioSource::pitch>("pitch")
      .Field<&AudioSource::loop>("loop")
      .Field<&AudioSource::playOnAwake>("playOnAwake")
      .Field<&AudioSource::spatialBlend>("spatialBlend")
      .Field<&AudioSource::minDistance>("minDistance")
      .Field<&AudioSource::maxDistance>("maxDistance")
      .Field<&AudioSource::mute>("mute")
      .Field<&AudioSource::group>("group")
      .Operation<&AudioSource::Play>("Play")
      .Operation<&AudioSource::Stop>("Stop")
      .Operation<&AudioSource::Pause>("Pause")
      .Operation<&AudioSource::UnPause>("UnPause")
      .Operation<&AudioSource::PlayOneShotByName>("PlayOneShot")
      .Operation<&AudioSource::SetClipByName>("SetClip");
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

const AudioClip* AudioSource::Clip() {
  if (clip.empty()) return nullptr;
  // The last lookup is kept by name, so a direct write to the clip field is noticed on the next
  // call. A failed lookup is kept too and isn't tried again until the name changes.
  if (clip != resolvedName_) {
    resolvedName_ = clip;
    resolved_ = Audio::FindClip(clip);
  }
  return resolved_;
}

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::Current();
  const AudioClip* playing = Clip();
  if (!system || !playing || !IsActiveAndEnabled()) return;
  // The old clip's voice goes first because UnPause resumes every paused voice of this source, and
  // would otherwise resume the old clip just to have it stopped. One-shots play on.
  system->StopVoice(voice_);
  if (paused_) UnPause();
  voice_ = system->StartVoice(*this, *playing, 1.0f, false, startTime_);
  // A time set through SetTime counts for one Play; the next starts from 0 again.
  startTime_ = 0.0f;
}

void AudioSource::Stop() {
  startTime_ = 0.0f;
  paused_ = false;
  AudioSystem* system = AudioSystem::Current();
  if (!system) return;
  system->StopVoice(voice_);
  system->StopOneShots(*this);
  voice_ = {};
}

void AudioSource::Pause() {
  AudioSystem* system = AudioSystem::Current();
  if (paused_ || !system) return;
  paused_ = true;
  system->SetPaused(*this, true);
}

void AudioSource::UnPause() {
  AudioSystem* system = AudioSystem::Current();
  if (!paused_ || !system) return;
  paused_ = false;
  system->SetPaused(*this, false);
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* system = AudioSystem::Current();
  return system && !paused_ && (system->IsLive(voice_) || system->HasOneShots(*this));
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
  PlayOneShot(Audio::FindClip(clipName), volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  AudioSystem* system = AudioSystem::Current();
  if (!system || !oneShot || !IsActiveAndEnabled()) return;
  system->StartVoice(*this, *oneShot, volumeScale, true, 0.0f);
}

void AudioSource::SetClip(std::string_view clipName) {
  Stop();
  clip = clipName;
}

void AudioSource::SetClip(const AudioClip* newClip) {
  Stop();
  clip = newClip ? newClip->Name() : std::string();
  // Marking the name as already resolved makes Clip() return this very pointer without a lookup.
  resolvedName_ = clip;
  resolved_ = newClip;
}

float AudioSource::Time() const {
  const AudioSystem* system = AudioSystem::Current();
  return system && system->IsLive(voice_) ? system->VoiceTime(voice_) : startTime_;
}

float AudioSource::HeardGain() const {
  const AudioSystem* system = AudioSystem::Current();
  return system && system->IsLive(voice_) ? system->SentGain(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  seconds = std::max(0.0f, seconds);
  AudioSystem* system = AudioSystem::Current();
  if (system && system->IsLive(voice_))
    system->SeekVoice(voice_, seconds);
  else
    startTime_ = seconds;
}

AudioSource* Audio::PlayClipAtPoint(std::string_view clipName, const Vec3& position, float volume,
                                    float pitch) {
  return PlayClipAtPoint(Audio::FindClip(clipName), position, volume, pitch);
}

AudioSource* Audio::PlayClipAtPoint(const AudioClip* clip, const Vec3& position, float volume,
                                    float pitch) {
  if (!clip || !World::HasCurrent()) return nullptr;
  RegisterAudioClasses();
  World& world = World::Current();
  SceneObject& object = world.CreateObject("One shot audio");
  object.transform.SetPosition(position);
  auto* source = object.AddBehaviour<AudioSource>();
  source->SetClip(clip);
  // These must be set before Play, since StartVoice works out the first gain, pitch and direction
  // from them.
  source->volume = volume;
  source->pitch = pitch;
  source->spatialBlend = 1.0f;
  source->Play();
  // The sound lasts length / pitch real seconds, which is that times the time scale on the game
  // clock that removal runs by. While paused the clock stands still, so real seconds do; a
  // frozen pitch never finishes, so it gets the plain clip length.
  float timeScale = world.Time().timeScale;
  // ParamsFor caps the pitch the same way: a pitch of 8 plays at 4, so the lifetime is worked out
  // from 4.
  float speed = std::min(pitch, kAudioMaxPitch);
  // A 2 second clip at pitch 2 under time scale 0.5 gets 2 / 2 * 0.5 = 0.5 game seconds, which is
  // 1 real second.
  float lifetime = speed > 0.0f ? clip->Length() / speed * (timeScale > 0.0f ? timeScale : 1.0f)
                                : clip->Length();
  world.Destroy(object, lifetime);
  return source;
}
