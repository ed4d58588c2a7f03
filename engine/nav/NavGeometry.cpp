/*
 * Gathers triangles and solid boxes into the lists a nav mesh is built from. Each added mesh or
 * height field offsets its indices by the vertices already present, so pieces can be added in any
 * order. Boxes stay in their own list and are not turned into triangles.
 */
#include "engine/nav/NavGeometry.h"

void NavGeometry::AddTriangles(const std::vector<Vec3>& localVertices,
                               const std::vector<int>& localIndices, const Mat4& transform) {
  int base = int(vertices.size());
  vertices.reserve(vertices.size() + localVertices.size());
  // The w of 1 makes the matrix's translation apply.
  for (const Vec3& v : localVertices) vertices.push_back(Vec3(transform * Vec4(v, 1.0f)));
  indices.reserve(indices.size() + localIndices.size());
  for (int index : localIndices) indices.push_back(base + index);
}

void NavGeometry::AddBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
  boxes.push_back({center, halfExtents, rotation});
}

void NavGeometry::AddHeightField(const Vec3& origin, int columns, int rows, const Vec2& spacing,
                                 const std::vector<float>& heights) {
  // A grid without a full cell, or with too few heights, adds nothing.
  if (columns < 2 || rows < 2 || heights.size() < size_t(columns) * size_t(rows)) return;
  int base = int(vertices.size());
  vertices.reserve(vertices.size() + size_t(columns) * size_t(rows));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      vertices.push_back({origin.x + float(column) * spacing.x,
                          heights[size_t(row) * size_t(columns) + size_t(column)],
                          origin.z + float(row) * spacing.y});
    }
  }
  indices.reserve(indices.size() + size_t(columns - 1) * size_t(rows - 1) * 6);
  for (int row = 0; row + 1 < rows; ++row) {
    for (int column = 0; column + 1 < columns; ++column) {
      int a = base + row * columns + column;
      int b = a + 1;
      int c = a + columns;
      int d = c + 1;
      // In a grid 3 columns wide with base 0, the first cell has corners 0, 1, 3, 4 and gives
      // triangles 0, 3, 1 and 1, 3, 4.
      for (int index : {a, c, b, b, c, d}) indices.push_back(index);
    }
  }
}

void NavGeometry::Append(const NavGeometry& other) {
  AddTriangles(other.vertices, other.indices);
  boxes.insert(boxes.end(), other.boxes.begin(), other.boxes.end());
}
