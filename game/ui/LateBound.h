#pragma once
// The HUD reads a few fields of behaviours that it does not include: the parkour controller
// and the wave spawner.
// It reaches them through the reflection table by class and field name, looked up once on the
// first frame; a class or field that isn't there leaves the binding empty and the HUD skips the
// steps that need it.
#include <string_view>

#include "engine/core/Reflection.h"

class World;

// One bool, int or enum field of one class.
class LateBoundField {
 public:
  // Empty unless `className` is registered and has `fieldName` of the given kind (Int also
  // takes int-sized enums).
  static LateBoundField Find(std::string_view className, std::string_view fieldName,
                             FieldKind kind);
  // The first live behaviour of the class in the world, or on one object.
  Behaviour* FirstIn(const World& world) const;
  Behaviour* On(const SceneObject& object) const;

  explicit operator bool() const { return field_ != nullptr; }
  bool* Bool(Behaviour& owner) const;
  int* Int(Behaviour& owner) const;

 private:
  // The field only belongs to behaviours of its class.
  void* Address(Behaviour& owner, FieldKind kind) const;
  const ClassInfo* class_ = nullptr;
  const FieldInfo* field_ = nullptr;
  FieldKind kind_ = FieldKind::Int;
};

// The first live behaviour of a class given by name; nullptr when the class isn't registered.
Behaviour* FindFirstOfClass(const World& world, std::string_view className);
