#pragma once
// Sound clips. Every clip is synthesized from a small JSON recipe in assets/sounds/ the first
// time it is asked for, then kept for the rest of the run; pointers to clips never dangle.
// A recipe with "variants": N yields the clips <name>_1 .. <name>_N.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Mono, 16-bit: positional sources need mono, and every clip is one.
inline constexpr int kAudioSampleRate = 44100;

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<int16_t> samples, int id);

  const std::string& Name() const { return name_; }
  float Length() const { return float(samples_.size()) / float(kAudioSampleRate); }
  const std::vector<int16_t>& Samples() const { return samples_; }
  // Dense, never reused: devices keep their per-clip buffers in a table by this index.
  int Id() const { return id_; }

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  int id_;
};

struct SoundRecipeInfo {
  float length = 0.0f;  // seconds
  int variants = 1;
  bool loop = false;  // the end runs seamlessly into the start
};

namespace Audio {
// The clip of that name, synthesized on first use; nullptr and one log line per unknown name.
const AudioClip* FindClip(std::string_view name);
// Every clip the recipes folder provides, sorted.
const std::vector<std::string>& ClipNames();
// Makes every clip now (a long clip takes some milliseconds), e.g. behind a loading screen, so
// no first play waits for synthesis. Returns how many clips are ready.
int PreloadAllClips();
// Where recipes are read from (default "assets/sounds"). Clips already made stay valid.
void SetSoundsFolder(std::string folder);
const std::string& SoundsFolder();

// Recipe text to samples, for the library, tools and tests. variant counts from 0. False, with
// the reason (naming the offending field) in `error`, on a bad recipe.
bool ReadRecipeInfo(std::string_view recipeJson, SoundRecipeInfo& info, std::string& error);
bool SynthesizeRecipe(std::string_view recipeJson, int variant, std::vector<int16_t>& samples,
                      std::string& error);
}  // namespace Audio
