/*
 * Turns asset names into shared meshes, materials and textures. A lookup tries the cache, then the
 * names built in code, then a JSON recipe under the assets root, and what it makes is cached so
 * later callers get the same object. Recipe readers signal a bad recipe by throwing, and the Find
 * template turns that into one log line and a remembered failure. Recipes may name other assets,
 * so a material can load its texture and a terrain tile its terrain while being built. Building a
 * terrain mesh also leaves its height data in the library, which is how height queries get it.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

using nlohmann::json;

namespace {

// Everything the lookups share. The maps use std::less<> so that a string_view can be looked up
// without first building a std::string. Entries hold shared ownership, so dropping one here does
// not destroy an asset that is still in use elsewhere.
struct Library {
  std::string root;
  std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  // Keyed by the name of the terrain mesh. MeshFromRecipe fills it as a side effect; it has no
  // recipe folder of its own.
  std::map<std::string, std::shared_ptr<const TerrainData>, std::less<>> terrains;
  // Keys carry the folder, as in "meshes/crate", because a mesh, a material and a texture may
  // share a name and fail separately.
  std::set<std::string, std::less<>> missing;  // reported once
  std::shared_ptr<Material> defaultMaterial;
};

// A function-local static is built on first use, so lookups work even from the constructors of
// other static objects.
Library& Lib() {
  static Library library;
  return library;
}

// A root given to SetRoot wins, then the current world's, then plain "assets". It is worked out
// again for each recipe read, so it follows a change of world, though assets already cached stay
// as they are.
std::string Root() {
  if (!Lib().root.empty()) return Lib().root;
  return World::HasCurrent() ? World::Current().AssetsRoot() : std::string("assets");
}

// A recipe problem: named once, then the asset reads as absent.
struct RecipeError {
  // Carries no path, because Find puts the recipe's path in front when it logs the text.
  std::string text;
};

// Returns false only when the file cannot be opened; a file that opens but does not parse throws
// instead. Find relies on the difference to log one line in either case.
bool ReadJson(const std::string& path, json& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // The false argument makes the parser return a discarded value rather than throw, so the failure
  // can be reported as a RecipeError.
  out = json::parse(text.str(), nullptr, false);
  if (out.is_discarded()) throw RecipeError{"not valid JSON"};
  return true;
}

// Null means the key was absent: callers pass spec.value(key, json()), which yields null for a
// missing key, and get their fallback back. A value that is present but malformed throws rather
// than falling back.
Color ReadColor(const json& value, const Color& fallback) {
  if (value.is_null()) return fallback;
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    static const std::map<std::string, Color> named = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}}, {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"clear", {0, 0, 0, 0}}};
    if (auto it = named.find(text); it != named.end()) return it->second;
    unsigned v = 0;
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
        std::sscanf(text.c_str() + 1, "%x", &v) == 1) {
      // Six digits have no alpha, so they move up a byte and gain FF. For example "#FF8000" reads
      // as 0xFF8000, becomes 0xFF8000FF, and after the division gives about (1, 0.5, 0, 1).
      if (text.size() == 7) v = (v << 8) | 0xFF;
      return Color(float(v >> 24 & 0xFF), float(v >> 16 & 0xFF), float(v >> 8 & 0xFF),
                   float(v & 0xFF)) /
             255.0f;
    }
    throw RecipeError{"\"" + text + "\" is not a colour (#RRGGBB, #RRGGBBAA or a name)"};
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Starting from all ones leaves alpha at 1 when the array has only three numbers. Array
    // components are taken as they stand, not divided by 255.
    Color c(1.0f);
    for (size_t i = 0; i < value.size(); ++i) c[int(i)] = value[i].get<float>();
    return c;
  }
  throw RecipeError{"a colour must be \"#RRGGBB\" or [r, g, b, a]"};
}

Vec3 ReadVec3(const json& spec, const char* key, const Vec3& fallback) {
  if (!spec.contains(key)) return fallback;
  const json& v = spec[key];
  // A single number fills all three components, so "scale": 2 means [2, 2, 2].
  if (v.is_number()) return Vec3(v.get<float>());
  if (!v.is_array() || v.size() != 3) throw RecipeError{std::string(key) + " must be [x, y, z]"};
  return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

Vec2 ReadVec2(const json& spec, const char* key, const Vec2& fallback) {
  if (!spec.contains(key)) return fallback;
  const json& v = spec[key];
  if (v.is_number()) return Vec2(v.get<float>());
  if (!v.is_array() || v.size() != 2) throw RecipeError{std::string(key) + " must be [x, y]"};
  return Vec2(v[0].get<float>(), v[1].get<float>());
}

// Without "colors" both defaults apply. With it there must be two entries, though either may be
// null to keep its own default.
std::pair<Color, Color> ReadTwoColors(const json& spec, const Color& a, const Color& b) {
  if (!spec.contains("colors")) return {a, b};
  const json& c = spec["colors"];
  if (!c.is_array() || c.size() != 2) throw RecipeError{"colors must list two colours"};
  return {ReadColor(c[0], a), ReadColor(c[1], b)};
}

// Keys a type does not use are ignored, unlike in material recipes; "solid", for instance, never
// looks at size or seed. A value of the wrong JSON type makes the json library throw, which Find
// catches.
std::shared_ptr<Texture> TextureFromRecipe(const std::string& name, const json& spec) {
  std::string type = spec.value("type", std::string("solid"));
  int size = spec.value("size", 64);
  uint32_t seed = spec.value("seed", 1u);
  std::shared_ptr<Texture> texture;
  if (type == "solid") {
    texture = TextureRecipes::Solid(name, ReadColor(spec.value("color", json()), Color(1.0f)));
  } else if (type == "checker") {
    auto [a, b] = ReadTwoColors(spec, Color(1.0f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    texture = TextureRecipes::Checker(name, size, spec.value("cells", 8), a, b);
  } else if (type == "stripes") {
    auto [a, b] = ReadTwoColors(spec, Color(1.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
    texture = TextureRecipes::Stripes(name, size, spec.value("count", 4),
                                      spec.value("vertical", false), a, b);
  } else if (type == "noise") {
    auto [a, b] = ReadTwoColors(spec, Color(0.0f, 0.0f, 0.0f, 1.0f), Color(1.0f));
    texture = TextureRecipes::Noise(name, size, spec.value("scale", 4.0f), spec.value("octaves", 4),
                                    seed, a, b);
  } else if (type == "decal") {
    texture = TextureRecipes::Decal(name, size, spec.value("shape", std::string("circle")),
                                    ReadColor(spec.value("color", json()), Color(1.0f)), seed);
  } else {
    throw RecipeError{"unknown texture type \"" + type +
                      "\" (solid, checker, stripes, noise, decal)"};
  }
  // Read last, with the texture's current setting as the default, so a recipe without these keys
  // keeps whatever the generator chose.
  texture->repeat = spec.value("repeat", texture->repeat);
  texture->smooth = spec.value("smooth", texture->smooth);
  return texture;
}

BlendMode ReadBlend(const std::string& text) {
  if (text == "opaque") return BlendMode::Opaque;
  if (text == "cutout") return BlendMode::Cutout;
  if (text == "transparent") return BlendMode::Transparent;
  if (text == "additive") return BlendMode::Additive;
  throw RecipeError{"blend must be opaque, cutout, transparent or additive"};
}

std::shared_ptr<Material> MaterialFromRecipe(const std::string& name, const json& spec) {
  auto material = std::make_shared<Material>(name);
  // A new material key must be added here as well as read below, or recipes that use it are
  // rejected. The check catches misspelt keys, which would otherwise quietly leave a default in
  // place.
  static const std::set<std::string> kKeys = {
      "color",       "texture",      "tiling",         "offset",     "emission",
      "blend",       "alphaCutoff",  "specular",       "unlit",      "decal",
      "doubleSided", "vertexColors", "receiveShadows", "renderQueue"};
  for (const auto& [key, unused] : spec.items())
    if (!kKeys.count(key)) throw RecipeError{"unknown key \"" + key + "\""};
  material->color = ReadColor(spec.value("color", json()), material->color);
  if (spec.contains("texture")) {
    std::string textureName = spec["texture"].get<std::string>();
    material->texture = RenderAssets::FindTexture(textureName);
    // A missing texture fails the whole material, so FindMaterial returns nullptr rather than an
    // untextured material.
    if (!material->texture) throw RecipeError{"no texture \"" + textureName + "\""};
  }
  material->tiling = ReadVec2(spec, "tiling", material->tiling);
  material->offset = ReadVec2(spec, "offset", material->offset);
  material->emission = ReadColor(spec.value("emission", json()), material->emission);
  if (spec.contains("blend")) material->blend = ReadBlend(spec["blend"].get<std::string>());
  material->alphaCutoff = spec.value("alphaCutoff", material->alphaCutoff);
  material->specular = spec.value("specular", material->specular);
  material->unlit = spec.value("unlit", material->unlit);
  material->decal = spec.value("decal", material->decal);
  material->doubleSided = spec.value("doubleSided", material->doubleSided);
  material->vertexColors = spec.value("vertexColors", material->vertexColors);
  material->receiveShadows = spec.value("receiveShadows", material->receiveShadows);
  material->renderQueue = spec.value("renderQueue", material->renderQueue);
  return material;
}

// Value noise: each octave blends pseudo-random values at the four surrounding whole-number grid
// points, and each further octave doubles the frequency and halves the weight. The result depends
// only on the arguments, so a recipe gives the same ground every time.
float FractalNoise(float x, float z, int octaves, uint32_t seed) {
  // Unsigned arithmetic wraps, so negative grid coordinates hash as well as positive ones. Keeping
  // 24 bits and dividing by their largest value gives a number from 0 to 1.
  auto hash = [seed](int xi, int zi) {
    uint32_t h = uint32_t(xi) * 374761393u + uint32_t(zi) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
  };
  float value = 0.0f, amplitude = 0.5f, total = 0.0f, frequency = 1.0f;
  for (int o = 0; o < octaves; ++o) {
    // The shift per octave keeps the grids from lining up. Without it all octaves would read the
    // same grid point at the origin and add up to one value there.
    float px = x * frequency + float(o) * 17.0f, pz = z * frequency + float(o) * 31.0f;
    int x0 = int(std::floor(px)), z0 = int(std::floor(pz));
    float fx = px - float(x0), fz = pz - float(z0);
    // Eases the blend weight so the slope is zero at grid points and no creases show along grid
    // lines: 0.25 becomes 0.0625 * 2.5 = 0.156, while 0.5 stays 0.5.
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = hash(x0, z0), b = hash(x0 + 1, z0), c = hash(x0, z0 + 1), d = hash(x0 + 1, z0 + 1);
    value += amplitude * ((a + (b - a) * fx) * (1 - fz) + (c + (d - c) * fx) * fz);
    total += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  // Dividing by the summed weights brings the result back to 0 to 1. Four octaves weigh 0.5 + 0.25
  // + 0.125 + 0.0625 = 0.9375.
  return value / total;
}

// Heights come either from an explicit "heights" list or from noise; with a list, "noise" and
// "flatRadius" are not read. The texture weights are then derived from the finished heights, so
// that step has to come last.
std::shared_ptr<TerrainData> TerrainFromRecipe(const json& spec) {
  auto data = std::make_shared<TerrainData>();
  data->size = ReadVec3(spec, "size", Vec3(100.0f, 10.0f, 100.0f));
  // At least two samples a side, since positions below are divided by n - 1.
  data->resolution = std::max(2, spec.value("resolution", 65));
  int n = data->resolution;
  data->heights.resize(size_t(n) * size_t(n));
  if (spec.contains("heights")) {
    const json& h = spec["heights"];
    if (!h.is_array() || h.size() != data->heights.size())
      throw RecipeError{"heights must list resolution x resolution numbers"};
    // Listed heights are stored as given, with no clamping, so the recipe must keep them in [0, 1]
    // itself.
    for (size_t i = 0; i < h.size(); ++i) data->heights[i] = h[i].get<float>();
  } else {
    json noise = spec.value("noise", json::object());
    float scale = noise.value("scale", 4.0f);
    int octaves = noise.value("octaves", 4);
    uint32_t seed = noise.value("seed", 1u);
    // A flat middle keeps room for play; the noise rises towards the edges.
    float flatRadius = spec.value("flatRadius", 0.0f);
    for (int z = 0; z < n; ++z) {
      for (int x = 0; x < n; ++x) {
        float u = float(x) / float(n - 1), v = float(z) / float(n - 1);
        float h = FractalNoise(u * scale, v * scale, octaves, seed);
        if (flatRadius > 0.0f) {
          // Distance from the centre, scaled to be 1 at the middle of an edge and about 1.41 at a
          // corner. With flatRadius 0.5, a sample at d = 0.75 passes (0.75 - 0.5) / 0.5 = 0.5 to
          // the smoothing step.
          float d = glm::length(Vec2(u - 0.5f, v - 0.5f)) * 2.0f;
          h *= Math::SmoothStep(0.0f, 1.0f, (d - flatRadius) / std::max(1e-3f, 1 - flatRadius));
        }
        data->heights[size_t(z) * size_t(n) + size_t(x)] = h;
      }
    }
  }
  // Texture weights by height band: layer i from bands[i] up (0 concrete-like, 1 grass, 2 dirt
  // by the game's convention, but the bands are the recipe's to choose).
  std::vector<float> bands = spec.value("bands", std::vector<float>{0.0f});
  data->layers = int(bands.size());
  data->alphamapResolution = spec.value("alphamapResolution", n);
  int a = data->alphamapResolution;
  data->alphamaps.assign(size_t(a) * size_t(a) * size_t(data->layers), 0.0f);
  for (int z = 0; z < a; ++z) {
    for (int x = 0; x < a; ++x) {
      // Maps the weight grid onto the height grid so that first and last samples coincide. With a
      // = 3 and n = 65, x = 0, 1, 2 read height columns 0, 32 and 64. Positions in between round
      // down to a sample.
      int hx = x * (n - 1) / std::max(1, a - 1), hz = z * (n - 1) / std::max(1, a - 1);
      float h = data->heights[size_t(hz) * size_t(n) + size_t(hx)];
      // The last band that the height reaches wins, so bands should be listed in rising order.
      // With [0, 0.3, 0.6] a height of 0.45 picks layer 1. A height below every band stays on
      // layer 0.
      int layer = 0;
      for (int i = 0; i < data->layers; ++i)
        if (h >= bands[size_t(i)]) layer = i;
      // Weights of one sample lie side by side, one per layer. The chosen layer gets 1 and the
      // rest keep the 0 from assign, so layers do not blend within a sample.
      data->alphamaps[(size_t(z) * size_t(a) + size_t(x)) * size_t(data->layers) + size_t(layer)] =
          1.0f;
    }
  }
  return data;
}

std::shared_ptr<Mesh> MeshFromRecipe(const std::string& name, const json& spec);

// Makes a single shape, for a whole recipe or for one part of a model. "terrain" and "model" are
// not accepted here, so a part can use them only through type "mesh" and the name of another
// asset.
std::shared_ptr<Mesh> ShapeFromRecipe(const json& spec) {
  std::string type = spec.value("type", std::string("box"));
  if (type == "box") return MeshRecipes::Box(ReadVec3(spec, "size", Vec3(1.0f)));
  if (type == "sphere")
    return MeshRecipes::Sphere(spec.value("radius", 0.5f), spec.value("segments", 24),
                               spec.value("rings", 16));
  if (type == "capsule")
    return MeshRecipes::Capsule(spec.value("radius", 0.5f), spec.value("height", 2.0f),
                                spec.value("segments", 20));
  if (type == "cylinder")
    return MeshRecipes::Cylinder(spec.value("radius", 0.5f), spec.value("height", 2.0f),
                                 spec.value("segments", 24));
  if (type == "cone")
    return MeshRecipes::Cone(spec.value("radius", 0.5f), spec.value("height", 1.0f),
                             spec.value("segments", 24));
  if (type == "plane")
    return MeshRecipes::Plane(ReadVec2(spec, "size", Vec2(10.0f)), spec.value("cells", 1));
  if (type == "quad") return MeshRecipes::Quad(ReadVec2(spec, "size", Vec2(1.0f)));
  if (type == "mesh") {
    std::string other = spec.value("name", std::string());
    auto mesh = RenderAssets::FindMesh(other);
    if (!mesh) throw RecipeError{"no mesh \"" + other + "\""};
    // This is the library's own shared mesh, not a copy, so callers must not modify it. AddParts
    // only reads it and appends its vertices to another mesh.
    return mesh;
  }
  throw RecipeError{"unknown shape \"" + type +
                    "\" (box, sphere, capsule, cylinder, cone, plane, quad, mesh)"};
}

// Baked ambient occlusion: "shade": [bottom, top] darkens a part's vertex colours from `bottom`
// at its lowest local y to `top` at its highest (1 leaves them), so the model's generator can
// shade the ends of a part that sit in a crease or against another part.
void Shade(const json& shade, const Mesh& shape, Mesh& target, size_t first) {
  if (!shade.is_array() || shade.size() != 2 || !shade[0].is_number() || !shade[1].is_number())
    throw RecipeError{"shade must be [bottom, top]"};
  float bottom = std::clamp(shade[0].get<float>(), 0.0f, 1.0f);
  float top = std::clamp(shade[1].get<float>(), 0.0f, 1.0f);
  float low = shape.LocalBounds().min.y, high = shape.LocalBounds().max.y;
  // The lower limit avoids dividing by zero for a flat shape such as a plane, whose vertices then
  // all have t = 0 and take `bottom`.
  float span = std::max(high - low, 1e-6f);
  for (size_t i = 0; i < shape.vertices.size(); ++i) {
    // Uses the shape's own position, from before the part was placed, so a part lying on its side
    // is still shaded along its own length.
    float t = (shape.vertices[i].position.y - low) / span;
    float factor = bottom + (top - bottom) * t;
    uint32_t& color = target.vertices[first + i].color;
    // Alpha is carried over unchanged and only the three colour bytes are scaled. With shade [0.5,
    // 1], a vertex halfway up has a factor of 0.75, so a channel of 200 becomes 150.
    uint32_t shaded = color & 0xFF000000u;
    for (int channel = 0; channel < 3; ++channel) {
      float value = float((color >> (8 * channel)) & 0xFF) * factor;
      shaded |= uint32_t(std::lround(value)) << (8 * channel);
    }
    color = shaded;
  }
}

// A model: a tree of parts, each a shape with a placement, a colour and a material. Parts
// of one material share a sub-mesh, so a model costs one draw per material.
void AddParts(const json& parts, const Mat4& parent, std::vector<std::string>& order,
              std::map<std::string, std::shared_ptr<Mesh>>& byMaterial) {
  if (!parts.is_array()) throw RecipeError{"parts must be an array"};
  for (const json& part : parts) {
    Vec3 position = ReadVec3(part, "position", Vec3(0.0f));
    Vec3 rotation = ReadVec3(part, "rotation", Vec3(0.0f));
    Vec3 scale = ReadVec3(part, "scale", Vec3(1.0f));
    // Read right to left: the part is scaled, then turned, then moved. Multiplying by the parent
    // afterwards makes children inherit all three, including the scale.
    Mat4 local = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(Math::Euler(rotation)) *
                 glm::scale(Mat4(1.0f), scale);
    Mat4 world = parent * local;
    // A part without a type draws nothing and serves as a group that places its children.
    if (part.contains("type")) {
      auto shape = ShapeFromRecipe(part);
      std::string material = part.value("material", std::string());
      auto& target = byMaterial[material];
      if (!target) {
        target = std::make_shared<Mesh>();
        // The map sorts by name, so the order of first use is kept separately; it decides the
        // order of the model's sub-meshes.
        order.push_back(material);
      }
      uint32_t tint = MeshRecipes::PackColor(ReadColor(part.value("color", json()), Color(1.0f)));
      // Taken before Append, because afterwards there is no telling where this part's vertices
      // begin.
      size_t first = target->vertices.size();
      MeshRecipes::Append(*target, *shape, -1, world, tint);
      if (part.contains("shade")) Shade(part["shade"], *shape, *target, first);
    }
    if (part.contains("children")) AddParts(part["children"], world, order, byMaterial);
  }
}

// The maker that Find calls for mesh recipes. Terrain, terrain tiles and models are handled here,
// and all other types go to ShapeFromRecipe.
std::shared_ptr<Mesh> MeshFromRecipe(const std::string& name, const json& spec) {
  std::string type = spec.value("type", std::string("box"));
  if (type == "terrain") {
    auto data = TerrainFromRecipe(spec);
    // Stored before the mesh is built. If a later step throws, this entry remains, but
    // FindTerrainData does not hand it out because it asks for the mesh first.
    Lib().terrains[name] = data;
    auto mesh = MeshRecipes::Terrain(
        data->size, data->resolution, data->heights,
        ReadColor(spec.value("low", json()), Color(0.3f, 0.5f, 0.2f, 1.0f)),
        ReadColor(spec.value("high", json()), Color(0.6f, 0.55f, 0.45f, 1.0f)));
    return mesh;
  }
  if (type == "terrain_tile") {
    // A tile cut from a terrain recipe: the ground drawn in pieces, coarser in the distance.
    std::string source = spec.value("terrain", std::string());
    // Loads the terrain by name if needed, which also builds and caches its full mesh. Tiles of
    // one terrain then share a single set of heights.
    auto data = RenderAssets::FindTerrainData(source);
    if (!data) throw RecipeError{"no terrain \"" + source + "\""};
    MeshRecipes::TerrainTileSpec tile;
    std::vector<int> first = spec.value("first", std::vector<int>{0, 0});
    if (first.size() != 2) throw RecipeError{"first must be [column, row]"};
    tile.firstX = first[0];
    tile.firstZ = first[1];
    tile.cells = spec.value("cells", 16);
    tile.step = spec.value("step", 1);
    tile.skirt = spec.value("skirt", 0.0f);
    // Stepping must land exactly on the tile's far edge: 16 cells work with step 1, 2, 4, 8 or 16,
    // but not 3.
    if (tile.cells < 1 || tile.step < 1 || tile.cells % tile.step != 0)
      throw RecipeError{"cells must be a positive multiple of step"};
    // A tile of 16 cells touches 17 samples, so its last index, first + cells, must stay below the
    // resolution. With 65 samples, first = 48 ends at 64 and fits, while 49 is refused.
    if (tile.firstX < 0 || tile.firstZ < 0 || tile.firstX + tile.cells >= data->resolution ||
        tile.firstZ + tile.cells >= data->resolution)
      throw RecipeError{"the tile reaches past the terrain's " + std::to_string(data->resolution) +
                        " samples"};
    tile.low = ReadColor(spec.value("low", json()), Color(0.3f, 0.5f, 0.2f, 1.0f));
    tile.high = ReadColor(spec.value("high", json()), Color(0.6f, 0.55f, 0.45f, 1.0f));
    return MeshRecipes::TerrainTile(data->size, data->resolution, data->heights, tile);
  }
  if (type != "model") return ShapeFromRecipe(spec);
  std::vector<std::string> order;
  std::map<std::string, std::shared_ptr<Mesh>> byMaterial;
  AddParts(spec.value("parts", json::array()), Mat4(1.0f), order, byMaterial);
  auto model = std::make_shared<Mesh>(name);
  for (const std::string& material : order) {
    const Mesh& part = *byMaterial[material];
    SubMesh sub{uint32_t(model->indices.size()), 0, material};
    // Pushed empty and before Append, which adds to the last sub-mesh of its target. Done the
    // other way round, the triangles would land in the previous material's sub-mesh.
    model->subMeshes.push_back(sub);
    MeshRecipes::Append(*model, part, -1, Mat4(1.0f));
  }
  // Computes the bounds and raises the version once everything is in; the per-material meshes are
  // only scratch and are never finished.
  model->Finish();
  return model;
}

// The recipe path shared by all three asset kinds. `make` gets the name and the parsed object, and
// either returns the asset or throws. It may call back into the library, so no map iterator is
// kept across it.
template <class T, class Make>
std::shared_ptr<T> Find(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                        std::string_view name, const char* folder, const Make& make) {
  if (name.empty()) return nullptr;
  // The cache is checked before the list of failures, so an asset added at run time is found even
  // if its name failed earlier.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string key(name);
  std::string missingKey = std::string(folder) + "/" + key;
  if (Lib().missing.count(missingKey)) return nullptr;
  std::string path = Root() + "/" + folder + "/" + key + ".json";
  std::shared_ptr<T> made;
  try {
    json spec;
    if (ReadJson(path, spec)) {
      if (!spec.is_object()) throw RecipeError{"a recipe must be a JSON object"};
      made = make(key, spec);
    }
  } catch (const RecipeError& error) {
    Log::Error(path + ": " + error.text);
  } catch (const json::exception& error) {
    Log::Error(path + ": " + error.what());
  }
  if (!made) {
    Lib().missing.insert(missingKey);
    // Tells a missing file from a bad recipe. If the file opens, the catch blocks have already
    // logged the reason and a second line would be noise.
    if (!std::ifstream(path))
      Log::Error(std::string("No ") + folder + " asset \"" + key + "\" (" + path + ")");
    return nullptr;
  }
  cache[key] = made;
  return made;
}

// Names are matched exactly, including case. "Box" and "Cube" have the same shape but are cached
// as two separate meshes.
std::shared_ptr<Mesh> BuiltinMesh(std::string_view name) {
  if (name == "Box" || name == "Cube") return MeshRecipes::Box();
  if (name == "Sphere") return MeshRecipes::Sphere();
  if (name == "Capsule") return MeshRecipes::Capsule();
  if (name == "Cylinder") return MeshRecipes::Cylinder();
  if (name == "Cone") return MeshRecipes::Cone();
  if (name == "Plane") return MeshRecipes::Plane();
  if (name == "Quad") return MeshRecipes::Quad();
  return nullptr;
}

}  // namespace

namespace RenderAssets {

// Affects only recipes read from now on. Cached assets and remembered failures stay until Clear,
// which also empties the root, so call Clear first and SetRoot after it.
void SetRoot(std::string root) {
  Lib().root = std::move(root);
}

// An added mesh takes precedence over a built-in of the same name, and a built-in over a recipe
// file. An empty name gives nullptr with no log line.
std::shared_ptr<Mesh> FindMesh(std::string_view name) {
  if (auto it = Lib().meshes.find(name); it != Lib().meshes.end()) return it->second;
  if (auto builtin = BuiltinMesh(name)) {
    Lib().meshes[std::string(name)] = builtin;
    return builtin;
  }
  return Find(Lib().meshes, name, "meshes", MeshFromRecipe);
}

std::shared_ptr<Material> FindMaterial(std::string_view name) {
  // Answered before the cache because the default material lives in its own field, not in the map.
  if (name == "Default") return DefaultMaterial();
  if (auto it = Lib().materials.find(name); it != Lib().materials.end()) return it->second;
  // Two further built-in materials, both transparent and unlit; only the particle one gets a round
  // decal texture. They are made on first request and then shared like any other.
  if (name == "Default-Particle" || name == "Default-Line") {
    auto made = std::make_shared<Material>(std::string(name));
    made->blend = BlendMode::Transparent;
    made->unlit = true;
    if (name == "Default-Particle")
      made->texture = TextureRecipes::Decal("Soft", 64, "circle", Color(1.0f), 1);
    Lib().materials[std::string(name)] = made;
    return made;
  }
  return Find(Lib().materials, name, "materials", MaterialFromRecipe);
}

std::shared_ptr<Texture> FindTexture(std::string_view name) {
  if (auto it = Lib().textures.find(name); it != Lib().textures.end()) return it->second;
  std::shared_ptr<Texture> builtin;
  if (name == "White") builtin = TextureRecipes::Solid("White", Color(1.0f));
  if (name == "Black") builtin = TextureRecipes::Solid("Black", Color(0, 0, 0, 1));
  if (name == "Checker")
    builtin = TextureRecipes::Checker("Checker", 64, 8, Color(1.0f), Color(0.5f, 0.5f, 0.5f, 1));
  if (builtin) {
    Lib().textures[std::string(name)] = builtin;
    return builtin;
  }
  return Find(Lib().textures, name, "textures", TextureFromRecipe);
}

// Looks only in the cache, so even "White" gives nullptr until FindTexture has made it or someone
// has added it.
std::shared_ptr<Texture> LoadedTexture(std::string_view name) {
  auto it = Lib().textures.find(name);
  return it == Lib().textures.end() ? nullptr : it->second;
}

std::shared_ptr<const TerrainData> FindTerrainData(std::string_view meshName) {
  // Called for its side effect: building the mesh is what fills the terrain map. A mesh that
  // exists but is not a terrain ends as nullptr below.
  if (!FindMesh(meshName)) return nullptr;
  auto it = Lib().terrains.find(meshName);
  return it == Lib().terrains.end() ? nullptr : it->second;
}

// One object shared by everyone who asks, so a change to it shows wherever it is used. After Clear
// the next call makes a new one, while earlier holders keep the old.
std::shared_ptr<Material> DefaultMaterial() {
  if (!Lib().defaultMaterial) Lib().defaultMaterial = std::make_shared<Material>("Default");
  return Lib().defaultMaterial;
}

void Add(std::shared_ptr<Texture> texture) {
  // std::move is only a cast here; the pointer is emptied inside the assignment, after Name() has
  // supplied the key. The pointer must not be null. An asset already under that name is replaced,
  // but its holders keep it.
  Lib().textures[texture->Name()] = std::move(texture);
}
void Add(std::shared_ptr<Material> material) {
  Lib().materials[material->Name()] = std::move(material);
}
void Add(std::shared_ptr<Mesh> mesh) {
  // The mesh is stored as it is, so the caller runs Finish first if bounds are needed.
  Lib().meshes[mesh->Name()] = std::move(mesh);
}

void Clear() {
  Library& lib = Lib();
  lib.meshes.clear();
  lib.materials.clear();
  lib.textures.clear();
  lib.terrains.clear();
  // Forgetting the failures lets those names be tried, and logged, again.
  lib.missing.clear();
  lib.defaultMaterial.reset();
  lib.root.clear();
}

}  // namespace RenderAssets
