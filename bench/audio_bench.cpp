// Audio: how fast recipes synthesize (seconds of sound per second of work), what a frame of
// many moving 3D sources costs on the null device, and that playing allocates nothing once
// warm. Heap allocations are counted by replacing the global operator new.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
const std::string kAssets =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();

std::string Recipe(const char* name) {
  std::ifstream file(kAssets + "/sounds/" + name + ".json");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

AudioSettings Headless() {
  AudioSettings settings;
  settings.headless = true;
  return settings;
}

void BM_SynthesizeRecipe(benchmark::State& state, const char* name) {
  std::string text = Recipe(name), error;
  SoundRecipeInfo info;
  if (!Audio::ReadRecipeInfo(text, info, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<int16_t> samples;
  for (auto _ : state) {
    Audio::SynthesizeRecipe(text, 0, samples, error);
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["sound_s_per_cpu_s"] =
      benchmark::Counter(info.length * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_SynthesizeRecipe, gunshot_rifle, "gunshot_rifle")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeRecipe, explosion, "explosion")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeRecipe, helicopter_rotor_loop, "helicopter_rotor_loop")
    ->Unit(benchmark::kMillisecond);

// Frames of N looping 3D sources circling a camera: the per-frame work of the voice pool.
void BM_FrameWithMovingSources(benchmark::State& state) {
  Log::SetEcho(false);
  World world(kAssets);
  AudioSystem audio(world, Headless());
  world.AddModule(&audio);
  SceneObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  std::vector<SceneObject*> speakers;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& object = world.CreateObject("speaker");
    auto* source = object.AddBehaviour<AudioSource>();
    source->clip = "car_engine_loop";
    source->loop = true;
    source->spatialBlend = 1.0f;
    source->Play();
    speakers.push_back(&object);
  }
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
  float angle = 0.0f;
  int64_t before = allocations.load();
  for (auto _ : state) {
    angle += 0.01f;
    for (size_t i = 0; i < speakers.size(); ++i)
      speakers[i]->transform.SetPosition(
          {10.0f * std::cos(angle + float(i)), 0.0f, 10.0f * std::sin(angle + float(i))});
    audio.Render();  // the audio share of a frame only
  }
  state.counters["voices"] = double(audio.VoicesInUse());
  state.counters["allocs_per_frame"] =
      double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_FrameWithMovingSources)->Arg(16)->Arg(64);

// A weapon's source firing again and again: Play and PlayOneShot on warm clips.
void BM_PlayOnAWarmSource(benchmark::State& state) {
  Log::SetEcho(false);
  World world(kAssets);
  AudioSystem audio(world, Headless());
  world.AddModule(&audio);
  auto* gun = world.CreateObject("gun").AddBehaviour<AudioSource>();
  gun->clip = "gunshot_machinegun";
  const AudioClip* shell = Audio::FindClip("shell_drop_1");
  gun->Play();
  gun->PlayOneShot(shell);
  int64_t before = allocations.load();
  for (auto _ : state) {
    gun->Play();
    gun->PlayOneShot(shell, 0.7f);
    audio.Render();
  }
  state.counters["allocs_per_shot"] =
      double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_PlayOnAWarmSource);

// The one-shot helper makes and later removes a scene object each time: its full price.
void BM_PlayClipAtPoint(benchmark::State& state) {
  Log::SetEcho(false);
  World world(kAssets);
  AudioSystem audio(world, Headless());
  world.AddModule(&audio);
  const AudioClip* step = Audio::FindClip("footstep_dirt_1");
  int64_t before = allocations.load();
  for (auto _ : state) {
    Audio::PlayClipAtPoint(step, {1, 0, 2}, 0.5f);
    world.Frame(0.05f);
  }
  state.counters["objects_alive"] = double(world.ObjectCount());
  state.counters["allocs_per_call"] =
      double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_PlayClipAtPoint);
}  // namespace

BENCHMARK_MAIN();
