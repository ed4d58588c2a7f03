// What the engine core costs per call: a by-name message against a direct virtual call, and
// the per-frame hook over many behaviours.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace {

class Target : public Behaviour {
 public:
  float health = 100.0f;
  virtual void TakeDamage(float amount) { health -= amount; }
  void ApplyDamage(float amount) { TakeDamage(amount); }
  static void Reflect(ClassBuilder<Target>& c) { c.Operation<&Target::ApplyDamage>("ApplyDamage"); }
};

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

void Register() {
  RegisterClass<Target>("Target");
  RegisterClass<Ticker>("Ticker");
  Log::SetEcho(false);
}

// The baseline: the four receivers called directly through their virtual function.
void DirectVirtualCalls(benchmark::State& state) {
  Register();
  World world;
  SceneObject& object = world.CreateObject("enemy");
  std::vector<Target*> targets;
  for (int i = 0; i < 4; ++i) targets.push_back(object.AddBehaviour<Target>());
  for (auto _ : state) {
    for (Target* target : targets) {
      benchmark::DoNotOptimize(target);
      target->TakeDamage(1.0f);
    }
  }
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

class Bystander : public Behaviour {
 public:
  float armour = 0.0f;
};

// A typical enemy root: one receiver among four behaviours, against one direct call.
void ByNameMessageOneReceiver(benchmark::State& state) {
  Register();
  RegisterClass<Bystander>("Bystander");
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
  Target* target = world.CreateObject("enemy").AddBehaviour<Target>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(target);
    target->TakeDamage(1.0f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DirectVirtualCall);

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
  if (ns.count("PerFrameHook/10000"))
    std::printf("per-frame hook: %.2f ns per behaviour (goal <= 10 ns)\n",
                ns["PerFrameHook/10000"] / 10000.0);
  benchmark::Shutdown();
  return 0;
}
