#pragma once
// Textures: RGBA8 pixels on the CPU, uploaded by the GPU back end when their version changes.
// The game's textures are generated from small recipes in assets/textures (noise, checker,
// stripes, decal sprites), so it ships no image files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class Texture {
 public:
  Texture(std::string name, int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  void SetPixel(int x, int y, const Color& color);
  Color GetPixel(int x, int y) const;
  // Replaces all pixels (RGBA8, width x height); the GPU copy follows on the next frame.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  void MarkChanged() { ++version_; }
  uint32_t Version() const { return version_; }

  bool repeat = true;  // wrap, or clamp to the edge (sprites, UI)
  bool smooth = true;  // bilinear with mipmaps, or nearest
  // A texture a camera renders into: no pixels on the CPU side.
  bool renderTarget = false;

  // Owned by the GPU back end: its handle and the version it uploaded.
  uint32_t gpuHandle = 0;
  uint32_t gpuVersion = 0;

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
};

// Procedural texture makers; each returns a texture of the given size.
namespace TextureRecipes {
std::shared_ptr<Texture> Solid(const std::string& name, const Color& color);
std::shared_ptr<Texture> Checker(const std::string& name, int size, int cells, const Color& a,
                                 const Color& b);
std::shared_ptr<Texture> Stripes(const std::string& name, int size, int count, bool vertical,
                                 const Color& a, const Color& b);
// Fractal value noise blended between two colours.
std::shared_ptr<Texture> Noise(const std::string& name, int size, float scale, int octaves,
                               uint32_t seed, const Color& a, const Color& b);
// Sprites with transparent surroundings: "hole" (bullet hole), "splat" (blood), "scorch"
// (explosion mark), "circle" (soft dot), "ring", "crack".
std::shared_ptr<Texture> Decal(const std::string& name, int size, const std::string& shape,
                               const Color& color, uint32_t seed);
}  // namespace TextureRecipes
