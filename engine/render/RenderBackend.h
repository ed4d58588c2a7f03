#pragma once
// Internal to engine/render: what the render system hands a back end for one camera. All
// culling, sorting and batching happens before; a back end only draws (GL) or nothing (null).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

class Material;
class Texture;

struct DrawItem {
  const Mesh* mesh;
  uint32_t indexStart;
  uint32_t indexCount;
  const Material* material;
  Mat4 model;
  float distance;       // from the eye, for sorting
  bool receiveShadows;  // and lies where the sun's shadow map reaches
  uint8_t pointLights;  // which of the view's point lights reach it, one bit each
};

// Geometry made on the CPU this frame (particles, lines), already in world space.
struct DynamicDraw {
  const Material* material;
  uint32_t indexStart;
  uint32_t indexCount;
};

struct PointLightData {
  Vec3 position;
  Vec3 color;  // times intensity
  float range;
};

struct ViewData {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 eye{0.0f};
  Vec4 viewport{0.0f};  // pixels
  CameraClear clear = CameraClear::Skybox;
  Color background{0.0f};
  Texture* target = nullptr;
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<MeshVertex> dynamicVertices;
  std::vector<uint32_t> dynamicIndices;
  std::vector<DynamicDraw> dynamicDraws;
  // Lighting.
  bool hasSun = false;
  Vec3 sunDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
  Vec3 sunColor{0.0f};
  bool shadows = false;
  float shadowStrength = 1.0f;
  bool softShadows = false;
  Mat4 shadowMatrix{1.0f};  // world to the shadow map's clip space
  std::vector<DrawItem> shadowCasters;
  std::vector<PointLightData> pointLights;
  Color ambient{0.0f};
  Color skyTop{0.0f}, skyHorizon{0.0f}, ground{0.0f};
  bool fog = false;
  int fogMode = 3;
  Color fogColor{0.0f};
  float fogDensity = 0.0f, fogStart = 0.0f, fogEnd = 0.0f;
  void Clear() {
    opaque.clear();
    transparent.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    dynamicDraws.clear();
    shadowCasters.clear();
    pointLights.clear();
  }
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool HasWindow() const = 0;
  // Reads the drawable size, sets up the frame's targets.
  virtual void BeginFrame() = 0;
  virtual void DrawView(const ViewData& view) = 0;
  virtual void DrawOverlay(const OverlayList& overlay) = 0;
  // The finished frame, top row first.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
  virtual void EndFrame() = 0;
  // Fragments of the cameras' colour passes that passed the depth test, in the last frame
  // whose count has come back (the one before this); 0 where nothing is drawn.
  virtual int64_t FragmentsDrawn() const { return 0; }
};

std::unique_ptr<RenderBackend> CreateNullBackend();
// Opens the SDL window and a GL 3.3 core context; nullptr and `problem` set on failure.
std::unique_ptr<RenderBackend> CreateGlBackend(const WindowOptions& options, std::string& problem);
