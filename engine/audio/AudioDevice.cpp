/*
 * Provides an audio device that makes no sound but keeps the timing of playback, so code that
 * waits for a clip to finish or reads its offset still works. Start sets up a voice, and only
 * Advance moves its play head, so time stands still unless it is called regularly. Voice numbers
 * index the table directly and have to lie between 0 and VoiceCount() - 1.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {
// Each voice runs a play head through its clip at its pitch, in real time.
class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(int voices) : voices_(size_t(voices)) {}
  bool IsNull() const override { return true; }
  int VoiceCount() const override { return int(voices_.size()); }

  void Start(int voice, const AudioClip& clip, float offset, const VoiceParams& params) override {
    Voice& v = voices_[size_t(voice)];
    v.length = clip.Length();
    v.playhead = std::clamp(double(offset), 0.0, v.length);
    v.pitch = params.pitch;
    v.loop = params.loop;
    // An empty clip counts as finished at once, which also keeps a zero length away from the fmod
    // in Advance.
    v.playing = v.length > 0.0;
    v.paused = false;
  }
  void Stop(int voice) override { voices_[size_t(voice)].playing = false; }
  void SetPaused(int voice, bool paused) override { voices_[size_t(voice)].paused = paused; }
  void SetParams(int voice, const VoiceParams& params) override {
    voices_[size_t(voice)].pitch = params.pitch;
    voices_[size_t(voice)].loop = params.loop;
  }
  bool Finished(int voice) override { return !voices_[size_t(voice)].playing; }
  float Offset(int voice) override { return float(voices_[size_t(voice)].playhead); }
  void Seek(int voice, float offset) override {
    Voice& v = voices_[size_t(voice)];
    v.playhead = std::clamp(double(offset), 0.0, v.length);
  }
  void SetListenerGain(float) override {}

  void Advance(float seconds) override {
    for (Voice& v : voices_) {
      if (!v.playing || v.paused) continue;
      // Pitch scales the speed: 0.5 seconds at pitch 2 moves the head by 1 second of clip.
      v.playhead += double(seconds) * double(v.pitch);
      if (v.playhead < v.length) continue;
      // A loop keeps the overshoot: 2.25 in a clip of 2 seconds goes on at 0.25. Otherwise the
      // head rests at the end, and Offset reports the full length.
      if (v.loop)
        v.playhead = std::fmod(v.playhead, v.length);
      else
        v.playhead = v.length, v.playing = false;
    }
  }

 private:
  struct Voice {
    double playhead = 0.0;
    double length = 0.0;
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
  };
  std::vector<Voice> voices_;
};
}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice(int voices) {
  return std::make_unique<NullAudioDevice>(voices);
}
