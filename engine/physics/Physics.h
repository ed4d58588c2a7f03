#pragma once
// Scene queries against every enabled collider of the current World's physics, through the
// broadphase. Layer masks have one bit per layer (32 layers); the default mask is every layer but
// 2, "Ignore Raycast".
//
// Triggers: queries see trigger colliders unless told QueryTriggers::Ignore (live zombies' hit
// boxes are triggers, and shots must hit them).
//
// Hits at distance 0: a ray or sphere cast that starts inside a collider, or touching it, does not
// see that collider (nor, for a mesh or height field, that triangle): hits nearer than
// kQueryContactEpsilon are never reported. So a ray cast down from inside the player's own
// capsule finds the ground, and a shot cast onward from the point where it entered a wall finds
// what lies beyond. Overlap queries do report colliders that merely touch.
//
// Rays longer than kMaxQueryDistance (including the default, unlimited) are cut to it. Poses are
// those of the last physics step plus colliders enabled since; PhysicsWorld::SyncTransforms
// pushes moved transforms in at once.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // out of the surface hit
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  SceneObject* object = nullptr;  // the collider's object
};

enum class QueryTriggers : int { Collide, Ignore };

namespace Physics {
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kMaxQueryDistance = 10000.0f;
inline constexpr float kQueryContactEpsilon = 1e-4f;
// The vector-returning conveniences report at most this many.
inline constexpr int kMaxConvenienceResults = 256;

constexpr uint32_t LayerBit(int layer) {
  return 1u << layer;
}

bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::Collide);
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
             uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::Collide);
// Every collider along the ray, nearest first, into `results`; when there are more than it holds,
// the nearest ones. Returns how many were written.
int RaycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> results,
               float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = kInfinity,
                                   uint32_t layerMask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::Collide);
bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
              uint32_t layerMask = kDefaultRaycastLayers,
              QueryTriggers triggers = QueryTriggers::Collide);
bool Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask = kDefaultRaycastLayers,
              QueryTriggers triggers = QueryTriggers::Collide);
// Sweeps a sphere of `radius` from `origin`; hit.distance is how far its centre travelled and
// hit.point is where it touched.
bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::Collide);
// Colliders overlapping or touching the sphere, each once, into `results`; returns how many.
int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                  uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);

// The two colliders pass through each other (no contacts, no triggers, no mover contact) until
// told otherwise or until either is disabled.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

Vec3 Gravity();
void SetGravity(const Vec3& gravity);
}  // namespace Physics
