#pragma once
// The screen and the quality settings the in-level settings rows change. Without a window
// the values are kept and reported back, so headless runs see the same numbers.
#include <string>
#include <vector>

struct DisplayMode {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
  bool operator==(const DisplayMode&) const = default;
};

namespace Screen {
int Width();
int Height();
bool FullScreen();
// Full screen or windowed: the window's own mode.
void SetFullScreen(bool fullScreen);
// The resolution the game renders at, scaled to the window (or the full screen) when shown;
// the window keeps its size. A different fullScreen also switches the window's mode.
void SetResolution(int width, int height, bool fullScreen);
// What SetResolution chose; 0 x 0 until then (the game renders at the window's size).
DisplayMode RenderResolution();
// The modes the display offers, smallest first (headless: a fixed list of common sizes).
const std::vector<DisplayMode>& Resolutions();
DisplayMode CurrentResolution();
}  // namespace Screen

namespace QualitySettings {
// Levels "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" (0 to 5): shadows,
// shadow detail and the number of point lights per object grow with the level.
const std::vector<std::string>& Names();
int Level();
void SetLevel(int level);
// Multisampling: 0 (off), 2, 4 or 8 samples.
int AntiAliasing();
void SetAntiAliasing(int samples);
// 0 disable, 1 enable (4x on textures that ask for it), 2 force (16x on every texture).
int AnisotropicFiltering();
void SetAnisotropicFiltering(int mode);
// The player's field of view, vertical degrees, for the game's rest view of 60: the main
// camera's view is widened (or narrowed) in that proportion, its zoom included.
inline constexpr float kRestFieldOfView = 60.0f;
float FieldOfView();
void SetFieldOfView(float degrees);  // clamped to 50..100
// 0: no vertical sync (the target frame rate paces the loop), 1: every refresh.
int VSyncCount();
void SetVSyncCount(int count);
// Derived from the level.
bool ShadowsEnabled();
int ShadowMapSize();
float ShadowDistance();
int PixelLightCount();
}  // namespace QualitySettings

// Internal to engine/render: the window reports what it really has, and is told of requests.
namespace ScreenState {
void SetActual(int width, int height, bool fullScreen);
void SetModes(std::vector<DisplayMode> modes);
// Set by the window while it lives; called when a setting changes.
inline void (*applyWindow)() = nullptr;
inline void (*applyQuality)() = nullptr;
// What the settings ask of the window.
bool RequestedFullScreen();
// Back to rendering at the window's size.
void ClearRenderResolution();
}  // namespace ScreenState
