/*
 * Gives a world its navigation: it gathers geometry, has the mesh built, owns it, moves the crowd
 * over it and answers queued path searches. Each system registers itself in a shared list, through
 * which Of finds the one for a given world. The per-frame hooks drive the work: PollInput runs a
 * requested build, Animate updates the crowd and Present serves paths. The free functions in Nav
 * work on the current world's system and report failure when it has no mesh.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/PathFollowing.h"

namespace {
std::vector<NavSystem*>& LiveSystems() {
  static std::vector<NavSystem*> systems;
  return systems;
}
}  // namespace

void NavMeshSettings::Awake() {
  if (NavSystem* nav = NavSystem::Of(Owner().GetWorld())) nav->RequestBuild();
}

void NavMeshSettings::Reflect(ClassBuilder<NavMeshSettings>& c) {
  c.Field<&NavMeshSettings::agentRadius>("agentRadius")
      .Field<&NavMeshSettings::agentHeight>("agentHeight")
      .Field<&NavMeshSettings::maxClimb>("maxClimb")
      .Field<&NavMeshSettings::maxSlope>("maxSlope")
      .Field<&NavMeshSettings::cellSize>("cellSize")
      .Field<&NavMeshSettings::cellHeight>("cellHeight")
      .Field<&NavMeshSettings::tileSize>("tileSize")
      .Field<&NavMeshSettings::minRegionArea>("minRegionArea")
      .Field<&NavMeshSettings::useCache>("useCache");
}

NavSystem::NavSystem(World& world) : world_(world), crowd_(std::make_unique<NavCrowd>()) {
  world_.AddModule(this);
  LiveSystems().push_back(this);
}

NavSystem::~NavSystem() {
  // Agents are detached while the system is still whole. Once it has left the list, Of returns
  // null for this world, so an agent disabled later skips its crowd call.
  crowd_->DetachAll();
  auto& systems = LiveSystems();
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
  world_.RemoveModule(this);
}

NavSystem* NavSystem::Current() {
  return World::HasCurrent() ? Of(World::Current()) : nullptr;
}

NavSystem* NavSystem::Of(const World& world) {
  for (NavSystem* system : LiveSystems())
    if (&system->world_ == &world) return system;
  return nullptr;
}

int NavSystem::AddGeometrySource(GeometrySource source) {
  // Stored under the same number that is returned, which is what RemoveGeometrySource looks for.
  // An unknown id removes nothing.
  sources_.emplace_back(nextSourceId_, std::move(source));
  return nextSourceId_++;
}

void NavSystem::RemoveGeometrySource(int id) {
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                [id](const auto& entry) { return entry.first == id; }),
                 sources_.end());
}

void NavSystem::CollectGeometry(NavGeometry& out) const {
  for (const NavGeometryProvider* provider : world_.FindAll<NavGeometryProvider>()) {
    const auto* behaviour = dynamic_cast<const Behaviour*>(provider);
    // Disabled providers and those on objects that may move are left out, because the mesh is not
    // updated when an object moves. Registered sources are called without such a test.
    if (behaviour && behaviour->IsEnabled() && behaviour->Owner().isStatic)
      provider->CollectNavGeometry(out);
  }
  for (const auto& [id, source] : sources_) source(world_, out);
}

bool NavSystem::BuildFromScene() {
  // Cleared before the work, so a request made while geometry is collected stays set for a later
  // PollInput.
  buildRequested_ = false;
  NavBuildSettings settings;
  NavBuildOptions options;
  if (const NavMeshSettings* scene = world_.FindFirst<NavMeshSettings>()) {
    // Without a settings component in the scene, the defaults of both structs apply.
    settings = *scene;
    options.useCache = scene->useCache;
  }
  NavGeometry geometry;
  CollectGeometry(geometry);
  return Build(geometry, settings, options);
}

bool NavSystem::Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                      const NavBuildOptions& options) {
  // A failed build hands over null, so the previous mesh is dropped and the world has none.
  SetMesh(NavMeshBuilder::Build(geometry, settings, options, &lastBuild_));
  if (mesh_) {
    Log::Info("Nav mesh: " + std::to_string(lastBuild_.tiles) + " tiles, " +
              std::to_string(lastBuild_.polygons) + " polygons " +
              (lastBuild_.fromCache ? "from the cache" : "built") + " in " +
              std::to_string(int(lastBuild_.seconds * 1000.0)) + " ms");
  }
  return mesh_ != nullptr;
}

void NavSystem::SetMesh(std::unique_ptr<NavMesh> mesh) {
  // The crowd lets go of the old mesh before the assignment destroys it, and gets the new one
  // afterwards.
  crowd_->SetMesh(nullptr);
  mesh_ = std::move(mesh);
  crowd_->SetMesh(mesh_.get());
}

// The request counts only while the seeker's pendingId_ equals the returned id. A newer request
// therefore replaces an older one without searching the queue for it.
uint32_t NavSystem::QueuePath(const Seeker& seeker, const Vec3& start, const Vec3& end) {
  uint32_t id = nextRequestId_++;
  if (nextRequestId_ == 0) nextRequestId_ = 1;  // 0 means "none waiting"
  requests_.push_back({seeker.GetHandle(), id, start, end});
  return id;
}

int NavSystem::PendingPaths() const {
  int count = 0;
  for (const Request& request : requests_) {
    auto* seeker = static_cast<Seeker*>(Handles::ResolveBehaviour(request.seeker));
    // Requests that were replaced or whose seeker is gone stay queued until ServePaths passes
    // them, so they are not counted.
    if (seeker && seeker->pendingId_ == request.id) ++count;
  }
  return count;
}

void NavSystem::ServePaths() {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  const auto budget = std::chrono::duration<float, std::milli>(pathBudgetMilliseconds);
  // Requests queued by the callbacks below wait for the next frame.
  const size_t queued = requests_.size();
  size_t next = 0;
  int served = 0;
  for (; next < queued; ++next) {
    // Copied, since a callback may queue another path and make the vector move its elements.
    Request request = requests_[next];
    auto* seeker = static_cast<Seeker*>(Handles::ResolveBehaviour(request.seeker));
    if (!seeker || seeker->pendingId_ != request.id) continue;  // removed or replaced
    // The time limit applies from the second search on, so a slow one cannot stall the queue: with
    // a budget of 1 ms and a first search of 3 ms, that one is finished and the next waits.
    if (served >= maxPathsPerFrame || (served > 0 && Clock::now() - started >= budget)) break;
    ++served;
    seeker->pendingId_ = 0;
    if (mesh_) {
      mesh_->FindPath(request.start, request.end, seeker->path_);
    } else {
      seeker->path_.error = true;
      seeker->path_.vectorPath.clear();
    }
    // Moved out first: the callback may start the seeker's next path.
    PathCallback callback = std::move(seeker->callback_);
    seeker->callback_ = nullptr;
    if (callback) callback(seeker->path_);
  }
  // Drops what was served or skipped; the request that hit a limit stays in front for the next
  // frame.
  requests_.erase(requests_.begin(), requests_.begin() + std::ptrdiff_t(next));
}

void NavSystem::PollInput() {
  if (buildRequested_) BuildFromScene();
}

void NavSystem::Animate(float deltaTime) {
  crowd_->Update(deltaTime);
}

void NavSystem::Present() {
  if (!requests_.empty()) ServePaths();
}

void NavSystem::SceneUnloaded() {
  // Paths still queued are then answered with an error, as ServePaths finds no mesh.
  SetMesh(nullptr);
  buildRequested_ = false;
}

namespace Nav {
bool SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) {
  NavSystem* nav = NavSystem::Current();
  // Reset first, so the caller does not read an old hit when there is no mesh.
  hit = NavHit{};
  return nav && nav->Mesh() && nav->Mesh()->SamplePosition(point, maxDistance, hit);
}

bool FindPath(const Vec3& start, const Vec3& end, NavPath& path) {
  NavSystem* nav = NavSystem::Current();
  if (nav && nav->Mesh()) return nav->Mesh()->FindPath(start, end, path);
  path.error = true;
  path.vectorPath.clear();
  return false;
}

bool Raycast(const Vec3& start, const Vec3& end, NavHit& hit) {
  NavSystem* nav = NavSystem::Current();
  hit = NavHit{};
  return nav && nav->Mesh() && nav->Mesh()->Raycast(start, end, hit);
}
}  // namespace Nav

void RegisterNavClasses() {
  RegisterClass<NavMeshSettings>("NavMeshSettings");
  RegisterClass<Seeker>("Seeker");
  RegisterClass<PathFollower>("PathFollower");
  RegisterClass<NavMeshAgent>("NavMeshAgent");
}
