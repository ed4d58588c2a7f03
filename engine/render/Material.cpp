/*
 * Gives each material object, copies included, its own id from one atomic counter, so a clone that
 * looks identical still sorts and batches apart while sharing the same texture object.
 */
#include "engine/render/Material.h"

#include <atomic>

#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"

namespace {
uint32_t NextMaterialId() {
  static std::atomic<uint32_t> next{1};
  return next++;
}
}  // namespace

Material::Material(std::string name) : name_(std::move(name)), id_(NextMaterialId()) {}

// Written out by hand because the id must differ: a field added to the class has to be added here
// too, or clones silently get its default.
Material::Material(const Material& other)
    : color(other.color),
      texture(other.texture),
      tiling(other.tiling),
      offset(other.offset),
      emission(other.emission),
      blend(other.blend),
      alphaCutoff(other.alphaCutoff),
      specular(other.specular),
      doubleSided(other.doubleSided),
      unlit(other.unlit),
      vertexColors(other.vertexColors),
      decal(other.decal),
      receiveShadows(other.receiveShadows),
      renderQueue(other.renderQueue),
      name_(other.name_),
      id_(NextMaterialId()) {}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  if (name_.find(" (Instance)") == std::string::npos) copy->name_ += " (Instance)";
  return copy;
}

bool Material::SetTexture(const std::string& textureName) {
  if (textureName.empty()) {
    texture.reset();
    return true;
  }
  auto found = RenderAssets::FindTexture(textureName);
  // An unknown name leaves the current texture in place.
  if (!found) return false;
  texture = std::move(found);
  return true;
}
