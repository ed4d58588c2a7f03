/*
 * Holds the display and quality settings in one shared state behind free functions. Setters limit
 * and store a value, then call a hook if one is installed; the window's real size and mode come
 * back through SetActual(). The renderer reads its shadow and light limits from the quality level.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace {

struct State {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  DisplayMode requested{1280, 720, 60};
  // Zero width and height stand for no render resolution chosen.
  DisplayMode rendered{0, 0, 60};
  bool requestedFullScreen = false;
  std::vector<DisplayMode> modes{{640, 480, 60},  {800, 600, 60},  {1024, 768, 60}, {1280, 720, 60},
                                 {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60}};
  int quality = 5;
  int antiAliasing = 0;
  int anisotropic = 0;
  int vSync = 1;
  float fieldOfView = 60.0f;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
State& S() {
  static State state;
  return state;
}

void Apply(void (*hook)()) {
  if (hook) hook();
}

}  // namespace

namespace Screen {

int Width() {
  return S().width;
}
int Height() {
  return S().height;
}
bool FullScreen() {
  return S().fullScreen;
}

// With a hook, only the request is stored here, and FullScreen() changes once SetActual() reports
// the result. Without one the request takes effect at once.
void SetFullScreen(bool fullScreen) {
  S().requestedFullScreen = fullScreen;
  if (ScreenState::applyWindow) {
    ScreenState::applyWindow();
  } else {
    S().fullScreen = fullScreen;
  }
}

// Sets the render resolution, not Width() and Height(). A size of zero or less is ignored, the
// full-screen part included.
void SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) return;
  S().rendered = {width, height, S().requested.refreshRate};
  if (fullScreen != S().fullScreen) SetFullScreen(fullScreen);
}

DisplayMode RenderResolution() {
  return S().rendered;
}

const std::vector<DisplayMode>& Resolutions() {
  return S().modes;
}

DisplayMode CurrentResolution() {
  return {S().width, S().height, S().requested.refreshRate};
}

}  // namespace Screen

namespace QualitySettings {

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"Fastest", "Fast",      "Simple",
                                                 "Good",    "Beautiful", "Fantastic"};
  return names;
}
int Level() {
  return S().quality;
}
void SetLevel(int level) {
  S().quality = std::clamp(level, 0, int(Names().size()) - 1);
  Apply(ScreenState::applyQuality);
}
int AntiAliasing() {
  return S().antiAliasing;
}
void SetAntiAliasing(int samples) {
  // Rounds down to a supported count: 6 gives 4, 3 gives 2, 1 gives 0.
  S().antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
  Apply(ScreenState::applyQuality);
}
int AnisotropicFiltering() {
  return S().anisotropic;
}
void SetAnisotropicFiltering(int mode) {
  S().anisotropic = std::clamp(mode, 0, 2);
  Apply(ScreenState::applyQuality);
}
float FieldOfView() {
  return S().fieldOfView;
}
void SetFieldOfView(float degrees) {
  S().fieldOfView = std::clamp(degrees, 50.0f, 100.0f);
}
int VSyncCount() {
  return S().vSync;
}
void SetVSyncCount(int count) {
  S().vSync = std::clamp(count, 0, 1);
  Apply(ScreenState::applyQuality);
}
bool ShadowsEnabled() {
  return S().quality >= 2;
}
int ShadowMapSize() {
  return S().quality >= 4 ? 2048 : 1024;
}
float ShadowDistance() {
  // Steps with the level: level 3 has shadows to 80 on a 1024 map, level 4 to 120 on a 2048 one.
  return S().quality >= 4 ? 120.0f : S().quality >= 3 ? 80.0f : 40.0f;
}
int PixelLightCount() {
  // Must not exceed 8, the number of lights a draw's one-byte mask can name.
  return S().quality >= 3 ? 8 : S().quality >= 1 ? 4 : 1;
}

}  // namespace QualitySettings

namespace ScreenState {

void SetActual(int width, int height, bool fullScreen) {
  S().width = width;
  S().height = height;
  S().fullScreen = fullScreen;
}

void SetModes(std::vector<DisplayMode> modes) {
  // An empty list leaves the present modes in place.
  if (modes.empty()) return;
  std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
    return a.width * a.height < b.width * b.height ||
           (a.width * a.height == b.width * b.height && a.refreshRate < b.refreshRate);
  });
  // unique() drops only equal neighbours, so the sort has to come first.
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  S().modes = std::move(modes);
}

void ClearRenderResolution() {
  S().rendered = {0, 0, S().requested.refreshRate};
}

bool RequestedFullScreen() {
  return S().requestedFullScreen;
}

}  // namespace ScreenState
