/*
 * Walks an object along nav-mesh paths towards a target. Update asks for a path when the target
 * changes or the repath delay has run out, then Walk advances along whatever path is held, so the
 * old one is followed while a request waits. The result comes back through OnPathComplete, which
 * replaces the corners and sets the time of the next search. Start must run first: without the
 * seeker it finds or adds, no search is made.
 */
#include "engine/nav/PathFollowing.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"

namespace {
// Height is left out, so a body standing above or below a corner can still reach it: (0, 0, 0) to
// (3, 5, 4) measures 5.
float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(b.x - a.x, b.z - a.z));
}
// Least share of full speed while easing off, so the end is reached rather than approached.
constexpr float kMinSlowdown = 0.1f;
}  // namespace

// --- Seeker ------------------------------------------------------------------------------

void Seeker::StartPath(const Vec3& start, const Vec3& end, PathCallback callback) {
  NavSystem* nav = NavSystem::Of(Owner().GetWorld());
  if (!nav) {
    // Nothing will ever serve the request: answer at once rather than never.
    Log::Warning("Seeker on " + Owner().name + ": the world has no NavSystem");
    // Clears the request held in the members; the callback answered below is the parameter, so it
    // survives this.
    CancelCurrentPathRequest();
    path_.error = true;
    path_.vectorPath.clear();
    if (callback) callback(path_);
    return;
  }
  callback_ = std::move(callback);
  pendingId_ = nav->QueuePath(*this, start, end);
}

void Seeker::CancelCurrentPathRequest() {
  pendingId_ = 0;
  callback_ = nullptr;
}

// --- PathFollower --------------------------------------------------------------------------

void PathFollower::Reflect(ClassBuilder<PathFollower>& c) {
  c.Field<&PathFollower::speed>("speed")
      .Field<&PathFollower::target>("target")
      .Field<&PathFollower::canMove>("canMove")
      .Field<&PathFollower::canSearch>("canSearch")
      .Field<&PathFollower::repathRate>("repathRate")
      .Field<&PathFollower::endReachedDistance>("endReachedDistance")
      .Field<&PathFollower::slowdownDistance>("slowdownDistance")
      .Field<&PathFollower::rotationSpeed>("rotationSpeed")
      .Field<&PathFollower::targetReached>("targetReached")
      .Field<&PathFollower::velocity>("velocity")
      .Operation<&PathFollower::SearchPath>("SearchPath");
}

void PathFollower::Start() {
  Seeker* seeker = Owner().GetBehaviour<Seeker>();
  seeker_ = seeker ? seeker : Owner().AddBehaviour<Seeker>();
  RefreshMover();
}

// MoverInterface is not a Behaviour, so the cast crosses to the object's other base for a handle.
// A mover without one is dropped, as Walk could not tell when the raw pointer has died.
void PathFollower::RefreshMover() {
  mover_ = Owner().GetBehaviour<MoverInterface>();
  auto* behaviour = dynamic_cast<Behaviour*>(mover_);
  moverOwner_ = behaviour ? behaviour->GetHandle() : Handle{};
  if (!behaviour) mover_ = nullptr;
}

void PathFollower::SearchPath() {
  SceneObject* goal = target.Get();
  Seeker* seeker = seeker_.Get();
  if (!goal || !seeker) return;
  // Recorded before the request, so that Update does not take the same target for a new one on the
  // next frame.
  lastTarget_ = goal->GetHandle();
  // By handle: the follower may be removed while its seeker's request waits.
  seeker->StartPath(GetTransform().Position(), goal->transform.Position(),
                    [self = Ref<PathFollower>(this)](const NavPath& path) {
                      if (PathFollower* follower = self.Get()) follower->OnPathComplete(path);
                    });
}

void PathFollower::OnPathComplete(const NavPath& path) {
  // Counted from arrival and set for failures too, so a failed search is retried after repathRate
  // rather than every frame.
  nextSearchTime_ = Time::GameTimeExact() + double(repathRate);
  if (path.error || path.vectorPath.empty()) {
    path_.clear();
    lengthAfter_.clear();
    targetReached = false;
    return;
  }
  path_.assign(path.vectorPath.begin(), path.vectorPath.end());
  lengthAfter_.resize(path_.size());
  lengthAfter_.back() = 0.0f;
  // Sums backwards from the end: legs of 3 m and 4 m give 7, 4, 0.
  for (size_t i = path_.size() - 1; i > 0; --i)
    lengthAfter_[i - 1] = lengthAfter_[i] + glm::distance(path_[i - 1], path_[i]);
  // The first corner is where the request started; walk towards the one after it.
  corner_ = path_.size() > 1 ? 1 : 0;
}

float PathFollower::RemainingDistance() const {
  if (path_.empty()) return 0.0f;
  return FlatDistance(GetTransform().Position(), path_[corner_]) + lengthAfter_[corner_];
}

void PathFollower::Update() {
  SceneObject* goal = target.Get();
  Seeker* seeker = seeker_.Get();
  if (canSearch && goal && seeker) {
    // A changed target is searched for at once, replacing a waiting request; otherwise that
    // request must finish first, as asking again would discard it.
    bool retargeted = goal->GetHandle() != lastTarget_;
    if (retargeted || (seeker->IsDone() && Time::GameTimeExact() >= nextSearchTime_)) SearchPath();
  }
  Walk(Time::DeltaTime());
}

void PathFollower::Walk(float deltaTime) {
  velocity = Vec3(0.0f);
  if (path_.empty()) return;
  Transform& transform = GetTransform();
  const Vec3 from = transform.Position();
  float remaining = RemainingDistance();
  targetReached = remaining <= endReachedDistance;
  if (targetReached || !canMove || speed <= 0.0f || deltaTime <= 0.0f) return;

  float pace = speed;
  if (slowdownDistance > 0.0f)
    pace *= std::max(kMinSlowdown, std::min(1.0f, remaining / slowdownDistance));
  // Advance along the corners by this frame's step.
  float step = pace * deltaTime;
  Vec3 to = from;
  // A step that passes a corner carries on towards the next: 0.5 m with the corner 0.2 m away
  // leaves 0.3 m. The step never drops below zero, so the division only meets a distance above
  // zero.
  while (true) {
    const Vec3& corner = path_[corner_];
    float distance = FlatDistance(to, corner);
    if (distance > step) {
      to += (corner - to) * (step / distance);
      break;
    }
    to = corner;
    step -= distance;
    if (corner_ + 1 >= path_.size()) break;
    ++corner_;
  }

  Vec3 motion(to.x - from.x, 0.0f, to.z - from.z);
  if (mover_ && Handles::ResolveBehaviour(moverOwner_)) {
    mover_->Move(motion);
  } else {
    NavSystem* nav = NavSystem::Of(Owner().GetWorld());
    const NavMesh* mesh = nav ? nav->Mesh() : nullptr;
    // Held on the mesh; a transform moved from outside is found again.
    if (mesh && (location_.meshId != mesh->Id() || FlatDistance(location_.position, from) > 0.01f))
      if (!mesh->Locate(from, location_)) location_ = NavLocation{};
    if (mesh && location_.polygon && mesh->MoveAlongSurface(location_, to)) to = location_.position;
    transform.SetPosition(to);
    // What the surface allowed, height included, so velocity shows the real movement; with a mover
    // it is the motion asked for.
    motion = to - from;
  }
  velocity = motion / deltaTime;
  Turn(motion, deltaTime);
}

void PathFollower::Turn(const Vec3& direction, float deltaTime) {
  Vec3 flat(direction.x, 0.0f, direction.z);
  // Near-zero motion has no direction to face, and normalizing a zero vector would divide by zero.
  if (rotationSpeed <= 0.0f || glm::dot(flat, flat) < 1e-8f) return;
  Transform& transform = GetTransform();
  Quat facing = Math::LookRotation(glm::normalize(flat));
  transform.SetRotation(
      Math::RotateTowards(transform.Rotation(), facing, rotationSpeed * deltaTime));
}
