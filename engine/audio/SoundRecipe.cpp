// Sound recipes: layers of noise and tones, each shaped by an envelope, an optional sweeping
// filter, tremolo and drive, mixed and normalized to a peak. Everything is computed from the
// recipe's seed with our own generator, so a recipe sounds the same on every run and machine
// build. The format is described in assets/sounds/README.md.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace {
using json = nlohmann::json;

constexpr double kTwoPi = 6.283185307179586;
constexpr float kRate = float(kAudioSampleRate);

// Carries a parsing or variant error up to the two Audio functions at the end, where the message
// becomes their error text.
struct RecipeError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw RecipeError{where + ": " + what};
}

std::string Format(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

void CheckKeys(const json& object, const std::string& where,
               std::initializer_list<std::string_view> allowed) {
  if (!object.is_object()) Fail(where, "expected an object");
  // An unknown key is refused rather than ignored, so a misspelt field can't quietly leave its
  // default in place.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      Fail(where + "." + it.key(), "unknown field");
}

float Number(const json& object, const char* key, const std::string& where, float fallback,
             float low, float high) {
  auto it = object.find(key);
  // The fallback skips the range check. That is why ParseRecipe tests for a missing length itself;
  // it would otherwise come out as 0.
  if (it == object.end()) return fallback;
  if (!it->is_number()) Fail(where + "." + key, "expected a number");
  float value = it->get<float>();
  if (!(value >= low && value <= high))
    Fail(where + "." + key, "must be between " + Format(low) + " and " + Format(high));
  return value;
}

bool Flag(const json& object, const char* key, const std::string& where, bool fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) Fail(where + "." + key, "expected true or false");
  return it->get<bool>();
}

// Returns the position of the matching name in `choices`. Callers cast it to an enum, so each list
// must keep its enum's order. A negative fallback marks the field as required, and a value that
// isn't a string matches nothing and ends in the error.
int Choice(const json& object, const char* key, const std::string& where,
           std::initializer_list<std::string_view> choices, int fallback) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (fallback < 0) Fail(where + "." + key, "missing");
    return fallback;
  }
  std::string options;
  int index = 0;
  for (std::string_view choice : choices) {
    if (it->is_string() && it->get<std::string>() == choice) return index;
    // The increment counts the choice and also leaves out the comma before the first one.
    options += (index++ ? ", " : "") + std::string(choice);
  }
  Fail(where + "." + key, "expected one of " + options);
}

enum class SourceKind { Noise, Tone };
enum class NoiseColor { White, Pink, Brown };
enum class Wave { Sine, Square, Saw, Triangle };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

struct Envelope {
  bool present = false;
  float attack = 0.001f;
  float hold = 0.0f;
  float decay = 0.0f;  // 0: no decay
  float sustain = 0.0f;
  float release = 0.005f;
};

struct Layer {
  SourceKind source = SourceKind::Noise;
  NoiseColor color = NoiseColor::White;
  Wave wave = Wave::Sine;
  float frequency = 440.0f;
  float frequencyEnd = 440.0f;
  float vibratoRate = 0.0f;
  float vibratoDepth = 0.0f;
  float start = 0.0f;
  float length = 0.0f;  // 0: to the end of the clip
  float gain = 1.0f;
  float drive = 0.0f;
  Envelope envelope;
  FilterKind filter = FilterKind::None;
  float cutoff = 1000.0f;
  float cutoffEnd = 1000.0f;
  float q = 0.707f;
  float tremoloRate = 0.0f;
  float tremoloDepth = 0.0f;
  float tremoloSharpness = 1.0f;
};

struct Recipe {
  float length = 0.0f;
  bool loop = false;
  float peak = 0.9f;
  uint32_t seed = 1;
  int variants = 1;
  float spread = 0.0f;  // variants shift frequencies by up to this fraction
  std::vector<Layer> layers;
};

Layer ParseLayer(const json& object, const std::string& where) {
  CheckKeys(object, where,
            {"source", "color", "wave", "frequency", "frequencyEnd", "vibrato", "start", "length",
             "gain", "drive", "envelope", "filter", "tremolo"});
  Layer layer;
  layer.source = SourceKind(Choice(object, "source", where, {"noise", "tone"}, -1));
  layer.color = NoiseColor(Choice(object, "color", where, {"white", "pink", "brown"}, 0));
  layer.wave = Wave(Choice(object, "wave", where, {"sine", "square", "saw", "triangle"}, 0));
  layer.frequency = Number(object, "frequency", where, 440.0f, 1.0f, 20000.0f);
  // Falls back to the start frequency, so a layer without this field holds its pitch; cutoffEnd
  // does the same for the filter.
  layer.frequencyEnd = Number(object, "frequencyEnd", where, layer.frequency, 1.0f, 20000.0f);
  layer.start = Number(object, "start", where, 0.0f, 0.0f, 60.0f);
  layer.length = Number(object, "length", where, 0.0f, 0.0f, 60.0f);
  layer.gain = Number(object, "gain", where, 1.0f, 0.0f, 10.0f);
  layer.drive = Number(object, "drive", where, 0.0f, 0.0f, 50.0f);
  if (auto it = object.find("vibrato"); it != object.end()) {
    std::string at = where + ".vibrato";
    CheckKeys(*it, at, {"rate", "depth"});
    // An empty vibrato object still switches the effect on with these defaults, while without the
    // object the depth stays 0. Tremolo works the same way.
    layer.vibratoRate = Number(*it, "rate", at, 5.0f, 0.0f, 200.0f);
    layer.vibratoDepth = Number(*it, "depth", at, 0.02f, 0.0f, 1.0f);
  }
  if (auto it = object.find("envelope"); it != object.end()) {
    std::string at = where + ".envelope";
    CheckKeys(*it, at, {"attack", "hold", "decay", "sustain", "release"});
    Envelope& envelope = layer.envelope;
    envelope.present = true;
    envelope.attack = Number(*it, "attack", at, envelope.attack, 0.0f, 60.0f);
    envelope.hold = Number(*it, "hold", at, envelope.hold, 0.0f, 60.0f);
    envelope.decay = Number(*it, "decay", at, envelope.decay, 0.0f, 60.0f);
    envelope.sustain = Number(*it, "sustain", at, envelope.sustain, 0.0f, 1.0f);
    envelope.release = Number(*it, "release", at, envelope.release, 0.0f, 60.0f);
  }
  if (auto it = object.find("filter"); it != object.end()) {
    std::string at = where + ".filter";
    CheckKeys(*it, at, {"type", "cutoff", "cutoffEnd", "q"});
    // The list has no entry for None, which is 0 in the enum, so the index is moved up by one:
    // "highpass" is choice 1 and becomes 2.
    layer.filter = FilterKind(1 + Choice(*it, "type", at, {"lowpass", "highpass", "bandpass"}, -1));
    layer.cutoff = Number(*it, "cutoff", at, 1000.0f, 10.0f, 20000.0f);
    layer.cutoffEnd = Number(*it, "cutoffEnd", at, layer.cutoff, 10.0f, 20000.0f);
    layer.q = Number(*it, "q", at, 0.707f, 0.1f, 30.0f);
  }
  if (auto it = object.find("tremolo"); it != object.end()) {
    std::string at = where + ".tremolo";
    CheckKeys(*it, at, {"rate", "depth", "sharpness"});
    layer.tremoloRate = Number(*it, "rate", at, 5.0f, 0.0f, 200.0f);
    layer.tremoloDepth = Number(*it, "depth", at, 1.0f, 0.0f, 1.0f);
    layer.tremoloSharpness = Number(*it, "sharpness", at, 1.0f, 0.1f, 64.0f);
  }
  return layer;
}

Recipe ParseRecipe(std::string_view text) {
  // With exceptions turned off, bad JSON comes back as a discarded value and can be reported as a
  // RecipeError like other mistakes.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) Fail("recipe", "not valid JSON");
  CheckKeys(document, "recipe", {"length", "loop", "peak", "seed", "variants", "spread", "layers"});
  Recipe recipe;
  if (!document.contains("length")) Fail("recipe.length", "missing");
  recipe.length = Number(document, "length", "recipe", 0.0f, 0.001f, 30.0f);
  recipe.loop = Flag(document, "loop", "recipe", false);
  recipe.peak = Number(document, "peak", "recipe", 0.9f, 0.01f, 1.0f);
  recipe.seed = uint32_t(Number(document, "seed", "recipe", 1.0f, 0.0f, 1e9f));
  recipe.variants = int(Number(document, "variants", "recipe", 1.0f, 1.0f, 16.0f));
  recipe.spread = Number(document, "spread", "recipe", 0.0f, 0.0f, 0.5f);
  auto layers = document.find("layers");
  if (layers == document.end() || !layers->is_array() || layers->empty())
    Fail("recipe.layers", "expected a list of at least one layer");
  for (size_t i = 0; i < layers->size(); ++i)
    recipe.layers.push_back(ParseLayer((*layers)[i], "recipe.layers[" + std::to_string(i) + "]"));
  return recipe;
}

// PCG32: small, fast and the same everywhere (the standard distributions are not).
class Pcg32 {
 public:
  // The increment is forced odd, which the generator needs for its full period. Different streams
  // give separate sequences from the same seed.
  Pcg32(uint64_t seed, uint64_t stream) : inc_((stream << 1u) | 1u) {
    Next();
    state_ += seed;
    Next();
  }
  uint32_t Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rotation = uint32_t(old >> 59u);
    // The mask keeps the left shift within 0..31. For a rotation of 0 a plain 32 - rotation would
    // shift by 32, which is undefined.
    return (shifted >> rotation) | (shifted << ((-rotation) & 31u));
  }
  // The top 24 bits fit a float exactly, giving values from -1 up to just below 1; 8388608, the
  // middle, maps to 0.
  float Signed() { return float(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

 private:
  uint64_t state_ = 0;
  uint64_t inc_;
};

// Two-pole filter from the audio EQ cookbook, transposed direct form II.
class Biquad {
 public:
  // Changes the coefficients and leaves the delay state z1_ and z2_ alone, so a sweep can call it
  // mid-sound without breaking the signal off.
  void Set(FilterKind kind, float cutoff, float q) {
    // Limiting the cutoff to 0.45 of the sample rate keeps it below half the rate, where sin(w0)
    // and with it alpha would reach zero. A pitch shift can push a cutoff past the parsed range.
    double w0 = kTwoPi * std::clamp(double(cutoff), 10.0, 0.45 * kRate) / kRate;
    double cosine = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
      case FilterKind::Lowpass:
        // At zero frequency the b terms add up to 2 * (1 - cosine), and so do the a terms, so a
        // lowpass leaves the lowest frequencies at their own level.
        b0 = b2 = (1.0 - cosine) / 2.0;
        b1 = 1.0 - cosine;
        break;
      case FilterKind::Highpass:
        b0 = b2 = (1.0 + cosine) / 2.0;
        b1 = -(1.0 + cosine);
        break;
      case FilterKind::Bandpass:
        b0 = alpha;
        b2 = -alpha;
        break;
      case FilterKind::None:
        b0 = 1.0 + alpha;
        break;
    }
    double a0 = 1.0 + alpha;
    b0_ = float(b0 / a0);
    b1_ = float(b1 / a0);
    b2_ = float(b2 / a0);
    a1_ = float(-2.0 * cosine / a0);
    a2_ = float((1.0 - alpha) / a0);
  }
  float Process(float x) {
    float y = b0_ * x + z1_;
    // Reads z2_ from the previous sample, so it has to run before z2_ is updated.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

class NoiseSource {
 public:
  NoiseSource(NoiseColor color, Pcg32 random) : color_(color), random_(random) {}
  float Next() {
    float white = random_.Signed();
    switch (color_) {
      case NoiseColor::White:
        return white;
      case NoiseColor::Pink:  // Paul Kellet's three-pole approximation
        pink_[0] = 0.99765f * pink_[0] + white * 0.0990460f;
        pink_[1] = 0.96300f * pink_[1] + white * 0.2965164f;
        pink_[2] = 0.57000f * pink_[2] + white * 1.0526913f;
        return (pink_[0] + pink_[1] + pink_[2] + white * 0.1848f) * 0.25f;
      case NoiseColor::Brown:  // leaky integral: no drift away from zero
        // For a steady input of 1 this settles at 1, since (1 + 0.02) / 1.02 = 1, so the sum stays
        // bounded.
        brown_ = (brown_ + 0.02f * white) / 1.02f;
        return brown_ * 3.5f;
    }
    return white;
  }

 private:
  NoiseColor color_;
  Pcg32 random_;
  float pink_[3] = {0, 0, 0};
  float brown_ = 0;
};

// Expects a phase in [0, 1), which RenderLayer keeps by wrapping. A sine starts at 0, a square at
// 1, and a saw or triangle at -1; the triangle peaks at phase 0.5.
float WaveAt(Wave wave, double phase) {
  switch (wave) {
    case Wave::Sine:
      return float(std::sin(kTwoPi * phase));
    case Wave::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Wave::Saw:
      return float(2.0 * phase - 1.0);
    case Wave::Triangle:
      return float(1.0 - 4.0 * std::abs(phase - 0.5));
  }
  return 0.0f;
}

// The envelope stepped sample by sample: the decay costs one multiply per sample.
class EnvelopeRunner {
 public:
  // Turns times into sample counts and measures the release back from the layer's end. 6.9078 is
  // the natural logarithm of 1000: with sustain 0.2 the excess falls from 0.8 to 0.0008 over the
  // decay time. A decay of 0 gives a step of 1, so the level stays at 1 until the release,
  // whatever the sustain. releaseStart_ is built from releaseLength_, so that member must stay
  // declared first.
  EnvelopeRunner(const Envelope& envelope, int count)
      : present_(envelope.present),
        attackEnd_(envelope.attack * kRate),
        holdEnd_((envelope.attack + envelope.hold) * kRate),
        releaseLength_(envelope.release * kRate),
        releaseStart_(float(count) - releaseLength_),
        count_(float(count)),
        sustain_(envelope.sustain),
        excess_(1.0f - envelope.sustain),
        // Falls to a thousandth of the way above sustain after `decay` seconds.
        decayStep_(envelope.decay > 0.0f ? std::exp(-6.9078f / (envelope.decay * kRate)) : 1.0f) {}

  // Call once per sample, in order: the decay is carried in excess_ and isn't worked out from the
  // sample number.
  float Next(int sample) {
    if (!present_) return 1.0f;
    float at = float(sample), level;
    if (at < attackEnd_) {
      // An attack of 0 never gets here, so there is no division by zero.
      level = at / attackEnd_;
    } else if (at < holdEnd_) {
      level = 1.0f;
    } else {
      level = sustain_ + excess_;
      excess_ *= decayStep_;
    }
    // Scales whatever level the earlier stages gave, so a release may overlap the attack or decay.
    // If it is longer than the layer, the sound starts already lowered: 100 samples with a 200
    // sample release start at a factor of 0.5.
    if (releaseLength_ > 0.0f && at >= releaseStart_) level *= (count_ - at) / releaseLength_;
    return level;
  }

 private:
  bool present_;
  float attackEnd_, holdEnd_, releaseLength_, releaseStart_, count_, sustain_, excess_, decayStep_;
};

// A sine and cosine at a steady rate by rotating a unit vector: no trigonometry per sample.
class Oscillator {
 public:
  explicit Oscillator(double rate)
      : stepCos_(std::cos(kTwoPi * rate / kRate)), stepSin_(std::sin(kTwoPi * rate / kRate)) {}
  // Starts at 1, so a tremolo begins at full level; Sin starts at 0, so a vibrato begins on the
  // plain pitch.
  double Cos() const { return cos_; }
  double Sin() const { return sin_; }
  void Advance() {
    // Held in a temporary because the sine below still needs the old cosine.
    double c = cos_ * stepCos_ - sin_ * stepSin_;
    sin_ = sin_ * stepCos_ + cos_ * stepSin_;
    cos_ = c;
  }

 private:
  double stepCos_, stepSin_;
  double cos_ = 1.0, sin_ = 0.0;
};

// Whole-number sharpness is the usual case, and repeated multiplying is far cheaper than pow.
float WholePower(float base, int exponent) {
  float result = 1.0f;
  // Sharpness is parsed to at most 64, which bounds the loop.
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// Adds one layer into `mix`, which other layers share. Each sample goes through source, filter,
// envelope, tremolo and drive in that order, then gain. A layer with no length runs to the end of
// the buffer, including the extra tail of a loop.
void RenderLayer(const Layer& layer, float pitchShift, Pcg32 random, std::vector<float>& mix) {
  const int total = int(mix.size());
  const int begin = int(std::lround(layer.start * kRate));
  if (begin >= total) return;
  int count = layer.length > 0.0f ? int(std::lround(layer.length * kRate)) : total - begin;
  count = std::min(count, total - begin);
  // The first and last samples are count - 1 steps apart, so the sweep lands on its end value at
  // the last one. The minimum of 1 covers a layer of a single sample.
  const double span = std::max(1, count - 1);
  // Exponential sweeps: a constant ratio from one sample to the next.
  double frequency = layer.frequency * pitchShift;
  // From 440 to 880 over 101 samples the span is 100 and the ratio 2^(1/100), about 1.007. The
  // pitch shift scales both ends alike and so drops out.
  const double sweep = std::pow(double(layer.frequencyEnd) / layer.frequency, 1.0 / span);
  const float c0 = layer.cutoff * pitchShift, c1 = layer.cutoffEnd * pitchShift;
  // Brings an input of 1 back to 1 after the drive: for drive 2, tanh(2) is about 0.964 and the
  // factor about 1.037.
  const float driveNorm = layer.drive > 0.0f ? 1.0f / std::tanh(layer.drive) : 1.0f;
  NoiseSource noise(layer.color, random);
  EnvelopeRunner envelope(layer.envelope, count);
  Oscillator vibrato(layer.vibratoRate), tremolo(layer.tremoloRate);
  Biquad filter;
  // 0 means the sharpness has a fraction and needs std::pow; a parsed sharpness is at least 0.1,
  // so it can't be a real 0.
  const int wholeSharpness = layer.tremoloSharpness == std::floor(layer.tremoloSharpness)
                                 ? int(layer.tremoloSharpness)
                                 : 0;
  double phase = 0.0;
  for (int i = 0; i < count; ++i) {
    float x;
    if (layer.source == SourceKind::Noise) {
      x = noise.Next();
    } else {
      x = WaveAt(layer.wave, phase);
      // A depth of 0.02 swings the frequency 2% either way around its swept value.
      phase += frequency * (1.0 + layer.vibratoDepth * vibrato.Sin()) / kRate;
      phase -= std::floor(phase);
      frequency *= sweep;
      vibrato.Advance();
    }
    if (layer.filter != FilterKind::None) {
      // Sweeps move slowly next to the sample rate: new coefficients every 32 samples suffice.
      if (i % 32 == 0) filter.Set(layer.filter, c0 * std::pow(c1 / c0, float(i / span)), layer.q);
      x = filter.Process(x);
    }
    x *= envelope.Next(i);
    if (layer.tremoloDepth > 0.0f) {
      float shape = float(0.5 + 0.5 * tremolo.Cos());
      // A higher sharpness narrows the pulses: halfway down, 0.5 becomes 0.0625 at sharpness 4,
      // while the peaks stay at 1.
      shape = wholeSharpness > 0 ? WholePower(shape, wholeSharpness)
                                 : std::pow(shape, layer.tremoloSharpness);
      // The depth sets how far the level dips: at 0.5 it moves between 0.5 and 1.
      x *= 1.0f - layer.tremoloDepth * (1.0f - shape);
      tremolo.Advance();
    }
    // Comes after the envelope and tremolo, so loud passages are squashed more than quiet ones.
    if (layer.drive > 0.0f) x = std::tanh(layer.drive * x) * driveNorm;
    mix[size_t(begin + i)] += x * layer.gain;
  }
}

// Renders all layers into one float buffer, closes the loop if there is one, and only then scales
// to the peak, so the blend can't change the final level.
std::vector<int16_t> Synthesize(const Recipe& recipe, int variant) {
  const int length = std::max(1, int(std::lround(recipe.length * kRate)));
  // A loop is made a little longer, then its tail is blended into its head, so the last
  // sample runs on into the first.
  const int crossfade = recipe.loop ? int(std::min(0.05f, recipe.length / 4.0f) * kRate) : 0;
  std::vector<float> mix(size_t(length + crossfade), 0.0f);

  float pitchShift = 1.0f;
  // A spread of at most 0.5 keeps the shift positive. Variants number at most 16 and layer streams
  // step by 64, so layers don't share a noise stream, and the streams from 1000 up fall in a gap
  // between them.
  if (recipe.variants > 1)
    pitchShift += recipe.spread * Pcg32(recipe.seed, 1000u + uint64_t(variant)).Signed();
  for (size_t i = 0; i < recipe.layers.size(); ++i)
    RenderLayer(recipe.layers[i], pitchShift, Pcg32(recipe.seed, i * 64u + uint64_t(variant)), mix);

  for (int i = 0; i < crossfade; ++i) {
    // Sample 0 is taken wholly from the tail, which directly follows the last kept sample; the
    // weight then moves over to the head.
    float weight = float(i) / float(crossfade);
    mix[size_t(i)] = mix[size_t(i)] * weight + mix[size_t(length + i)] * (1.0f - weight);
  }
  mix.resize(size_t(length));

  float peak = 0.0f;
  for (float x : mix) peak = std::max(peak, std::abs(x));
  // A silent mix stays silent instead of being divided by zero. With peak 0.9 the loudest sample
  // comes out at about 0.9 * 32767, or 29490.
  const float scale = peak > 1e-9f ? recipe.peak / peak : 0.0f;
  std::vector<int16_t> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    samples[i] = int16_t(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
  return samples;
}
}  // namespace

// Parses the whole recipe, so errors in layers show up here without synthesizing anything. `info`
// is written only on success and `error` only on failure.
bool Audio::ReadRecipeInfo(std::string_view recipeJson, SoundRecipeInfo& info, std::string& error) {
  try {
    Recipe recipe = ParseRecipe(recipeJson);
    info = {recipe.length, recipe.variants, recipe.loop};
    return true;
  } catch (const RecipeError& failure) {
    error = failure.message;
    return false;
  }
}

bool Audio::SynthesizeRecipe(std::string_view recipeJson, int variant,
                             std::vector<int16_t>& samples, std::string& error) {
  try {
    Recipe recipe = ParseRecipe(recipeJson);
    // Checked once the recipe is parsed, as the count comes from it: with 3 variants, 0 to 2 are
    // accepted. On failure `samples` is left as it was.
    if (variant < 0 || variant >= recipe.variants)
      Fail("recipe.variants", "has no variant " + std::to_string(variant));
    samples = Synthesize(recipe, variant);
    return true;
  } catch (const RecipeError& failure) {
    error = failure.message;
    return false;
  }
}
