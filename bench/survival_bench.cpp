// Survival stress: a wave of 100 beasts (leapers and spitters) hunting a moving player on an
// open floor with its nav mesh while 20 sentry guns sweep, lock on and fire at them; the frame
// cost, and its ratio to the same 100 bodies walking the same floor on the bare path follower
// and character mover (no beast AI, no guns). Run from the repository root (it reads assets/).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/PathFollowing.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/AllClasses.h"
#include "game/core/Vocabulary.h"
#include "game/enemies/BeastAI.h"
#include "game/enemies/BeastDamage.h"
#include "game/enemies/Locomotion.h"
#include "game/explosives/SentryGun.h"
#include "game/player/PlayerController.h"

namespace {

constexpr int kBeasts = 100;
constexpr int kSentries = 20;
constexpr float kFrame = 1.0f / 60.0f;

// The hunted: walks a slow circle round the middle so every beast keeps asking for paths.
class Quarry : public Behaviour {
 public:
  void Update() override {
    angle += 0.3f * Time::DeltaTime();
    GetTransform().SetPosition(Vec3(6.0f * std::cos(angle), 0.9f, 6.0f * std::sin(angle)));
  }
  float angle = 0.0f;
};

struct Arena {
  Arena() {
    static bool registered = [] {
      RegisterAllClasses();
      RegisterClass<Quarry>("Quarry");
      return true;
    }();
    (void)registered;
    Log::SetEcho(false);
    Random::Seed(5);
    world.AddModule(&animation);
    world.AddModule(&audio);
    SceneObject& floor = world.CreateObject("Floor");
    floor.isStatic = true;
    floor.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor.transform.SetLocalScale(Vec3(140.0f, 1.0f, 140.0f));
    floor.AddBehaviour<BoxCollider>();
    SceneObject& source = world.CreateObject("NavGeometry");
    source.isStatic = true;
    source.AddBehaviour<StaticColliderNavGeometry>();
    NavBuildSettings settings;
    settings.agentRadius = 0.4f;
    NavGeometry geometry;
    nav.CollectGeometry(geometry);
    nav.Build(geometry, settings);
    SceneObject& player = world.CreateObject(ObjectNames::PlayerController);
    player.tag = Tags::Player;
    player.AddBehaviour<CharacterController>()->height = 1.8f;
    player.AddBehaviour<PlayerController>()->SetEnabled(false);
    player.AddBehaviour<Quarry>();
  }
  Vec3 Ring(int i, int count, float radius, float height) const {
    float a = 6.2831853f * float(i) / float(count);
    return Vec3(radius * std::sin(a), height, radius * std::cos(a));
  }
  void Beasts() {
    SceneObject* fallback = &world.CreateObject("Fallback");
    fallback->transform.SetPosition(Vec3(0.0f, 0.6f, 50.0f));
    for (int i = 0; i < kBeasts; ++i) {
      const SceneObject* kind = world.Template(i % 2 ? "Spitter" : "Beast");
      SceneObject& beast = world.Instantiate(*kind, Ring(i, kBeasts, 45.0f, 0.6f), Math::kIdentity);
      beast.GetBehaviour<BeastDamageNew>()->hitPoints = 1e9f;  // they stay for the whole run
      beast.GetBehaviour<AStarBeastAINew>()->backUpPoints = fallback;
    }
  }
  void Sentries() {
    const SceneObject* gun = world.Template("SentryGun");
    // Facing the middle, where the beasts close in; shots across the ring would wreck the
    // guns, so they are made to last the run.
    for (int i = 0; i < kSentries; ++i) {
      Vec3 at = Ring(i, kSentries, 20.0f, 0.0f);
      SceneObject& sentry = world.Instantiate(
          *gun, at, Math::LookRotation(Math::Normalized(Vec3(-at.x, 0.0f, -at.z))));
      sentry.GetBehaviour<SentryGunHealthNew>()->hitPoints = 1e9f;
    }
  }
  // Past the guns' deployment, with the beasts on their way in.
  void WarmUp() {
    for (int frame = 0; frame < 6 * 60; ++frame) world.Frame(kFrame);
  }

  World world{"assets"};
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 64, .soundsFolder = {}}};
  NavSystem nav{world};
};

void BM_SurvivalWave(benchmark::State& state) {
  Arena arena;
  arena.Beasts();
  arena.Sentries();
  arena.WarmUp();
  // How many guns are engaging, on average over the frames measured.
  double engaging = 0.0;
  int frames = 0;
  for (auto _ : state) {
    arena.world.Frame(kFrame);
    for (SentryGunAILogicsNew* gun : arena.world.FindAll<SentryGunAILogicsNew>())
      engaging += gun->state == SentryGunAILogicsNew::kEngaging;
    ++frames;
  }
  state.counters["beasts"] = kBeasts;
  state.counters["guns engaging"] = engaging / std::max(1, frames);
}
BENCHMARK(BM_SurvivalWave)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The baseline: the same bodies on the bare follower and mover, chasing the same player.
void BM_BareChasers(benchmark::State& state) {
  Arena arena;
  SceneObject* player = arena.world.Find(ObjectNames::PlayerController);
  for (int i = 0; i < kBeasts; ++i) {
    SceneObject& body = arena.world.CreateObject("Chaser");
    body.transform.SetPosition(arena.Ring(i, kBeasts, 45.0f, 0.6f));
    auto* mover = body.AddBehaviour<CharacterController>();
    mover->height = 1.1f;
    mover->radius = 0.4f;
    body.AddBehaviour<Seeker>();
    auto* follower = body.AddBehaviour<PathFollower>();
    follower->speed = 4.5f;
    follower->target = player;
    body.AddBehaviour<ControllerMover>();
    follower->RefreshMover();
  }
  arena.WarmUp();
  for (auto _ : state) arena.world.Frame(kFrame);
  state.counters["bodies"] = kBeasts;
}
BENCHMARK(BM_BareChasers)->Unit(benchmark::kMillisecond)->MinTime(3.0);

class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred)
        times[run.benchmark_name().substr(0, run.benchmark_name().find('/'))] =
            run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  double wave = reporter.times["BM_SurvivalWave"];
  double bare = reporter.times["BM_BareChasers"];
  if (wave > 0.0 && bare > 0.0)
    std::printf(
        "\n%d beasts hunting with %d sentry guns firing: %.2f ms a frame; the same bodies on the "
        "bare follower and mover: %.2f ms; ratio %.2fx (the frame's budget at 60 Hz: 16.7 ms)\n",
        kBeasts, kSentries, wave, bare, wave / bare);
  return 0;
}
