/*
 * Turns triangles and solid boxes into a tiled Detour navigation mesh. Build first tries a cache
 * file named after a hash of the geometry and settings. Failing that, it marks walkable triangles,
 * sizes the tile grid, sorts the geometry into tiles and lets several threads run Recast on one
 * tile at a time. The finished tiles are added to the mesh on the calling thread, and the result
 * is saved for the next run. The threads share one Input that must be complete before they start,
 * and each result goes to its own slot.
 */
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInternal.h"

namespace {

// Bumped whenever the build or the file layout changes, so old cache files are not read.
constexpr uint64_t kFormatVersion = 1;
// Eight raw bytes with no terminator, so they are compared with memcmp and not as a string.
constexpr char kCacheMagic[8] = {'S', 'A', 'L', 'V', 'O', 'N', 'A', 'V'};
constexpr int kVertsPerPolygon = 6;

// Derived Recast parameters, in voxels.
struct TileConfig {
  rcConfig rc{};
  int tileCells = 0;
  float tileWorld = 0.0f;
};

// Height and radius round up and climb rounds down, so voxel rounding does not let an agent
// through where it would not fit. With cells of 0.25 by 0.25, a height of 1.9 gives 8 voxels, a
// climb of 0.4 gives 1 and a radius of 0.5 gives 2.
TileConfig MakeConfig(const NavBuildSettings& s, const float* bmin, const float* bmax) {
  TileConfig t;
  rcConfig& c = t.rc;
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.maxSlope;
  c.walkableHeight = int(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = int(std::floor(s.maxClimb / c.ch));
  c.walkableRadius = int(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = int(12.0f / c.cs);
  c.maxSimplificationError = 1.3f;
  // Areas are given in square world units and Recast wants cells, hence the division by the cell's
  // area: 2 units at a cell size of 0.25 make 32 cells.
  c.minRegionArea = int(s.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = int(20.0f / (c.cs * c.cs));
  c.maxVertsPerPoly = kVertsPerPolygon;
  c.detailSampleDist = c.cs * 6.0f;
  c.detailSampleMaxError = c.ch;
  t.tileCells = std::max(8, int(std::lround(s.tileSize / c.cs)));
  // Taken from the whole number of cells and not from the setting, so neighbouring tiles meet on a
  // cell edge. A tile size of 32 with 0.3 cells gives 107 cells, so a tile is really 32.1 wide.
  t.tileWorld = float(t.tileCells) * c.cs;
  c.tileSize = t.tileCells;
  // The border lets a tile see the ground around it, so that erosion by the agent's radius does
  // not eat into edges shared with a neighbour. A radius of 2 cells gives a border of 5, and a
  // 128-cell tile is then rasterized 138 cells wide.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.width;
  rcVcopy(c.bmin, bmin);
  rcVcopy(c.bmax, bmax);
  return t;
}

// Owns what one tile's build allocates, so every exit path frees it.
struct TileWork {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polygons = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~TileWork() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polygons);
    rcFreePolyMeshDetail(detail);
  }
};

// A plain block from Detour's allocator with no destructor: it must either be handed to a mesh or
// be released with dtFree. Null data stands for a tile with nothing in it.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
};

// Shared by the worker threads, which only read it. It holds references, so the geometry and
// settings must outlive it. Buckets are indexed by z * tilesX + x.
struct Input {
  const NavGeometry& geometry;
  const NavBuildSettings& settings;
  std::vector<unsigned char> areas;            // per triangle
  std::vector<std::vector<int>> buckets = {};  // triangles touching each tile (with its border)
  std::vector<std::vector<int>> boxBuckets = {};
  TileConfig config = {};
  int tilesX = 0, tilesZ = 0;
  float bmin[3] = {}, bmax[3] = {};
};

// World-space bounds of a box.
void BoxBounds(const NavSolidBox& box, Vec3& low, Vec3& high) {
  glm::mat3 axes = glm::mat3_cast(box.rotation);
  Vec3 reach(0.0f);
  // Each rotated axis adds its absolute extent along the world axes. A box with half extents of 1
  // turned 45 degrees about the vertical reaches 0.707 + 0.707 = 1.414 in x and z, and still 1 in
  // y.
  for (int axis = 0; axis < 3; ++axis) reach += glm::abs(axes[axis]) * box.halfExtents[axis];
  low = box.center - reach;
  high = box.center + reach;
}

// Fills each column whose centre line passes through the box, from where the line enters it
// to where it leaves; the span's top is walkable when the face it leaves by is flat enough.
void RasterizeBox(rcContext& ctx, const NavSolidBox& box, const rcConfig& cfg, float minUp,
                  rcHeightfield& solid) {
  const glm::mat3 axes = glm::mat3_cast(box.rotation);
  // The transpose of a rotation matrix is its inverse, so this takes world directions into box
  // space.
  const glm::mat3 toLocal = glm::transpose(axes);
  const Vec3 up = toLocal * Math::kUp;  // the column's direction in box space
  Vec3 low, high;
  BoxBounds(box, low, high);
  // The loop covers the cells under the box's bounds, cut to this tile's grid; the bounds of a
  // rotated box are loose, so the test per column below still decides.
  const int x0 = std::max(0, int(std::floor((low.x - cfg.bmin[0]) / cfg.cs)));
  const int x1 = std::min(cfg.width - 1, int(std::floor((high.x - cfg.bmin[0]) / cfg.cs)));
  const int z0 = std::max(0, int(std::floor((low.z - cfg.bmin[2]) / cfg.cs)));
  const int z1 = std::min(cfg.height - 1, int(std::floor((high.z - cfg.bmin[2]) / cfg.cs)));
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const Vec3 column(cfg.bmin[0] + (float(x) + 0.5f) * cfg.cs, 0.0f,
                        cfg.bmin[2] + (float(z) + 0.5f) * cfg.cs);
      // The line is start + up * t. As it begins at world height 0 and climbs one unit per t, the
      // t values found below are world heights.
      const Vec3 start = toLocal * (column - box.center);  // box space at world height 0
      float enter = -FLT_MAX, leave = FLT_MAX;
      int leaveAxis = 1;
      bool inside = true;
      for (int axis = 0; axis < 3 && inside; ++axis) {
        const float h = box.halfExtents[axis];
        // The line runs parallel to this pair of faces, so dividing would blow up. It either lies
        // between them for its whole length or misses the box.
        if (std::abs(up[axis]) < 1e-6f) {
          inside = std::abs(start[axis]) <= h;
          continue;
        }
        // Heights where the line crosses the two faces of this axis. For an upright box centred at
        // height 1 with a half extent of 0.5, start is -1, so a is 0.5 and b is 1.5.
        float a = (-h - start[axis]) / up[axis], b = (h - start[axis]) / up[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        // The lowest exit over the three axes is where the line leaves the box, and its axis tells
        // which face is the top here.
        if (b < leave) {
          leave = b;
          leaveAxis = axis;
        }
        inside = enter < leave;
      }
      if (!inside) continue;
      // Of the two faces on that axis, the line leaves by the one whose normal points upwards, so
      // the sign follows the column's direction.
      const Vec3 exitNormal = axes[leaveAxis] * (up[leaveAxis] > 0.0f ? 1.0f : -1.0f);
      const unsigned char area = exitNormal.y >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA;
      // Clamped to Recast's span range, with the top kept at least one voxel above the bottom so
      // that a very thin box still leaves a span. With a floor at 0 and 0.25 voxels, heights 0.5
      // to 1.5 become voxels 2 to 7.
      const int bottom =
          std::clamp(int(std::floor((enter - cfg.bmin[1]) / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
      // The voxel above the top, as the triangle rasterizer rounds a flat surface.
      const int top = std::clamp(int(std::floor((leave - cfg.bmin[1]) / cfg.ch)) + 1, bottom + 1,
                                 RC_SPAN_MAX_HEIGHT);
      rcAddSpan(&ctx, solid, x, z, (unsigned short)bottom, (unsigned short)top, area,
                cfg.walkableClimb);
    }
  }
}

// Runs the Recast steps for one tile and packs the result for Detour. An empty result covers both
// a tile without walkable ground and a step that failed; the caller treats them alike.
TileData BuildTile(const Input& in, int tx, int tz, rcContext& ctx) {
  const std::vector<int>& triangles = in.buckets[size_t(tz * in.tilesX + tx)];
  const std::vector<int>& boxes = in.boxBuckets[size_t(tz * in.tilesX + tx)];
  if (triangles.empty() && boxes.empty()) return {};
  rcConfig cfg = in.config.rc;
  const float tileWorld = in.config.tileWorld;
  // Only x and z are narrowed to the tile and its border. The vertical bounds stay those of the
  // whole geometry, so voxel heights mean the same in each tile.
  cfg.bmin[0] = in.bmin[0] + float(tx) * tileWorld - float(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] = in.bmin[2] + float(tz) * tileWorld - float(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = in.bmin[0] + float(tx + 1) * tileWorld + float(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] = in.bmin[2] + float(tz + 1) * tileWorld + float(cfg.borderSize) * cfg.cs;

  TileWork w;
  w.solid = rcAllocHeightfield();
  if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
    return {};
  const std::vector<Vec3>& vertices = in.geometry.vertices;
  const std::vector<int>& indices = in.geometry.indices;
  for (int triangle : triangles) {
    const int* corner = &indices[size_t(triangle) * 3];
    // Steep triangles are drawn too, with a null area, because they still block the way and limit
    // headroom.
    rcRasterizeTriangle(&ctx, &vertices[size_t(corner[0])].x, &vertices[size_t(corner[1])].x,
                        &vertices[size_t(corner[2])].x, in.areas[size_t(triangle)], *w.solid,
                        cfg.walkableClimb);
  }
  const float minUp = std::cos(in.settings.maxSlope * Math::kDeg2Rad);
  for (int box : boxes) RasterizeBox(ctx, in.geometry.boxes[size_t(box)], cfg, minUp, *w.solid);
  // The order matters: the first filter makes low obstacles such as kerbs walkable again, and the
  // ledge and headroom filters must come after it to be able to rule those spans out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

  w.compact = rcAllocCompactHeightfield();
  if (!w.compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.compact))
    return {};
  // The compact form replaces the solid one, so its memory is returned early. The pointer is
  // nulled because TileWork's destructor frees it again otherwise.
  rcFreeHeightField(w.solid);
  w.solid = nullptr;
  // Pulls the walkable area back from walls and drops by the agent's radius, so the agent's centre
  // can follow the polygon edges. It has to precede the distance field and regions, which are
  // built from what is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact)) return {};
  if (!rcBuildDistanceField(&ctx, *w.compact)) return {};
  if (!rcBuildRegions(&ctx, *w.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return {};

  w.contours = rcAllocContourSet();
  if (!w.contours ||
      !rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours))
    return {};
  if (w.contours->nconts == 0) return {};
  w.polygons = rcAllocPolyMesh();
  if (!w.polygons || !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.polygons))
    return {};
  w.detail = rcAllocPolyMeshDetail();
  if (!w.detail || !rcBuildPolyMeshDetail(&ctx, *w.polygons, *w.compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *w.detail))
    return {};
  rcPolyMesh& pm = *w.polygons;
  // Detour indexes a tile's vertices with 16 bits and refuses a tile with 0xffff or more.
  if (pm.npolys == 0 || pm.nverts >= 0xffff) return {};
  // A surface's span ends in the voxel above it, and the detail points are lifted one voxel
  // more; lowered here so walkers held on the mesh stand on the ground (within a voxel).
  for (int i = 0; i < w.detail->nverts; ++i) w.detail->verts[i * 3 + 1] -= 2.0f * cfg.ch;
  for (int i = 0; i < pm.npolys; ++i) {
    // The flag is read from the area before the area is reset. Afterwards all polygons share area
    // 0, and the flag alone tells which can be walked on.
    pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kNavWalkableFlag : 0;
    pm.areas[i] = 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = w.detail->meshes;
  params.detailVerts = w.detail->verts;
  params.detailVertsCount = w.detail->nverts;
  params.detailTris = w.detail->tris;
  params.detailTriCount = w.detail->ntris;
  // Detour takes these three in world units, unlike the voxel counts in the Recast configuration.
  params.walkableHeight = in.settings.agentHeight;
  params.walkableRadius = in.settings.agentRadius;
  params.walkableClimb = in.settings.maxClimb;
  params.tileX = tx;
  // Detour's second tile axis is called y but runs along world z.
  params.tileY = tz;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  // Polygon vertices are stored in voxels counted from this corner, so lowering it brings them all
  // down by one voxel. The detail vertices are already in world units and were lowered above.
  params.bmin[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  TileData out;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return {};
  return out;
}

// Walkable when flat enough, whichever way the triangle faces.
std::vector<unsigned char> MarkWalkable(const NavGeometry& g, float maxSlope) {
  // The upward part of a unit normal is the cosine of the slope: a limit of 45 degrees asks for at
  // least 0.707.
  const float minUp = std::cos(maxSlope * Math::kDeg2Rad);
  std::vector<unsigned char> areas(size_t(g.TriangleCount()), RC_NULL_AREA);
  for (size_t t = 0; t < areas.size(); ++t) {
    const Vec3& a = g.vertices[size_t(g.indices[t * 3])];
    const Vec3& b = g.vertices[size_t(g.indices[t * 3 + 1])];
    const Vec3& c = g.vertices[size_t(g.indices[t * 3 + 2])];
    Vec3 normal = glm::cross(b - a, c - a);
    float length = glm::length(normal);
    // A triangle with next to no area has no usable normal; it stays unwalkable and the division
    // is skipped.
    if (length > 1e-9f && std::abs(normal.y) / length >= minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

// Adds an item to each tile its bounds touch, widened by the border because a tile also rasterizes
// that strip. With 32-unit tiles from 0 and a border of 1.25, an item from x 31 to 31.5 gives
// tiles 0 and 1, as 32.75 lies past the edge.
void Bin(Input& in, const Vec3& low, const Vec3& high, std::vector<std::vector<int>>& buckets,
         int item) {
  const float border = float(in.config.rc.borderSize) * in.config.rc.cs;
  const float tileWorld = in.config.tileWorld;
  int x0 = std::max(0, int(std::floor((low.x - border - in.bmin[0]) / tileWorld)));
  int x1 = std::min(in.tilesX - 1, int(std::floor((high.x + border - in.bmin[0]) / tileWorld)));
  int z0 = std::max(0, int(std::floor((low.z - border - in.bmin[2]) / tileWorld)));
  int z1 = std::min(in.tilesZ - 1, int(std::floor((high.z + border - in.bmin[2]) / tileWorld)));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) buckets[size_t(z * in.tilesX + x)].push_back(item);
}

void BinGeometry(Input& in) {
  const NavGeometry& g = in.geometry;
  in.buckets.assign(size_t(in.tilesX) * size_t(in.tilesZ), {});
  in.boxBuckets.assign(in.buckets.size(), {});
  for (int t = 0; t < g.TriangleCount(); ++t) {
    Vec3 low(FLT_MAX), high(-FLT_MAX);
    for (int k = 0; k < 3; ++k) {
      const Vec3& v = g.vertices[size_t(g.indices[size_t(t) * 3 + size_t(k)])];
      low = glm::min(low, v);
      high = glm::max(high, v);
    }
    Bin(in, low, high, in.buckets, t);
  }
  for (size_t b = 0; b < g.boxes.size(); ++b) {
    Vec3 low, high;
    BoxBounds(g.boxes[b], low, high);
    Bin(in, low, high, in.boxBuckets, int(b));
  }
}

// Covers all vertices and boxes. On empty geometry the bounds would stay inverted, so Build turns
// that away first.
void GeometryBounds(const NavGeometry& g, float* bmin, float* bmax) {
  Vec3 low(FLT_MAX), high(-FLT_MAX);
  for (const Vec3& v : g.vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  for (const NavSolidBox& box : g.boxes) {
    Vec3 boxLow, boxHigh;
    BoxBounds(box, boxLow, boxHigh);
    low = glm::min(low, boxLow);
    high = glm::max(high, boxHigh);
  }
  rcVcopy(bmin, &low.x);
  rcVcopy(bmax, &high.x);
}

// The smallest number of bits that can number count items: 1 gives 0, 5 gives 3 and 8 gives 3.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// More tile bits mean fewer polygons per tile. A 5 by 4 grid has 20 tiles, which takes 5 bits: 32
// tile slots and 2^17 polygons in each. The cap of 14 keeps at least 8 bits, or 256 polygons, for
// a tile.
dtNavMeshParams MeshParams(const Input& in) {
  dtNavMeshParams params{};
  rcVcopy(params.orig, in.bmin);
  params.tileWidth = in.config.tileWorld;
  params.tileHeight = in.config.tileWorld;
  // Tile and polygon bits share 22 of a 32-bit polygon id.
  int tileBits = std::min(14, BitsFor(in.tilesX * in.tilesZ));
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  return params;
}

// --- content key and cache -------------------------------------------------------------

struct Hasher {
  uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof(v));
  }
};

// An empty result means there is no directory to use, and the build then goes ahead without a
// cache.
std::string CacheFileFor(const NavBuildOptions& options, uint64_t key) {
  std::string dir = options.cacheDirectory.empty() ? NavMeshBuilder::DefaultCacheDirectory()
                                                   : options.cacheDirectory;
  if (dir.empty()) return {};
  char name[40];
  std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return (std::filesystem::path(dir) / name).string();
}

// Null when the file is missing, of another key or damaged.
dtNavMesh* LoadCache(const std::string& file, uint64_t key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  char magic[8];
  uint64_t storedKey = 0;
  dtNavMeshParams params{};
  int32_t tiles = 0;
  in.read(magic, 8);
  in.read(reinterpret_cast<char*>(&storedKey), sizeof(storedKey));
  in.read(reinterpret_cast<char*>(&params), sizeof(params));
  in.read(reinterpret_cast<char*>(&tiles), sizeof(tiles));
  // The stream is checked once after the header reads, since a failed read makes the later ones
  // fail too. The tile count is bounded by the mesh's own limit before it steers the loop.
  if (!in || std::memcmp(magic, kCacheMagic, 8) != 0 || storedKey != key || tiles < 0 ||
      tiles > params.maxTiles)
    return nullptr;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    return nullptr;
  }
  int32_t loaded = 0;
  for (; loaded < tiles; ++loaded) {
    int32_t size = 0;
    in.read(reinterpret_cast<char*>(&size), sizeof(size));
    // The limit of 64 MiB keeps a damaged size field from causing a huge allocation.
    if (!in || size <= 0 || size > (64 << 20)) break;
    auto* data = static_cast<unsigned char*>(dtAlloc(size_t(size), DT_ALLOC_PERM));
    in.read(reinterpret_cast<char*>(data), size);
    if (!in || dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      // The mesh owns a block only once addTile succeeds, so a refused one is released here.
      dtFree(data);
      break;
    }
  }
  // A mesh with some tiles missing is not accepted: it is freed with the tiles it already took,
  // and the caller builds anew.
  if (loaded == tiles && tiles > 0) return mesh;
  dtFreeNavMesh(mesh);
  return nullptr;
}

void SaveCache(const std::string& file, uint64_t key, const dtNavMesh& mesh) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
  // Written under another name and renamed when complete, so an interrupted write does not leave
  // half a file under the name LoadCache opens.
  std::string temporary = file + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      Log::Warning("Nav mesh cache: cannot write " + temporary);
      return;
    }
    int32_t tiles = 0;
    // Slots without a header are unused. They are counted out here and skipped again below, so the
    // stored count matches the tiles that follow.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
      if (mesh.getTile(i)->header) ++tiles;
    out.write(kCacheMagic, 8);
    out.write(reinterpret_cast<const char*>(&key), sizeof(key));
    out.write(reinterpret_cast<const char*>(mesh.getParams()), sizeof(dtNavMeshParams));
    out.write(reinterpret_cast<const char*>(&tiles), sizeof(tiles));
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
      const dtMeshTile* tile = mesh.getTile(i);
      if (!tile->header) continue;
      int32_t size = tile->dataSize;
      out.write(reinterpret_cast<const char*>(&size), sizeof(size));
      out.write(reinterpret_cast<const char*>(tile->data), size);
    }
    if (!out) {
      Log::Warning("Nav mesh cache: writing " + temporary + " failed");
      return;
    }
  }
  // The block above has closed the stream by now, so the data has left its buffer before the file
  // takes its final name.
  std::filesystem::rename(temporary, file, error);
  if (error) Log::Warning("Nav mesh cache: cannot replace " + file + ": " + error.message());
}

}  // namespace

// Covers what shapes the mesh: format version, polygon reference size, settings and geometry. Each
// array's length goes in before its bytes, so shifting data from one array to the next does not
// give the same input.
uint64_t NavMeshBuilder::Key(const NavGeometry& geometry, const NavBuildSettings& s) {
  Hasher h;
  h.Add(kFormatVersion);
  h.Add(sizeof(dtPolyRef));
  for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight,
                  s.tileSize, s.minRegionArea})
    h.Add(v);
  h.Add(geometry.vertices.size());
  h.Bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(Vec3));
  h.Add(geometry.indices.size());
  h.Bytes(geometry.indices.data(), geometry.indices.size() * sizeof(int));
  h.Add(geometry.boxes.size());
  h.Bytes(geometry.boxes.data(), geometry.boxes.size() * sizeof(NavSolidBox));
  return h.value;
}

// A variable that is set but empty counts as unset.
std::string NavMeshBuilder::DefaultCacheDirectory() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return (std::filesystem::path(xdg) / "salvo").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (std::filesystem::path(home) / ".cache" / "salvo").string();
  return {};
}

std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavGeometry& geometry,
                                               const NavBuildSettings& settings,
                                               const NavBuildOptions& options,
                                               NavBuildStats* stats) {
  auto started = std::chrono::steady_clock::now();
  NavBuildStats local;
  NavBuildStats& st = stats ? *stats : local;
  // Cleared first so that a failed build does not leave the numbers of an earlier one in the
  // caller's struct.
  st = NavBuildStats{};
  st.triangles = geometry.TriangleCount();
  auto finish = [&](std::unique_ptr<NavMesh> mesh) {
    st.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (mesh) {
      st.tiles = mesh->TileCount();
      st.polygons = mesh->PolygonCount();
    }
    return mesh;
  };
  if (geometry.Empty()) {
    Log::Warning("Nav mesh: no geometry to build from");
    return nullptr;
  }

  uint64_t key = 0;
  if (options.useCache) {
    key = Key(geometry, settings);
    st.cacheFile = CacheFileFor(options, key);
    if (!st.cacheFile.empty()) {
      if (dtNavMesh* cached = LoadCache(st.cacheFile, key)) {
        st.fromCache = true;
        return finish(NavMeshAccess::Wrap(cached, settings));
      }
      // A missing file is the normal first run and passes silently; only one that exists but could
      // not be used is reported.
      std::error_code error;
      if (std::filesystem::exists(st.cacheFile, error))
        Log::Warning("Nav mesh cache: " + st.cacheFile + " is unreadable; building anew");
    }
  }

  Input in{geometry, settings, MarkWalkable(geometry, settings.maxSlope)};
  GeometryBounds(geometry, in.bmin, in.bmax);
  in.config = MakeConfig(settings, in.bmin, in.bmax);
  // Rounded up so the last, partly filled tile is included: 70 units over 32-unit tiles make 3.
  // Geometry with no width still gets one tile.
  in.tilesX = std::max(1, int(std::ceil((in.bmax[0] - in.bmin[0]) / in.config.tileWorld)));
  in.tilesZ = std::max(1, int(std::ceil((in.bmax[2] - in.bmin[2]) / in.config.tileWorld)));
  BinGeometry(in);

  const int tileCount = in.tilesX * in.tilesZ;
  std::vector<TileData> tiles(static_cast<size_t>(tileCount));
  std::atomic<int> next{0};
  // The atomic counter hands each index to one thread, so the slots need no lock and slow tiles do
  // not hold up the rest. In a grid 5 wide, index 13 is tile x 3, z 2.
  auto worker = [&] {
    rcContext ctx(false);
    for (int i = next++; i < tileCount; i = next++)
      tiles[size_t(i)] = BuildTile(in, i % in.tilesX, i / in.tilesX, ctx);
  };
  int threads = options.threads > 0 ? options.threads : int(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which becomes 1 here. The calling thread works as well, so
  // the pool gets one thread fewer.
  threads = std::clamp(threads, 1, std::max(1, tileCount));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();

  dtNavMeshParams params = MeshParams(in);
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    dtFreeNavMesh(mesh);
    // No mesh has taken the blocks yet, so each one is still this function's to free.
    for (TileData& tile : tiles) dtFree(tile.data);
    Log::Error("Nav mesh: cannot set up the tile grid");
    return nullptr;
  }
  int added = 0;
  for (TileData& tile : tiles) {
    if (!tile.data) continue;
    // Adding a tile links it to its neighbours inside the mesh, so it is done on one thread after
    // the join. On success the mesh owns the block.
    if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(tile.data);
      Log::Warning("Nav mesh: a tile has more polygons than the grid allows; it is left out");
      continue;
    }
    ++added;
  }
  if (added == 0) {
    dtFreeNavMesh(mesh);
    Log::Warning("Nav mesh: nothing in the geometry is walkable");
    return nullptr;
  }
  // Saved before Wrap, which takes over the mesh pointer.
  if (options.useCache && !st.cacheFile.empty()) SaveCache(st.cacheFile, key, *mesh);
  return finish(NavMeshAccess::Wrap(mesh, settings));
}
