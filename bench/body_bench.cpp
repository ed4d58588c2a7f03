// What the player's own bodies cost a frame: the legs seen from the eyes and the body that casts
// the shadow, walking forward-left so that both twist their hips, cross-fade and (the shadow)
// bend after the aim. Their cost is a frame of the whole player with the bodies, less the same
// frame without them; the baseline is sampling the curves of the clips they play, bare, for the
// same two bodies. The budget is 0.2 ms a frame; the bodies allocate nothing once warm, and the
// rest of the walking player (footsteps on the untagged floor, that is concrete) is counted too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/GameFlow.h"
#include "game/player/GamePlayer.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUDManager.h"
#include "game/weapons/GameWeapons.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBlock = 100;  // frames timed with the bodies, then as many without

std::string AssetsRoot() {
  return SALVO_SOURCE_DIR "/assets";
}

struct PlayerWorld {
  PlayerWorld() {
    Log::SetEcho(false);
    RegisterGamePlayerClasses();
    RegisterGameUiClasses();
    RegisterGameFlowClasses();
    RegisterGameWeaponsClasses();
    world.AddModule(&animation);
    world.AddModule(&audio);
    world.AddModule(&input);
    SceneObject& floor = world.CreateObject("Floor");
    floor.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor.transform.SetLocalScale(Vec3(4000.0f, 1.0f, 4000.0f));
    floor.AddBehaviour<BoxCollider>();
    const SceneObject* rig = world.Template("Player");
    if (!rig) {
      for (const LogLine& line : Log::Lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
      std::abort();
    }
    SceneObject& player = world.Instantiate(*rig, Vec3(0.0f, 1.05f, 0.0f), Math::kIdentity);
    body = &player.transform.Find("Body")->Owner();
    shadow = &player.transform.Find("ShadowBody")->Owner();
    input.SetAxisValue(Name("Horizontal"), -1.0f);
    input.SetAxisValue(Name("Vertical"), 1.0f);
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);  // past binding and the first fades
  }
  ~PlayerWorld() { world.RemoveModule(&input); }
  void SetBodies(bool on) {
    body->SetActive(on);
    shadow->SetActive(on);
    world.Frame(kFrame);  // outside the timing: what switching costs is not a frame's cost
  }

  World world{AssetsRoot()};
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 64, .soundsFolder = {}}};
  InputSystem input;
  SceneObject* body = nullptr;
  SceneObject* shadow = nullptr;
};

void BM_PlayerBodies(benchmark::State& state) {
  PlayerWorld player;
  auto walk = AnimationClips::Load(AssetsRoot(), "body_walk");
  auto aim = AnimationClips::Load(AssetsRoot(), "body_idle_aim");
  using Clock = std::chrono::steady_clock;
  Clock::duration with{}, without{}, bare{};
  int64_t allocatedWith = 0, allocatedWithout = 0;
  int64_t frames = 0;
  float sink = 0.0f;
  for (auto _ : state) {
    player.SetBodies(true);
    int64_t before = allocations;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kBlock; ++i) player.world.Frame(kFrame);
    with += Clock::now() - start;
    allocatedWith += allocations - before;

    player.SetBodies(false);
    before = allocations;
    start = Clock::now();
    for (int i = 0; i < kBlock; ++i) player.world.Frame(kFrame);
    without += Clock::now() - start;
    allocatedWithout += allocations - before;

    // Bare: the legs' walk for both bodies and the shadow's aim, sampled for the same frames.
    start = Clock::now();
    for (int i = 0; i < kBlock; ++i) {
      const float time = float(frames + i) * kFrame;
      for (const AnimationClip* clip : {walk.get(), walk.get(), aim.get()})
        for (const AnimationCurve& curve : clip->Curves())
          sink += curve.SampleRotation(WrapTime(time, clip->length, WrapMode::Loop)).w;
    }
    bare += Clock::now() - start;
    frames += kBlock;
  }
  benchmark::DoNotOptimize(sink);
  using Micro = std::chrono::duration<double, std::micro>;
  const double bodies = (Micro(with).count() - Micro(without).count()) / double(frames);
  const double sampled = Micro(bare).count() / double(frames);
  state.counters["bodies_us_per_frame"] = bodies;
  state.counters["budget_us"] = 200.0;
  state.counters["bare_sampling_us"] = sampled;
  state.counters["bodies_over_bare"] = bodies / sampled;
  state.counters["allocs_per_frame"] = double(allocatedWith - allocatedWithout) / double(frames);
  // The rest of the player walking on concrete, footsteps included.
  state.counters["player_allocs_per_frame"] = double(allocatedWithout) / double(frames);
}
BENCHMARK(BM_PlayerBodies)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
