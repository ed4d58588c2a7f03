// The sound card through OpenAL Soft. Distance falloff and the 2D/3D blend are worked out by
// the audio system, so every source here is listener-relative with OpenAL's own distance
// model switched off; this device only turns directions into OpenAL's axes.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace {
class OpenALDevice final : public AudioDevice {
 public:
  OpenALDevice(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
      : device_(device), context_(context), sources_(std::move(sources)) {}

  ~OpenALDevice() override {
    for (ALuint source : sources_) {
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
    }
    alDeleteSources(ALsizei(sources_.size()), sources_.data());
    for (ALuint buffer : buffers_)
      if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool IsNull() const override { return false; }
  int VoiceCount() const override { return int(sources_.size()); }

  void Start(int voice, const AudioClip& clip, float offset, const VoiceParams& params) override {
    ALuint source = sources_[size_t(voice)];
    alSourceStop(source);
    ALuint buffer = BufferOf(clip);
    if (!buffer) return;
    alSourcei(source, AL_BUFFER, ALint(buffer));
    SetParams(voice, params);
    alSourcef(source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip.Length()));
    alSourcePlay(source);
  }

  void Stop(int voice) override { alSourceStop(sources_[size_t(voice)]); }

  void SetPaused(int voice, bool paused) override {
    if (paused)
      alSourcePause(sources_[size_t(voice)]);
    else
      alSourcePlay(sources_[size_t(voice)]);
  }

  void SetParams(int voice, const VoiceParams& params) override {
    ALuint source = sources_[size_t(voice)];
    alSourcef(source, AL_GAIN, params.gain);
    // OpenAL takes no zero pitch; the smallest step stands in for a frozen sound.
    alSourcef(source, AL_PITCH, std::max(params.pitch, 1e-4f));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // Our forward is +z; OpenAL's listener looks down -z.
    alSource3f(source, AL_POSITION, params.direction.x, params.direction.y, -params.direction.z);
  }

  bool Finished(int voice) override {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[size_t(voice)], AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
  }

  float Offset(int voice) override {
    ALfloat seconds = 0.0f;
    alGetSourcef(sources_[size_t(voice)], AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void Seek(int voice, float offset) override {
    alSourcef(sources_[size_t(voice)], AL_SEC_OFFSET, std::max(offset, 0.0f));
  }

  void SetListenerGain(float gain) override { alListenerf(AL_GAIN, gain); }

 private:
  // Uploaded on a clip's first play on this device, kept until the device closes.
  ALuint BufferOf(const AudioClip& clip) {
    size_t id = size_t(clip.Id());
    if (id >= buffers_.size()) buffers_.resize(id + 1, 0);
    if (buffers_[id]) return buffers_[id];
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip.Samples();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 ALsizei(samples.size() * sizeof(int16_t)), kAudioSampleRate);
    if (alGetError() != AL_NO_ERROR) {
      Log::Error("Audio: OpenAL refused the sound clip \"" + clip.Name() + "\"");
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_[id] = buffer;
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> sources_;
  std::vector<ALuint> buffers_;  // by clip id; 0 until first played
};
}  // namespace

std::unique_ptr<AudioDevice> OpenOpenALDevice(int voices, std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no audio output device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the audio device refused a context";
    return nullptr;
  }
  alDistanceModel(AL_NONE);
  alGetError();
  // As many sources as the device will give, up to the pool size.
  std::vector<ALuint> sources;
  for (int i = 0; i < voices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    sources.push_back(source);
  }
  if (sources.empty()) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the audio device gave no sources";
    return nullptr;
  }
  if (int(sources.size()) < voices)
    Log::Warning("Audio: the device gave " + std::to_string(sources.size()) + " of " +
                 std::to_string(voices) + " voices");
  return std::make_unique<OpenALDevice>(device, context, std::move(sources));
}
