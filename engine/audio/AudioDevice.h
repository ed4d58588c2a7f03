#pragma once
// The output behind the audio system (internal to engine/audio). A device owns a fixed set of
// voices; the system decides what each voice plays and sends it gain, pitch, looping and a
// position relative to the listener. The null device plays nothing but keeps the same clock, so
// headless runs and tests see sources start, loop and stop exactly as they would be heard.
#include <memory>
#include <string>

#include "engine/core/Math.h"

class AudioClip;

struct VoiceParams {
  float gain = 1.0f;   // 0..1, distance falloff included
  float pitch = 1.0f;  // playback speed, >= 0
  bool loop = false;
  // Listener space (x right, y up, z forward); zero is inside the listener's head.
  Vec3 direction{0.0f};
  bool operator==(const VoiceParams&) const = default;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual bool IsNull() const = 0;
  virtual int VoiceCount() const = 0;
  // Plays the clip on the voice from `offset` seconds, replacing whatever it played.
  virtual void Start(int voice, const AudioClip& clip, float offset, const VoiceParams& params) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void SetParams(int voice, const VoiceParams& params) = 0;
  // Reached the end of a clip that doesn't loop (or was never started).
  virtual bool Finished(int voice) = 0;
  virtual float Offset(int voice) = 0;  // seconds into the clip
  virtual void Seek(int voice, float offset) = 0;
  virtual void SetListenerGain(float gain) = 0;
  // Real seconds since the last call; only the null device keeps its own clock.
  virtual void Advance(float /*seconds*/) {}
};

std::unique_ptr<AudioDevice> MakeNullAudioDevice(int voices);
// nullptr, with the reason in `error`, when no output can be opened.
std::unique_ptr<AudioDevice> OpenOpenALDevice(int voices, std::string& error);
