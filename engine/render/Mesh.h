#pragma once
// Meshes: indexed triangles with normals, texture coordinates and vertex colours, in one or
// more sub-meshes (one per material slot). Built from recipes: box, sphere, capsule, cylinder,
// cone, plane, terrain from a height map, and models assembled from a tree of parts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  uint32_t color = 0xFFFFFFFFu;  // RGBA8, red in the low byte
};

struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
  std::string material;  // the part's own material in a model recipe; empty: the renderer's
};

class Mesh {
 public:
  explicit Mesh(std::string name = {}) : name_(std::move(name)) {}
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return name_; }
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;

  // After changing vertices or indices: bounds, a single sub-mesh if none, and a new version
  // for the GPU copy.
  void Finish();
  const Bounds& LocalBounds() const { return bounds_; }
  int TriangleCount() const { return int(indices.size() / 3); }
  uint32_t Version() const { return version_; }

  // Owned by the GPU back end.
  uint32_t gpuHandle = 0;
  uint32_t gpuVersion = 0;

 private:
  std::string name_;
  Bounds bounds_;
  uint32_t version_ = 0;
};

// A mesh placed somewhere: what mesh combining takes.
struct MeshInstance {
  const Mesh* mesh;
  int subMesh;
  Mat4 transform;
};

namespace MeshRecipes {
uint32_t PackColor(const Color& color);
// Unit-sized by default, centred on the origin (a plane lies in XZ facing up).
std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
std::shared_ptr<Mesh> Plane(const Vec2& size = Vec2(10.0f), int cells = 1);
// A quad in XY facing -Z (towards a camera looking down +Z): sprites, decals, billboards.
std::shared_ptr<Mesh> Quad(const Vec2& size = Vec2(1.0f));
// Terrain of `size` (x width, y height range, z length) from a row-major height grid in
// [0, 1] of resolution x resolution samples; the grid starts at the local origin.
// Vertex colours go from `low` to `high` with height.
std::shared_ptr<Mesh> Terrain(const Vec3& size, int resolution, const std::vector<float>& heights,
                              const Color& low, const Color& high);
// One square tile of such a terrain, `cells` samples on a side from sample (firstX, firstZ),
// taking every `step`th sample: a coarser copy of the same ground for the distance. Normals
// come from the full grid, so every step shades alike. A `skirt` hangs that far down from the
// edges, hiding the slits where a coarser tile meets a finer one. The tile starts at its local
// origin.
struct TerrainTileSpec {
  int firstX = 0, firstZ = 0;
  int cells = 16;
  int step = 1;
  float skirt = 0.0f;
  Color low{1.0f}, high{1.0f};
};
std::shared_ptr<Mesh> TerrainTile(const Vec3& size, int resolution,
                                  const std::vector<float>& heights, const TerrainTileSpec& tile);
// Adds `source` (all of it, or one sub-mesh) to `target` moved by `transform`, into the last
// sub-mesh of target (creating one if there is none).
void Append(Mesh& target, const Mesh& source, int subMesh, const Mat4& transform,
            uint32_t tint = 0xFFFFFFFFu);
// One mesh with one sub-mesh from many instances: what mesh combining produces.
std::shared_ptr<Mesh> Combine(const std::vector<MeshInstance>& instances,
                              const std::string& name = "Combined mesh");
}  // namespace MeshRecipes
