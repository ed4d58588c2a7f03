// Physics figures: ray casts per second into a scene of 2,000 static boxes and 200 moving bodies,
// the cost of one physics step of that scene, character-mover moves per second, and how our ray
// cast compares with a bare Bullet ray test on the same world (goal: within 1.5x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kStaticBoxes = 2000;
constexpr int kMovingBodies = 200;
constexpr int kRays = 4096;

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

// The scene, built once: a 220 m floor, 2,000 boxes strewn over it, 200 bodies tumbling in the
// middle and a walker.
struct Scene {
  Scene() : world("unused"), physics(world) {
    RegisterPhysicsClasses();
    Log::SetEcho(false);
    world.Time().fixedDeltaTime = kStep;
    std::mt19937 random(7);
    auto uniform = [&](float low, float high) {
      return std::uniform_real_distribution<float>(low, high)(random);
    };
    SceneObject& floor = world.CreateObject("Floor");
    floor.transform.SetPosition(Vec3(0, -0.5f, 0));
    floor.AddBehaviour<BoxCollider>()->size = Vec3(220, 1, 220);
    for (int i = 0; i < kStaticBoxes; ++i) {
      SceneObject& box = world.CreateObject("Box");
      Vec3 size(uniform(0.5f, 3.0f), uniform(0.5f, 3.0f), uniform(0.5f, 3.0f));
      box.transform.SetPositionAndRotation(
          Vec3(uniform(-100, 100), size.y * 0.5f, uniform(-100, 100)),
          Math::Euler(0, uniform(0, 360), 0));
      box.AddBehaviour<BoxCollider>()->size = size;
    }
    for (int i = 0; i < kMovingBodies; ++i) {
      SceneObject& object = world.CreateObject("Body");
      object.transform.SetPosition(Vec3(uniform(-30, 30), uniform(2, 20), uniform(-30, 30)));
      if (i % 2)
        object.AddBehaviour<BoxCollider>()->size = Vec3(uniform(0.3f, 1.2f));
      else
        object.AddBehaviour<SphereCollider>()->radius = uniform(0.2f, 0.6f);
      bodies.push_back(object.AddBehaviour<Rigidbody>());
    }
    SceneObject& walker = world.CreateObject("Walker");
    walker.transform.SetPosition(Vec3(0, 1.1f, -60));
    mover = walker.AddBehaviour<CharacterController>();
    for (int i = 0; i < kRays; ++i) {
      float heading = uniform(0, 2 * Math::kPi);
      rays.push_back(
          {Vec3(uniform(-100, 100), uniform(0.5f, 3), uniform(-100, 100)),
           glm::normalize(Vec3(std::cos(heading), uniform(-0.1f, 0.05f), std::sin(heading)))});
    }
    for (int i = 0; i < 50; ++i) Step();
  }

  // One physics step; bodies that came to rest are tossed up again so that 200 keep moving.
  void Step() {
    physics.StepPhysics(kStep);
    for (size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]->IsSleeping())
        bodies[i]->AddForce(Vec3(float(i % 7) - 3.0f, 8.0f, float(i % 5) - 2.0f),
                            ForceMode::VelocityChange);
  }

  World world;
  PhysicsWorld physics;
  std::vector<Rigidbody*> bodies;
  CharacterController* mover = nullptr;
  std::vector<Ray> rays;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

constexpr float kRayLength = 100.0f;

void BM_Raycast(benchmark::State& state) {
  Scene& scene = TheScene();
  size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& ray = scene.rays[next++ % scene.rays.size()];
    RaycastHit hit;
    hits += Physics::Raycast(ray.origin, ray.direction, hit, kRayLength);
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast);

void BM_BareBulletRayTest(benchmark::State& state) {
  Scene& scene = TheScene();
  size_t next = 0;
  for (auto _ : state) {
    const Ray& ray = scene.rays[next++ % scene.rays.size()];
    benchmark::DoNotOptimize(
        scene.physics.BareRayTest(ray.origin, ray.origin + ray.direction * kRayLength));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBulletRayTest);

// The two side by side over the same rays, alternating batches so that both see the same caches.
void BM_RaycastOverBare(benchmark::State& state) {
  Scene& scene = TheScene();
  using Clock = std::chrono::steady_clock;
  double ours = 0.0, bare = 0.0;
  int64_t rays = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const Ray& ray : scene.rays) {
      RaycastHit hit;
      benchmark::DoNotOptimize(Physics::Raycast(ray.origin, ray.direction, hit, kRayLength));
    }
    auto middle = Clock::now();
    for (const Ray& ray : scene.rays)
      benchmark::DoNotOptimize(
          scene.physics.BareRayTest(ray.origin, ray.origin + ray.direction * kRayLength));
    auto end = Clock::now();
    ours += std::chrono::duration<double, std::nano>(middle - start).count();
    bare += std::chrono::duration<double, std::nano>(end - middle).count();
    rays += int64_t(scene.rays.size());
  }
  state.counters["ours_ns_per_ray"] = ours / double(rays);
  state.counters["bare_ns_per_ray"] = bare / double(rays);
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_RaycastOverBare)->Unit(benchmark::kMillisecond);

void BM_PhysicsStep(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) scene.Step();
  PhysicsWorld::Counts counts = scene.physics.GetCounts();
  state.SetItemsProcessed(state.iterations());
  state.counters["colliders"] = counts.colliders;
  state.counters["bodies"] = counts.bodies;
  state.counters["contact_pairs"] = counts.contactPairs;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_MoverMove(benchmark::State& state) {
  Scene& scene = TheScene();
  CharacterController& mover = *scene.mover;
  Transform& transform = mover.GetTransform();
  int64_t frame = 0;
  float fall = 0.0f;
  transform.SetPosition(Vec3(0, 1.1f, -60));  // the same walk every run
  for (auto _ : state) {
    // Walks among the boxes, turning now and then, and is put back when it strays.
    float heading = float((frame++ / 120) % 8) * 0.785f;
    fall = mover.IsGrounded() ? -3.0f : fall - 20.0f * kStep;
    Vec3 motion = Vec3(std::cos(heading) * 4.0f, fall, std::sin(heading) * 4.0f) * kStep;
    benchmark::DoNotOptimize(mover.Move(motion));
    if (glm::length(transform.Position()) > 95.0f || transform.Position().y < 0.0f)
      transform.SetPosition(Vec3(0, 1.1f, -60));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoverMove);

}  // namespace

BENCHMARK_MAIN();
