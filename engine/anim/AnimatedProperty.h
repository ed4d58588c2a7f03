#pragma once
// Float properties a clip can animate besides transforms, named by a "property" path on a
// curve. "Class.field" reaches a reflected float, int or bool field of the first behaviour of
// that class on the animated part (the drone's "OrbController.flyLerp"); other layers (UI
// fill amounts, material colours) register a resolver for their own names.
#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"

class SceneObject;

struct AnimatedProperty {
  // Whose life the property shares; read through the handle every frame, so a removed owner
  // is simply skipped.
  Handle owner;
  bool ownerIsBehaviour = true;
  intptr_t key = 0;  // resolver's own data: a field, a channel index...
  float (*get)(void* owner, intptr_t key) = nullptr;
  void (*set)(void* owner, intptr_t key, float value) = nullptr;
};

// Fills `out` and returns true if it knows the property on that object.
using PropertyResolver = bool (*)(SceneObject& object, std::string_view property,
                                  AnimatedProperty& out);

namespace AnimatedProperties {
// Resolvers are asked newest first; reflection fields are the fallback.
void RegisterResolver(PropertyResolver resolver);
bool Resolve(SceneObject& object, std::string_view property, AnimatedProperty& out);
// The live owner, or nullptr once it is gone.
void* Owner(const AnimatedProperty& property);
}  // namespace AnimatedProperties
