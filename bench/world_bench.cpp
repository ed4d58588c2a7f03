// Distance detail figures: a frame of 2000 props each choosing its detail model by the camera's
// distance (LODcontrol), against a plain loop over the same positions that finds each level and
// flips a flag (goal: the behaviours within 3x of it; the frame itself adds the world's own
// per-frame work). The camera walks through the props, so models do switch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/world/DistanceCulling.h"
#include "game/world/GameWorld.h"

namespace {

constexpr int kProps = 2000;
constexpr float kFrame = 1.0f / 60.0f;
const std::vector<float> kLimits = {30.0f, 80.0f};

struct Scene {
  Scene() : world("unused") {
    RegisterRenderClasses();
    RegisterGameWorldClasses();
    Log::SetEcho(false);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-250.0f, 250.0f);
    SceneObject& eye = world.CreateObject("Camera");
    eye.tag = Name("MainCamera");
    camera = eye.AddBehaviour<Camera>();
    for (int i = 0; i < kProps; ++i) {
      SceneObject& prop = world.CreateObject("Prop");
      Vec3 at(spread(random), 0.0f, spread(random));
      prop.transform.SetPosition(at);
      positions.push_back(at);
      auto* lod = prop.AddBehaviour<LODcontrol>();
      lod->distRanges = kLimits;
      for (int m = 0; m < 3; ++m)
        lod->lodModels.push_back(&world.CreateObject("Model", &prop.transform));
    }
    levels.assign(size_t(kProps), -2);
    world.Frame(kFrame);
  }
  // The camera's place on its walk at step `step`.
  Vec3 Eye(int64_t step) const { return Vec3(float(step % 500) - 250.0f, 1.7f, 0.0f); }

  World world;
  Camera* camera = nullptr;
  std::vector<Vec3> positions;
  std::vector<int> levels;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

int PlainLevel(float distance) {
  for (size_t i = 0; i < kLimits.size(); ++i)
    if (distance < kLimits[i]) return int(i);
  return int(kLimits.size());
}

void BM_DetailFrameOverPlainLoop(benchmark::State& state) {
  Scene& scene = TheScene();
  using Clock = std::chrono::steady_clock;
  double ours = 0.0, bare = 0.0;
  int64_t step = 0;
  int switches = 0;
  for (auto _ : state) {
    Vec3 eye = scene.Eye(step++);
    scene.camera->GetTransform().SetPosition(eye);
    auto start = Clock::now();
    scene.world.Frame(kFrame);
    auto middle = Clock::now();
    for (size_t i = 0; i < scene.positions.size(); ++i) {
      int level = PlainLevel(Math::Distance(eye, scene.positions[i]));
      if (level != scene.levels[i]) {
        scene.levels[i] = level;
        ++switches;
      }
    }
    auto end = Clock::now();
    benchmark::DoNotOptimize(switches);
    ours += std::chrono::duration<double, std::micro>(middle - start).count();
    bare += std::chrono::duration<double, std::micro>(end - middle).count();
  }
  state.counters["frame_us"] = ours / double(state.iterations());
  state.counters["plain_loop_us"] = bare / double(state.iterations());
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_DetailFrameOverPlainLoop);

}  // namespace

BENCHMARK_MAIN();
