// Explosion figures: one blast among 500 loose bodies and 50 damage receivers, against Bullet's
// own sphere overlap test of the blast's radius on the same world (goal: the blast within 3x).
// The blast is two overlap queries (the radius for the player, a third of it for objects), a ray
// to each body within reach, a damage message to each body and receiver, and a push.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Vocabulary.h"
#include "game/explosives/Blast.h"
#include "game/explosives/GameExplosives.h"

namespace {

constexpr int kBodies = 500;
constexpr int kReceivers = 50;
constexpr int kBlasts = 64;  // centres visited in turn
constexpr float kRadius = 8.0f;

// 500 crates and 50 receivers over a 40 m square, a floor, and blasts spread among them.
struct Scene {
  Scene() : world("unused"), physics(world) {
    RegisterPhysicsClasses();
    RegisterGameExplosivesClasses();
    Log::SetEcho(false);
    std::mt19937 random(11);
    auto uniform = [&](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    SceneObject& floor = world.CreateObject("Floor");
    floor.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor.AddBehaviour<BoxCollider>()->size = Vec3(60.0f, 1.0f, 60.0f);
    for (int i = 0; i < kBodies + kReceivers; ++i) {
      bool receiver = i >= kBodies;
      SceneObject& object = world.CreateObject(receiver ? ObjectNames::DamageReceiver : "Crate");
      object.transform.SetPosition(Vec3(uniform(-20, 20), uniform(0.3f, 3.0f), uniform(-20, 20)));
      object.AddBehaviour<BoxCollider>()->size = Vec3(uniform(0.3f, 0.8f));
      if (!receiver) object.AddBehaviour<Rigidbody>()->useGravity = false;
    }
    physics.SyncTransforms();
    SceneObject& holder = world.CreateObject("Blast");
    holder.SetActive(false);
    blast = holder.AddBehaviour<ExplosionAdvancedNew>();
    blast->explosionRadius = kRadius;
    for (int i = 0; i < kBlasts; ++i)
      centres.push_back(Vec3(uniform(-15, 15), uniform(0.2f, 2.0f), uniform(-15, 15)));
  }
  World world;
  PhysicsWorld physics;
  ExplosionAdvancedNew* blast = nullptr;
  std::vector<Vec3> centres;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_Blast(benchmark::State& state) {
  Scene& scene = TheScene();
  size_t next = 0;
  for (auto _ : state) {
    scene.blast->GetTransform().SetPosition(scene.centres[next++ % scene.centres.size()]);
    scene.blast->Detonate();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Blast);

void BM_BareSphereOverlap(benchmark::State& state) {
  Scene& scene = TheScene();
  size_t next = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        scene.physics.BareSphereOverlap(scene.centres[next++ % scene.centres.size()], kRadius));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareSphereOverlap);

// The two side by side over the same centres, alternating batches so both see the same caches.
void BM_BlastOverBare(benchmark::State& state) {
  Scene& scene = TheScene();
  using Clock = std::chrono::steady_clock;
  double ours = 0.0, bare = 0.0;
  int64_t blasts = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const Vec3& centre : scene.centres) {
      scene.blast->GetTransform().SetPosition(centre);
      scene.blast->Detonate();
    }
    auto middle = Clock::now();
    for (const Vec3& centre : scene.centres)
      benchmark::DoNotOptimize(scene.physics.BareSphereOverlap(centre, kRadius));
    auto end = Clock::now();
    ours += std::chrono::duration<double, std::nano>(middle - start).count();
    bare += std::chrono::duration<double, std::nano>(end - middle).count();
    blasts += int64_t(scene.centres.size());
  }
  state.counters["blast_us"] = ours / double(blasts) / 1000.0;
  state.counters["bare_overlap_us"] = bare / double(blasts) / 1000.0;
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_BlastOverBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
