#pragma once
// Within engine/nav only: the Detour objects behind a NavMesh, for the builder, the crowd and
// the benchmark's bare-Detour baseline. Forward declarations keep Detour out of this header.
#include <memory>

#include "engine/nav/NavMesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

// Polygon flag every walkable polygon carries; the query filter asks for it.
constexpr unsigned short kNavWalkableFlag = 1;

struct NavMeshAccess {
  // Takes ownership of `mesh`.
  static std::unique_ptr<NavMesh> Wrap(dtNavMesh* mesh, const NavBuildSettings& settings);
  static dtNavMesh* Detour(const NavMesh& mesh);
  static dtNavMeshQuery* Query(const NavMesh& mesh);
  static const dtQueryFilter* Filter(const NavMesh& mesh);
};
