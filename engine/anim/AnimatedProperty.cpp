/*
 * Turns a property name on an object into a getter, a setter and an owner handle, so that a value
 * can be driven without looking its name up again. Resolve asks the registered resolvers first,
 * then tries a reflected "Class.field". For such a field the key holds the address of its
 * FieldInfo, which GetField and SetField turn back into a typed value. Owner turns the handle into
 * the pointer both of them take.
 */
#include "engine/anim/AnimatedProperty.h"

#include <cmath>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace {

// A local static is built on first use, so even a registration during static initialisation finds
// the list ready.
std::vector<PropertyResolver>& Resolvers() {
  static std::vector<PropertyResolver> resolvers;
  return resolvers;
}

float GetField(void* owner, intptr_t key) {
  const auto& field = *reinterpret_cast<const FieldInfo*>(key);
  const void* value = field.Read(owner);
  switch (field.type->kind) {
    case FieldKind::Int:
      return float(*static_cast<const int*>(value));
    case FieldKind::Bool:
      return *static_cast<const bool*>(value) ? 1.0f : 0.0f;
    case FieldKind::Double:
      return float(*static_cast<const double*>(value));
    // Only Float gets here, since ResolveReflectedField refuses the other kinds.
    default:
      return *static_cast<const float*>(value);
  }
}

// Int rounds to the nearest, halves away from zero (2.5 gives 3, -2.5 gives -3); Bool turns true
// from 0.5 up.
void SetField(void* owner, intptr_t key, float number) {
  const auto& field = *reinterpret_cast<const FieldInfo*>(key);
  void* value = field.access(owner);
  switch (field.type->kind) {
    case FieldKind::Int:
      *static_cast<int*>(value) = int(std::lround(number));
      break;
    case FieldKind::Bool:
      *static_cast<bool*>(value) = number >= 0.5f;
      break;
    case FieldKind::Double:
      *static_cast<double*>(value) = number;
      break;
    default:
      *static_cast<float*>(value) = number;
  }
}

// "Class.field": a numeric reflected field of the first behaviour of that class.
bool ResolveReflectedField(SceneObject& object, std::string_view property, AnimatedProperty& out) {
  size_t dot = property.find('.');
  if (dot == std::string_view::npos) return false;
  const ClassInfo* type = Reflection::FindClass(property.substr(0, dot));
  if (!type) return false;
  Behaviour* behaviour = object.GetBehaviour(*type);
  if (!behaviour) return false;
  const FieldInfo* field = behaviour->Class().FindField(property.substr(dot + 1));
  if (!field) return false;
  FieldKind kind = field->type->kind;
  if (kind != FieldKind::Float && kind != FieldKind::Int && kind != FieldKind::Bool &&
      kind != FieldKind::Double)
    return false;
  out.owner = behaviour->GetHandle();
  out.ownerIsBehaviour = true;
  // The key is a bare pointer, so the FieldInfo must outlive the property.
  out.key = reinterpret_cast<intptr_t>(field);
  out.get = &GetField;
  out.set = &SetField;
  return true;
}

}  // namespace

namespace AnimatedProperties {

void RegisterResolver(PropertyResolver resolver) {
  Resolvers().push_back(resolver);
}

bool Resolve(SceneObject& object, std::string_view property, AnimatedProperty& out) {
  const auto& resolvers = Resolvers();
  for (auto it = resolvers.rbegin(); it != resolvers.rend(); ++it)
    if ((*it)(object, property, out)) return true;
  return ResolveReflectedField(object, property, out);
}

void* Owner(const AnimatedProperty& property) {
  if (property.ownerIsBehaviour) return Handles::ResolveBehaviour(property.owner);
  return Handles::ResolveObject(property.owner);
}

}  // namespace AnimatedProperties
