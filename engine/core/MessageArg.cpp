/*
 * Converts a message argument to whatever type the receiver takes. Conversions between kinds of
 * number meet in AsDouble, which AsInt reaches through SlowAsInt when the argument is not already
 * an int.
 */
#include "engine/core/MessageArg.h"

#include <cstdlib>

#include "engine/core/SceneObject.h"

double MessageArg::AsDouble() const {
  switch (kind) {
    case ArgKind::Int:
      return intValue;
    case ArgKind::Float:
      return floatValue;
    case ArgKind::Double:
      return doubleValue;
    case ArgKind::String:
      // strtod needs terminated text, which a string_view does not promise, hence the copy.
      // "12abc" gives 12 and "abc" gives 0.
      return std::strtod(std::string(text).c_str(), nullptr);
    case ArgKind::FloatArray:
      return floatCount > 0 ? floats[0] : 0.0;
    case ArgKind::None:
    case ArgKind::Object:
      return 0.0;
  }
  return 0.0;
}

int MessageArg::SlowAsInt() const {
  return int(AsDouble());
}  // truncation toward zero

std::string MessageArg::AsString() const {
  switch (kind) {
    case ArgKind::String:
      return std::string(text);
    case ArgKind::Int:
      return std::to_string(intValue);
    case ArgKind::Float:
      return std::to_string(floatValue);
    case ArgKind::Double:
      return std::to_string(doubleValue);
    case ArgKind::Object:
      return object ? object->name : std::string();
    case ArgKind::FloatArray:
    case ArgKind::None:
      return {};
  }
  return {};
}

std::vector<float> MessageArg::AsFloatArray() const {
  if (kind == ArgKind::FloatArray) return std::vector<float>(floats, floats + floatCount);
  if (kind == ArgKind::None || kind == ArgKind::Object) return {};
  // A lone number or a string becomes an array of one, so 2 arrives as {2.0f}.
  return {AsFloat()};
}
