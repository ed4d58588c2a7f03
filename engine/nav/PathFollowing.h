#pragma once
// Seeker and path follower: the pathfinder the zombies and beasts walk with.
//
// A Seeker queues a path request with the world's NavSystem; the path is computed between
// frames and handed to the callback on the main thread. A PathFollower on the same object
// asks its Seeker for a path to its target every repathRate seconds and walks it.
//
// Moving the body: by default the follower sets the transform itself, held on the mesh (it
// slides along walls and takes the mesh height). When the object also carries a behaviour that
// is a MoverInterface (the physics layer's character mover, or a small adapter over it), the
// follower hands each frame's horizontal motion to its Move instead; the mover adds gravity,
// collides and steps, and the transform is its business. The follower looks for the mover
// when it starts; call RefreshMover after adding one later.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMesh.h"

class SceneObject;
template <class T>
class ClassBuilder;

using PathCallback = std::function<void(const NavPath& path)>;

class Seeker : public Behaviour {
 public:
  // Queues a path from start to end. The callback runs between frames with the path (error
  // set when the end can't be reached or there is no mesh). A new request replaces one still
  // waiting, whose callback is then never called; so does removing the seeker. In a world
  // without a NavSystem the callback gets its error at once, inside this call.
  void StartPath(const Vec3& start, const Vec3& end, PathCallback callback);
  void CancelCurrentPathRequest();
  // No request waiting.
  bool IsDone() const { return pendingId_ == 0; }
  // The last path delivered.
  const NavPath& LastPath() const { return path_; }

 private:
  friend class NavSystem;
  uint32_t pendingId_ = 0;
  PathCallback callback_;
  NavPath path_;
};

class MoverInterface {
 public:
  virtual ~MoverInterface() = default;
  // Moves the body by this frame's motion (metres, world space, horizontal); the mover adds
  // gravity and resolves collisions.
  virtual void Move(const Vec3& motion) = 0;
};

class PathFollower : public Behaviour {
 public:
  float speed = 3.0f;       // metres per second
  Ref<SceneObject> target;  // walked to; the path is renewed as it moves
  bool canMove = true;      // false: stand still (paths are still renewed)
  bool canSearch = true;    // false: no new paths are asked for
  float repathRate = 0.5f;  // seconds between a path's arrival and the next request
  float endReachedDistance = 0.2f;
  float slowdownDistance = 0.6f;  // speed eases off within this distance of the end
  float rotationSpeed = 360.0f;   // degrees per second of turning towards the way ahead
  bool targetReached = false;     // read: within endReachedDistance of the path's end
  Vec3 velocity{0.0f};            // read: this frame's motion per second

  // Asks for a path to the target now.
  void SearchPath();
  void RefreshMover();
  bool HasPath() const { return !path_.empty(); }
  // Along the path from here to its end; 0 without a path.
  float RemainingDistance() const;

  void Start() override;
  void Update() override;
  static void Reflect(ClassBuilder<PathFollower>& c);

 private:
  void OnPathComplete(const NavPath& path);
  void Walk(float deltaTime);
  void Turn(const Vec3& direction, float deltaTime);

  Ref<Seeker> seeker_;
  MoverInterface* mover_ = nullptr;  // valid while moverOwner_ resolves
  Handle moverOwner_;
  std::vector<Vec3> path_;
  std::vector<float> lengthAfter_;  // path length from each corner to the end
  size_t corner_ = 0;               // the corner walked towards
  NavLocation location_;
  Handle lastTarget_;
  double nextSearchTime_ = 0.0;
};
