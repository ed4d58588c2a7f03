#pragma once
// Terrain: heights and texture weights of a terrain mesh recipe, for standing on it and for
// telling which surface is underfoot. The object also carries the MeshRenderer that draws it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/RenderAssets.h"

class Terrain : public Behaviour {
 public:
  std::string data;  // the terrain mesh recipe

  void Awake() override;
  static void Reflect(ClassBuilder<Terrain>& c);

  // The first enabled terrain, if any.
  static Terrain* Active();
  const TerrainData* Data() const { return data_.get(); }
  Vec3 Position() const;
  // Height of the surface above the terrain's own position at a world point (x, z); 0 off it.
  float SampleHeight(const Vec3& worldPosition) const;
  // Texture weights at a world point: the alphamap cell under it, one weight per layer.
  std::vector<float> GetTextureMix(const Vec3& worldPosition) const;
  // Index of the first largest weight; 0 when all are 0 or off the terrain.
  int GetMainTexture(const Vec3& worldPosition) const;

 private:
  std::shared_ptr<const TerrainData> data_;
};
