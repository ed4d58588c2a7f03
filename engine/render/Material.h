#pragma once
// Materials: how a surface looks. Shared ones come from assets/materials/<name>.json; a
// renderer that changes its colour or texture at run time gets its own copy first.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

class Texture;

enum class BlendMode { Opaque, Cutout, Transparent, Additive };

class Material {
 public:
  explicit Material(std::string name);
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  const std::string& Name() const { return name_; }
  // Unique per material object; sorting and batching key.
  uint32_t Id() const { return id_; }
  // A copy with its own id: "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  Color color{1.0f};
  std::shared_ptr<Texture> texture;
  Vec2 tiling{1.0f};
  Vec2 offset{0.0f};
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  BlendMode blend = BlendMode::Opaque;
  float alphaCutoff = 0.5f;
  float specular = 0.15f;  // strength of the sun's highlight
  bool doubleSided = false;
  bool unlit = false;
  bool vertexColors = true;  // multiply by the mesh's vertex colours
  // Drawn over the surface it lies on (marks, splats): no depth writes, pulled towards the eye.
  bool decal = false;
  bool receiveShadows = true;
  int renderQueue = 0;  // later queues draw later within opaque or transparent

  bool IsTransparent() const {
    return blend == BlendMode::Transparent || blend == BlendMode::Additive || decal;
  }
  // Sets the texture by asset name; empty clears it. False if there is no such texture.
  bool SetTexture(const std::string& textureName);

 private:
  std::string name_;
  uint32_t id_;
};
