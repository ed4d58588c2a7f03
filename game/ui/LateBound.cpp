/*
 * Binds a class and field given by name to something the HUD can read through. Find does the name
 * lookups once and returns either a complete binding or an empty one. The other methods then use
 * the stored class to find a behaviour and the stored field to get a typed pointer into it, with
 * null for whatever doesn't fit.
 */
#include "game/ui/LateBound.h"

#include "engine/core/World.h"

LateBoundField LateBoundField::Find(std::string_view className, std::string_view fieldName,
                                    FieldKind kind) {
  LateBoundField bound;
  const ClassInfo* type = Reflection::FindClass(className);
  if (!type) return bound;
  const FieldInfo* field = type->FindField(fieldName);
  if (!field) return bound;
  FieldKind found = field->type->kind;
  bool fits = found == kind || (kind == FieldKind::Int && found == FieldKind::Enum);
  if (!fits) return bound;
  bound.class_ = type;
  bound.field_ = field;
  // Keeps the requested kind, not the found one: an enum bound as Int must pass the kind check in
  // Address when Int() asks.
  bound.kind_ = kind;
  return bound;
}

Behaviour* LateBoundField::FirstIn(const World& world) const {
  return class_ ? world.FindFirst(*class_) : nullptr;
}

Behaviour* LateBoundField::On(const SceneObject& object) const {
  return class_ ? object.GetBehaviour(*class_) : nullptr;
}

void* LateBoundField::Address(Behaviour& owner, FieldKind kind) const {
  if (!field_ || kind_ != kind || !owner.Class().IsA(*class_)) return nullptr;
  return field_->access(&owner);
}

bool* LateBoundField::Bool(Behaviour& owner) const {
  return static_cast<bool*>(Address(owner, FieldKind::Bool));
}

int* LateBoundField::Int(Behaviour& owner) const {
  return static_cast<int*>(Address(owner, FieldKind::Int));
}

Behaviour* FindFirstOfClass(const World& world, std::string_view className) {
  const ClassInfo* type = Reflection::FindClass(className);
  return type ? world.FindFirst(*type) : nullptr;
}
