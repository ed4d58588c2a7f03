/*
 * Maps playing sources onto a fixed array of voices, where an index means the same voice here and
 * in the device. AudioSource calls start, pause or stop voices at once; Render then advances the
 * device clock, moves the listener, frees voices that ended or lost their source, and sends
 * changed parameters. Sources hold an index with a serial, so an id left over from a reused voice
 * fails IsLive and has no effect. The listener and group volumes are globals outside any one
 * system.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {
AudioSystem* current = nullptr;
float listenerVolume = 1.0f;
float groupVolumes[kAudioGroupCount] = {1.0f, 1.0f};
// Voice serials run on across systems, so a source's old voice id never matches a new voice.
uint32_t nextSerial = 0;

float Clamped(float value, float low, float high) {
  return value >= low ? std::min(value, high) : low;  // NaN reads as low
}

// The cast is unchecked; it holds because StartVoice is the one place that fills in an owner, with
// an AudioSource's handle.
AudioSource* Resolve(Handle handle) {
  return static_cast<AudioSource*>(Handles::ResolveBehaviour(handle));
}
}  // namespace

float AudioListener::Volume() {
  return listenerVolume;
}

void AudioListener::SetVolume(float volume) {
  listenerVolume = Clamped(volume, 0.0f, 1.0f);
}

float AudioListener::GroupVolume(AudioGroup group) {
  int index = int(group);
  return index >= 0 && index < kAudioGroupCount ? groupVolumes[index] : 1.0f;
}

void AudioListener::SetGroupVolume(AudioGroup group, float volume) {
  int index = int(group);
  if (index >= 0 && index < kAudioGroupCount) groupVolumes[index] = Clamped(volume, 0.0f, 1.0f);
}

struct AudioSystem::Voice {
  Handle owner;  // the AudioSource
  uint32_t serial = 0;
  uint64_t startOrder = 0;
  float volumeScale = 1.0f;
  bool inUse = false;
  bool oneShot = false;
  bool paused = false;
  // What the device was last given. Render compares against it to skip unchanged voices, and
  // TakeVoice reads the loop flag from it.
  VoiceParams sent;
};

struct AudioSystem::Impl {
  explicit Impl(World& w) : world(w) {}
  World& world;
  std::unique_ptr<AudioDevice> device;
  std::vector<Voice> voices;
  int voicesInUse = 0;
  uint64_t starts = 0;
  std::vector<Heard> heard;  // by clip id
  Ref<SceneObject> camera;
  Name mainCameraTag{"MainCamera"};
  Vec3 listenerPosition{0.0f};
  Quat listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Lies outside the 0..1 range of a volume, so the first Render always sends the gain.
  float sentListenerGain = -1.0f;
};

AudioSystem::AudioSystem(World& world, AudioSettings settings)
    : impl_(std::make_unique<Impl>(world)) {
  RegisterAudioClasses();
  Audio::SetSoundsFolder(settings.soundsFolder.empty() ? world.AssetsRoot() + "/sounds"
                                                       : settings.soundsFolder);
  int voices = std::max(1, settings.voiceCount);
  if (!settings.headless) {
    std::string error;
    impl_->device = OpenOpenALDevice(voices, error);
    if (!impl_->device) Log::Warning("Audio: " + error + "; carrying on without sound");
  }
  if (!impl_->device) impl_->device = MakeNullAudioDevice(voices);
  // Sized by the device and not by the settings, since OpenAL may give fewer sources than were
  // asked for.
  impl_->voices.resize(size_t(impl_->device->VoiceCount()));
  // The newest system becomes current and hands back to the one before it when destroyed.
  previous_ = current;
  current = this;
}

AudioSystem::~AudioSystem() {
  impl_->world.RemoveModule(this);
  if (current == this) current = previous_;
}

AudioSystem* AudioSystem::Current() {
  return current;
}

bool AudioSystem::HasRealDevice() const {
  return !impl_->device->IsNull();
}

int AudioSystem::VoiceCount() const {
  return int(impl_->voices.size());
}

int AudioSystem::VoicesInUse() const {
  return impl_->voicesInUse;
}

Vec3 AudioSystem::ListenerPosition() const {
  return impl_->listenerPosition;
}

void AudioSystem::Render() {
  Impl& impl = *impl_;
  // Unscaled time keeps the null device running at real speed while the game clock is slowed or
  // stopped.
  impl.device->Advance(impl.world.Time().unscaledDeltaTime);
  UpdateListener();
  if (listenerVolume != impl.sentListenerGain) {
    impl.device->SetListenerGain(listenerVolume);
    impl.sentListenerGain = listenerVolume;
  }
  for (int i = 0; i < int(impl.voices.size()); ++i) {
    Voice& voice = impl.voices[size_t(i)];
    if (!voice.inUse) continue;
    AudioSource* source = Resolve(voice.owner);
    if (!source || !source->IsActiveAndEnabled()) {
      // The device may still be playing here, so it is told to stop; a voice that has finished
      // needs no stop. A paused voice isn't asked whether it finished and keeps its slot.
      FreeVoice(i, true);
    } else if (!voice.paused && impl.device->Finished(i)) {
      FreeVoice(i, false);
    } else if (VoiceParams params = ParamsFor(*source, voice); !(params == voice.sent)) {
      impl.device->SetParams(i, params);
      voice.sent = params;
    }
  }
}

void AudioSystem::SceneUnloaded() {
  for (int i = 0; i < int(impl_->voices.size()); ++i)
    if (impl_->voices[size_t(i)].inUse && !Resolve(impl_->voices[size_t(i)].owner))
      FreeVoice(i, true);
}

void AudioSystem::UpdateListener() {
  Impl& impl = *impl_;
  SceneObject* camera = impl.camera.Get();
  // The cached camera serves as long as it stays active and tagged, which saves a search by tag
  // every frame.
  if (!camera || !camera->ActiveInHierarchy() || camera->tag != impl.mainCameraTag) {
    camera = impl.world.FindWithTag(impl.mainCameraTag);
    impl.camera = camera;
  }
  if (!camera) return;
  impl.listenerPosition = camera->transform.Position();
  impl.listenerRotation = camera->transform.Rotation();
}

// Builds the full set from the source's present fields, so Render can simply compare it with what
// was sent. One-shots don't loop, even on a looping source.
VoiceParams AudioSystem::ParamsFor(const AudioSource& source, const Voice& voice) const {
  VoiceParams params;
  params.gain = source.mute ? 0.0f
                            : Clamped(source.volume * voice.volumeScale, 0.0f, 1.0f) *
                                  AudioListener::GroupVolume(source.group);
  params.pitch = Clamped(source.pitch, 0.0f, kAudioMaxPitch);
  params.loop = source.loop && !voice.oneShot;
  float blend = Clamped(source.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0.0f) return params;
  // The conjugate of a unit quaternion is its inverse, so this turns the world offset into the
  // listener's own axes.
  Vec3 offset = glm::conjugate(impl_->listenerRotation) *
                (source.Owner().transform.Position() - impl_->listenerPosition);
  float distance = glm::length(offset);
  // The floor of 0.01 keeps the falloff above zero, and raising farthest to at least nearest keeps
  // the bounds of clamp in order.
  float nearest = std::max(source.minDistance, 0.01f);
  float farthest = std::max(source.maxDistance, nearest);
  float falloff = nearest / std::clamp(distance, nearest, farthest);
  // With minDistance 1 and a distance of 4 the falloff is 0.25; at blend 0.5 the gain is
  // multiplied by 1 + (0.25 - 1) * 0.5 = 0.625. Beyond maxDistance the falloff holds its last
  // value and doesn't drop to zero.
  params.gain *= 1.0f + (falloff - 1.0f) * blend;
  // Partly 2D sources are drawn towards straight ahead, so they pan less.
  if (distance > 1e-4f)
    params.direction = Math::kForward * (1.0f - blend) + offset / distance * blend;
  return params;
}

AudioSystem::VoiceId AudioSystem::StartVoice(AudioSource& source, const AudioClip& clip,
                                             float volumeScale, bool oneShot, float offset) {
  int index = TakeVoice();
  Voice& voice = impl_->voices[size_t(index)];
  voice.owner = source.GetHandle();
  voice.serial = ++nextSerial;
  voice.startOrder = ++impl_->starts;
  voice.volumeScale = volumeScale;
  voice.inUse = true;
  voice.oneShot = oneShot;
  voice.paused = false;
  // Must come after volumeScale and oneShot are set, as ParamsFor reads both.
  voice.sent = ParamsFor(source, voice);
  ++impl_->voicesInUse;
  // Clip ids index the list directly, so it grows to fit the highest id started and leaves blank
  // entries for the others.
  if (size_t(clip.Id()) >= impl_->heard.size()) impl_->heard.resize(size_t(clip.Id()) + 1);
  Heard& heard = impl_->heard[size_t(clip.Id())];
  if (heard.starts++ == 0) heard.clip = clip.Name();
  impl_->device->Start(index, clip, offset, voice.sent);
  return {index, voice.serial};
}

const std::vector<AudioSystem::Heard>& AudioSystem::HeardByClip() const {
  return impl_->heard;
}

int AudioSystem::TakeVoice() {
  auto& voices = impl_->voices;
  int oldest = -1, oldestLooping = -1;
  for (int i = 0; i < int(voices.size()); ++i) {
    const Voice& voice = voices[size_t(i)];
    if (!voice.inUse) return i;
    // Looping and non-looping voices are ranked apart, so a loop is taken over only when every
    // voice loops. Of two short sounds with start orders 3 and 7, the one with 3 goes.
    int& candidate = voice.sent.loop ? oldestLooping : oldest;
    if (candidate < 0 || voice.startOrder < voices[size_t(candidate)].startOrder) candidate = i;
  }
  // Every voice is busy: a short sound that started long ago is the one least missed.
  int taken = oldest >= 0 ? oldest : oldestLooping;
  FreeVoice(taken, true);
  return taken;
}

void AudioSystem::FreeVoice(int index, bool stopDevice) {
  Voice& voice = impl_->voices[size_t(index)];
  // Keeps voicesInUse right if a voice is freed twice.
  if (!voice.inUse) return;
  if (stopDevice) impl_->device->Stop(index);
  voice.inUse = false;
  voice.owner = {};
  --impl_->voicesInUse;
}

bool AudioSystem::IsLive(VoiceId id) const {
  if (id.index < 0 || id.index >= int(impl_->voices.size())) return false;
  const Voice& voice = impl_->voices[size_t(id.index)];
  return voice.inUse && voice.serial == id.serial;
}

bool AudioSystem::HasOneShots(const AudioSource& source) const {
  for (const Voice& voice : impl_->voices)
    if (voice.inUse && voice.oneShot && voice.owner == source.GetHandle()) return true;
  return false;
}

void AudioSystem::StopVoice(VoiceId id) {
  if (IsLive(id)) FreeVoice(id.index, true);
}

void AudioSystem::StopOneShots(const AudioSource& source) {
  for (int i = 0; i < int(impl_->voices.size()); ++i) {
    const Voice& voice = impl_->voices[size_t(i)];
    if (voice.inUse && voice.oneShot && voice.owner == source.GetHandle()) FreeVoice(i, true);
  }
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
  for (int i = 0; i < int(impl_->voices.size()); ++i) {
    Voice& voice = impl_->voices[size_t(i)];
    // Voices already in the wanted state must be skipped: the OpenAL device resumes with
    // alSourcePlay, which would restart a source that is already playing.
    if (!voice.inUse || voice.owner != source.GetHandle() || voice.paused == paused) continue;
    voice.paused = paused;
    impl_->device->SetPaused(i, paused);
  }
}

float AudioSystem::VoiceTime(VoiceId id) const {
  return IsLive(id) ? impl_->device->Offset(id.index) : 0.0f;
}

float AudioSystem::SentGain(VoiceId id) const {
  return IsLive(id) ? impl_->voices[size_t(id.index)].sent.gain : 0.0f;
}

void AudioSystem::SeekVoice(VoiceId id, float seconds) {
  if (IsLive(id)) impl_->device->Seek(id.index, seconds);
}
