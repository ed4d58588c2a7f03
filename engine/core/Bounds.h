#pragma once
// An axis-aligned box in world or local space, shared by physics (collider bounds) and
// rendering (culling, batches).
#include "engine/core/Math.h"

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  static Bounds FromMinMax(const Vec3& low, const Vec3& high) { return {low, high}; }
  static Bounds FromCenterExtents(const Vec3& center, const Vec3& extents) {
    return {center - extents, center + extents};
  }
  Vec3 Min() const { return min; }
  Vec3 Max() const { return max; }
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }  // half the size
  Vec3 Size() const { return max - min; }
  bool Contains(const Vec3& point) const;
  void Encapsulate(const Vec3& point);
  // The world box of this box moved by `matrix`.
  Bounds Transformed(const Mat4& matrix) const;
};
