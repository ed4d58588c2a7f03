#pragma once
// AudioSource: plays clips from its object. 2D sources (spatialBlend 0) sound the same wherever
// they are; 3D ones (1) follow their object, pan around the listener and fall off as
// minDistance / distance between minDistance and maxDistance; values between blend the two.
// Disabling the source or its object stops it; enabling it again with playOnAwake replays.
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

class AudioClip;

// Pitch is clamped to [0, kAudioMaxPitch]; 0 holds the sound where it is.
inline constexpr float kAudioMaxPitch = 4.0f;

class AudioSource : public Behaviour {
 public:
  std::string clip;  // clip name, resolved when played
  float volume = 1.0f;
  float pitch = 1.0f;  // playback speed: 2 plays an octave up in half the time
  bool loop = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  bool mute = false;
  AudioGroup group = AudioGroup::Effects;  // whose volume slider scales it

  void Play();
  void Stop();  // the clip and every one-shot
  void Pause();
  void UnPause();
  // The clip or any one-shot is sounding (paused is not playing).
  bool IsPlaying() const;
  // Layers a clip over whatever plays, at volume x volumeScale. Play doesn't cut it short; Stop
  // does.
  void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
  // Changing the clip stops the source.
  void SetClip(std::string_view clipName);
  void SetClip(const AudioClip* newClip);
  const AudioClip* Clip();  // nullptr when unset or unknown
  // Seconds into the clip; set before Play to start part way.
  float Time() const;
  void SetTime(float seconds);
  // The gain its clip (not its one-shots) is sent at now, under the master volume: the source's
  // volume, its group's and the fall-off with distance. 0 when the clip is not playing.
  float HeardGain() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<AudioSource>& c);

 private:
  friend class AudioSystem;
  void PlayOneShotByName(std::string_view clipName) { PlayOneShot(clipName); }
  void SetClipByName(std::string_view clipName) { SetClip(clipName); }

  const AudioClip* resolved_ = nullptr;
  std::string resolvedName_;
  AudioSystem::VoiceId voice_;
  float startTime_ = 0.0f;
  bool paused_ = false;
};

namespace Audio {
// A one-shot sound at a point: a new object named "One shot audio" with its own 3D source
// playing the clip, removed once the clip has played through at that pitch. nullptr (and no
// object) when the clip is unknown.
AudioSource* PlayClipAtPoint(std::string_view clipName, const Vec3& position, float volume = 1.0f,
                             float pitch = 1.0f);
AudioSource* PlayClipAtPoint(const AudioClip* clip, const Vec3& position, float volume = 1.0f,
                             float pitch = 1.0f);
}  // namespace Audio
