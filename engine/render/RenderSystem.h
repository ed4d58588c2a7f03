#pragma once
// The render layer of a world: the window and its GL 3.3 renderer, or, headless, a null back
// end that does all the same sorting, culling and batching but draws nothing.
//
//   RenderSystem render(world);                  // headless
//   std::string problem = render.OpenWindow({}); // windowed; empty on success
//   world.AddModule(&render);                    // after the UI module (it presents last)
//
// Render() draws every enabled camera by depth; Present() draws the overlay (UI and GUI
// hooks) on top, saves a requested screenshot and shows the frame. The system leaves its
// world's modules when destroyed. One world draws at a time: components of other worlds are
// skipped, and static batches belong to the world that built them last.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

class Camera;
class Texture;

struct RenderStats {
  int drawCalls = 0;        // every draw issued this frame, shadows and overlay included
  int shadowDrawCalls = 0;  // of which the sun's shadow map
  int overlayDrawCalls = 0;
  int triangles = 0;
  int visibleRenderers = 0;  // after culling, summed over cameras
  int culledRenderers = 0;
  int cameras = 0;
  int staticBatches = 0;
  // Fill: fragments that passed the depth test in the cameras' colour passes, counted by the
  // GPU a frame late (0 headless).
  int64_t fragments = 0;
};

// 2D geometry in screen pixels (origin top left) that the UI hands over each frame.
struct OverlayVertex {
  Vec2 position;
  Vec2 uv;
  uint32_t color;  // RGBA8, red in the low byte
};
struct OverlayCommand {
  const Texture* texture;  // nullptr: plain colour
  Vec4 clip;               // x0, y0, x1, y1 in pixels
  uint32_t indexOffset;
  uint32_t indexCount;
};
struct OverlayList {
  std::vector<OverlayVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<OverlayCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

struct WindowOptions {
  std::string title = "Salvo";
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
};

class RenderSystem : public EngineModule {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  static RenderSystem* Current();

  // Opens the window with an OpenGL 3.3 core context. Empty on success, else the reason.
  std::string OpenWindow(const WindowOptions& options);
  bool HasWindow() const;

  void Render() override;
  void Present() override;
  void SceneUnloaded() override;

  // Draws one camera now, into its target texture or its part of the screen.
  void RenderCamera(Camera& camera);
  // The UI's geometry for this frame; drawn over everything by Present().
  OverlayList& Overlay() { return overlay_; }
  // Saved as a PNG at the end of this frame's Present(); false if it failed (logged).
  void RequestScreenshot(std::string path);
  bool LastScreenshotSaved() const { return screenshotSaved_; }

  const RenderStats& Stats() const { return lastStats_; }
  // Static renderers merge by material, ground cell and detail level when a scene has loaded
  // (off: each draws alone).
  bool staticBatching = true;
  // The side of a batching cell in metres: small enough that a cell out of view is skipped
  // whole, large enough that a view costs a few draws per material.
  static constexpr float kBatchCell = 64.0f;
  // Rebuilds the static batches from the static renderers enabled now.
  void RebuildStaticBatches();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  World& world_;
  OverlayList overlay_;
  RenderStats stats_;
  RenderStats lastStats_;
  std::string screenshotPath_;
  bool screenshotSaved_ = false;
  bool frameBegun_ = false;
  RenderSystem* previous_ = nullptr;
};

// Registers Renderer, MeshRenderer, Camera, Light, RenderSettings, ParticleSystem, LineRenderer and
// Terrain (and their enumerations) with the reflection table.
void RegisterRenderClasses();

// Writes RGBA8 rows (top row first) as a PNG. False on failure.
bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
