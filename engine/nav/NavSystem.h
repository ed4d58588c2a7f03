#pragma once
// Navigation for one world: the nav mesh, where it is built from, the queue of path requests
// and the crowd of nav-mesh agents.
//
//   World world;
//   NavSystem nav(world);   // joins the world's frame; one per world, gone before the world
//   RegisterNavClasses();
//
// The mesh is built from the geometry the sources give: every active behaviour on a static
// object that is a NavGeometryProvider, plus every function added with AddGeometrySource. A
// scene asks for its mesh with a NavMeshSettings behaviour; the build runs at the start of the
// next frame, before any first-frame hook of that scene. Tools and tests may Build directly.
//
// Frame stages: PollInput builds a requested mesh; Animate (after all per-frame hooks) moves
// the agents; Present (after the GUI) serves queued path requests within the frame budget, so
// every seeker callback runs on the main thread between two frames.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

class Seeker;
class NavMeshAgent;
class NavCrowd;
template <class T>
class ClassBuilder;

// Implemented by behaviours that carry static walkable or blocking shapes (colliders, terrain).
// Only providers on objects marked isStatic are asked.
class NavGeometryProvider {
 public:
  virtual ~NavGeometryProvider() = default;
  virtual void CollectNavGeometry(NavGeometry& out) const = 0;
};

// Scene data: the agent size and voxel sizes the scene's mesh is cut with. Waking asks the
// world's NavSystem to build the mesh.
class NavMeshSettings : public Behaviour, public NavBuildSettings {
 public:
  bool useCache = true;  // keep built meshes under the user's cache folder
  void Awake() override;
  static void Reflect(ClassBuilder<NavMeshSettings>& c);
};

class NavSystem : public EngineModule {
 public:
  explicit NavSystem(World& world);
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;
  ~NavSystem() override;

  // The system of the current world, or null.
  static NavSystem* Current();
  static NavSystem* Of(const World& world);

  // --- the mesh ---
  using GeometrySource = std::function<void(World& world, NavGeometry& out)>;
  int AddGeometrySource(GeometrySource source);  // returns an id for RemoveGeometrySource
  void RemoveGeometrySource(int id);
  void CollectGeometry(NavGeometry& out) const;
  // Builds from the sources at the start of the next frame.
  void RequestBuild() { buildRequested_ = true; }
  // Builds from the sources now, with the first NavMeshSettings in the world (or defaults).
  bool BuildFromScene();
  // Builds from this geometry now, replacing the mesh. False (and no mesh) if nothing is walkable.
  bool Build(const NavGeometry& geometry, const NavBuildSettings& settings,
             const NavBuildOptions& options = {});
  void SetMesh(std::unique_ptr<NavMesh> mesh);
  const NavMesh* Mesh() const { return mesh_.get(); }
  const NavBuildStats& LastBuild() const { return lastBuild_; }

  // --- path requests ---
  // Served per frame: at most this many, and no more once this much time is spent (at least one).
  int maxPathsPerFrame = 64;
  float pathBudgetMilliseconds = 2.0f;
  int PendingPaths() const;
  // Serves queued requests now, within the budget (the Present stage calls it).
  void ServePaths();

  // --- frame stages ---
  void PollInput() override;
  void Animate(float deltaTime) override;
  void Present() override;
  void SceneUnloaded() override;

 private:
  friend class Seeker;
  friend class NavMeshAgent;
  struct Request {
    Handle seeker;
    uint32_t id;
    Vec3 start;
    Vec3 end;
  };
  uint32_t QueuePath(const Seeker& seeker, const Vec3& start, const Vec3& end);
  NavCrowd& Crowd() { return *crowd_; }

  World& world_;
  std::unique_ptr<NavMesh> mesh_;
  NavBuildStats lastBuild_;
  std::vector<std::pair<int, GeometrySource>> sources_;
  int nextSourceId_ = 1;
  bool buildRequested_ = false;
  std::vector<Request> requests_;
  uint32_t nextRequestId_ = 1;
  std::unique_ptr<NavCrowd> crowd_;
};

// Queries on the current world's mesh; false (or an error path) when there is none.
namespace Nav {
bool SamplePosition(const Vec3& point, float maxDistance, NavHit& hit);
bool FindPath(const Vec3& start, const Vec3& end, NavPath& path);
bool Raycast(const Vec3& start, const Vec3& end, NavHit& hit);
}  // namespace Nav

// Registers NavMeshSettings, Seeker, PathFollower and NavMeshAgent.
void RegisterNavClasses();
