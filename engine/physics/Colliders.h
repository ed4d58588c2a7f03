#pragma once
// Colliders: the shapes that bodies, triggers and static scenery are made of.
//
// A collider with no Rigidbody at or above it is static scenery (it may still be moved by its
// transform; the physics step picks the new pose up). Colliders on an object with a Rigidbody, or
// on its children, form that body's one compound shape. A trigger never blocks anything: it
// reports what enters, stays in and leaves it. The layer of the collider's object is the layer
// that query masks test; every layer collides with every other. Disabling the behaviour (or its
// object) takes the collider out of the world and sends the exit callbacks of everything it was
// touching.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

class Rigidbody;
struct ColliderProxy;
struct PhysicsInternals;

enum class ShapeKind : int { Box, Sphere, Capsule, TriangleMesh, ConvexHull, HeightField };

// The geometry of a collider as the physics back end builds it: dimensions already multiplied by
// the object's world scale, placed at `center` in the object's rotated frame.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{0.0f};
  Vec3 halfExtents{0.0f};  // box
  float radius = 0.0f;     // sphere, capsule
  float height = 0.0f;     // capsule, tip to tip
  int axis = 1;            // capsule: 0 x, 1 y, 2 z
  Vec3 scale{1.0f};        // mesh and height field
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<int>* indices = nullptr;
  const std::vector<float>* heights = nullptr;
  int resolution = 0;
  Vec3 size{0.0f};  // height field extent: x, peak height, z
  // The arrays' storage and sizes stand in for their contents; SetMesh and SetHeights bump the
  // version.
  const void* storage = nullptr;
  size_t count = 0;
  size_t indexCount = 0;
  uint32_t version = 0;
  bool operator==(const ShapeDesc&) const = default;
};

// One point of a contact, seen from the collider that receives it: the normal points out of the
// other collider towards this one; separation is negative while they overlap.
struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter/Stay/Exit. `collider` and `rigidbody` are the other side's, as the
// receiving behaviour sees them; `thisCollider` is its own. relativeVelocity is the other side's
// velocity minus this side's at the contact, taken before the step resolved the impact; impulse
// is the total impulse the step applied to this side. An exit carries no contact points.
struct Collision {
  Collider* collider = nullptr;
  Collider* thisCollider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 relativeVelocity{0.0f};
  Vec3 impulse{0.0f};
  int contactCount = 0;
  std::array<ContactPoint, 4> contacts{};
  std::span<const ContactPoint> Contacts() const { return {contacts.data(), size_t(contactCount)}; }
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  // Averaged with the other side's on contact.
  float friction = 0.6f;
  float bounciness = 0.0f;

  ~Collider() override;

  // The body this collider belongs to: the nearest Rigidbody at or above its object.
  Rigidbody* AttachedRigidbody() const;
  Bounds GetBounds() const;
  // The point of this collider nearest to `position` (the position itself when inside). Meshes
  // answer with their nearest triangle point, height fields with the surface point under it.
  Vec3 ClosestPoint(const Vec3& position) const;

  virtual ShapeDesc Describe() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(ClassBuilder<Collider>& c);

 protected:
  // Corners of the shape's box in the object's local (unscaled) frame.
  virtual void LocalBox(Vec3& min, Vec3& max) const = 0;
  // Stands upright in the world whatever its object's rotation (the mover's capsule).
  virtual bool Upright() const { return false; }

 private:
  friend struct PhysicsInternals;
  ColliderProxy* proxy_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};
  ShapeDesc Describe() const override;
  static void Reflect(ClassBuilder<BoxCollider>& c);

 protected:
  void LocalBox(Vec3& min, Vec3& max) const override;
};

class SphereCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  ShapeDesc Describe() const override;
  static void Reflect(ClassBuilder<SphereCollider>& c);

 protected:
  void LocalBox(Vec3& min, Vec3& max) const override;
};

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // tip to tip
  int direction = 1;    // axis: 0 x, 1 y, 2 z
  ShapeDesc Describe() const override;
  static void Reflect(ClassBuilder<CapsuleCollider>& c);

 protected:
  void LocalBox(Vec3& min, Vec3& max) const override;
};

// A triangle mesh in the object's local frame. A non-convex mesh is static scenery; under a
// moving (non-kinematic) body, or with `convex` set, its vertices' convex hull is used instead.
// Editing the arrays in place is not noticed: assign them anew or call SetMesh.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  bool convex = false;
  void SetMesh(std::vector<Vec3> meshVertices, std::vector<int> meshTriangles);
  ShapeDesc Describe() const override;
  static void Reflect(ClassBuilder<MeshCollider>& c);

 protected:
  void LocalBox(Vec3& min, Vec3& max) const override;

 private:
  uint32_t version_ = 0;
};

// A height field whose corner sits at the object's origin: `resolution` × `resolution` samples,
// row by row along z, each row along x, heights from 0 to 1 scaled by size.y; it spans size.x by
// size.z. Editing `heights` in place is not noticed: assign it anew or call SetHeights.
class TerrainCollider : public Collider {
 public:
  int resolution = 33;
  Vec3 size{100.0f, 30.0f, 100.0f};
  std::vector<float> heights;
  void SetHeights(std::vector<float> samples);
  // Surface height in world units (relative to the object) at a local (x, z), bilinear.
  float HeightAt(float x, float z) const;
  ShapeDesc Describe() const override;
  static void Reflect(ClassBuilder<TerrainCollider>& c);

 protected:
  void LocalBox(Vec3& min, Vec3& max) const override;

 private:
  uint32_t version_ = 0;
};
