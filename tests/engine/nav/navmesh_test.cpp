/*
 * Checks mesh building and the queries on a finished mesh directly, with no world or frames
 * involved. The query tests share one mesh of the wall field and ask it for paths, nearest points
 * and rays whose answers follow from the wall's measurements. Two tests build from other geometry:
 * some with nothing to stand on, and a ramp. The cache tests build the wall field repeatedly
 * against a directory of their own and read the build stats to see whether a mesh was loaded or
 * made anew.
 */
#include <unistd.h>
#include <filesystem>

#include <gtest/gtest.h>

#include "NavTestScenes.h"

namespace {

// One mesh serves the whole suite, so a test must not change it. The raw pointer owns it from
// release() until TearDownTestSuite deletes it.
class NavMeshTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetEcho(false);
    // A failed build leaves null here without a report, which is why each test first asserts that
    // the mesh exists.
    mesh = NavMeshBuilder::Build(WallField(), TestSettings()).release();
  }
  static void TearDownTestSuite() {
    delete mesh;
    mesh = nullptr;
  }
  static NavMesh* mesh;
};
NavMesh* NavMeshTest::mesh = nullptr;

TEST_F(NavMeshTest, BuildsSeveralTilesOverTheField) {
  ASSERT_NE(mesh, nullptr);
  // 40 m over 16 m tiles is 2.5, so three tiles each way.
  EXPECT_GE(mesh->TileCount(), 9);
  EXPECT_GT(mesh->PolygonCount(), 0);
}

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
  ASSERT_NE(mesh, nullptr);
  const Vec3 start{-6.0f, 0.0f, 2.0f}, end{6.0f, 0.0f, -2.0f};
  NavPath path;
  ASSERT_TRUE(mesh->FindPath(start, end, path));
  EXPECT_FALSE(path.error);
  // Three points are the least for a detour: start, one turn and end.
  ASSERT_GE(path.vectorPath.size(), 3u) << "a straight line would go through the wall";
  EXPECT_LT(FlatDistance(path.vectorPath.front(), start), 0.05f);
  EXPECT_LT(FlatDistance(path.vectorPath.back(), end), 0.05f);
  for (size_t i = 1; i < path.vectorPath.size(); ++i) {
    EXPECT_FALSE(CrossesWall(path.vectorPath[i - 1], path.vectorPath[i]))
        << "segment " << i << " cuts through the wall";
  }
  // Round one end of the wall: at least to z = 12 and back.
  EXPECT_GT(PathLength(path.vectorPath), 2.0f * std::hypot(6.0f, kWallHalfLength) - 1.0f);
  // A corner on top of the wall would have y near 3.
  for (const Vec3& corner : path.vectorPath) EXPECT_NEAR(corner.y, 0.0f, 0.15f);
}

TEST_F(NavMeshTest, UnreachableEndsAreErrors) {
  ASSERT_NE(mesh, nullptr);
  struct Case {
    const char* what;
    Vec3 end;
  };
  // The two ends fail for different reasons. The pen has floor inside, 6 m across, but no way in;
  // the other point has no ground near it at all.
  const Case cases[] = {
      {"inside the sealed pen", kPenCentre},
      {"far off the mesh", {80.0f, 0.0f, 80.0f}},
  };
  for (const Case& c : cases) {
    NavPath path;
    // Filled with a stray point first, to show that a failed search empties the path and does not
    // leave old corners behind.
    path.vectorPath = {Vec3(1.0f)};
    EXPECT_FALSE(mesh->FindPath({-6.0f, 0.0f, 0.0f}, c.end, path)) << c.what;
    EXPECT_TRUE(path.error) << c.what;
    EXPECT_TRUE(path.vectorPath.empty()) << c.what;
  }
}

TEST_F(NavMeshTest, SamplePositionFindsOnlyWalkableGround) {
  ASSERT_NE(mesh, nullptr);
  // Walls keep walkers an agent radius away, give or take a voxel.
  const float clearance =
      kWallHalfThickness + TestSettings().agentRadius - TestSettings().cellSize - 0.01f;
  struct Case {
    const char* what;
    Vec3 point;
    float maxDistance;
    bool found;
    float expectedDistanceAtLeast;
  };
  // The two searches from inside the wall differ only in reach: 3 m gets past the 0.49 m
  // clearance, 0.3 m does not. The last point is 40 m beyond the field's edge, with a reach of 5
  // m.
  const Case cases[] = {
      {"a metre above open ground", {5.0f, 1.0f, 5.0f}, 2.0f, true, 0.9f},
      {"inside the wall, searched widely", {0.0f, 0.0f, 0.0f}, 3.0f, true, clearance},
      {"inside the wall, searched narrowly", {0.0f, 0.0f, 0.0f}, 0.3f, false, 0.0f},
      {"far from any ground", {0.0f, 0.0f, 60.0f}, 5.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    NavHit hit;
    bool found = mesh->SamplePosition(c.point, c.maxDistance, hit);
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(hit.hit, c.found) << c.what;
    // A miss has no position worth checking.
    if (!found) continue;
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f) << c.what << ": on the ground, not the wall top";
    EXPECT_LE(hit.distance, c.maxDistance) << c.what;
    EXPECT_GE(hit.distance, c.expectedDistanceAtLeast) << c.what;
    EXPECT_GE(std::abs(hit.position.x), clearance) << c.what;
  }
}

TEST_F(NavMeshTest, RaycastStopsAtTheWallOnly) {
  ASSERT_NE(mesh, nullptr);
  NavHit hit;
  EXPECT_TRUE(mesh->Raycast({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, hit));
  EXPECT_TRUE(hit.hit);
  // The mesh ends an agent radius short of the wall face, so the ray stops near x = -0.7 after
  // about 4.3 m. The tolerance leaves room for a voxel of 0.2 m.
  EXPECT_NEAR(hit.position.x, -(kWallHalfThickness + TestSettings().agentRadius), 0.25f);
  EXPECT_LT(hit.normal.x, -0.9f);
  EXPECT_NEAR(hit.distance, 5.0f - kWallHalfThickness - TestSettings().agentRadius, 0.25f);

  // The same hit is passed in again while it still says true, so the check below also shows that a
  // clear ray resets it.
  EXPECT_FALSE(mesh->Raycast({-5.0f, 0.0f, 15.0f}, {5.0f, 0.0f, 15.0f}, hit))
      << "past the wall's end the way is open";
  EXPECT_FALSE(hit.hit);
}

TEST(NavMeshBuild, NothingWalkableGivesNoMesh) {
  Log::SetEcho(false);
  NavGeometry steep;
  steep.AddTriangles({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}}, {0, 1, 2});  // a vertical face
  EXPECT_EQ(NavMeshBuilder::Build(steep, TestSettings()), nullptr);
  // Empty input is to give null as well, not a mesh without tiles.
  EXPECT_EQ(NavMeshBuilder::Build(NavGeometry{}, TestSettings()), nullptr);
}

TEST(NavMeshBuild, HeightFieldFollowsTheTerrain) {
  Log::SetEcho(false);
  // A gentle ramp rising 1 m every 10 m along Z.
  const int columns = 21, rows = 21;
  std::vector<float> heights(size_t(columns * rows));
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      heights[size_t(row * columns + column)] = float(row) * 0.2f;
  NavGeometry g;
  // Points are 2 m apart and each row is 0.2 m higher, starting from z = -20. At z = 10 that is
  // row 15, so 3.0 m; at z = 15 it is row 17.5, so 3.5 m.
  g.AddHeightField({-20.0f, 0.0f, -20.0f}, columns, rows, {2.0f, 2.0f}, heights);
  auto mesh = NavMeshBuilder::Build(g, TestSettings());
  ASSERT_NE(mesh, nullptr);
  NavHit hit;
  ASSERT_TRUE(mesh->SamplePosition({0.0f, 10.0f, 10.0f}, 10.0f, hit));
  EXPECT_NEAR(hit.position.y, 3.0f, 0.2f);
  NavPath path;
  // The ends are given 0.5 m below and 1.5 m above the ramp; the path must still finish on its
  // surface.
  EXPECT_TRUE(mesh->FindPath({0.0f, 0.0f, -15.0f}, {0.0f, 5.0f, 15.0f}, path));
  EXPECT_NEAR(path.vectorPath.back().y, 3.5f, 0.2f);
}

class NavMeshCacheTest : public ::testing::Test {
 protected:
  // The process id keeps test runs side by side out of each other's files. Removing the directory
  // first makes the first build of each test a true miss, and clearing the log lets a test count
  // its own warnings.
  NavMeshCacheTest() {
    Log::SetEcho(false);
    Log::Clear();
    directory = std::filesystem::path(::testing::TempDir()) /
                ("salvo-nav-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    options.useCache = true;
    options.cacheDirectory = directory.string();
  }
  ~NavMeshCacheTest() override { std::filesystem::remove_all(directory); }
  std::unique_ptr<NavMesh> Build(const NavBuildSettings& settings, NavBuildStats& stats) {
    return NavMeshBuilder::Build(geometry, settings, options, &stats);
  }
  // Serves as a fingerprint of a mesh: the route round the wall, empty if none is found.
  static std::vector<Vec3> Corners(const NavMesh& mesh) {
    NavPath path;
    mesh.FindPath({-6.0f, 0.0f, 2.0f}, {6.0f, 0.0f, -2.0f}, path);
    return path.vectorPath;
  }
  std::filesystem::path directory;
  NavBuildOptions options;
  NavGeometry geometry = WallField();
};

TEST_F(NavMeshCacheTest, SecondBuildLoadsWhatTheFirstSaved) {
  NavBuildStats first, second;
  auto built = Build(TestSettings(), first);
  ASSERT_NE(built, nullptr);
  EXPECT_FALSE(first.fromCache);
  ASSERT_TRUE(std::filesystem::exists(first.cacheFile));
  EXPECT_EQ(std::filesystem::path(first.cacheFile).parent_path(), directory);

  auto loaded = Build(TestSettings(), second);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.cacheFile, first.cacheFile);
  EXPECT_EQ(loaded->TileCount(), built->TileCount());
  EXPECT_EQ(loaded->PolygonCount(), built->PolygonCount());
  // Compared exactly, with no tolerance: a mesh from the cache must give the very same corners as
  // the one it was saved from.
  EXPECT_EQ(Corners(*loaded), Corners(*built));
}

TEST_F(NavMeshCacheTest, KeyFollowsGeometryAndSettings) {
  NavBuildSettings wider = TestSettings();
  wider.agentRadius = 0.6f;
  NavGeometry moved = geometry;
  // Box 0 is the ground and box 1 the wall. A shift of 1 cm is far below the 0.2 m voxel but still
  // has to change the key.
  moved.boxes[1].center.x += 0.01f;
  const uint64_t key = NavMeshBuilder::Key(geometry, TestSettings());
  // A second, separately made field gives the same key, so the key depends on the content and not
  // on the object.
  EXPECT_EQ(key, NavMeshBuilder::Key(WallField(), TestSettings()));
  EXPECT_NE(key, NavMeshBuilder::Key(geometry, wider));
  EXPECT_NE(key, NavMeshBuilder::Key(moved, TestSettings()));

  NavBuildStats stats;
  Build(TestSettings(), stats);
  Build(wider, stats);
  EXPECT_FALSE(stats.fromCache) << "other settings must not load the first mesh";
}

TEST_F(NavMeshCacheTest, DamagedFileIsRebuiltAndReplaced) {
  NavBuildStats stats;
  ASSERT_NE(Build(TestSettings(), stats), nullptr);
  const std::string file = stats.cacheFile;
  // Cutting the file in half leaves it in place under its right name, so the loader has to notice
  // the damage from the contents.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);

  auto rebuilt = Build(TestSettings(), stats);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_FALSE(stats.fromCache);
  // Exactly one: the first build, which found no file, must not have warned.
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Warning), 1);
  EXPECT_FALSE(Corners(*rebuilt).empty());

  Build(TestSettings(), stats);
  EXPECT_TRUE(stats.fromCache) << "the rebuild wrote a good file again";
}

}  // namespace
