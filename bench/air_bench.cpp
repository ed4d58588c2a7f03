// Threats from the air: what 10 jets on their routes, 30 orb drones in their fight and 50
// rockets in flight add to a headless frame (goal: at most 1 ms), against the same world
// without them in the same run. Jets step their route, bank and keep their lock ring facing
// the camera; drones steer on forces each physics step and run their fight clip; each rocket
// sweeps its flight with a ray.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/AllClasses.h"
#include "game/core/Vocabulary.h"
#include "game/enemies/Flyers.h"
#include "game/enemies/OrbDrone.h"
#include "game/weapons/Rockets.h"

namespace {

constexpr int kJets = 10;
constexpr int kDrones = 30;
constexpr int kRockets = 50;
constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
  explicit Scene(bool withAir)
      : world(SALVO_SOURCE_DIR "/assets"), physics(world), animation(world) {
    RegisterAllClasses();
    Log::SetEcho(false);
    world.AddModule(&animation);
    SceneObject& ground = world.CreateObject("Ground");
    ground.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddBehaviour<BoxCollider>()->size = Vec3(800.0f, 1.0f, 800.0f);
    for (int i = 0; i < 40; ++i) {
      SceneObject& block = world.CreateObject("Block");
      block.transform.SetPosition(
          Vec3(float(i % 8) * 12.0f - 42.0f, 1.0f, float(i / 8) * 12.0f - 24.0f));
      block.AddBehaviour<BoxCollider>()->size = Vec3(3.0f, 2.0f, 3.0f);
    }
    SceneObject& player = world.CreateObject("PlayerController");
    player.transform.SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    player.AddBehaviour<CapsuleCollider>();
    world.CreateObject(ObjectNames::TargetPoint, &player.transform);
    SceneObject& view = world.CreateObject("MainCamera", &player.transform);
    view.tag = Tags::MainCamera;
    view.AddBehaviour<Camera>();
    if (withAir) AddAir();
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);  // wake and settle
  }

  void AddAir() {
    const SceneObject* jet = world.Template("JetFighter");
    for (int j = 0; j < kJets; ++j) {
      float radius = 100.0f + 20.0f * float(j);
      SceneObject& route = world.CreateObject("Route");
      std::vector<Ref<SceneObject>> points;
      for (int k = 0; k < 6; ++k) {
        SceneObject& point = world.CreateObject("Waypoint", &route.transform);
        float angle = float(k) * 1.047f;
        point.transform.SetPosition(
            Vec3(radius * std::sin(angle), 60.0f + 5.0f * float(j), radius * std::cos(angle)));
        points.push_back(&point);
      }
      SceneObject& copy = world.Instantiate(*jet, points[0]->transform.Position(), Math::kIdentity);
      auto* flyer = copy.GetBehaviour<FollowWaypointsNew>();
      flyer->waypoint = points;
      flyer->currentWaypoint = 1;
    }
    const SceneObject* drone = world.Template("OrbDrone");
    for (int d = 0; d < kDrones; ++d) {
      float angle = float(d) * 0.2094f;
      world.Instantiate(*drone,
                        Vec3(12.0f * std::sin(angle), 3.0f + float(d % 3), 12.0f * std::cos(angle)),
                        Math::kIdentity);
    }
    // Rockets climbing clear of everything, long-lived: each sweeps its step every frame.
    const SceneObject* rocket = world.Template("Rocket");
    for (int r = 0; r < kRockets; ++r) {
      SceneObject& copy = world.Instantiate(*rocket, Vec3(float(r) * 2.0f - 50.0f, 5.0f, 30.0f),
                                            Math::Euler(-80.0f, 0.0f, 0.0f));
      copy.GetBehaviour<RocketNew>()->destroyRocketAfter = 1e6f;
      SendMessageUpwards(copy, Msg::SetUp, std::vector<float>{100.0f, 40.0f});
    }
  }

  World world;
  PhysicsWorld physics;
  AnimationSystem animation;
};

// Both worlds in turn, a batch of frames each, so both see the same machine state.
void BM_AirOverBareFrame(benchmark::State& state) {
  static Scene bare(false);
  static Scene air(true);
  using Clock = std::chrono::steady_clock;
  double airNs = 0.0, bareNs = 0.0;
  int64_t frames = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < 10; ++i) bare.world.Frame(kFrame);
    auto middle = Clock::now();
    for (int i = 0; i < 10; ++i) air.world.Frame(kFrame);
    auto end = Clock::now();
    bareNs += std::chrono::duration<double, std::nano>(middle - start).count();
    airNs += std::chrono::duration<double, std::nano>(end - middle).count();
    frames += 10;
  }
  state.counters["bare_frame_ms"] = bareNs / double(frames) / 1e6;
  state.counters["air_frame_ms"] = airNs / double(frames) / 1e6;
  state.counters["added_ms"] = (airNs - bareNs) / double(frames) / 1e6;
  state.counters["ratio"] = airNs / bareNs;
  // What was in the air at the end, so the figures are known to be of the full load.
  state.counters["jets"] = double(air.world.FindAll<FollowWaypointsNew>().size());
  state.counters["drones"] = double(air.world.FindAll<OrbController>().size());
  state.counters["rockets"] = double(air.world.FindAll<RocketNew>().size());
}
BENCHMARK(BM_AirOverBareFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
