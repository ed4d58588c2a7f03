// Animation figures for 500 bodies: the per-frame cost of clip-animated humanoids (walk and
// idle cross-fading, attacks queued on a higher layer), of animator-driven soldiers (two
// layers, transitions by parameters), the heap allocations per frame (none, once warm), and
// how much a frame costs over sampling the same curves bare, without blending, layers or
// writing the parts.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string AssetsRoot() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// The humanoid part layout of assets/clips/README.md.
SceneObject& Humanoid(World& world, int index) {
  SceneObject& body = world.CreateObject("Body" + std::to_string(index));
  body.transform.SetPosition(Vec3(float(index % 25) * 2.0f, 0.0f, float(index / 25) * 2.0f));
  Transform& hips = world.CreateObject("Hips", &body.transform).transform;
  Transform& spine = world.CreateObject("Spine", &hips).transform;
  world.CreateObject("Head", &spine);
  for (const char* side : {"L", "R"}) {
    Transform& arm = world.CreateObject(std::string("Arm") + side, &spine).transform;
    world.CreateObject(std::string("Forearm") + side, &arm);
    Transform& leg = world.CreateObject(std::string("Leg") + side, &hips).transform;
    world.CreateObject(std::string("Shin") + side, &leg);
  }
  return body;
}

struct Fixture {
  explicit Fixture(int bodies) : world(AssetsRoot()), system(world) {
    Log::SetEcho(false);
    RegisterAnimClasses();
    world.AddModule(&system);
    for (int i = 0; i < bodies; ++i) roots.push_back(&Humanoid(world, i));
  }
  World world;
  AnimationSystem system;
  std::vector<SceneObject*> roots;
};

struct ClipBodies : Fixture {
  explicit ClipBodies(int bodies) : Fixture(bodies) {
    for (SceneObject* root : roots) {
      auto* animation = root->AddBehaviour<Animation>();
      animation->clips = {"walk=zombie_walk", "idle=zombie_idle", "attack=zombie_attack"};
      animation->clip = "idle";
      animation->State("walk")->speed = 1.2f;
      animation->State("attack")->layer = 10;
      animations.push_back(animation);
    }
  }
  // Each body changes its mind every second, at its own moment; one in ten attacks.
  void Frame(int64_t frame) {
    for (size_t i = 0; i < animations.size(); ++i) {
      int64_t phase = (frame + int64_t(i) * 7) % 60;
      if (phase == 0) animations[i]->CrossFade(((frame / 60 + i) % 2) ? "walk" : "idle", 0.2f);
      if (phase == 30 && i % 10 == 0)
        animations[i]->CrossFadeQueued("attack", 0.3f, QueueMode::PlayNow);
    }
    world.Frame(kFrame);
  }
  std::vector<Animation*> animations;
};

struct AnimatorBodies : Fixture {
  explicit AnimatorBodies(int bodies) : Fixture(bodies) {
    for (SceneObject* root : roots) {
      auto* animator = root->AddBehaviour<Animator>();
      animator->controller = "soldier_controller";
      animator->applyRootMotion = false;
      animators.push_back(animator);
    }
  }
  void Frame(int64_t frame) {
    static const int speed = Animator::StringToHash("Speed");
    static const int aiming = Animator::StringToHash("Aiming");
    static const int fire = Animator::StringToHash("Fire");
    for (size_t i = 0; i < animators.size(); ++i) {
      int64_t t = frame + int64_t(i) * 13;
      animators[i]->SetFloat(speed, float((t / 90) % 3) * 2.5f);
      animators[i]->SetBool(aiming, (t / 120) % 2 == 1);
      if (t % 20 == 0) animators[i]->SetTrigger(fire);
    }
    world.Frame(kFrame);
  }
  std::vector<Animator*> animators;
};

template <class Bodies>
void RunFrames(benchmark::State& state) {
  Bodies bodies(int(state.range(0)));
  int64_t frame = 0;
  for (int i = 0; i < 120; ++i) bodies.Frame(frame++);  // past binding and first fades
  int64_t allocated = allocations;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) bodies.Frame(frame++);
  std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  state.counters["us_per_body"] =
      spent.count() / (double(state.iterations()) * double(state.range(0)));
  state.counters["allocs_per_frame"] = double(allocations - allocated) / double(state.iterations());
}

void BM_ClipBodies(benchmark::State& state) {
  RunFrames<ClipBodies>(state);
}
BENCHMARK(BM_ClipBodies)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_AnimatorBodies(benchmark::State& state) {
  RunFrames<AnimatorBodies>(state);
}
BENCHMARK(BM_AnimatorBodies)->Arg(500)->Unit(benchmark::kMillisecond);

// A frame of 500 clip bodies against sampling their walk and idle curves bare (what each body
// needs at least while cross-fading): the ratio is the price of blending, layers and writes.
void BM_FrameOverBareSampling(benchmark::State& state) {
  const int count = int(state.range(0));
  ClipBodies bodies(count);
  int64_t frame = 0;
  for (int i = 0; i < 120; ++i) bodies.Frame(frame++);
  auto walk = AnimationClips::Load(AssetsRoot(), "zombie_walk");
  auto idle = AnimationClips::Load(AssetsRoot(), "zombie_idle");
  using Clock = std::chrono::steady_clock;
  Clock::duration framed{}, bare{};
  float sink = 0.0f;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    bodies.Frame(frame++);
    Clock::time_point middle = Clock::now();
    float time = float(frame) * kFrame;
    for (int i = 0; i < count; ++i)
      for (const auto* clip : {walk.get(), idle.get()})
        for (const AnimationCurve& curve : clip->Curves())
          sink += curve.SampleRotation(WrapTime(time + float(i), clip->length, WrapMode::Loop)).w;
    framed += middle - start;
    bare += Clock::now() - middle;
  }
  benchmark::DoNotOptimize(sink);
  state.counters["frame_over_bare"] = double(framed.count()) / double(bare.count());
}
BENCHMARK(BM_FrameOverBareSampling)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
