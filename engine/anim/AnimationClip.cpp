/*
 * Reads animation clips from JSON recipes and samples their curves. Parse turns the text into a
 * JSON document, ReadClip reads the clip-wide settings, and ReadCurve and ReadEvent append to the
 * clip being built; a failure travels back up as false or nullptr with its reason in `error`, and
 * the half-built clip is dropped. Keys are sorted and prepared once, in the curve's constructor,
 * so that Sample only has to search and blend. Load keeps its results in a cache keyed by file
 * path, and Add writes to that same cache.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using nlohmann::json;

// The number of components in one key. ReadKey demands exactly this many in an array and takes a
// bare number or bool only where it is 1. Position, Euler rotation and scale share the default, so
// a new channel of another width needs its own case.
int ChannelWidth(CurveChannel channel) {
  switch (channel) {
    case CurveChannel::QuatRotation:
      return 4;
    case CurveChannel::Active:
    case CurveChannel::Property:
      return 1;
    default:
      return 3;
  }
}

// Splits the keys into parallel arrays: index i means the same key in times_, values_, modes_ and
// tangents_, and Sample relies on that.
AnimationCurve::AnimationCurve(CurveChannel channel, std::string path, std::vector<CurveKey> keys,
                               std::string property)
    : channel_(channel), path_(std::move(path)), property_(std::move(property)) {
  // Stable, so keys at the same time keep their given order and can form a jump. Inside a curve,
  // keys (1, a) and (1, b) blend towards a before time 1 and give b from time 1 on.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  for (CurveKey& key : keys) {
    // A flag has no values in between, so the interpolation given for the key is overridden.
    if (channel_ == CurveChannel::Active) key.interpolation = Interpolation::Step;
    times_.push_back(key.time);
    values_.push_back(key.value);
    modes_.push_back(key.interpolation);
  }
  // Neighbouring quaternions on the same hemisphere, so interpolation takes the short way.
  if (channel_ == CurveChannel::QuatRotation)
    for (size_t i = 1; i < values_.size(); ++i)
      if (glm::dot(values_[i], values_[i - 1]) < 0.0f) values_[i] = -values_[i];
  // Catmull-Rom slopes inside the curve, flat at its ends.
  tangents_.assign(values_.size(), Vec4(0.0f));
  // Runs after the sign flips above, because the slopes must come from the values that are
  // blended. With keys at 0, 1 and 3 s holding 0, 2 and 6, the middle slope is (6 - 0) / 3 = 2 per
  // second. Writing the bound as i + 1 also keeps an empty curve from wrapping the unsigned size.
  for (size_t i = 1; i + 1 < values_.size(); ++i) {
    float span = times_[i + 1] - times_[i - 1];
    if (span > 0.0f) tangents_[i] = (values_[i + 1] - values_[i - 1]) / span;
  }
}

// The mode of the key that starts a segment decides how the whole segment blends; the mode of the
// last key therefore has no effect.
Vec4 AnimationCurve::Sample(float time) const {
  if (times_.empty()) return Vec4(0.0f);
  if (time <= times_.front()) return values_.front();
  if (time >= times_.back()) return values_.back();
  // The first key strictly later than `time`. The two range checks above guarantee that it exists
  // and has a predecessor. With keys at 0, 1 and 2, time 1 gives next = 2 and key = 1, so a key's
  // own time opens its segment with u = 0.
  size_t next = size_t(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin());
  size_t key = next - 1;
  float span = times_[next] - times_[key];
  float u = span > 0.0f ? (time - times_[key]) / span : 1.0f;
  const Vec4& a = values_[key];
  const Vec4& b = values_[next];
  switch (modes_[key]) {
    case Interpolation::Step:
      return a;
    case Interpolation::Linear:
      break;
    case Interpolation::Ease:
      // Zero slope at both ends: u = 0.25 becomes 0.0625 * 2.5 = 0.156, while 0.5 stays 0.5.
      u = u * u * (3.0f - 2.0f * u);
      break;
    case Interpolation::Smooth: {
      // A Hermite blend per component would not keep a quaternion at unit length, so rotations get
      // the eased u and go on to the slerp below.
      if (channel_ == CurveChannel::QuatRotation) {
        u = u * u * (3.0f - 2.0f * u);
        break;
      }
      // Tangents are per second while u runs from 0 to 1, hence the factor span. At u = 0.5 the
      // weights are 0.5 for a and b, and 0.125 and -0.125 for the two scaled tangents.
      float u2 = u * u, u3 = u2 * u;
      return (2 * u3 - 3 * u2 + 1) * a + (u3 - 2 * u2 + u) * span * tangents_[key] +
             (-2 * u3 + 3 * u2) * b + (u3 - u2) * span * tangents_[next];
    }
  }
  // Keys store x, y, z, w but the Quat constructor takes w first, so the order changes on the way
  // in and again on the way out.
  if (channel_ == CurveChannel::QuatRotation) {
    Quat qa(a.w, a.x, a.y, a.z), qb(b.w, b.x, b.y, b.z);
    Quat q = glm::slerp(qa, qb, u);
    return Vec4(q.x, q.y, q.z, q.w);
  }
  return a + (b - a) * u;
}

// Euler curves are blended as three separate angles and become a quaternion only here. Quaternion
// results are normalised because Sample can return a key's value as it was given, which need not
// have unit length.
Quat AnimationCurve::SampleRotation(float time) const {
  Vec4 v = Sample(time);
  if (channel_ == CurveChannel::EulerRotation) return Math::Euler(Vec3(v));
  return glm::normalize(Quat(v.w, v.x, v.y, v.z));
}

MessageArg AnimationEvent::Argument() const {
  switch (argumentKind) {
    case ArgKind::Int:
      return MessageArg(intArgument);
    case ArgKind::Float:
      return MessageArg(floatArgument);
    case ArgKind::String:
      return MessageArg(std::string_view(textArgument));
    default:
      return MessageArg();
  }
}

void AnimationClip::AddCurve(AnimationCurve curve) {
  curves_.push_back(std::move(curve));
}

// Keeps events_ sorted by time on every insertion. The upper bound places a new event after those
// at the same time, so simultaneous events stay in the order they were added.
void AnimationClip::AddEvent(AnimationEvent event) {
  auto at =
      std::upper_bound(events_.begin(), events_.end(), event.time,
                       [](float time, const AnimationEvent& other) { return time < other.time; });
  events_.insert(at, std::move(event));
}

// Zero counts as unset, so a recipe with length 0 is measured as well: keys ending at 1.5 and an
// event at 2 give 2. A positive length stays, even when keys lie beyond it. Call this after the
// last curve and event are in.
void AnimationClip::FitLength() {
  if (length > 0.0f) return;
  for (const AnimationCurve& curve : curves_) length = std::max(length, curve.EndTime());
  for (const AnimationEvent& event : events_) length = std::max(length, event.time);
}

namespace {

// A recipe's name for an enumeration member, looked up in its table.
template <class Enum, size_t N>
bool ReadNamed(const json& value, const std::pair<const char*, Enum> (&names)[N], Enum& out) {
  // Tested first, because get<std::string>() throws on a value of another type.
  if (!value.is_string()) return false;
  for (const auto& [text, member] : names)
    if (value.get<std::string>() == text) {
      out = member;
      return true;
    }
  // `out` keeps its former value, so a caller's preset default survives a failed lookup.
  return false;
}

bool ReadInterpolation(const json& value, Interpolation& out) {
  static const std::pair<const char*, Interpolation> kNames[] = {{"linear", Interpolation::Linear},
                                                                 {"smooth", Interpolation::Smooth},
                                                                 {"ease", Interpolation::Ease},
                                                                 {"step", Interpolation::Step}};
  return ReadNamed(value, kNames, out);
}

// Matching is exact and these names are capitalised, unlike the interpolation names: "Loop" is
// accepted, "loop" is not.
bool ReadWrapMode(const json& value, WrapMode& out) {
  static const std::pair<const char*, WrapMode> kNames[] = {
      {"Default", WrapMode::Default},
      {"Once", WrapMode::Once},
      {"Loop", WrapMode::Loop},
      {"PingPong", WrapMode::PingPong},
      {"ClampForever", WrapMode::ClampForever}};
  return ReadNamed(value, kNames, out);
}

// A key is [time, value] or [time, value, "interpolation"]; the value is a number, a bool or
// an array of the channel's width.
bool ReadKey(const json& entry, CurveChannel channel, Interpolation fallback, CurveKey& key,
             std::string& error) {
  int width = ChannelWidth(channel);
  // The size check comes first so that entry[0] and entry[1] exist when they are read.
  if (!entry.is_array() || entry.size() < 2 || entry.size() > 3 || !entry[0].is_number()) {
    error = "a key is [time, value] or [time, value, interpolation]";
    return false;
  }
  key.time = entry[0].get<float>();
  const json& value = entry[1];
  // For a channel of width 1, the values true, 1 and [1] all read as 1; the one-element array goes
  // through the branch below.
  if (width == 1 && (value.is_number() || value.is_boolean())) {
    key.value.x = value.is_boolean() ? (value.get<bool>() ? 1.0f : 0.0f) : value.get<float>();
  } else if (value.is_array() && int(value.size()) == width) {
    for (int i = 0; i < width; ++i) {
      if (!value[size_t(i)].is_number()) {
        error = "key values are numbers";
        return false;
      }
      key.value[i] = value[size_t(i)].get<float>();
    }
  } else {
    error = "a key of this curve holds " + std::to_string(width) + " number(s)";
    return false;
  }
  // The closest setting wins: the key's own interpolation, then the curve's, then the clip's, then
  // linear.
  key.interpolation = fallback;
  if (entry.size() == 3 && !ReadInterpolation(entry[2], key.interpolation)) {
    error = "interpolation is linear, smooth, ease or step";
    return false;
  }
  return true;
}

// Adds one curve for each channel field found, so an entry with both "position" and "rotation"
// yields two curves with the same path. Curves added before a later field fails stay in the clip,
// so the caller must discard it on false, as ReadClip does.
bool ReadCurve(const json& entry, Interpolation clipInterpolation, AnimationClip& clip,
               std::string& error) {
  static const std::pair<const char*, CurveChannel> kChannels[] = {
      {"position", CurveChannel::Position},     {"euler", CurveChannel::EulerRotation},
      {"rotation", CurveChannel::QuatRotation}, {"scale", CurveChannel::Scale},
      {"active", CurveChannel::Active},         {"float", CurveChannel::Property}};
  if (!entry.is_object()) {
    error = "a curve is an object";
    return false;
  }
  // value() supplies the default for an absent field but throws when the field has another type;
  // Parse catches that.
  std::string path = entry.value("path", std::string());
  std::string property = entry.value("property", std::string());
  Interpolation interpolation = clipInterpolation;
  if (entry.contains("interpolation") &&
      !ReadInterpolation(entry["interpolation"], interpolation)) {
    error = "interpolation is linear, smooth, ease or step";
    return false;
  }
  int channels = 0;
  for (const auto& [field, channel] : kChannels) {
    if (!entry.contains(field)) continue;
    ++channels;
    const json& keys = entry[field];
    // An empty list is refused, so a curve from a recipe has at least one key to sample.
    if (!keys.is_array() || keys.empty()) {
      error = std::string("\"") + field + "\" of \"" + path + "\" needs a list of keys";
      return false;
    }
    if (channel == CurveChannel::Property && property.empty()) {
      error = "a float curve of \"" + path + "\" names its \"property\"";
      return false;
    }
    // Keys may come in any time order, since the AnimationCurve constructor sorts them.
    std::vector<CurveKey> parsed(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
      if (!ReadKey(keys[i], channel, interpolation, parsed[i], error)) {
        // Adds the place to ReadKey's bare reason, counting keys from 0, for example: "position"
        // of "Hips", key 2: key values are numbers.
        error = std::string("\"") + field + "\" of \"" + path + "\", key " + std::to_string(i) +
                ": " + error;
        return false;
      }
    clip.AddCurve(AnimationCurve(channel, path, std::move(parsed), property));
  }
  // Unknown fields are otherwise ignored; this catches an entry whose only channel name is
  // misspelt.
  if (channels == 0) {
    error = "curve of \"" + path + "\" has none of position, euler, rotation, scale, active, float";
    return false;
  }
  return true;
}

bool ReadEvent(const json& entry, AnimationClip& clip, std::string& error) {
  // Each contains() stands before the matching index, because operator[] on a const json needs the
  // key to exist.
  if (!entry.is_object() || !entry.contains("time") || !entry["time"].is_number() ||
      !entry.contains("operation") || !entry["operation"].is_string()) {
    error = "an event has a numeric \"time\" and an \"operation\" name";
    return false;
  }
  AnimationEvent event;
  event.time = entry["time"].get<float>();
  event.operation = Name(entry["operation"].get<std::string>());
  if (entry.contains("argument")) {
    const json& argument = entry["argument"];
    // Integers are tested first, since is_number() is true for them too: 3 becomes an Int
    // argument, 3.0 a Float.
    if (argument.is_number_integer()) {
      event.argumentKind = ArgKind::Int;
      event.intArgument = argument.get<int>();
    } else if (argument.is_number()) {
      event.argumentKind = ArgKind::Float;
      event.floatArgument = argument.get<float>();
    } else if (argument.is_string()) {
      event.argumentKind = ArgKind::String;
      event.textArgument = argument.get<std::string>();
    } else {
      error = "an event argument is a number or a text";
      return false;
    }
  }
  clip.AddEvent(std::move(event));
  return true;
}

// Expects `document` to be an object. Clip-wide settings are read before the curves because each
// curve takes over the clip's interpolation.
std::shared_ptr<AnimationClip> ReadClip(const json& document, std::string_view name,
                                        std::string& error) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = document.value("name", std::string(name));
  if (document.contains("wrapMode") && !ReadWrapMode(document["wrapMode"], clip->wrapMode)) {
    error = "wrapMode is Once, Loop, PingPong or ClampForever";
    return nullptr;
  }
  // Resolved here so that a clip from a recipe carries a concrete mode.
  if (clip->wrapMode == WrapMode::Default) clip->wrapMode = WrapMode::Once;
  if (document.contains("length")) {
    if (!document["length"].is_number() || document["length"].get<float>() < 0.0f) {
      error = "length is a number of seconds";
      return nullptr;
    }
    clip->length = document["length"].get<float>();
  }
  Interpolation interpolation = Interpolation::Linear;
  if (document.contains("interpolation") &&
      !ReadInterpolation(document["interpolation"], interpolation)) {
    error = "interpolation is linear, smooth, ease or step";
    return nullptr;
  }
  // Checked up front because looping over a non-list would not fail by itself: a json object
  // yields its values, and a plain number yields itself once.
  for (const char* field : {"curves", "events"})
    if (document.contains(field) && !document[field].is_array()) {
      error = std::string("\"") + field + "\" is a list";
      return nullptr;
    }
  if (document.contains("curves"))
    for (const json& entry : document["curves"])
      if (!ReadCurve(entry, interpolation, *clip, error)) return nullptr;
  if (document.contains("events"))
    for (const json& entry : document["events"])
      if (!ReadEvent(entry, *clip, error)) return nullptr;
  clip->FitLength();
  return clip;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view jsonText,
                                                    std::string_view name, std::string& error) {
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value, tested next.
  json document = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  try {
    return ReadClip(document, name, error);
  } catch (const json::exception& problem) {  // a field of the wrong type
    error = problem.what();
    return nullptr;
  }
}

namespace AnimationClips {
namespace {
// Keyed by the whole path, so one clip name under two assets folders makes two entries. A null
// entry stands for a load that failed. The map has no lock, so Load and Add must not run on two
// threads at once.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const AnimationClip> Load(const std::string& assetsRoot, std::string_view name) {
  std::string path = assetsRoot + "/clips/" + std::string(name) + ".json";
  auto& cache = Cache();
  if (auto found = cache.find(path); found != cache.end()) return found->second;
  std::shared_ptr<const AnimationClip> clip;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Animation clip \"" + std::string(name) + "\": no file " + path);
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    clip = AnimationClip::Parse(text.str(), name, error);
    if (!clip) Log::Error(path + ": " + error);
  }
  cache.emplace(path, clip);  // a failure is remembered too: one log line, not one per body
  return clip;
}

// Replaces what the path held before, including a remembered failure; bodies that already share
// the former clip keep it. The path must be built just as in Load. `clip` must not be null, and
// its name is read before the pointer is moved away.
void Add(const std::string& assetsRoot, std::shared_ptr<const AnimationClip> clip) {
  std::string path = assetsRoot + "/clips/" + clip->name + ".json";
  Cache()[path] = std::move(clip);
}
}  // namespace AnimationClips
