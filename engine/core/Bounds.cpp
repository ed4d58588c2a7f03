/*
 * Point test, growth and transformation of axis-aligned boxes.
 */
#include "engine/core/Bounds.h"

bool Bounds::Contains(const Vec3& point) const {
  return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x &&
         point.y <= max.y && point.z <= max.z;
}

void Bounds::Encapsulate(const Vec3& point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
  Vec3 centre = Vec3(matrix * Vec4(Center(), 1.0f));
  Vec3 extents = Extents();
  Vec3 world(0.0f);
  // Absolute columns add up each axis's reach, so extents (1, 1, 1) turned 45 degrees about Y
  // become about (1.41, 1, 1.41).
  for (int axis = 0; axis < 3; ++axis) world += glm::abs(Vec3(matrix[axis])) * extents[axis];
  return {centre - world, centre + world};
}
