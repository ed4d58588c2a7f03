#pragma once
// The audio module: one per World. It owns the output device and a fixed pool of voices that
// AudioSource behaviours play on, places the listener on the main camera and applies the
// global listener volume, once a frame in Render (after the cameras have moved).
//
//   AudioSystem audio(world, {.headless = true});  // before the scene loads
//   world.AddModule(&audio);
//   RegisterAudioClasses();
//
// The system leaves the world's modules when it is destroyed, so it must go before its World.
// The listener is the first active object tagged "MainCamera"; with none, it stays where it
// last was. Without an AudioSystem, sources are silent and never report playing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

class AudioClip;
class AudioSource;
struct VoiceParams;

void RegisterAudioClasses();

struct AudioSettings {
  // The null device: no sound, same timing. Also used when no device can be opened.
  bool headless = false;
  // Voices playing at once; past that the oldest non-looping voice is taken over.
  int voiceCount = 64;
  // Recipes folder; empty: <assets root>/sounds.
  std::string soundsFolder;
};

// What a source plays for: its group's volume scales it, under the master volume.
enum class AudioGroup : int { Effects = 0, Music = 1 };
inline constexpr int kAudioGroupCount = 2;

// The global listener volume, 0..1 (the menu's sound slider), and each group's share of it.
// Kept across worlds.
class AudioListener {
 public:
  static float Volume();
  static void SetVolume(float volume);  // clamped to [0, 1]
  static float GroupVolume(AudioGroup group);
  static void SetGroupVolume(AudioGroup group, float volume);  // clamped to [0, 1]
};

class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(World& world, AudioSettings settings = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  static AudioSystem* Current();

  void Render() override;
  void SceneUnloaded() override;

  bool HasRealDevice() const;
  // Every clip started since the audio began, with how often: what the player heard.
  struct Heard {
    std::string clip;  // empty for a clip never started
    int starts = 0;
  };
  const std::vector<Heard>& HeardByClip() const;
  int VoiceCount() const;
  int VoicesInUse() const;
  Vec3 ListenerPosition() const;

 private:
  friend class AudioSource;
  struct Voice;
  struct VoiceId {
    int index = -1;
    uint32_t serial = 0;
  };

  VoiceId StartVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot,
                     float offset);
  bool IsLive(VoiceId id) const;
  bool HasOneShots(const AudioSource& source) const;
  void StopVoice(VoiceId id);
  void StopOneShots(const AudioSource& source);
  void SetPaused(const AudioSource& source, bool paused);
  float VoiceTime(VoiceId id) const;
  float SentGain(VoiceId id) const;
  void SeekVoice(VoiceId id, float seconds);
  int TakeVoice();
  void FreeVoice(int index, bool stopDevice);
  void UpdateListener();
  VoiceParams ParamsFor(const AudioSource& source, const Voice& voice) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  AudioSystem* previous_ = nullptr;
};
