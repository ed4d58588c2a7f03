#pragma once
// Where an object is: local position, rotation and scale under an optional parent, with the
// world-space view of the same. Every object owns exactly one.
//
// The world-space values are kept until something above or at the transform changes: a change
// marks the transform and everything below it stale (stopping at what is stale already), and
// the next read recomputes them from the parent's. Version() counts those changes, so a reader
// that remembers it can tell whether the transform moved since it last looked.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return owner_; }

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalScale(const Vec3& scale);
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Directions are rotated only; vectors are rotated and scaled.
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;
  Vec3 InverseTransformVector(const Vec3& world) const;

  void Translate(const Vec3& offset, bool inWorldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Math::kUp);

  // Bumped whenever the world-space values may have changed (this transform's local values, an
  // ancestor's, or the parent).
  uint32_t Version() const { return version_; }

  Transform* Parent() const { return parent_; }
  Transform& Root();
  // keepWorld: the object stays where it is in the world; otherwise its local values stay.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return int(children_.size()); }
  Transform& Child(int index) const { return *children_[size_t(index)]; }
  const std::vector<Transform*>& Children() const { return children_; }
  int SiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself as well
  // A child path such as "Arm/Hand"; nullptr when any step is missing.
  Transform* Find(std::string_view path) const;

 private:
  friend class World;
  // Marks this transform and everything below it stale.
  void Invalidate();
  // Recomputes the world-space values from the parent's when stale.
  void Refresh() const;
  SceneObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint32_t version_ = 0;
  mutable bool stale_ = true;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
};
