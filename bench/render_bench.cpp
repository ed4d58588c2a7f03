// What drawing costs: a yard of 5,000 boxes in 20 materials, each drawn alone and then merged
// by material (static batching), with the draw calls of a frame beside the frame time. The
// culling and batching work is measured headless; the GL frames need a display (run under
// xvfb-run) and are skipped with a message without one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int kBoxes = 5000;
constexpr int kMaterials = 20;

// One world with the yard in it, headless or in a window, kept for every benchmark.
struct Yard {
  World world{"/nonexistent"};
  std::unique_ptr<RenderSystem> render;
  std::string problem;
  std::vector<MeshRenderer*> boxes;

  explicit Yard(bool windowed) {
    Log::SetEcho(false);
    RegisterRenderClasses();
    render = std::make_unique<RenderSystem>(world);
    if (windowed) problem = render->OpenWindow({"Salvo render bench", 1280, 720, false});
    if (!windowed) ScreenState::SetActual(1280, 720, false);
    QualitySettings::SetVSyncCount(0);
    world.AddModule(render.get());
    std::vector<std::shared_ptr<Material>> materials;
    for (int m = 0; m < kMaterials; ++m) {
      auto material = std::make_shared<Material>("Paint " + std::to_string(m));
      material->color = Color(0.3f + 0.035f * float(m), 0.5f, 1.0f - 0.04f * float(m), 1.0f);
      materials.push_back(material);
    }
    SceneObject& eye = world.CreateObject("Camera");
    eye.tag = Name("MainCamera");
    eye.transform.SetPosition(Vec3(0, 40, -60));
    eye.transform.SetEulerAngles(Vec3(35, 0, 0));
    eye.AddBehaviour<Camera>()->farClipPlane = 400.0f;
    SceneObject& sun = world.CreateObject("Sun");
    sun.transform.SetEulerAngles(Vec3(50, -30, 0));
    auto* light = sun.AddBehaviour<Light>();
    light->type = LightType::Directional;
    light->shadows = LightShadows::Hard;
    // A 100 x 50 grid of crates, materials mixed through it as a real scene would have them.
    for (int i = 0; i < kBoxes; ++i) {
      SceneObject& box = world.CreateObject("Crate");
      box.transform.SetPosition(Vec3(float(i % 100) * 1.5f - 75.0f, 0.5f, float(i / 100) * 1.5f));
      auto* renderer = box.AddBehaviour<MeshRenderer>();
      renderer->SetMeshByName("Box");
      renderer->SetSharedMaterial(materials[size_t(i * 7 % kMaterials)]);
      boxes.push_back(renderer);
    }
  }
  void SetCombined(bool combined) {
    for (MeshRenderer* box : boxes) box->Owner().isStatic = combined;
    render->staticBatching = combined;
    render->RebuildStaticBatches();
  }
};

// One yard at a time: the render lists belong to the world being drawn. The last one is left
// to the end of the process: at exit the class tables it needs may already be gone.
std::unique_ptr<Yard> current;
struct LeaveAtExit {
  ~LeaveAtExit() { (void)current.release(); }
} leaveAtExit;
bool currentWindowed = false;
bool windowFailed = false;

Yard* Use(bool windowed) {
  if (current && currentWindowed == windowed) return current.get();
  current.reset();
  if (windowed) {
    if (windowFailed || !(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) return nullptr;
    current = std::make_unique<Yard>(true);
    if (!current->problem.empty()) {
      std::fprintf(stderr, "render_bench: no window (%s)\n", current->problem.c_str());
      current.reset();
      windowFailed = true;
      return nullptr;
    }
  } else {
    current = std::make_unique<Yard>(false);
  }
  currentWindowed = windowed;
  return current.get();
}

Yard& Headless() {
  return *Use(false);
}

Yard* Windowed() {
  return Use(true);
}

void Frames(benchmark::State& state, Yard& yard, bool combined) {
  yard.SetCombined(combined);
  yard.world.Frame(1.0f / 60.0f);
  int64_t before = allocations;
  for (auto _ : state) yard.world.Frame(1.0f / 60.0f);
  state.counters["allocsPerFrame"] =
      double(allocations - before) / double(std::max<int64_t>(1, state.iterations()));
  const RenderStats& stats = yard.render->Stats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["shadowDraws"] = stats.shadowDrawCalls;
  state.counters["visible"] = stats.visibleRenderers;
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void HeadlessEachBoxAlone(benchmark::State& state) {
  Frames(state, Headless(), false);
}
void HeadlessMergedByMaterial(benchmark::State& state) {
  Frames(state, Headless(), true);
}
void GlEachBoxAlone(benchmark::State& state) {
  Yard* yard = Windowed();
  if (!yard) {
    state.SkipWithError("no display: run under xvfb-run -a for the GL frames");
    return;
  }
  Frames(state, *yard, false);
}
void GlMergedByMaterial(benchmark::State& state) {
  Yard* yard = Windowed();
  if (!yard) {
    state.SkipWithError("no display: run under xvfb-run -a for the GL frames");
    return;
  }
  Frames(state, *yard, true);
}

// Building the merged meshes once a scene has loaded.
void BuildStaticBatches(benchmark::State& state) {
  Yard& yard = Headless();
  for (auto _ : state) yard.SetCombined(true);
  state.counters["batches"] = double(yard.render->Stats().staticBatches);
}

// A HUD's worth of UI painted through the ImGui draw lists each frame: 40 labels with markup
// (one changing every frame, like a frame counter), 40 panels and 10 radial fills.
void HudPainting(benchmark::State& state) {
  current.reset();
  World world("/nonexistent");
  RenderSystem render(world);
  UiSystem ui(world);
  RegisterUiClasses();
  ScreenState::SetActual(1280, 720, false);
  if (!ui.EnablePainting().empty()) {
    state.SkipWithError("the UI painter could not start");
    return;
  }
  world.AddModule(&ui);
  world.AddModule(&render);
  SceneObject& canvas = world.CreateObject("HUD");
  canvas.AddBehaviour<Canvas>();
  Text* counter = nullptr;
  for (int i = 0; i < 40; ++i) {
    SceneObject& panel = world.CreateObject("Panel", &canvas.transform);
    auto* rect = panel.AddBehaviour<RectTransform>();
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    rect->sizeDelta = Vec2(200, 24);
    panel.transform.SetLocalPosition(Vec3(float(i % 4) * 300 + 120, float(i / 4) * 60 + 40, 0));
    panel.AddBehaviour<Image>()->color = Color(0, 0, 0, 0.5f);
    SceneObject& label = world.CreateObject("Label", &panel.transform);
    auto* stretch = label.AddBehaviour<RectTransform>();
    stretch->anchorMin = Vec2(0.0f);
    stretch->anchorMax = Vec2(1.0f);
    stretch->sizeDelta = Vec2(0.0f);
    Text* text = label.AddBehaviour<Text>();
    text->text = "<size=18><color=#FFF24D>" + std::to_string(i * 7) + "</color></size> / 5 金块";
    if (i < 10) {
      auto* fill = panel.AddBehaviour<Image>();
      fill->type = ImageType::Filled;
      fill->fillAmount = 0.1f * float(i);
    }
    if (!counter) counter = text;
  }
  world.Frame(1.0f / 60.0f);
  world.Frame(1.0f / 60.0f);
  int64_t before = allocations;
  int frame = 0;
  for (auto _ : state) {
    counter->text.assign(std::to_string(++frame % 1000));  // short: no heap of its own
    world.Frame(1.0f / 60.0f);
  }
  state.counters["allocsPerFrame"] =
      double(allocations - before) / double(std::max<int64_t>(1, state.iterations()));
  state.counters["overlayDraws"] = render.Stats().overlayDrawCalls;
}

}  // namespace

BENCHMARK(HudPainting)->Unit(benchmark::kMicrosecond);
BENCHMARK(HeadlessEachBoxAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessMergedByMaterial)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildStaticBatches)->Unit(benchmark::kMillisecond);
BENCHMARK(GlEachBoxAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(GlMergedByMaterial)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
