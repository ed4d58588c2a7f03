// What a crowd costs a headless frame: the crowd stress field (scenes/crowds_stress.json) with
// 0, 50, 100, 200 and 400 agents — three zombies chasing the player for every soldier fighting —
// and, in proportion to them, a beast hunting for every soldier, a sentry gun firing for every
// twenty agents and one projectile in flight for every two agents, fired at the player from the
// soldiers' side. Each size is loaded fresh and run for a warm-up, then timed frame by frame; the
// table gives the mean and 95th-percentile frame cost, the cost per body (zombie, soldier, beast
// or gun) above the empty field, and the ratio to the empty field.
//
//   stress_bench [frames]     (default 600 timed frames per size)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Launch.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "game/enemies/BeastAI.h"
#include "game/enemies/ZombieAI.h"
#include "game/explosives/SentryGun.h"
#include "game/soldiers/SoldierAI.h"
#include "game/weapons/Projectiles.h"
#include "game/weapons/WeaponTypes.h"

namespace {

constexpr int kWarmUpFrames = 60;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr const char* kSceneFile = "scenes/crowds_stress.json";

int StressSceneIndex(const std::string& assetsRoot) {
  std::ifstream in(assetsRoot + "/scenes.json");
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (list.is_discarded() || !list.contains("scenes")) return -1;
  const auto& scenes = list["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == kSceneFile) return int(i);
  return -1;
}

// Keeps `count` of the scene's objects of class T (spread evenly through its list) and removes
// the rest at once.
template <class T>
void KeepEvenly(World& world, int count) {
  std::vector<T*> all = world.FindAll<T>();
  int total = int(all.size());
  for (int i = 0, kept = 0; i < total; ++i) {
    bool keep = kept < count && i * count / std::max(total, 1) >= kept;
    if (keep)
      ++kept;
    else
      world.DestroyImmediate(all[size_t(i)]->Owner());
  }
}

// Fires projectiles at the player from a ring at the soldiers' distance until `inFlight` fly.
class Volley {
 public:
  Volley(World& world, int inFlight) : world_(world), inFlight_(inFlight) {
    shot_ = world.Template("BulletRifle");
    setUp_.assign(AdvancedBulletSetUp::kLength, 0.0f);
    setUp_[AdvancedBulletSetUp::kSpeed] = 30.0f;
    setUp_[AdvancedBulletSetUp::kGravity] = 0.01f;
    setUp_[AdvancedBulletSetUp::kPenetration] = 1.0f;
  }
  void TopUp() {
    if (!shot_ || inFlight_ == 0) return;
    std::erase_if(live_, [](const Ref<BulletNew>& bullet) { return !bullet; });
    while (int(live_.size()) < inFlight_) {
      float angle = Random::Range(0.0f, 360.0f);
      Vec3 from = Math::Euler(Vec3(0.0f, angle, 0.0f)) * Vec3(0.0f, 0.0f, 40.0f);
      from.y = 1.6f;
      Vec3 to(Random::Range(-3.0f, 3.0f), Random::Range(0.5f, 2.0f), Random::Range(-3.0f, 3.0f));
      SceneObject& copy = world_.Instantiate(*shot_, from, Math::LookRotation(to - from));
      SendMessage(copy, setUpMessage_, setUp_);
      live_.push_back(copy.GetBehaviour<BulletNew>());
    }
  }

 private:
  World& world_;
  int inFlight_;
  const SceneObject* shot_ = nullptr;
  std::vector<float> setUp_;
  std::vector<Ref<BulletNew>> live_;
  const Name setUpMessage_{"SetUp"};
};

struct Row {
  int agents = 0;
  int zombies = 0;
  int soldiers = 0;
  int beasts = 0;
  int sentries = 0;
  int projectiles = 0;
  double meanMs = 0.0;
  double p95Ms = 0.0;
};

Row Measure(World& world, int sceneIndex, int agents, int frames) {
  Row row;
  row.agents = agents;
  row.soldiers = agents / 4;
  row.zombies = agents - row.soldiers;
  row.beasts = agents / 4;
  row.sentries = agents / 20;
  row.projectiles = agents / 2;
  Random::Seed(23);
  if (!world.LoadSceneNow(sceneIndex)) {
    std::fprintf(stderr, "the stress scene failed to load\n");
    std::exit(1);
  }
  KeepEvenly<AstarZombieNew>(world, row.zombies);
  KeepEvenly<SoldierAI>(world, row.soldiers);
  KeepEvenly<AStarBeastAINew>(world, row.beasts);
  KeepEvenly<SentryGunHealthNew>(world, row.sentries);
  Volley volley(world, row.projectiles);
  std::vector<double> samples;
  samples.reserve(size_t(frames));
  for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
    volley.TopUp();
    auto start = std::chrono::steady_clock::now();
    world.Frame(kFrameTime);
    std::chrono::duration<double, std::milli> cost = std::chrono::steady_clock::now() - start;
    if (frame >= kWarmUpFrames) samples.push_back(cost.count());
  }
  double sum = 0.0;
  for (double sample : samples) sum += sample;
  row.meanMs = sum / double(samples.size());
  std::sort(samples.begin(), samples.end());
  row.p95Ms = samples[std::min(samples.size() - 1, size_t(double(samples.size()) * 0.95))];
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  Log::SetEcho(false);
  RegisterEverything();
  LaunchOptions options;
  options.headless = true;
  auto storePath = std::filesystem::temp_directory_path() / "salvo_stress_bench.db";
  Store store;
  if (!store.Open(storePath.string())) return 1;
  store.MakeCurrent();

  World world(options.assetsRoot);
  world.SetFinishAsyncLoadsInFrame(true);
  int sceneIndex = StressSceneIndex(options.assetsRoot);
  if (sceneIndex < 0) {
    std::fprintf(stderr, "%s is not listed in scenes.json\n", kSceneFile);
    return 1;
  }
  PhysicsWorld physics(world);
  AnimationSystem animation(world);
  world.AddModule(&animation);
  NavSystem navigation(world);
  Platform platform(options, world);

  std::printf("crowd stress field, %d timed frames per size after %d warm-up frames, one core\n",
              frames, kWarmUpFrames);
  std::printf("%7s %8s %9s %7s %9s %12s %10s %10s %13s %9s\n", "agents", "zombies", "soldiers",
              "beasts", "sentries", "projectiles", "mean ms", "p95 ms", "ms per body", "x empty");
  Row empty;
  double firstPerAgent = 0.0, lastPerAgent = 0.0;
  for (int agents : {0, 50, 100, 200, 400}) {
    Row row = Measure(world, sceneIndex, agents, frames);
    if (agents == 0) empty = row;
    int bodies = row.zombies + row.soldiers + row.beasts + row.sentries;
    double perAgent = bodies > 0 ? (row.meanMs - empty.meanMs) / bodies : 0.0;
    if (agents == 50) firstPerAgent = perAgent;
    lastPerAgent = perAgent;
    std::printf("%7d %8d %9d %7d %9d %12d %10.3f %10.3f %13.4f %9.1f\n", row.agents, row.zombies,
                row.soldiers, row.beasts, row.sentries, row.projectiles, row.meanMs, row.p95Ms,
                perAgent, row.meanMs / std::max(empty.meanMs, 1e-6));
    if (agents == 400)
      std::printf("full stress frame: %.2f ms mean (goal <= 4.2 ms)\n", row.meanMs);
  }
  if (firstPerAgent > 0.0)
    std::printf("per-body cost at 400 agents / at 50: %.2f (goal within 0.8 to 1.2)\n",
                lastPerAgent / firstPerAgent);
  std::filesystem::remove(storePath);
  return 0;
}
