/*
 * Holds texture pixels on the CPU and generates the procedural textures. Each recipe gets its
 * texture from Make and fills it through SetPixel, which converts the colour to bytes and raises
 * the version that tells the GPU back end to upload again. Noise and several Decal shapes draw on
 * the same seeded lattice noise, so equal arguments give equal pixels.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GpuRelease.h"

namespace {

uint8_t ToByte(float value) {
  return uint8_t(std::lround(Math::Clamp01(value) * 255.0f));
}

// Integer hash noise: the same seed always makes the same texture.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // 24 bits fit a float exactly, so the result spans 0 to 1, both included.
  return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

// Value noise that tiles with the given period, so noise textures repeat without seams.
float TiledValueNoise(float x, float y, int period, uint32_t seed) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  // The second modulo brings negative cells into range: with period 4, -1 becomes 3.
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  // Smoothstep weights flatten the slope at lattice points, hiding the grid.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = Hash(wrap(x0), wrap(y0), seed), b = Hash(wrap(x0 + 1), wrap(y0), seed);
  float c = Hash(wrap(x0), wrap(y0 + 1), seed), d = Hash(wrap(x0 + 1), wrap(y0 + 1), seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

std::shared_ptr<Texture> Make(const std::string& name, int size) {
  return std::make_shared<Texture>(name, std::max(1, size), std::max(1, size));
}

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      pixels_(size_t(width) * size_t(height) * 4, 255) {}

Texture::~Texture() {
  // Handle 0 means nothing was uploaded, and the release hook may be unset.
  if (gpuHandle && GpuRelease::texture) GpuRelease::texture(gpuHandle);
}

void Texture::SetPixel(int x, int y, const Color& color) {
  // Writes outside the texture are dropped, while GetPixel clamps to the nearest edge pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  for (int i = 0; i < 4; ++i) p[i] = ToByte(color[i]);
  ++version_;
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  // Keeps the buffer matched to the size: missing bytes become 255, extra ones are cut.
  pixels_.resize(size_t(width) * size_t(height) * 4, 255);
  ++version_;
}

namespace TextureRecipes {

std::shared_ptr<Texture> Solid(const std::string& name, const Color& color) {
  auto texture = Make(name, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
  return texture;
}

std::shared_ptr<Texture> Checker(const std::string& name, int size, int cells, const Color& a,
                                 const Color& b) {
  auto texture = Make(name, size);
  // Division rounds down, so a remainder adds a partial cell: size 10 with 3 cells gives 3-pixel
  // cells and a one-pixel fourth.
  int cell = std::max(1, texture->Width() / std::max(1, cells));
  for (int y = 0; y < texture->Height(); ++y)
    for (int x = 0; x < texture->Width(); ++x)
      texture->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
  return texture;
}

std::shared_ptr<Texture> Stripes(const std::string& name, int size, int count, bool vertical,
                                 const Color& a, const Color& b) {
  auto texture = Make(name, size);
  // Each count is a pair of bands: size 64 with count 4 gives bands 8 pixels wide.
  int band = std::max(1, texture->Width() / std::max(1, count * 2));
  for (int y = 0; y < texture->Height(); ++y)
    for (int x = 0; x < texture->Width(); ++x)
      texture->SetPixel(x, y, (((vertical ? x : y) / band) % 2) ? b : a);
  return texture;
}

std::shared_ptr<Texture> Noise(const std::string& name, int size, float scale, int octaves,
                               uint32_t seed, const Color& a, const Color& b) {
  auto texture = Make(name, size);
  int period = std::max(1, int(scale));
  for (int y = 0; y < texture->Height(); ++y) {
    for (int x = 0; x < texture->Width(); ++x) {
      float value = 0.0f, amplitude = 0.5f, total = 0.0f;
      int frequency = period;
      for (int o = 0; o < std::max(1, octaves); ++o) {
        float u = float(x) / float(texture->Width()) * float(frequency);
        float v = float(y) / float(texture->Height()) * float(frequency);
        // The frequency is also the period, so every octave ends a whole number of cells across
        // and tiles.
        value += TiledValueNoise(u, v, frequency, seed + uint32_t(o)) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2;
      }
      // Dividing by the summed amplitudes (0.875 for three octaves) keeps the blend within 0 to 1.
      texture->SetPixel(x, y, glm::mix(a, b, value / total));
    }
  }
  return texture;
}

std::shared_ptr<Texture> Decal(const std::string& name, int size, const std::string& shape,
                               const Color& color, uint32_t seed) {
  auto texture = Make(name, size);
  texture->repeat = false;
  float half = float(texture->Width()) * 0.5f;
  for (int y = 0; y < texture->Height(); ++y) {
    for (int x = 0; x < texture->Width(); ++x) {
      // Measured from pixel centres, so the shape is symmetric: at size 4, x runs from -0.75 to
      // 0.75.
      float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
      float r = std::sqrt(dx * dx + dy * dy);
      float angle = std::atan2(dy, dx);
      float alpha = 0.0f;
      Color tint = color;
      if (shape == "hole") {
        // Dark core, a ring of torn material around it.
        alpha = Math::Clamp01((0.55f - r) * 8.0f);
        float core = Math::Clamp01((0.28f - r) * 10.0f);
        tint = glm::mix(color, Color(0.02f, 0.02f, 0.02f, 1.0f), core);
      } else if (shape == "splat") {
        // A full turn covers about 10.05 noise cells against a period of 10, so the outline nearly
        // meets itself where the angle jumps.
        float edge = 0.55f + 0.25f * TiledValueNoise(angle * 1.6f + 10.0f, 0.0f, 10, seed);
        alpha = Math::Clamp01((edge - r) * 6.0f);
      } else if (shape == "scorch") {
        float n = TiledValueNoise(dx * 4 + 8, dy * 4 + 8, 16, seed);
        alpha = Math::Clamp01((0.95f - r) * 2.0f) * (0.6f + 0.4f * n);
      } else if (shape == "ring") {
        // Peaks at radius 0.75 and reaches zero about 0.083 to either side.
        alpha = Math::Clamp01(1.0f - std::abs(r - 0.75f) * 12.0f);
      } else if (shape == "crack") {
        // The sine is zero ten times a turn, giving ten cracks; noise along the radius bends them.
        float rays = std::abs(std::sin(angle * 5.0f + TiledValueNoise(r * 6, 0, 6, seed) * 2.0f));
        alpha = Math::Clamp01((0.08f - rays * r * 0.3f) * 20.0f) * Math::Clamp01((1.0f - r) * 4);
        alpha = std::max(alpha, Math::Clamp01((0.15f - r) * 10.0f));
      } else {  // "circle"
        alpha = Math::Clamp01(1.0f - r) * Math::Clamp01(1.0f - r);
        // The root undoes the square, leaving a straight falloff: radius 0.25 gives 0.75.
        alpha = std::sqrt(alpha);
      }
      tint.a = color.a * alpha;
      texture->SetPixel(x, y, tint);
    }
  }
  return texture;
}

}  // namespace TextureRecipes
