#pragma once
// Animation clips: key-framed curves on the parts of a body, addressed by their path below the
// animated object ("" is the object itself, "Hips/Spine/Head" a part three levels down), plus
// timed events that call an operation by name on the animated object's behaviours.
//
// Clips are made from recipes in assets/clips/<name>.json (see assets/clips/README.md) or built
// in code. A clip is shared, read-only, by every body that plays it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MessageArg.h"
#include "engine/core/Name.h"

// What happens past the ends of a clip.
enum class WrapMode : int {
  Default,       // the clip's own mode (for a clip: Once)
  Once,          // plays to the end, then stops
  Loop,          // starts again from the beginning
  PingPong,      // plays forwards, then backwards, and so on
  ClampForever,  // holds the last frame and keeps playing
};

// How a key moves on to the next one.
enum class Interpolation : uint8_t {
  Linear,
  Smooth,  // Hermite through the neighbouring keys (flat at the curve's ends)
  Ease,    // eases out of this key and into the next (flat at both)
  Step,    // holds this key's value until the next key
};

enum class CurveChannel : uint8_t {
  Position,       // local position (x, y, z)
  EulerRotation,  // local rotation as Euler degrees (x, y, z), interpolated per angle
  QuatRotation,   // local rotation as a quaternion (x, y, z, w), spherically interpolated
  Scale,          // local scale (x, y, z)
  Active,         // the part's own active flag (0 or 1, always stepped)
  Property,       // one float of a named property (see AnimatedProperty.h)
};

int ChannelWidth(CurveChannel channel);

struct CurveKey {
  float time = 0.0f;
  Vec4 value{0.0f};  // the first ChannelWidth() components are used; quaternions as x, y, z, w
  Interpolation interpolation = Interpolation::Linear;
};

class AnimationCurve {
 public:
  AnimationCurve(CurveChannel channel, std::string path, std::vector<CurveKey> keys,
                 std::string property = {});

  CurveChannel Channel() const { return channel_; }
  const std::string& Path() const { return path_; }
  const std::string& Property() const { return property_; }
  float EndTime() const { return times_.empty() ? 0.0f : times_.back(); }
  // The value at a time inside the clip; before the first key or after the last, that key's.
  Vec4 Sample(float time) const;
  // Rotation curves of either kind, as a quaternion.
  Quat SampleRotation(float time) const;

 private:
  CurveChannel channel_;
  std::string path_;
  std::string property_;
  std::vector<float> times_;
  std::vector<Vec4> values_;
  std::vector<Vec4> tangents_;  // per key, for Smooth segments
  std::vector<Interpolation> modes_;
};

// An event calls `operation` on the behaviours of the animated object when playback passes
// `time`. The argument is optional: a number or a text.
struct AnimationEvent {
  float time = 0.0f;
  Name operation;
  ArgKind argumentKind = ArgKind::None;
  float floatArgument = 0.0f;
  int intArgument = 0;
  std::string textArgument;
  MessageArg Argument() const;
};

class AnimationClip {
 public:
  std::string name;
  WrapMode wrapMode = WrapMode::Once;
  float length = 0.0f;

  const std::vector<AnimationCurve>& Curves() const { return curves_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }  // by time

  void AddCurve(AnimationCurve curve);
  void AddEvent(AnimationEvent event);
  // Length = the latest key or event time, if it was not set.
  void FitLength();

  // A clip from recipe text. nullptr and a reason in `error` when it does not read.
  static std::shared_ptr<AnimationClip> Parse(std::string_view jsonText, std::string_view name,
                                              std::string& error);

 private:
  std::vector<AnimationCurve> curves_;
  std::vector<AnimationEvent> events_;
};

// Clip-local time, 0 to length, for a time that runs on past the ends.
float WrapTime(float time, float length, WrapMode mode);

// A part subtree that a clip is limited to (a mixing transform, an animator layer mask).
struct MaskRoot {
  std::string path;
  bool recursive = true;
};

// The clip recipes of an assets folder, each read once.
namespace AnimationClips {
// <assetsRoot>/clips/<name>.json; nullptr (and one log line) if missing or malformed.
std::shared_ptr<const AnimationClip> Load(const std::string& assetsRoot, std::string_view name);
// A clip made in code, found by Load under its name for that assets folder from now on.
void Add(const std::string& assetsRoot, std::shared_ptr<const AnimationClip> clip);
}  // namespace AnimationClips
