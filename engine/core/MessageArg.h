#pragma once
// The one optional argument of a by-name call: none, int, float, double, a float array, a
// string or an object. Arrays and strings are borrowed for the duration of the call.
#include <string>
#include <string_view>
#include <vector>

class SceneObject;

enum class ArgKind { None, Int, Float, Double, FloatArray, String, Object };

struct MessageArg {
  ArgKind kind = ArgKind::None;
  union {
    int intValue;
    float floatValue;
    double doubleValue;
  };
  const float* floats = nullptr;
  size_t floatCount = 0;
  std::string_view text;
  SceneObject* object = nullptr;

  MessageArg() : intValue(0) {}
  MessageArg(int value) : kind(ArgKind::Int), intValue(value) {}           // NOLINT
  MessageArg(float value) : kind(ArgKind::Float), floatValue(value) {}     // NOLINT
  MessageArg(double value) : kind(ArgKind::Double), doubleValue(value) {}  // NOLINT
  MessageArg(const std::vector<float>& values)                             // NOLINT
      : kind(ArgKind::FloatArray), intValue(0), floats(values.data()), floatCount(values.size()) {}
  MessageArg(std::string_view value) : kind(ArgKind::String), intValue(0), text(value) {}  // NOLINT
  MessageArg(const char* value) : MessageArg(std::string_view(value)) {}                   // NOLINT
  MessageArg(const std::string& value) : MessageArg(std::string_view(value)) {}            // NOLINT
  MessageArg(SceneObject* value) : kind(ArgKind::Object), intValue(0), object(value) {}    // NOLINT

  // Numbers convert to the receiver's type; to an integer by truncation toward zero.
  // A string that reads as a number converts too (scripted calls pass text).
  int AsInt() const { return kind == ArgKind::Int ? intValue : SlowAsInt(); }
  float AsFloat() const { return kind == ArgKind::Float ? floatValue : float(AsDouble()); }
  double AsDouble() const;
  std::string AsString() const;
  std::vector<float> AsFloatArray() const;
  bool AsBool() const { return AsDouble() != 0.0; }

 private:
  int SlowAsInt() const;
};
