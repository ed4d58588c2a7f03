#pragma once
// The physics module: one per World, over Bullet. Colliders, bodies, movers and wheels of that
// world register with it as they are enabled.
//
//   RegisterPhysicsClasses();
//   World world;
//   PhysicsWorld physics(world);  // joins the world's frame; leaves it when destroyed
//
// Destroy it before its World (declare it after).
// Each physics step of the frame (after every physics-step hook) it: takes the transforms' poses
// for kinematic bodies, movers and colliders without a body, and places dynamic bodies whose
// transform was moved by game code; runs the wheels; steps Bullet by the engine's step length;
// writes the dynamic bodies' poses and velocities back; then delivers trigger and contact
// callbacks, once per pair of colliders per step, to both objects and to each side's body object
// when that differs. Trigger pairs need one side that moves (a Rigidbody or a mover) and a
// behaviour with a trigger hook on either side (rays and overlaps find triggers regardless);
// contact pairs need one dynamic body.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/World.h"

struct RaycastHit;

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
// TerrainCollider, Rigidbody, CharacterController, WheelCollider and the two car controllers.
void RegisterPhysicsClasses();

class PhysicsWorld : public EngineModule {
 public:
  explicit PhysicsWorld(World& world);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld() override;

  // The physics of World::Current(), or of a given world; nullptr when it has none.
  static PhysicsWorld* Current();
  static PhysicsWorld* Of(const World& world);
  World& GetWorld() const;

  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  void StepPhysics(float stepLength) override;
  void TriggerListenerEnabled(SceneObject& object) override;
  // Pushes moved transforms and changed collider fields into the physics world now, for queries
  // made between steps.
  void SyncTransforms();

  struct Counts {
    int colliders = 0;
    int bodies = 0;
    int triggerPairs = 0;
    int contactPairs = 0;
  };
  Counts GetCounts() const;

  // Bullet's own nearest-hit ray test straight on its world, as it comes (no layers, triggers or
  // hit conversion): the yardstick the benchmark holds Physics::Raycast against.
  bool BareRayTest(const Vec3& from, const Vec3& to) const;
  // Bullet's own nearest-hit ray test on its world with the flags our rays use (back faces left
  // out), filling the hit's point, normal, distance and collider: the yardstick our own exact
  // shape tests are checked against.
  bool LibraryRaycast(const Vec3& from, const Vec3& to, RaycastHit& hit) const;
  // Bullet's own overlap test of a sphere against its world, counting what it touches (no
  // layers, triggers or collider lookup): the yardstick of the explosion benchmark.
  int BareSphereOverlap(const Vec3& center, float radius) const;

  struct Impl;
  Impl& Backend() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};
