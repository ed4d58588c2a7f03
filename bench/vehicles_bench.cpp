// Vehicle figures: the cost of one physics step with 20 cars driving in circles on the game
// map's terrain, against the same 20 bodies (mass, centre of mass, body box) resting there with
// no car controller or wheels, Bullet stepping them bare. Goal: the controllers add at most 50 %
// (ratio at most 1.5).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CarController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AllClasses.h"

namespace {

// Hears the bare twin's bumper trigger as the car's boarding behaviour hears the car's, so both
// sides pay for the trigger's contacts with the terrain (an unheard trigger is never paired).
class BumperListener : public Behaviour {
 public:
  void OnTriggerEnter(Collider&) override {}
  static void Reflect(ClassBuilder<BumperListener>&) {}
};

constexpr float kStep = 0.02f;
constexpr int kCars = 20;

// Both scenes on one terrain: the cars, and beside them the bare bodies, each set switched on
// in turn.
struct Scene {
  Scene() : world(SALVO_SOURCE_DIR "/assets"), physics(world) {
    RegisterAllClasses();
    RegisterClass<BumperListener>("BumperListener");
    Log::SetEcho(false);
    world.Time().fixedDeltaTime = kStep;
    world.AddModule(&input);
    world.Instantiate(*world.Template("WorldTerrain"));
    const SceneObject* sedan = world.Template("VehicleSedan");
    for (int i = 0; i < kCars; ++i) {
      Vec3 at(-190.0f + 20.0f * float(i), 0.03f, -9.0f);
      SceneObject& car = world.Instantiate(*sedan, at, Math::Euler(0.0f, 90.0f, 0.0f));
      cars.push_back(car.GetBehaviour<CarController>());
      // What the driver sees and hears is drawn per frame, not stepped: left out here.
      std::vector<Behaviour*> parts;
      car.GetBehavioursInChildren(parts, true);
      for (Behaviour* part : parts) {
        const std::string& kind = part->Class().name;
        if (kind == "WheelAlignment_Script" || kind == "RotatetWheel" || kind == "VehicleSounds")
          part->SetEnabled(false);
      }
      // The bare twin: the car's body without its controller and wheels.
      SceneObject& twin = world.CreateObject("Twin");
      twin.transform.SetPosition(at + Vec3(0.0f, 0.0f, -30.0f));
      auto* body = twin.AddBehaviour<Rigidbody>();
      body->mass = cars.back()->mass;
      body->centerOfMass = cars.back()->centerOfMass;
      body->drag = 0.02f;
      body->angularDrag = 0.6f;
      const auto* box = car.GetBehaviour<BoxCollider>();
      auto* twinBox = twin.AddBehaviour<BoxCollider>();
      twinBox->size = box->size;
      twinBox->center =
          box->center - Vec3(0.0f, 0.3f, 0.0f);  // on the ground, as the car on its wheels
      // The same bumper trigger the car carries.
      if (const Transform* bumper = car.transform.Find("Bumper")) {
        const auto* trigger = bumper->Owner().GetBehaviour<BoxCollider>();
        auto* twinTrigger = twin.AddBehaviour<BoxCollider>();
        twinTrigger->size = trigger->size;
        twinTrigger->center = trigger->center - Vec3(0.0f, 0.3f, 0.0f);
        twinTrigger->isTrigger = true;
        twin.AddBehaviour<BumperListener>();
      }
      twins.push_back(&twin);
    }
    // Past the moment a parked key car stops its engine once more.
    for (int i = 0; i < 150; ++i) world.Frame(kStep);
  }
  void ShowCars(bool carsOn) {
    for (CarController* car : cars) car->Owner().SetActive(carsOn);
    for (SceneObject* twin : twins) twin->SetActive(!carsOn);
    if (carsOn) {
      for (CarController* car : cars) {
        car->Body()->isKinematic = false;
        car->driveActive = car->controlsEnabled = true;
        if (auto* key = dynamic_cast<EngineStartCarController*>(car)) key->StartEngine();
      }
    }
  }
  // One physics step; every body kept awake so both sides simulate all 20.
  void Step(bool carsOn) {
    if (carsOn) {
      for (CarController* car : cars) {
        car->throttleInput = car->speed < 8.0f ? 0.6f : 0.0f;
        car->steerInput = 0.6f;
        car->Body()->WakeUp();
      }
    } else {
      for (SceneObject* twin : twins) twin->GetBehaviour<Rigidbody>()->WakeUp();
    }
    world.Frame(kStep);
  }

  World world;
  PhysicsWorld physics;
  InputSystem input;
  std::vector<CarController*> cars;
  std::vector<SceneObject*> twins;
};

// This thread's processor time in microseconds: the machine is shared, and a wall clock would
// count the time other programs had the core.
double CpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e6 + double(now.tv_nsec) * 1e-3;
}

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_CarsDriving(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.ShowCars(true);
  for (auto _ : state) scene.Step(true);
  state.SetItemsProcessed(state.iterations());
  float speed = 0.0f;
  for (CarController* car : scene.cars) speed += car->speed;
  state.counters["mean_speed_mps"] = speed / float(kCars);
}
// A fixed number of steps each, from the same start, so that their instruction counts compare.
constexpr int kCountedSteps = 500;
BENCHMARK(BM_CarsDriving)->Unit(benchmark::kMicrosecond)->Iterations(kCountedSteps);

void BM_BareBodies(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.ShowCars(false);
  for (auto _ : state) scene.Step(false);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBodies)->Unit(benchmark::kMicrosecond)->Iterations(kCountedSteps);

// Both in one run, step by step in turn, so the ratio sees the same machine load.
void BM_CarsOverBare(benchmark::State& state) {
  Scene& scene = TheScene();
  double ours = 0.0, bare = 0.0;
  int64_t steps = 0;
  for (auto _ : state) {
    scene.ShowCars(true);
    scene.Step(true);  // the switch itself, not timed
    double start = CpuMicroseconds();
    for (int i = 0; i < 50; ++i) scene.Step(true);
    double middle = CpuMicroseconds();
    scene.ShowCars(false);
    scene.Step(false);
    double restart = CpuMicroseconds();
    for (int i = 0; i < 50; ++i) scene.Step(false);
    double end = CpuMicroseconds();
    ours += middle - start;
    bare += end - restart;
    steps += 50;
  }
  state.counters["cars_us_per_step"] = ours / double(steps);
  state.counters["bare_us_per_step"] = bare / double(steps);
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_CarsOverBare)->Unit(benchmark::kMillisecond);

}  // namespace

// The scene is built before any benchmark runs, so that an instruction count of one benchmark
// alone (valgrind --tool=callgrind --toggle-collect='*BM_CarsDriving*', and the same for
// BM_BareBodies, each run on its own with --benchmark_filter) holds only its steps.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TheScene();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
