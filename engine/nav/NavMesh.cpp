/*
 * Answers walkability, path and movement queries on a Detour nav mesh. A finished mesh comes in
 * through NavMeshAccess::Wrap, and the NavMesh made there owns it together with its query object.
 * Queries snap a point to the nearest polygon within a search box and work on from there, while a
 * NavLocation carries its polygon along to skip that search. The query object and the scratch
 * buffers are changed even by const methods, so one mesh must not be queried from two threads at
 * once.
 */
#include "engine/nav/NavMesh.h"

#include <atomic>
#include <cfloat>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/nav/NavMeshInternal.h"

namespace {
// Long enough for a path across a kilometre of small tiles.
constexpr int kMaxPathPolygons = 2048;
constexpr int kMaxCorners = 512;
constexpr int kQueryNodes = 8192;

// Starts at 1, so a default NavLocation, with mesh id 0, matches no mesh and gets located before
// its first move.
std::atomic<uint32_t> nextMeshId{1};

// Detour takes points as three floats in a row, which relies on x, y and z lying next to each
// other in Vec3.
const float* Ptr(const Vec3& v) {
  return &v.x;
}
float* Ptr(Vec3& v) {
  return &v.x;
}
}  // namespace

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavBuildSettings settings;
  uint32_t id = nextMeshId++;
  // Scratch for path queries, kept so a query allocates nothing.
  std::vector<dtPolyRef> polygons = std::vector<dtPolyRef>(kMaxPathPolygons);
  std::vector<float> corners = std::vector<float>(kMaxCorners * 3);

  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // Returns 0 when no polygon touches the box; `nearest` is then not meaningful, so callers must
  // check the result before using it.
  dtPolyRef Nearest(const Vec3& point, const Vec3& extents, Vec3& nearest) const {
    dtPolyRef ref = 0;
    query->findNearestPoly(Ptr(point), Ptr(extents), &filter, &ref, Ptr(nearest));
    return ref;
  }
};

// Takes ownership of the mesh, which is freed with the returned object.
std::unique_ptr<NavMesh> NavMeshAccess::Wrap(dtNavMesh* mesh, const NavBuildSettings& settings) {
  auto impl = std::make_unique<NavMesh::Impl>();
  impl->mesh = mesh;
  impl->settings = settings;
  impl->query = dtAllocNavMeshQuery();
  impl->query->init(mesh, kQueryNodes);
  impl->filter.setIncludeFlags(kNavWalkableFlag);
  impl->filter.setExcludeFlags(0);
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

dtNavMesh* NavMeshAccess::Detour(const NavMesh& mesh) {
  return mesh.impl_->mesh;
}
dtNavMeshQuery* NavMeshAccess::Query(const NavMesh& mesh) {
  return mesh.impl_->query;
}
const dtQueryFilter* NavMeshAccess::Filter(const NavMesh& mesh) {
  return &mesh.impl_->filter;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

const NavBuildSettings& NavMesh::Settings() const {
  return impl_->settings;
}
uint32_t NavMesh::Id() const {
  return impl_->id;
}

int NavMesh::TileCount() const {
  int count = 0;
  const dtNavMesh& mesh = *impl_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // A slot without a header holds no tile; the loops below skip such slots too.
    if (tile && tile->header) ++count;
  }
  return count;
}

int NavMesh::PolygonCount() const {
  int count = 0;
  const dtNavMesh& mesh = *impl_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

// A mesh without tiles gives FLT_MAX here and -FLT_MAX from BoundsMax, so a minimum above the
// maximum means empty.
Vec3 NavMesh::BoundsMin() const {
  Vec3 low(FLT_MAX);
  const dtNavMesh& mesh = *impl_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header)
      low =
          glm::min(low, Vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]));
  }
  return low;
}

Vec3 NavMesh::BoundsMax() const {
  Vec3 high(-FLT_MAX);
  const dtNavMesh& mesh = *impl_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header)
      high =
          glm::max(high, Vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]));
  }
  return high;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) const {
  hit = NavHit{};
  // Written this way round so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0.0f)) return false;
  Vec3 nearest;
  dtPolyRef ref = impl_->Nearest(point, Vec3(maxDistance), nearest);
  if (!ref) return false;
  float distance = glm::distance(point, nearest);
  // The search covers a cube, whose corners lie farther off than maxDistance: about 3.46 for a
  // distance of 2. This check cuts it down to a sphere.
  if (distance > maxDistance) return false;
  hit.position = nearest;
  // Always straight up, not the slope of the polygon found.
  hit.normal = Math::kUp;
  hit.distance = distance;
  hit.hit = true;
  hit.polygon = ref;
  return true;
}

bool NavMesh::FindPath(const Vec3& start, const Vec3& end, NavPath& path) const {
  // Stays set until the last step, so every early return leaves an empty path marked as failed.
  path.error = true;
  path.vectorPath.clear();
  Impl& m = *impl_;
  Vec3 from, to;
  dtPolyRef startRef = m.Nearest(start, queryExtents, from);
  dtPolyRef endRef = m.Nearest(end, queryExtents, to);
  if (!startRef || !endRef) return false;

  int polygonCount = 0;
  dtStatus status = m.query->findPath(startRef, endRef, Ptr(from), Ptr(to), &m.filter,
                                      m.polygons.data(), &polygonCount, kMaxPathPolygons);
  if (dtStatusFailed(status) || polygonCount == 0) return false;
  // A partial path that ran out of search nodes still heads the right way; one that explored
  // everything reachable without meeting the end means the end is cut off.
  bool searchedAll = !dtStatusDetail(status, DT_OUT_OF_NODES);
  // A route cut at kMaxPathPolygons also ends short of the goal, and it is kept for the same
  // reason as one that ran out of nodes.
  if (m.polygons[size_t(polygonCount - 1)] != endRef && searchedAll &&
      !dtStatusDetail(status, DT_BUFFER_TOO_SMALL))
    return false;

  int cornerCount = 0;
  // For a partial path the last corner is the point of the last polygon nearest to `to`, not `to`
  // itself.
  status = m.query->findStraightPath(Ptr(from), Ptr(to), m.polygons.data(), polygonCount,
                                     m.corners.data(), nullptr, nullptr, &cornerCount, kMaxCorners);
  if (dtStatusFailed(status) || cornerCount == 0) return false;
  path.vectorPath.resize(size_t(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    const float* c = &m.corners[size_t(i) * 3];
    path.vectorPath[size_t(i)] = Vec3(c[0], c[1], c[2]);
  }
  path.error = false;
  return true;
}

bool NavMesh::Raycast(const Vec3& start, const Vec3& end, NavHit& hit) const {
  hit = NavHit{};
  Impl& m = *impl_;
  Vec3 from;
  dtPolyRef startRef = m.Nearest(start, queryExtents, from);
  if (!startRef) return false;
  dtPolyRef visited[64];
  dtRaycastHit result{};
  result.path = visited;
  result.maxPath = 64;
  m.query->raycast(startRef, Ptr(from), Ptr(end), &m.filter, 0, &result);
  // Detour reports FLT_MAX when the ray meets no wall. The end point and distance are still filled
  // in, though the result is false.
  if (result.t == FLT_MAX) {
    hit.position = end;
    hit.distance = glm::distance(from, end);
    return false;
  }
  // Here t is the fraction of the way covered: 0.25 on a ray 10 long stops 2.5 from the start.
  Vec3 point = from + (end - from) * result.t;
  if (result.pathCount > 0) {
    dtPolyRef last = visited[result.pathCount - 1];
    float height = point.y;
    // The ray is followed in the ground plane, so the interpolated height can be off the surface.
    // The last polygon's height replaces it where it can be read.
    if (dtStatusSucceed(m.query->getPolyHeight(last, Ptr(point), &height))) point.y = height;
    hit.polygon = last;
  }
  hit.position = point;
  hit.normal = Vec3(result.hitNormal[0], result.hitNormal[1], result.hitNormal[2]);
  hit.distance = glm::distance(from, point);
  hit.hit = true;
  return true;
}

// Writes to `location` only on success, so a failed call leaves the old one whole.
bool NavMesh::Locate(const Vec3& point, NavLocation& location) const {
  Vec3 nearest;
  dtPolyRef ref = impl_->Nearest(point, queryExtents, nearest);
  if (!ref) return false;
  location.position = nearest;
  location.polygon = ref;
  location.meshId = impl_->id;
  return true;
}

bool NavMesh::MoveAlongSurface(NavLocation& location, const Vec3& target) const {
  Impl& m = *impl_;
  // The mesh id is compared first because a polygon id from another mesh could happen to be valid
  // in this one.
  if (location.meshId != m.id || !m.mesh->isValidPolyRef(location.polygon)) {
    if (!Locate(location.position, location)) return false;
  }
  dtPolyRef visited[16];
  int visitedCount = 0;
  Vec3 result;
  dtStatus status = m.query->moveAlongSurface(location.polygon, Ptr(location.position), Ptr(target),
                                              &m.filter, Ptr(result), visited, &visitedCount, 16);
  if (dtStatusFailed(status) || visitedCount == 0) return false;
  // The visited list runs from the starting polygon towards the result, so its last entry is where
  // the next move begins.
  location.polygon = visited[visitedCount - 1];
  float height = result.y;
  // moveAlongSurface does not fit its result to the surface height, so the height is read
  // separately; if that fails, the result's own height stays.
  if (dtStatusSucceed(m.query->getPolyHeight(location.polygon, Ptr(result), &height)))
    result.y = height;
  location.position = result;
  return true;
}
