#pragma once
// What the nav mesh is built from: triangles and solid boxes in world space. Other layers fill
// it (static colliders, terrain height fields, meshes); the builder never looks at the scene.
// Triangles are surfaces: winding does not matter, a triangle is walkable when it is flat
// enough either way up, and the inside of a closed mesh is open space. Boxes are solid: they
// fill every column they cover, so nothing inside them is walkable; their top may be.
#include <vector>

#include "engine/core/Math.h"

struct NavSolidBox {
  Vec3 center{0.0f};
  Vec3 halfExtents{0.5f};
  Quat rotation = Math::kIdentity;
};

struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
  std::vector<NavSolidBox> boxes;

  int TriangleCount() const { return int(indices.size() / 3); }
  bool Empty() const { return indices.empty() && boxes.empty(); }

  // Triangles given in local space, placed by `transform`.
  void AddTriangles(const std::vector<Vec3>& localVertices, const std::vector<int>& localIndices,
                    const Mat4& transform = Mat4(1.0f));
  // A solid box (a box collider); its top is walkable when flat enough.
  void AddBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Math::kIdentity);
  // A regular grid of heights: heights[row * columns + column] is the world height of the point
  // at origin + (column * spacing.x, 0, row * spacing.y). Rows run along Z.
  void AddHeightField(const Vec3& origin, int columns, int rows, const Vec2& spacing,
                      const std::vector<float>& heights);
  void Append(const NavGeometry& other);
};
