#pragma once
// Walking the nav mesh with a character mover: the adapter the path follower moves through,
// and the nav-mesh geometry of a scene's static colliders.
#include "engine/core/Reflection.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/PathFollowing.h"

class CharacterController;

// Beside a PathFollower and a CharacterController: the follower's motion of each frame goes
// through the mover once, after every per-frame step, with gravity. A frame without motion
// still moves (by gravity alone), so the mover's velocity and ground contact stay current.
//
// Most of a horde walks open, level ground far from the player, where sweeping the capsule
// through the world finds nothing: there the walker glides along the nav mesh instead, and the
// full mover takes over wherever it could meet something (near the player, at a wall or the
// mesh's edge, on a slope or a step, beside another body, in the air).
class ControllerMover : public Behaviour, public MoverInterface {
 public:
  void Awake() override;
  void LateUpdate() override;
  void Move(const Vec3& motion) override { pending_ += motion; }

 private:
  bool WayIsClear(const CharacterController& controller, const Vec3& motion);
  // Walks `from` over the mesh to `to`; true if nothing holds it short.
  static bool Reaches(const NavMesh& mesh, NavLocation& from, const Vec3& to);

  Ref<CharacterController> controller_;
  Ref<SceneObject> player_;
  double nextPlayerLook_ = 0.0;
  NavLocation ground_;      // the mesh under the walker when it last glided
  float feltAhead_ = 0.0f;  // how much farther the ground ahead is known to be level and clear
  Vec3 feltDirection_{0.0f};
  Vec3 pending_{0.0f};
};

// On one static object of a scene: the scene's nav mesh is cut from every static, solid
// collider without a rigid body (boxes, meshes, terrain) on a static object.
class StaticColliderNavGeometry : public Behaviour, public NavGeometryProvider {
 public:
  void CollectNavGeometry(NavGeometry& out) const override;
};
