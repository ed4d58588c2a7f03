#pragma once
// The render assets by name: meshes, materials and textures, each generated once from its
// recipe in the assets folder (meshes/, materials/, textures/) and then shared.
//
// Built in without a file: meshes "Box" (also "Cube"), "Sphere", "Capsule", "Cylinder",
// "Cone", "Plane", "Quad"; material "Default"; textures "White", "Black", "Checker".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class Mesh;
class Material;
class Texture;

// Heights and texture weights of a terrain recipe, for height and surface queries.
struct TerrainData {
  Vec3 size{0.0f};  // width (x), height range (y), length (z)
  int resolution = 0;
  std::vector<float> heights;  // resolution x resolution, row-major by z, in [0, 1]
  int alphamapResolution = 0;
  int layers = 0;
  std::vector<float> alphamaps;  // alphamapResolution^2 x layers, row-major by z
};

namespace RenderAssets {
// Where recipes are read from; by default the current world's assets folder.
void SetRoot(std::string root);
// nullptr (and one error line per name) when there is no such asset or its recipe is bad.
std::shared_ptr<Mesh> FindMesh(std::string_view name);
std::shared_ptr<Material> FindMaterial(std::string_view name);
std::shared_ptr<Texture> FindTexture(std::string_view name);
std::shared_ptr<const TerrainData> FindTerrainData(std::string_view meshName);
std::shared_ptr<Material> DefaultMaterial();
// A texture already made or added, without reading a recipe (render targets); no log line.
std::shared_ptr<Texture> LoadedTexture(std::string_view name);
// Assets made at run time (render targets, the UI font atlas) join the same names.
void Add(std::shared_ptr<Texture> texture);
void Add(std::shared_ptr<Material> material);
void Add(std::shared_ptr<Mesh> mesh);
// Forgets everything (tests; a new assets root).
void Clear();
}  // namespace RenderAssets
