// Navigation figures on a 500 m rolling terrain with 300 buildings: build and cache-load time,
// path queries per second through our API and through bare Detour on the same mesh (and their
// ratio), the seeker's queued round trip, and the per-frame cost of 500 followers.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInternal.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/PathFollowing.h"

namespace {

// Both the height field and the objects placed later take their ground height from this one
// formula, so they agree at the grid points. Heights stay within 5.5 m of zero (4 + 1.5).
float TerrainHeight(float x, float z) {
  return 4.0f * std::sin(x * 0.013f) * std::cos(z * 0.011f) + 1.5f * std::sin(z * 0.05f + 1.0f);
}

// A square terrain `size` metres across, centred on the origin, with `buildings` boxes.
NavGeometry TestMap(float size, int buildings) {
  NavGeometry g;
  const float spacing = 2.0f;
  // One more point than there are cells: 500 m at 2 m spacing is 250 cells and 251 points a side,
  // so the last point lands on the far edge.
  const int points = int(size / spacing) + 1;
  const float half = size * 0.5f;
  std::vector<float> heights(size_t(points) * size_t(points));
  for (int row = 0; row < points; ++row)
    for (int column = 0; column < points; ++column)
      heights[size_t(row) * size_t(points) + size_t(column)] =
          TerrainHeight(-half + float(column) * spacing, -half + float(row) * spacing);
  g.AddHeightField({-half, 0.0f, -half}, points, points, {spacing, spacing}, heights);
  // The fixed seed gives the same buildings on each run, so timings from different runs compare
  // the same map.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-half + 10.0f, half - 10.0f), side(1.5f, 8.0f),
      tall(1.0f, 6.0f), turn(0.0f, 90.0f);
  for (int i = 0; i < buildings; ++i) {
    Vec3 at(place(random), 0.0f, place(random));
    Vec3 extents(side(random), tall(random), side(random));
    // The centre goes up by extents.y and down 2 m: with extents.y at 3 it sits 1 m above the
    // terrain there. The 2 m sinks the box, since the ground under it slopes.
    at.y = TerrainHeight(at.x, at.z) + extents.y - 2.0f;
    g.AddBox(at, extents, Math::Euler(0.0f, turn(random), 0.0f));
  }
  return g;
}

// Shared by the cache benchmark and BenchWorld, and deleted at the end of main, so each complete
// run starts by writing its own cache file.
std::filesystem::path CacheDirectory() {
  return std::filesystem::temp_directory_path() / "salvo-nav-bench";
}

struct Fixture {
  NavGeometry geometry = TestMap(500.0f, 300);
  NavBuildSettings settings;
  NavBuildStats stats;
  std::unique_ptr<NavMesh> mesh;
  // Start and end pairs on the mesh, near (10 to 100 m apart) and anywhere.
  std::vector<std::pair<Vec3, Vec3>> pairs[2];

  Fixture() {
    // These stats are the ones main prints in its summary, so this build's time is reported even
    // though no benchmark measures it.
    mesh = NavMeshBuilder::Build(geometry, settings, {}, &stats);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> anywhere(-240.0f, 240.0f);
    for (int kind = 0; kind < 2; ++kind) {
      // Draws until 512 pairs pass every test below; a rejected draw simply tries again. It
      // therefore needs a mesh with enough connected ground, or it would not end.
      while (pairs[kind].size() < 512) {
        NavHit a, b;
        Vec3 from(anywhere(random), 0.0f, anywhere(random));
        Vec3 to(anywhere(random), 0.0f, anywhere(random));
        if (kind == 0) {
          // Both points still have y = 0 here, so this is the distance on the ground plan.
          // Snapping to the mesh comes later and can shift it slightly.
          float distance = glm::distance(from, to);
          if (distance < 10.0f || distance > 100.0f) continue;
        }
        from.y = TerrainHeight(from.x, from.z);
        to.y = TerrainHeight(to.x, to.z);
        // Points with no mesh within 3 m are dropped. The snapped positions are what gets stored,
        // so timed queries start and end on the mesh.
        if (!mesh->SamplePosition(from, 3.0f, a) || !mesh->SamplePosition(to, 3.0f, b)) continue;
        NavPath path;
        // Keeps only pairs that FindPath can join, so the query benchmarks do not spend their time
        // on failed searches.
        if (!mesh->FindPath(a.position, b.position, path)) continue;
        pairs[kind].push_back({a.position, b.position});
      }
    }
  }
};

// Built on the first call and then kept. The benchmarks that use it call it before their timed
// loop, so its cost stays out of their figures.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Args: map size in metres, buildings on it, build threads (0: all cores).
void BM_Build(benchmark::State& state) {
  const NavGeometry geometry = TestMap(float(state.range(0)), int(state.range(1)));
  NavBuildOptions options;
  options.threads = int(state.range(2));
  NavBuildStats stats;
  for (auto _ : state)
    benchmark::DoNotOptimize(NavMeshBuilder::Build(geometry, {}, options, &stats));
  state.counters["tiles"] = stats.tiles;
  state.counters["polygons"] = stats.polygons;
}
// The larger map keeps the same building density: 1000 m has four times the area of 500 m, and
// 1200 is four times 300. Build times can thus be compared by area.
BENCHMARK(BM_Build)
    ->Args({500, 300, 0})
    ->Args({500, 300, 2})
    ->Args({500, 300, 1})
    ->Args({1000, 1200, 0})
    ->Args({1000, 1200, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LoadFromCache500m(benchmark::State& state) {
  Fixture& f = Shared();
  NavBuildOptions options;
  options.useCache = true;
  options.cacheDirectory = CacheDirectory().string();
  NavBuildStats stats;
  NavMeshBuilder::Build(f.geometry, f.settings, options, &stats);  // writes the file
  for (auto _ : state) {
    benchmark::DoNotOptimize(NavMeshBuilder::Build(f.geometry, f.settings, options, &stats));
    // Build rewrites stats each time, so this checks each load. Without it, a full rebuild would
    // be reported as a cache load.
    if (!stats.fromCache) state.SkipWithError("the cache was not used");
  }
}
BENCHMARK(BM_LoadFromCache500m)->Unit(benchmark::kMillisecond);

void BM_PathQuery(benchmark::State& state) {
  Fixture& f = Shared();
  // The argument shown as "far" indexes the fixture's pairs: 0 for the near ones, 1 for anywhere.
  const auto& pairs = f.pairs[state.range(0)];
  NavPath path;
  size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    f.mesh->FindPath(from, to, path);
    benchmark::DoNotOptimize(path.vectorPath.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PathQuery)->ArgName("far")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same work done straight on Detour: snap both ends, search, string-pull.
void BM_BareDetourPath(benchmark::State& state) {
  Fixture& f = Shared();
  const auto& pairs = f.pairs[state.range(0)];
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  // The second argument caps the nodes a search may open. The mesh and filter are the ones NavMesh
  // itself holds, so the ratio compares the calls and not the data.
  query->init(NavMeshAccess::Detour(*f.mesh), 8192);
  const dtQueryFilter* filter = NavMeshAccess::Filter(*f.mesh);
  const float extents[3] = {2.0f, 4.0f, 2.0f};
  // Allocated once outside the loop. The sizes must match the limits passed below, 2048 polygons
  // and 512 corners of three floats, because Detour writes up to those limits.
  std::vector<dtPolyRef> polygons(2048);
  std::vector<float> corners(512 * 3);
  size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Detour reads three floats from this address, which relies on x, y and z lying next to each
    // other in Vec3.
    query->findNearestPoly(&from.x, extents, filter, &startRef, start);
    query->findNearestPoly(&to.x, extents, filter, &endRef, end);
    int polygonCount = 0, cornerCount = 0;
    query->findPath(startRef, endRef, start, end, filter, polygons.data(), &polygonCount, 2048);
    query->findStraightPath(start, end, polygons.data(), polygonCount, corners.data(), nullptr,
                            nullptr, &cornerCount, 512);
    benchmark::DoNotOptimize(corners.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_BareDetourPath)->ArgName("far")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A world whose NavSystem holds the test map (loaded from the cache the fixture wrote).
struct BenchWorld {
  // Must stay declared before nav, which is constructed from it and has to be destroyed first.
  World world{CacheDirectory().string()};  // no scenes there
  NavSystem nav{world};
  BenchWorld() {
    RegisterNavClasses();
    NavBuildOptions options;
    options.useCache = true;
    options.cacheDirectory = CacheDirectory().string();
    // The first build with the cache on writes the file and later ones can load it. Either way it
    // happens in the constructor, ahead of any timed loop.
    nav.Build(Shared().geometry, Shared().settings, options);
  }
};

constexpr int kSeekerBatch = 64;

// Queue a batch, serve it, deliver the callbacks: the seeker's whole round trip per path.
void BM_SeekerPath(benchmark::State& state) {
  BenchWorld bench;
  // The count limit equals the batch and the time budget is 1000 seconds, so neither should stop
  // one ServePaths call from clearing the whole queue.
  bench.nav.maxPathsPerFrame = kSeekerBatch;
  bench.nav.pathBudgetMilliseconds = 1e6f;
  std::vector<Seeker*> seekers;
  for (int i = 0; i < kSeekerBatch; ++i)
    seekers.push_back(bench.world.CreateObject("seeker").AddBehaviour<Seeker>());
  const auto& pairs = Shared().pairs[0];
  size_t next = 0;
  int delivered = 0;
  for (auto _ : state) {
    for (Seeker* seeker : seekers) {
      const auto& [from, to] = pairs[next++ % pairs.size()];
      seeker->StartPath(from, to, [&delivered](const NavPath&) { ++delivered; });
    }
    bench.nav.ServePaths();
  }
  // Each queued path must have called back exactly once: 100 iterations need 6400 deliveries.
  // Otherwise the time per path would be divided by work that was not done.
  if (delivered != int(state.iterations()) * kSeekerBatch) state.SkipWithError("paths lost");
  state.SetItemsProcessed(int64_t(state.iterations()) * kSeekerBatch);
}
BENCHMARK(BM_SeekerPath)->Unit(benchmark::kMicrosecond);

// Circles the map's middle, so followers chase a target that keeps moving.
class Circler : public Behaviour {
 public:
  void Update() override {
    // At a radius of 60 m, 0.05 radians a second is 3 m/s, a little under the followers' 3.5 m/s,
    // so they can gain on it.
    angle += 0.05f * Time::DeltaTime();
    Vec3 at(centre.x + 60.0f * std::cos(angle), 0.0f, centre.z + 60.0f * std::sin(angle));
    at.y = TerrainHeight(at.x, at.z);
    GetTransform().SetPosition(at);
  }
  Vec3 centre{0.0f};
  float angle = 0.0f;
};

void BM_Followers500(benchmark::State& state) {
  BenchWorld bench;
  RegisterClass<Circler>("Circler");
  std::vector<SceneObject*> targets;
  for (int i = 0; i < 10; ++i) {
    SceneObject& target = bench.world.CreateObject("target");
    auto* circler = target.AddBehaviour<Circler>();
    // Lays the ten circles out in two rows of five: i = 7 gives x = 2 * 80 - 160 = 0 and z = 1 *
    // 160 - 80 = 80. The integer division picks the row.
    circler->centre = Vec3(float(i % 5) * 80.0f - 160.0f, 0.0f, float(i / 5) * 160.0f - 80.0f);
    circler->angle = float(i);
    targets.push_back(&target);
  }
  std::mt19937 random(3);
  std::uniform_real_distribution<float> around(-100.0f, 100.0f);
  // The counter moves only when a walker is placed, so a rejected spot is drawn again for the same
  // target. The result is exactly 500 walkers, 50 to each target.
  for (int i = 0; i < 500;) {
    SceneObject* target = targets[size_t(i) % targets.size()];
    const Vec3 centre = target->GetBehaviour<Circler>()->centre;
    // x can reach 260, past the map's edge at 250; a spot with no mesh within 3 m is then refused
    // below.
    Vec3 at(centre.x + around(random), 0.0f, centre.z + around(random));
    at.y = TerrainHeight(at.x, at.z);
    NavHit spot;
    if (!bench.nav.Mesh()->SamplePosition(at, 3.0f, spot)) continue;
    SceneObject& walker = bench.world.CreateObject("zombie");
    walker.transform.SetPosition(spot.position);
    walker.AddBehaviour<Seeker>();
    auto* follower = walker.AddBehaviour<PathFollower>();
    follower->speed = 3.5f;
    follower->target = target;
    ++i;
  }
  // Two simulated seconds run untimed, so start-up work and the first path requests do not count
  // as a normal frame.
  for (int frame = 0; frame < 120; ++frame) bench.world.Frame(1.0f / 60.0f);
  for (auto _ : state) bench.world.Frame(1.0f / 60.0f);
  state.counters["followers"] = 500;
}
BENCHMARK(BM_Followers500)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (in its own unit) for the ratios.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Failed runs are left out, so the summary skips their lines. If a name is reported more than
    // once, the last time wins.
    for (const Run& run : runs)
      if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Gives 0 for a benchmark that was filtered out or failed; the checks for > 0 below then drop
  // its line and avoid dividing by zero.
  auto time = [&](const std::string& name) {
    auto found = reporter.times.find(name);
    return found == reporter.times.end() ? 0.0 : found->second;
  };
  const Fixture& f = Shared();
  std::printf("\nTest map: 500 m terrain, 300 buildings: %d tiles, %d polygons, built in %.0f ms\n",
              f.stats.tiles, f.stats.polygons, f.stats.seconds * 1000.0);
  for (const char* far : {"0", "1"}) {
    // Both benchmarks report microseconds, so 1e6 / ours is queries per second: 50 us gives 20000.
    // Changing their Unit would break this.
    double ours = time(std::string("BM_PathQuery/far:") + far);
    double bare = time(std::string("BM_BareDetourPath/far:") + far);
    if (ours > 0.0 && bare > 0.0)
      std::printf(
          "Paths %s: %.0f queries/s through NavMesh::FindPath, %.0f through bare Detour; "
          "ratio %.2fx (goal: within 1.30x)\n",
          far[0] == '0' ? "10-100 m" : "anywhere", 1e6 / ours, 1e6 / bare, ours / bare);
  }
  // One iteration serves a whole batch, so 640 us is 10 us a path. It is set against the near
  // pairs because the seekers use those too.
  double seeker = time("BM_SeekerPath") / kSeekerBatch;
  double bareNear = time("BM_BareDetourPath/far:0");
  if (seeker > 0.0 && bareNear > 0.0)
    std::printf(
        "Seeker round trip (queue, serve, callback), 10-100 m: %.1f us a path; ratio to "
        "bare Detour %.2fx (goal: within 1.30x)\n",
        seeker, seeker / bareNear);
  double followers = time("BM_Followers500");
  if (followers > 0.0)
    std::printf("500 followers chasing moving targets: %.3f ms a frame (%.2f us each)\n",
                followers / 1000.0, followers / 500.0);
  std::error_code error;
  // The error_code form does not throw for file system errors, so a failed clean-up cannot spoil a
  // finished run.
  std::filesystem::remove_all(CacheDirectory(), error);
  return 0;
}
