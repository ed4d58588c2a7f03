#pragma once
// The navigation mesh: walkable polygons built from static geometry in square tiles, and the
// queries the game asks of it. Queries run on the main thread (one query object per mesh).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct NavGeometry;

// How the mesh is cut from the geometry. Distances in metres, angles in degrees.
struct NavBuildSettings {
  float agentRadius = 0.5f;    // walkable area keeps this far from walls
  float agentHeight = 2.0f;    // clearance needed under overhangs
  float maxClimb = 0.4f;       // highest step walked up or down
  float maxSlope = 45.0f;      // steepest walkable ground
  float cellSize = 0.25f;      // voxel size across
  float cellHeight = 0.2f;     // voxel size up
  float tileSize = 32.0f;      // side of one tile
  float minRegionArea = 4.0f;  // walkable islands smaller than this (square metres) are dropped
};

// Opaque polygon id; 0 is none.
using NavPolygon = uint64_t;

struct NavHit {
  Vec3 position{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  bool hit = false;
  NavPolygon polygon = 0;
};

struct NavPath {
  bool error = true;
  std::vector<Vec3> vectorPath;  // corners from start to end, both included
};

// A point held on the mesh, so following it frame to frame needs no search.
struct NavLocation {
  Vec3 position{0.0f};
  NavPolygon polygon = 0;
  uint32_t meshId = 0;  // the mesh the polygon belongs to
};

class NavMesh {
 public:
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;
  ~NavMesh();

  // Nearest walkable point within maxDistance of `point`; false when there is none.
  bool SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) const;
  // Corners of the shortest walkable path. The ends are snapped to the mesh within the query
  // extents. Error (returns false) when an end is off the mesh or the two are not connected.
  bool FindPath(const Vec3& start, const Vec3& end, NavPath& path) const;
  // Walks a straight line over the mesh from `start`; true, with the wall's point, normal and
  // distance, when an edge stops it before `end`. False also when `start` is off the mesh.
  bool Raycast(const Vec3& start, const Vec3& end, NavHit& hit) const;

  // Puts `point` on the mesh (nearest within the query extents).
  bool Locate(const Vec3& point, NavLocation& location) const;
  // Slides a held location towards `target`, staying on the mesh and taking its height.
  // Relocates first when the location belongs to another mesh.
  bool MoveAlongSurface(NavLocation& location, const Vec3& target) const;

  // Half size of the box searched to snap path ends and locations (default 2, 4, 2).
  Vec3 queryExtents{2.0f, 4.0f, 2.0f};

  const NavBuildSettings& Settings() const;
  uint32_t Id() const;  // unique per mesh made in this run
  int TileCount() const;
  int PolygonCount() const;
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;

 private:
  friend struct NavMeshAccess;
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

struct NavBuildOptions {
  bool useCache = false;
  std::string cacheDirectory;  // empty: $XDG_CACHE_HOME/salvo, else ~/.cache/salvo
  int threads = 0;             // 0: one per core
};

struct NavBuildStats {
  bool fromCache = false;
  int tiles = 0;
  int polygons = 0;
  int triangles = 0;
  double seconds = 0.0;
  std::string cacheFile;  // the file read or written, when the cache is on
};

class NavMeshBuilder {
 public:
  // Null (and a log line) when the geometry has nothing walkable.
  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry,
                                        const NavBuildSettings& settings,
                                        const NavBuildOptions& options = {},
                                        NavBuildStats* stats = nullptr);
  // Content key of a build: same geometry and settings, same key.
  static uint64_t Key(const NavGeometry& geometry, const NavBuildSettings& settings);
  static std::string DefaultCacheDirectory();
};
