/*
 * Builds meshes on the CPU: basic solids, height-field terrain and merged batches. A recipe feeds
 * vertices and triangles to a Builder, which picks each triangle's winding from the vertex
 * normals, and Done then calls Finish to set bounds, a default submesh and the version. Normals
 * therefore have to be right before triangles are added, while colours, UVs and normals may still
 * be rewritten afterwards without upsetting winding or bounds. Append skips the Builder and copies
 * transformed geometry straight into a target, leaving Finish to its caller, as Combine does.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/GpuRelease.h"

namespace {

// Builds a mesh whose triangles face the way their vertex normals point: front faces are
// clockwise seen from outside, as the renderer expects, whatever order a recipe lists them in.
class Builder {
 public:
  explicit Builder(const std::string& name) : mesh_(std::make_shared<Mesh>(name)) {}

  // Normals are stored at unit length so that the three summed in Triangle weigh equally.
  uint32_t Vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh_->vertices.push_back({position, Math::Normalized(normal), uv});
    return uint32_t(mesh_->vertices.size() - 1);
  }
  // Compares the cross product of two edges with the sum of the corner normals and swaps two
  // corners when they disagree. The corners must already be in the mesh, and their normals must
  // lean to the side that should be visible.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_->vertices;
    Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::length(face) < 1e-12f) return;  // degenerate (a pole of a sphere)
    Vec3 outward = v[a].normal + v[b].normal + v[c].normal;
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
  }
  // Corners go around the outline, in either direction; the split runs from a to c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A grid of (columns + 1) x (rows + 1) vertices from a surface function.
  template <class Surface>
  void Grid(int columns, int rows, const Surface& surface) {
    // Indices start after whatever the mesh already holds, so a grid can follow other parts.
    uint32_t first = uint32_t(mesh_->vertices.size());
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= columns; ++c) {
        float u = float(c) / float(columns), v = float(r) / float(rows);
        Vec3 position, normal;
        surface(u, v, position, normal);
        Vertex(position, normal, Vec2(u, v));
      }
    }
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        uint32_t i = first + uint32_t(r * (columns + 1) + c);
        // With 2 columns a row has 3 vertices, so the first cell joins 0, 1, 4 and 3.
        Quad(i, i + 1, i + uint32_t(columns) + 2, i + uint32_t(columns) + 1);
      }
    }
  }
  // A flat disc cap at height y, facing `normalY` (+1 up, -1 down).
  void Disc(float radius, float y, float normalY, int segments) {
    Vec3 n(0, normalY, 0);
    uint32_t centre = Vertex(Vec3(0, y, 0), n, Vec2(0.5f));
    uint32_t first = uint32_t(mesh_->vertices.size());
    // The last rim vertex repeats the position of the first, which lets each wedge use s and s + 1
    // without wrapping.
    for (int s = 0; s <= segments; ++s) {
      float a = float(s) / float(segments) * 2.0f * Math::kPi;
      Vertex(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), n,
             Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (int s = 0; s < segments; ++s)
      Triangle(centre, first + uint32_t(s), first + uint32_t(s) + 1);
  }
  const std::vector<MeshVertex>& Vertices() const { return mesh_->vertices; }
  std::shared_ptr<Mesh> Done() {
    mesh_->Finish();
    return mesh_;
  }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace

Mesh::~Mesh() {
  // Handle 0 means there is no GPU copy, and the hook is null while no back end lives.
  if (gpuHandle && GpuRelease::mesh) GpuRelease::mesh(gpuHandle);
}

// Call after changing positions or indices by hand. The default submesh covers all indices but is
// added only when there is none, so existing submeshes keep their ranges even if indices have
// grown since.
void Mesh::Finish() {
  if (vertices.empty()) {
    bounds_ = {};
  } else {
    // Starts from a real vertex, not the origin, which would otherwise be pulled into the box of a
    // mesh lying away from it.
    bounds_ = {vertices[0].position, vertices[0].position};
    for (const MeshVertex& v : vertices) bounds_.Encapsulate(v.position);
  }
  if (subMeshes.empty()) subMeshes.push_back({0, uint32_t(indices.size()), {}});
  ++version_;
}

namespace MeshRecipes {

// Red lands in the lowest byte and alpha in the highest: (1, 0.5, 0, 1) becomes 0xFF0080FF, as
// 127.5 rounds up to 128. Clamping keeps a channel from spilling into its neighbour.
uint32_t PackColor(const Color& color) {
  auto byte = [](float v) { return uint32_t(std::lround(Math::Clamp01(v) * 255.0f)); };
  return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

// Each face gets four vertices of its own, 24 in all, so that normals stay flat and edges hard.
std::shared_ptr<Mesh> Box(const Vec3& size) {
  Builder b("Box");
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n(0.0f);
      n[axis] = sign;
      Vec3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      // For size (2, 4, 6) the upper y face has its centre at (0, 2, 0), du = (0, 0, 3) and dv =
      // (1, 0, 0).
      Vec3 centre = n * h;
      Vec3 du = u * h, dv = v * h;
      uint32_t a = b.Vertex(centre - du - dv, n, {0, 0});
      uint32_t c1 = b.Vertex(centre + du - dv, n, {1, 0});
      uint32_t c2 = b.Vertex(centre + du + dv, n, {1, 1});
      uint32_t d = b.Vertex(centre - du + dv, n, {0, 1});
      b.Quad(a, c1, c2, d);
    }
  }
  return b.Done();
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  Builder b("Sphere");
  b.Grid(std::max(3, segments), std::max(2, rings), [&](float u, float v, Vec3& p, Vec3& n) {
    // Rows climb from the bottom pole at v = 0 to the top at v = 1. The first and last columns
    // share positions but not u, which gives the texture a seam to wrap at.
    float theta = u * 2.0f * Math::kPi, phi = v * Math::kPi;
    n = Vec3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    p = n * radius;
  });
  return b.Done();
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments) {
  Builder b("Capsule");
  // The height is measured tip to tip: radius 0.5 and height 2 put the half-sphere centres at y =
  // -0.5 and 0.5. A height below twice the radius gives a plain sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  int rings = std::max(2, segments / 2);
  // The lower half-sphere, the side, then the upper half-sphere, as one grid of rings.
  b.Grid(std::max(3, segments), rings * 2 + 1, [&](float u, float v, Vec3& p, Vec3& n) {
    float theta = u * 2.0f * Math::kPi;
    // Recovers the row number from v. With 8 rings there are 18 rows, and rows 8 and 9 both lie on
    // the equator, one at each offset, so the cells between them form the straight side.
    int ring = int(std::lround(v * float(rings * 2 + 1)));
    float phi;
    float offset;
    if (ring <= rings) {
      phi = float(ring) / float(rings) * Math::kPi * 0.5f;
      offset = -half;
    } else {
      phi = Math::kPi * 0.5f + float(ring - rings - 1) / float(rings) * Math::kPi * 0.5f;
      offset = half;
    }
    n = Vec3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    p = n * radius + Vec3(0, offset, 0);
  });
  return b.Done();
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  Builder b("Cylinder");
  float h = height * 0.5f;
  // The side and the caps keep separate vertices because their normals differ at the rim.
  b.Grid(std::max(3, segments), 1, [&](float u, float v, Vec3& p, Vec3& n) {
    float a = u * 2.0f * Math::kPi;
    n = Vec3(std::cos(a), 0, std::sin(a));
    p = Vec3(n.x * radius, -h + v * height, n.z * radius);
  });
  b.Disc(radius, h, 1.0f, segments);
  b.Disc(radius, -h, -1.0f, segments);
  return b.Done();
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
  Builder b("Cone");
  // Tilts the normal square to the side: radius 1 and height 2 give 0.5. The minimum avoids
  // dividing by zero on a flat cone.
  float slope = radius / std::max(height, 1e-4f);
  b.Grid(std::max(3, segments), 1, [&](float u, float v, Vec3& p, Vec3& n) {
    float a = u * 2.0f * Math::kPi;
    n = Vec3(std::cos(a), slope, std::sin(a));
    // The base sits at y = 0. At the apex the radius is 0, yet each column keeps its own vertex
    // there for its own normal.
    float r = radius * (1.0f - v);
    p = Vec3(std::cos(a) * r, v * height, std::sin(a) * r);
  });
  b.Disc(radius, 0.0f, -1.0f, segments);
  return b.Done();
}

std::shared_ptr<Mesh> Plane(const Vec2& size, int cells) {
  Builder b("Plane");
  b.Grid(std::max(1, cells), std::max(1, cells), [&](float u, float v, Vec3& p, Vec3& n) {
    n = Math::kUp;
    p = Vec3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y);
  });
  return b.Done();
}

std::shared_ptr<Mesh> Quad(const Vec2& size) {
  Builder b("Quad");
  Vec3 n = Math::kBack;
  uint32_t a = b.Vertex(Vec3(-size.x / 2, -size.y / 2, 0), n, {0, 0});
  uint32_t c = b.Vertex(Vec3(size.x / 2, -size.y / 2, 0), n, {1, 0});
  uint32_t d = b.Vertex(Vec3(size.x / 2, size.y / 2, 0), n, {1, 1});
  uint32_t e = b.Vertex(Vec3(-size.x / 2, size.y / 2, 0), n, {0, 1});
  b.Quad(a, c, d, e);
  return b.Done();
}

std::shared_ptr<Mesh> Terrain(const Vec3& size, int resolution, const std::vector<float>& heights,
                              const Color& low, const Color& high) {
  // At least two samples a side, since the cell size divides by n - 1.
  int n = std::max(2, resolution);
  // Samples are stored row by row along x, as fractions of size.y. Coordinates past the border
  // read the border sample, and samples missing from a short array count as 0.
  auto height = [&](int x, int z) {
    x = std::clamp(x, 0, n - 1);
    z = std::clamp(z, 0, n - 1);
    size_t i = size_t(z) * size_t(n) + size_t(x);
    return i < heights.size() ? heights[i] * size.y : 0.0f;
  };
  float cellX = size.x / float(n - 1), cellZ = size.z / float(n - 1);
  Builder grid("Terrain");
  grid.Grid(n - 1, n - 1, [&](float u, float v, Vec3& p, Vec3& normal) {
    int x = int(std::lround(u * float(n - 1))), z = int(std::lround(v * float(n - 1)));
    p = Vec3(float(x) * cellX, height(x, z), float(z) * cellZ);
    // The normal comes from the height difference across both neighbours: 1 on the left and 3 on
    // the right with 1 m cells give x = -1, leaning downhill.
    normal = Math::Normalized(Vec3((height(x - 1, z) - height(x + 1, z)) / (2 * cellX), 1.0f,
                                   (height(x, z - 1) - height(x, z + 1)) / (2 * cellZ)));
  });
  auto result = grid.Done();
  // Replaces the 0 to 1 UVs that Grid wrote. Positions stay put, so the bounds from Done still
  // hold.
  for (MeshVertex& v : result->vertices) {
    float t = size.y > 0 ? v.position.y / size.y : 0.0f;
    v.color = PackColor(glm::mix(low, high, Math::Clamp01(t)));
    v.uv = Vec2(v.position.x, v.position.z) / 8.0f;  // textures tile every 8 m
  }
  return result;
}

// Positions are relative to the tile's first sample, but heights and normals are read from the
// whole field at full resolution, so samples shared by neighbouring tiles get the same normal
// whatever their steps.
std::shared_ptr<Mesh> TerrainTile(const Vec3& size, int resolution,
                                  const std::vector<float>& heights, const TerrainTileSpec& tile) {
  int n = std::max(2, resolution);
  auto height = [&](int x, int z) {
    x = std::clamp(x, 0, n - 1);
    z = std::clamp(z, 0, n - 1);
    size_t i = size_t(z) * size_t(n) + size_t(x);
    return i < heights.size() ? heights[i] * size.y : 0.0f;
  };
  float cellX = size.x / float(n - 1), cellZ = size.z / float(n - 1);
  int step = std::max(1, tile.step);
  // 32 cells at step 4 give 8 quads a side. The step has to divide the cells evenly for the tile
  // to span them all.
  int quads = std::max(1, tile.cells / step);
  Builder grid("Terrain tile");
  grid.Grid(quads, quads, [&](float u, float v, Vec3& p, Vec3& normal) {
    int x = tile.firstX + int(std::lround(u * float(quads))) * step;
    int z = tile.firstZ + int(std::lround(v * float(quads))) * step;
    p = Vec3(float(x - tile.firstX) * cellX, height(x, z), float(z - tile.firstZ) * cellZ);
    normal = Math::Normalized(Vec3((height(x - 1, z) - height(x + 1, z)) / (2 * cellX), 1.0f,
                                   (height(x, z - 1) - height(x, z + 1)) / (2 * cellZ)));
  });
  std::vector<std::pair<uint32_t, uint32_t>> skirtAbove;  // skirt vertex, ground vertex
  if (tile.skirt > 0.0f) {
    // Each edge walked with the outward side known, so the hanging strip faces out.
    struct Edge {
      int startColumn, startRow, alongColumn, alongRow;
      Vec3 out;
    };
    const Edge edges[4] = {{0, 0, 1, 0, Math::kBack},
                           {0, quads, 1, 0, Math::kForward},
                           {0, 0, 0, 1, Math::kLeft},
                           {quads, 0, 0, 1, Math::kRight}};
    const auto& vertices = grid.Vertices();
    for (const Edge& edge : edges) {
      uint32_t previousTop = 0, previousBottom = 0;
      for (int k = 0; k <= quads; ++k) {
        int column = edge.startColumn + edge.alongColumn * k;
        int row = edge.startRow + edge.alongRow * k;
        // Valid as a direct index because the ground grid was the first thing added and starts at
        // vertex 0.
        uint32_t top = uint32_t(row * (quads + 1) + column);
        // Copied, not referenced: the Vertex calls below append to this same array and may move
        // its elements.
        MeshVertex upper = vertices[top];
        uint32_t hung = grid.Vertex(upper.position - Vec3(0, tile.skirt, 0), edge.out, upper.uv);
        // The lip doubles the ground vertex with an outward normal. The ground's own normal points
        // mostly up and could not tell Triangle which side of a vertical strip is outside.
        uint32_t lip = grid.Vertex(upper.position, edge.out, upper.uv);
        skirtAbove.push_back({hung, top});
        skirtAbove.push_back({lip, top});
        if (k > 0) grid.Quad(previousTop, lip, hung, previousBottom);
        previousTop = lip;
        previousBottom = hung;
      }
    }
  }
  auto result = grid.Done();
  // The skirt shades as the ground above it; its outward normals only chose its facing.
  for (auto [skirt, ground] : skirtAbove)
    result->vertices[skirt].normal = result->vertices[ground].normal;
  for (MeshVertex& v : result->vertices) {
    // The skirt's lower vertices are coloured by their own, lower height; below zero they clamp to
    // the low colour.
    float t = size.y > 0 ? v.position.y / size.y : 0.0f;
    v.color = PackColor(glm::mix(tile.low, tile.high, Math::Clamp01(t)));
    v.uv = Vec2(v.position.x, v.position.z) / 8.0f;  // textures tile every 8 m
  }
  return result;
}

// Adds to the target's last submesh. A negative or out-of-range subMesh takes all the source's
// indices; a valid one limits the indices, though all vertices are still copied. Bounds and
// version stay old until Finish is called.
void Append(Mesh& target, const Mesh& source, int subMesh, const Mat4& transform, uint32_t tint) {
  if (target.subMeshes.empty()) target.subMeshes.push_back({0, 0, {}});
  // The inverse transpose keeps normals square to surfaces under uneven scale: stretching x by 2
  // turns (1, 1, 0) into (0.5, 1, 0) before normalising.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  bool flips = glm::determinant(glm::mat3(transform)) < 0.0f;
  uint32_t base = uint32_t(target.vertices.size());
  uint32_t start = 0, count = uint32_t(source.indices.size());
  if (subMesh >= 0 && size_t(subMesh) < source.subMeshes.size()) {
    start = source.subMeshes[size_t(subMesh)].indexStart;
    count = source.subMeshes[size_t(subMesh)].indexCount;
  }
  // Grow geometrically: static batches append thousands of models one by one, and an exact
  // reserve each time would copy the whole batch on every append.
  size_t needed = target.vertices.size() + source.vertices.size();
  if (needed > target.vertices.capacity())
    target.vertices.reserve(std::max(needed, target.vertices.capacity() * 2));
  for (const MeshVertex& v : source.vertices) {
    MeshVertex moved = v;
    moved.position = Vec3(transform * Vec4(v.position, 1.0f));
    moved.normal = Math::Normalized(normalMatrix * v.normal);
    if (tint != 0xFFFFFFFFu) {
      uint32_t out = 0;
      for (int i = 0; i < 4; ++i) {
        // Multiplies channel by channel, rounding to nearest: 128 times 128 gives 64. A white tint
        // would change nothing, hence the shortcut above.
        uint32_t a = (v.color >> (8 * i)) & 0xFF, t = (tint >> (8 * i)) & 0xFF;
        out |= ((a * t + 127) / 255) << (8 * i);
      }
      moved.color = out;
    }
    target.vertices.push_back(moved);
  }
  for (uint32_t i = 0; i < count; i += 3) {
    uint32_t a = source.indices[start + i], b = source.indices[start + i + 1],
             c = source.indices[start + i + 2];
    // A mirroring transform would turn the faces inside out: keep them facing out.
    if (flips) std::swap(b, c);
    target.indices.insert(target.indices.end(), {base + a, base + b, base + c});
  }
  target.subMeshes.back().indexCount =
      uint32_t(target.indices.size()) - target.subMeshes.back().indexStart;
}

// Merges the instances into a single submesh, so they must be able to share one material. Each
// mesh pointer must be set. The index total is an upper bound, as an instance may use only one
// submesh of its source.
std::shared_ptr<Mesh> Combine(const std::vector<MeshInstance>& instances, const std::string& name) {
  auto mesh = std::make_shared<Mesh>(name);
  size_t vertexCount = 0, indexCount = 0;
  for (const MeshInstance& instance : instances) {
    vertexCount += instance.mesh->vertices.size();
    indexCount += instance.mesh->indices.size();
  }
  mesh->vertices.reserve(vertexCount);
  mesh->indices.reserve(indexCount);
  for (const MeshInstance& instance : instances)
    Append(*mesh, *instance.mesh, instance.subMesh, instance.transform);
  mesh->Finish();
  return mesh;
}

}  // namespace MeshRecipes
