// What the engine core costs per call: a by-name message against a direct virtual call, sent to
// an object and sent up from a hit collider to its root as damage travels, and the per-frame
// hook over many behaviours.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

// What the baselines call through. Two classes answer it and the pointer is hidden from the
// optimiser, so the compiler cannot tell which body runs: each call stays a real virtual call.
class Damageable {
 public:
  virtual ~Damageable() = default;
  virtual void TakeDamage(float amount) = 0;
};

namespace {

class Target : public Behaviour, public Damageable {
 public:
  float health = 100.0f;
  void TakeDamage(float amount) override { health -= amount; }
  void ApplyDamage(float amount) { TakeDamage(amount); }
  static void Reflect(ClassBuilder<Target>& c) { c.Operation<&Target::ApplyDamage>("ApplyDamage"); }
};

// A head marker: flags the hit and lets the root's health do the rest.
class HeadMarker : public Behaviour, public Damageable {
 public:
  bool headshot = false;
  void TakeDamage(float) override { headshot = true; }
  void ApplyDamage(float amount) { TakeDamage(amount); }
  static void Reflect(ClassBuilder<HeadMarker>& c) {
    c.Operation<&HeadMarker::ApplyDamage>("ApplyDamage");
  }
};

// One real virtual call.
void CallVirtual(Damageable* receiver) {
  benchmark::DoNotOptimize(receiver);
  receiver->TakeDamage(1.0f);
}

class Bystander : public Behaviour {
 public:
  float armour = 0.0f;
};

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

void Register() {
  RegisterClass<Target>("Target");
  RegisterClass<HeadMarker>("HeadMarker");
  RegisterClass<Bystander>("Bystander");
  RegisterClass<Ticker>("Ticker");
  Log::SetEcho(false);
}

// The baseline: the four receivers called directly through their virtual function.
void DirectVirtualCalls(benchmark::State& state) {
  Register();
  World world;
  SceneObject& object = world.CreateObject("enemy");
  std::vector<Damageable*> targets;
  for (int i = 0; i < 4; ++i) targets.push_back(object.AddBehaviour<Target>());
  for (auto _ : state)
    for (Damageable* target : targets) CallVirtual(target);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DirectVirtualCalls);

// The same four receivers reached by name: "ApplyDamage" to an object with four behaviours.
void ByNameMessage(benchmark::State& state) {
  Register();
  World world;
  SceneObject& object = world.CreateObject("enemy");
  for (int i = 0; i < 4; ++i) object.AddBehaviour<Target>();
  const Name message("ApplyDamage");
  for (auto _ : state) SendMessage(object, message, 1.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ByNameMessage);

// A typical enemy root: one receiver among four behaviours, against one direct call.
void ByNameMessageOneReceiver(benchmark::State& state) {
  Register();
  World world;
  SceneObject& object = world.CreateObject("enemy");
  for (int i = 0; i < 3; ++i) object.AddBehaviour<Bystander>();
  object.AddBehaviour<Target>();
  const Name message("ApplyDamage");
  for (auto _ : state) SendMessage(object, message, 1.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ByNameMessageOneReceiver);

void DirectVirtualCall(benchmark::State& state) {
  Register();
  World world;
  Damageable* target = world.CreateObject("enemy").AddBehaviour<Target>();
  for (auto _ : state) CallVirtual(target);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DirectVirtualCall);

// A zombie's head hit: the head marker on the hit collider's object, then the health on the
// root three levels up (one receiver among four behaviours), as two direct virtual calls...
struct ZombieRig {
  explicit ZombieRig(World& world)
      : root(world.CreateObject("Zombie")),
        spine(world.CreateObject("Spine", &world.CreateObject("Hips", &root.transform).transform)),
        head(world.CreateObject("HeadHit", &spine.transform)) {
    for (int i = 0; i < 3; ++i) root.AddBehaviour<Bystander>();
    health = root.AddBehaviour<Target>();
    marker = head.AddBehaviour<HeadMarker>();
  }
  SceneObject& root;
  SceneObject& spine;
  SceneObject& head;
  Damageable* health = nullptr;
  Damageable* marker = nullptr;
};

void DirectVirtualCallsUpwards(benchmark::State& state) {
  Register();
  World world;
  ZombieRig zombie(world);
  for (auto _ : state) {
    CallVirtual(zombie.marker);
    CallVirtual(zombie.health);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DirectVirtualCallsUpwards);

// ... and as "ApplyDamage" sent upwards from the hit collider's object.
void ByNameMessageUpwards(benchmark::State& state) {
  Register();
  World world;
  ZombieRig zombie(world);
  const Name message("ApplyDamage");
  for (auto _ : state) SendMessageUpwards(zombie.head, message, 1.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ByNameMessageUpwards);

void PerFrameHook(benchmark::State& state) {
  Register();
  World world;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateObject("ticker").AddBehaviour<Ticker>();
  world.Frame(1.0f / 60.0f);  // first frame runs the Start hooks
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(PerFrameHook)->Arg(10000);

}  // namespace

// Keeps each run's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
};

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& ns = reporter.nanoseconds;
  if (ns.count("ByNameMessage") && ns.count("DirectVirtualCalls"))
    std::printf("by-name send to 4 receivers / 4 direct virtual calls: %.1fx (goal <= 5x)\n",
                ns["ByNameMessage"] / ns["DirectVirtualCalls"]);
  if (ns.count("ByNameMessageOneReceiver") && ns.count("DirectVirtualCall"))
    std::printf("by-name send to 1 receiver of 4 / 1 direct virtual call: %.1fx (goal <= 5x)\n",
                ns["ByNameMessageOneReceiver"] / ns["DirectVirtualCall"]);
  if (ns.count("ByNameMessageUpwards") && ns.count("DirectVirtualCallsUpwards"))
    std::printf("by-name send upwards through 4 objects / 2 direct virtual calls: %.1fx\n",
                ns["ByNameMessageUpwards"] / ns["DirectVirtualCallsUpwards"]);
  if (ns.count("PerFrameHook/10000"))
    std::printf("per-frame hook: %.2f ns per behaviour (goal <= 10 ns)\n",
                ns["PerFrameHook/10000"] / 10000.0);
  benchmark::Shutdown();
  return 0;
}
