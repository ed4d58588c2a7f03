/*
 * Answers rays, sphere sweeps, overlaps and a mover's own sweeps and contacts against the
 * colliders held in Bullet. The Physics functions at the end find the current world and pass the
 * call to its Impl, which flushes pending changes, makes a filter and lets a broadphase pick
 * candidates. Rays then go through exact shape tests into a sink that keeps the nearest hit or a
 * sorted list, while sweeps and overlaps use Bullet's casts with callbacks that filter and record.
 * Triggers nobody hears live in a second world, so a query that wants triggers searches both with
 * the same sink or callback. The overlap and mover contact tests share one probe object, which
 * borrows a shape for the length of a call.
 */
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBackend.h"

namespace {
btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 ToVec(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}

// Bullet's default ray test against convex shapes is approximate (millimetres off); the GJK one
// is exact to a micrometre, which wheels and the mover's ground probe need.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_FilterBackfaces |
                               btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// What a query lets through. The ignored body is held as its proxy, since that is what colliders
// point to.
struct QueryFilter {
  uint32_t mask = Physics::kDefaultRaycastLayers;
  bool triggers = true;
  const BodyProxy* ignoreBody = nullptr;
  const Collider* ignoreCollider = nullptr;
};

// A layer outside 0 to 31 matches no mask; the range check also keeps the shift defined. With the
// default mask, layer 2 fails and layer 3 passes.
bool InMask(const Collider& collider, uint32_t mask) {
  int layer = collider.Owner().layer;
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

bool ProxyPasses(const ColliderProxy& proxy, const QueryFilter& filter) {
  if (proxy.role == ProxyRole::Trigger && !filter.triggers) return false;
  if (proxy.collider == filter.ignoreCollider) return false;
  // The null check matters: a static collider has no body, and without it such a collider would
  // equal an unset ignoreBody and drop out of every query.
  if (proxy.body && proxy.body == filter.ignoreBody) return false;
  return InMask(*proxy.collider, filter.mask);
}

// The broadphase's cheap question: can anything of this object pass?
bool ObjectPasses(const btCollisionObject* object, const QueryFilter& filter) {
  if (object->getUserIndex() == kColliderObject)
    return ProxyPasses(*static_cast<const ColliderProxy*>(object->getUserPointer()), filter);
  if (object->getUserIndex() != kBodyObject) return false;
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  if (body == filter.ignoreBody) return false;
  // One part in the mask is enough to let the whole compound through, so the parts have to be
  // filtered again once the hit one is known.
  for (const ColliderProxy* part : body->parts)
    if (InMask(*part->collider, filter.mask)) return true;
  return false;
}

// Finds the collider behind a Bullet hit and filters it by itself, because ObjectPasses may have
// let its body through on account of another part.
const ColliderProxy* Accept(const btCollisionObject* object, int part, const QueryFilter& filter) {
  const ColliderProxy* proxy = ResolvePart(object, part);
  return proxy && ProxyPasses(*proxy, filter) ? proxy : nullptr;
}

// For a compound shape Bullet puts the child's index in m_triangleIndex. With no shape info there
// is no part, given as -1.
int PartOf(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

void Fill(RaycastHit& hit, const ColliderProxy& proxy, const btVector3& point,
          const btVector3& normal, float distance) {
  hit.point = ToVec(point);
  // Normals arrive here at any length, such as a height field triangle's raw cross product. A zero
  // one is passed on as it is rather than divided by its length.
  hit.normal = ToVec(normal.length2() > 0.0f ? normal.normalized() : normal);
  hit.distance = distance;
  hit.collider = proxy.collider;
  hit.rigidbody = proxy.body ? proxy.body->rigidbody : nullptr;
  hit.object = &proxy.collider->Owner();
}

btVector3 WorldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* object) {
  // Only the basis is applied, as a normal is a direction and must not pick up the object's
  // position.
  return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

// --- rays ---------------------------------------------------------------------------
// Boxes, spheres, capsules and height fields are hit exactly by our own tests; meshes and hulls
// by Bullet's. Either way, a shape the ray starts inside or touching is not seen.

struct RayLine {
  // As the direction has unit length, a ray parameter t is also a distance in world units.
  btVector3 origin;
  btVector3 direction;  // unit length
  float length;
  btVector3 End() const { return origin + direction * length; }
};

// Solves for the nearer crossing of the sphere. From (0, 0, -5) along +z at a unit sphere at the
// origin, b is -5, c is 24 and h is 1, so the entry is at 5 - 1 = 4 with normal (0, 0, -1).
bool RaySphere(const RayLine& ray, const btVector3& center, float radius, float limit, float& t,
               btVector3& normal) {
  btVector3 offset = ray.origin - center;
  float b = offset.dot(ray.direction);
  float c = offset.length2() - radius * radius;
  // c is the squared distance to the centre less the squared radius, so zero or less means the ray
  // starts inside or on the surface.
  if (c <= 0.0f) return false;
  float h = b * b - c;
  if (h < 0.0f) return false;
  float entry = -b - std::sqrt(h);
  // A sphere behind the ray gives a negative entry and is turned away by the same test as a touch
  // at the start.
  if (entry < Physics::kQueryContactEpsilon || entry > limit) return false;
  t = entry;
  normal = (ray.origin + ray.direction * entry - center) / radius;
  return true;
}

// Clips the ray against the box's three pairs of faces in the box's own space. The latest entry is
// the hit and its axis names the face. With half extents of 1 and a ray from (-5, 0, 0) along +x,
// the x pair gives 4 and 6, so it hits at 4 with normal -x.
bool RayBox(const RayLine& ray, const btTransform& pose, const btVector3& half, float limit,
            float& t, btVector3& normal) {
  btVector3 origin = pose.invXform(ray.origin);
  btVector3 direction = pose.getBasis().transpose() * ray.direction;
  float enter = -1e30f, leave = 1e30f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a pair of faces is either between them all the way, which limits nothing,
    // or misses the box. Dividing by the tiny component would blow up instead.
    if (std::abs(direction[i]) < 1e-12f) {
      if (std::abs(origin[i]) > half[i]) return false;
      continue;
    }
    float inverse = 1.0f / direction[i];
    float near = (-half[i] - origin[i]) * inverse, far = (half[i] - origin[i]) * inverse;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      axis = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  // When the ray starts inside the box, the latest entry lies behind the origin and is negative,
  // so the box goes unseen.
  if (axis < 0 || enter < Physics::kQueryContactEpsilon || enter > limit) return false;
  t = enter;
  btVector3 local(0.0f, 0.0f, 0.0f);
  // The face entered looks back against the ray, so its normal has the opposite sign to the
  // direction on that axis.
  local[axis] = direction[axis] > 0.0f ? -1.0f : 1.0f;
  normal = pose.getBasis() * local;
  return true;
}

// Tests the cylindrical side and then a sphere at each end, and keeps the nearest. The point a to
// b segment is the capsule's core, so the caps reach a further radius beyond it.
bool RayCapsule(const RayLine& ray, const btVector3& a, const btVector3& b, float radius,
                float limit, float& t, btVector3& normal) {
  btVector3 axis = b - a;
  float axisLength2 = axis.length2();
  btVector3 fromA = ray.origin - a;
  // Starting inside: not seen.
  float along = axisLength2 > 0.0f ? std::clamp(fromA.dot(axis) / axisLength2, 0.0f, 1.0f) : 0.0f;
  if ((fromA - axis * along).length2() <= radius * radius) return false;
  // Starting from the limit lets each later test reject whatever is farther than the best so far.
  float best = limit;
  bool found = false;
  btVector3 bestNormal;
  // The side (Ericson 5.3.7, after Quilez): the infinite cylinder, kept where it lies between
  // the ends.
  float axisDotRay = axis.dot(ray.direction);
  float qa = axisLength2 - axisDotRay * axisDotRay;
  // qa goes to zero when the ray runs along the axis or when a and b coincide. The side then has
  // no usable crossing and the end spheres alone decide.
  if (qa > 1e-9f * axisLength2) {
    float axisDotFrom = axis.dot(fromA);
    float qb = axisLength2 * ray.direction.dot(fromA) - axisDotFrom * axisDotRay;
    float qc =
        axisLength2 * fromA.length2() - axisDotFrom * axisDotFrom - radius * radius * axisLength2;
    float h = qb * qb - qa * qc;
    if (h >= 0.0f) {
      float entry = (-qb - std::sqrt(h)) / qa;
      // This is the height along the axis multiplied by the squared axis length, so the ends are 0
      // and axisLength2 and no division is needed for the check.
      float height = axisDotFrom + entry * axisDotRay;
      if (height > 0.0f && height < axisLength2 && entry >= Physics::kQueryContactEpsilon &&
          entry <= best) {
        btVector3 point = ray.origin + ray.direction * entry;
        best = entry;
        bestNormal = (point - (a + axis * (height / axisLength2))) / radius;
        found = true;
      }
    }
  }
  // The ends.
  for (const btVector3* end : {&a, &b}) {
    float entry;
    btVector3 endNormal;
    // The end spheres are tested whole. The half buried in the capsule does no harm: a ray from
    // outside enters the capsule before it can reach that half, and the side's nearer hit has
    // already lowered best.
    if (RaySphere(ray, *end, radius, best, entry, endNormal)) {
      best = entry;
      bestNormal = endNormal;
      found = true;
    }
  }
  if (!found) return false;
  t = best;
  normal = bestNormal;
  return true;
}

// One of the height field's triangles against the ray's segment in the field's space, with the
// library's arithmetic (its triangle ray test with back faces filtered), so the hit is the same to
// the last bits: the nearer hit below `fraction` moves it.
bool RayTriangle(const btVector3& from, const btVector3& to, const btVector3& v0,
                 const btVector3& v1, const btVector3& v2, float& fraction, btVector3& normal) {
  // The order of the corners sets which side is the front; the height field passes them so that
  // this points up.
  btVector3 triangleNormal = (v1 - v0).cross(v2 - v0);
  float plane = v0.dot(triangleNormal);
  float distA = triangleNormal.dot(from) - plane;
  float distB = triangleNormal.dot(to) - plane;
  // The ends must lie on opposite sides of the plane with the start in front. A segment that stays
  // on one side, starts on the plane or comes from behind gives no hit.
  if (distA * distB >= 0.0f || distA <= 0.0f) return false;
  float distance = distA / (distA - distB);
  // Written as a negated comparison so that a NaN distance is rejected too.
  if (!(distance < fraction)) return false;
  // Slightly below zero and scaled with the triangle's size, so a ray down an edge shared by two
  // triangles does not slip between them through rounding.
  float tolerance = triangleNormal.length2() * -0.0001f;
  btVector3 point;
  point.setInterpolate3(from, to, distance);
  btVector3 v0p = v0 - point, v1p = v1 - point, v2p = v2 - point;
  if (v0p.cross(v1p).dot(triangleNormal) < tolerance) return false;
  if (v1p.cross(v2p).dot(triangleNormal) < tolerance) return false;
  if (v2p.cross(v0p).dot(triangleNormal) < tolerance) return false;
  fraction = distance;
  normal = triangleNormal;
  return true;
}

// A terrain collider's height field: the grid's cells under the ray, walked in order along it
// (a 2D DDA), each as the field's two triangles split along the same diagonal as the library's:
// the same ground as the library's ray finds, at about a third of its cost, which counts most for
// the cars' wheel rays every step. Stops at the first cell past the nearest hit.
bool RayHeightField(const ColliderProxy& proxy, const btTransform& pose, const RayLine& ray,
                    float limit, float& t, btVector3& normal) {
  const int resolution = proxy.desc.resolution;
  const std::vector<float>& heights = proxy.heightSamples;
  // A field needs at least one cell, and vertex reads resolution squared samples without checking.
  if (resolution < 2 || heights.size() < size_t(resolution) * size_t(resolution)) return false;
  const int cells = resolution - 1;
  // Grid spacing. A field 8 wide with 5 samples a side has 4 cells 2 units wide, and its corners
  // run from -4 to 4 about the centre. Heights are already in world units, so y stays at 1.
  const btVector3 scale(proxy.desc.size.x / float(cells), 1.0f, proxy.desc.size.z / float(cells));
  const float half = float(cells) / 2.0f;
  const float lift = proxy.shapeOffset.y;  // the field is centred between its lowest and highest
  btTransform toLocal = pose.inverse();
  const btVector3 from = toLocal * ray.origin;
  const btVector3 to = toLocal * ray.End();
  auto vertex = [&](int x, int z) {
    float height = heights[size_t(z) * size_t(resolution) + size_t(x)];
    return btVector3(-half + float(x), height - lift, -half + float(z)) * scale;
  };

  // The segment in grid units, clipped to the grid.
  float gridFrom[2] = {from.x() / scale.x() + half, from.z() / scale.z() + half};
  float gridStep[2] = {(to.x() - from.x()) / scale.x(), (to.z() - from.z()) / scale.z()};
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    // A ray that does not move along this axis, such as one straight down, is either over the grid
    // on it for its whole length or misses.
    if (std::abs(gridStep[axis]) < 1e-12f) {
      if (gridFrom[axis] < 0.0f || gridFrom[axis] > float(cells)) return false;
      continue;
    }
    float a = -gridFrom[axis] / gridStep[axis];
    float b = (float(cells) - gridFrom[axis]) / gridStep[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
  }
  if (enter > leave) return false;

  // Turns the caller's limit into a fraction of the segment. It shrinks with each accepted hit and
  // so also ends the walk.
  float fraction = std::min(1.0f, limit / ray.length);
  // Hits nearer than the contact epsilon are not seen (a ray starting on the ground).
  float nearest = Physics::kQueryContactEpsilon / ray.length;
  bool found = false;
  btVector3 foundNormal;
  auto testCell = [&](int x, int z) {
    btVector3 corner00 = vertex(x, z), corner01 = vertex(x, z + 1);
    btVector3 corner10 = vertex(x + 1, z), corner11 = vertex(x + 1, z + 1);
    const btVector3* triangles[2][3] = {{&corner00, &corner01, &corner10},
                                        {&corner10, &corner01, &corner11}};
    for (const auto& triangle : triangles) {
      // Works on a copy, so that a hit too near to count does not shorten fraction and hide the
      // ground beyond it.
      float candidate = fraction;
      btVector3 candidateNormal;
      if (!RayTriangle(from, to, *triangle[0], *triangle[1], *triangle[2], candidate,
                       candidateNormal))
        continue;
      if (candidate < nearest) continue;
      fraction = candidate;
      foundNormal = candidateNormal;
      found = true;
    }
  };

  // Walk the cells from the clipped start.
  float startAt = enter;
  float position[2] = {gridFrom[0] + gridStep[0] * startAt, gridFrom[1] + gridStep[1] * startAt};
  int cell[2], stepDirection[2];
  float nextCrossing[2], crossingStride[2];
  for (int axis = 0; axis < 2; ++axis) {
    // A start on the far border floors to one past the last cell, and rounding can fall just
    // outside the grid, so the index is brought back in range.
    cell[axis] = std::clamp(int(std::floor(position[axis])), 0, cells - 1);
    if (gridStep[axis] > 0.0f) {
      stepDirection[axis] = 1;
      crossingStride[axis] = 1.0f / gridStep[axis];
      // The fraction at which the ray leaves the current cell on this axis. From grid position 0.5
      // with a step of 2, the first crossing is at 0.25 and the following ones come 0.5 apart.
      nextCrossing[axis] = (float(cell[axis] + 1) - gridFrom[axis]) / gridStep[axis];
    } else if (gridStep[axis] < 0.0f) {
      stepDirection[axis] = -1;
      crossingStride[axis] = -1.0f / gridStep[axis];
      nextCrossing[axis] = (float(cell[axis]) - gridFrom[axis]) / gridStep[axis];
    } else {
      stepDirection[axis] = 0;
      crossingStride[axis] = 0.0f;
      // Lies past the end of the segment, so a ray straight down tests its one cell and the walk
      // ends.
      nextCrossing[axis] = 2.0f;
    }
  }
  float cellEnter = startAt;
  // Cells come in order along the ray, so once the next is entered beyond the nearest hit, nothing
  // in it can be nearer.
  while (cellEnter <= leave && cellEnter <= fraction) {
    testCell(cell[0], cell[1]);
    // Steps across whichever cell border comes first, so no cell the ray passes over is skipped.
    int axis = nextCrossing[0] < nextCrossing[1] ? 0 : 1;
    cellEnter = nextCrossing[axis];
    cell[axis] += stepDirection[axis];
    if (cell[axis] < 0 || cell[axis] >= cells) break;
    nextCrossing[axis] += crossingStride[axis];
  }
  if (!found) return false;
  t = fraction * ray.length;
  normal = pose.getBasis() * foundNormal;
  return true;
}

// Collects the nearest hit from Bullet's ray test on a single shape. The inherited closest
// fraction starts at the limit, which makes Bullet skip anything farther.
struct ShapeRay : btCollisionWorld::RayResultCallback {
  ShapeRay(float length, float limit) : length(length) {
    m_flags = kRayFlags;
    m_closestHitFraction = std::min(1.0f, limit / length);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorldSpace) override {
    // Returning the old fraction leaves the search range as it was, so other triangles of the same
    // mesh can still be hit.
    if (result.m_hitFraction * length < Physics::kQueryContactEpsilon) return m_closestHitFraction;
    // A first hit lying right at the limit is still taken, because hit is not set yet.
    if (result.m_hitFraction >= m_closestHitFraction && hit) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = WorldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_collisionObject);
    hit = true;
    return result.m_hitFraction;
  }
  float length;
  bool hit = false;
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

// The ray against one collider's shape placed at `pose`, no further than `limit`.
bool RayShape(const ColliderProxy& proxy, const btTransform& pose, const RayLine& ray, float limit,
              float& t, btVector3& normal) {
  const ShapeDesc& desc = proxy.desc;
  switch (desc.kind) {
    case ShapeKind::Box: {
      // Negative extents are mirrored and flat ones given a little thickness, so RayBox has a
      // solid box to work on.
      Vec3 half = glm::max(glm::abs(desc.halfExtents), Vec3(1e-4f));
      return RayBox(ray, pose, ToBt(half), limit, t, normal);
    }
    case ShapeKind::Sphere:
      return RaySphere(ray, pose.getOrigin(), std::max(desc.radius, 1e-4f), limit, t, normal);
    case ShapeKind::Capsule: {
      float radius = std::max(desc.radius, 1e-4f);
      // The height includes both caps. Height 2 and radius 0.5 leave a core reaching 0.5 either
      // side of the centre, and a height under twice the radius leaves a sphere.
      float half = std::max(0.0f, desc.height * 0.5f - radius);
      // A character's capsule stands along y whatever axis its description names.
      btVector3 axis =
          pose.getBasis().getColumn(proxy.role == ProxyRole::Character ? 1 : desc.axis);
      return RayCapsule(ray, pose.getOrigin() - axis * half, pose.getOrigin() + axis * half, radius,
                        limit, t, normal);
    }
    case ShapeKind::HeightField:
      return RayHeightField(proxy, pose, ray, limit, t, normal);
    default: {
      ShapeRay callback(ray.length, limit);
      btTransform from(btQuaternion::getIdentity(), ray.origin);
      btTransform to(btQuaternion::getIdentity(), ray.End());
      // A part has no Bullet object of its own, so its body's stands in; the shape and pose passed
      // along are still the part's.
      btCollisionObject* object = proxy.object ? proxy.object.get() : proxy.body->body.get();
      btCollisionWorld::rayTestSingle(from, to, object, proxy.shape.get(), pose, callback);
      if (!callback.hit) return false;
      t = callback.m_closestHitFraction * ray.length;
      normal = callback.normal;
      return true;
    }
  }
}

// Walks the broadphase along the ray and hands every hit to the sink.
template <class Sink>
struct RayWalk : btBroadphaseRayCallback {
  // Fills in what the broadphase's tree walk reads: the inverse direction, its signs and the
  // length. A zero component gets a very large inverse in place of a division by zero.
  RayWalk(const QueryFilter& filter, const RayLine& ray, Sink& sink)
      : filter(filter), ray(ray), sink(sink) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = ray.direction[i] == 0.0f ? 1e18f : 1.0f / ray.direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = ray.length;
  }
  // Returns true to go on even after a hit, since the broadphase does not hand objects over in
  // order of distance. The sink's limit is what cuts short the later tests.
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!ObjectPasses(object, filter)) return true;
    if (object->getUserIndex() == kColliderObject) {
      Test(*static_cast<const ColliderProxy*>(object->getUserPointer()),
           object->getWorldTransform());
      return true;
    }
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    // Assumes parts and the compound's children share the same order, as one index is used for
    // both. A part's world pose is the body's pose times the child's.
    for (size_t i = 0; i < body->parts.size(); ++i)
      if (ProxyPasses(*body->parts[i], filter))
        Test(*body->parts[i],
             object->getWorldTransform() * body->compound->getChildTransform(int(i)));
    return true;
  }
  void Test(const ColliderProxy& proxy, const btTransform& pose) {
    if (!proxy.shape || !ProxyPasses(proxy, filter)) return;
    float t;
    btVector3 normal;
    // The limit is read afresh for each shape, so a hit already found narrows the next test.
    if (RayShape(proxy, pose, ray, sink.Limit(), t, normal)) sink.Add(proxy, t, normal);
  }
  const QueryFilter& filter;
  const RayLine& ray;
  Sink& sink;
};

// Each hit lowers the limit, so any hit handed in later is no farther and can simply replace the
// one held.
struct NearestSink {
  explicit NearestSink(float length) : limit(length) {}
  float Limit() const { return limit; }
  void Add(const ColliderProxy& proxy, float t, const btVector3& hitNormal) {
    limit = t;
    hit = &proxy;
    normal = hitNormal;
  }
  float limit;
  const ColliderProxy* hit = nullptr;
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Keeps the nearest hit of each collider, nearest first, as many as the buffer holds.
struct AllSink {
  AllSink(const RayLine& ray, std::span<RaycastHit> results) : ray(ray), results(results) {}
  // While there is room, the whole ray is searched; once full, only as far as the farthest hit
  // kept. The buffer must not be empty, or a count of 0 would read index -1; RaycastAll turns
  // empty ones away first.
  float Limit() const {
    return count == int(results.size()) ? results[size_t(count - 1)].distance : ray.length;
  }
  // Insertion into a sorted list with one entry per collider. With room for two and hits at 3 and
  // 7, a new collider at 5 drops the 7 and gives 3 and 5.
  void Add(const ColliderProxy& proxy, float t, const btVector3& normal) {
    for (int i = 0; i < count; ++i) {
      if (results[size_t(i)].collider != proxy.collider) continue;
      if (results[size_t(i)].distance <= t) return;
      // The collider's farther entry is taken out first, so the nearer one can be inserted in its
      // sorted place.
      std::copy(results.begin() + i + 1, results.begin() + count, results.begin() + i);
      --count;
      break;
    }
    if (count == int(results.size())) --count;  // the farthest makes room
    int at = count;
    while (at > 0 && results[size_t(at - 1)].distance > t) {
      results[size_t(at)] = results[size_t(at - 1)];
      --at;
    }
    Fill(results[size_t(at)], proxy, ray.origin + ray.direction * t, normal, t);
    ++count;
  }
  const RayLine& ray;
  std::span<RaycastHit> results;
  int count = 0;
};

// Keeps the nearest hit of a swept sphere. The same object can be passed through two worlds in
// turn, as its closest fraction carries over.
struct NearestSweep : btCollisionWorld::ConvexResultCallback {
  NearestSweep(const QueryFilter& filter, float length) : filter(filter), length(length) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool inWorldSpace) override {
    // Rejected hits hand back the unchanged fraction, so touching something at the start does not
    // end the sweep.
    if (result.m_hitFraction * length < Physics::kQueryContactEpsilon) return m_closestHitFraction;
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    const ColliderProxy* proxy =
        Accept(result.m_hitCollisionObject, PartOf(result.m_localShapeInfo), filter);
    if (!proxy) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    hit = proxy;
    point = result.m_hitPointLocal;  // Bullet hands sweep points over in world space
    normal = WorldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_hitCollisionObject);
    return result.m_hitFraction;
  }
  const QueryFilter& filter;
  float length;
  const ColliderProxy* hit = nullptr;
  btVector3 point{0.0f, 0.0f, 0.0f};
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Gathers the distinct colliders that touch the probe. Bullet reports contact points, so the same
// collider can turn up several times.
struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const QueryFilter& filter, const btCollisionObject* probe, std::span<Collider*> results,
           bool stopAtFirst)
      : filter(filter), probe(probe), results(results), stopAtFirst(stopAtFirst) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // When any overlap will do, the objects still to come are skipped before their costly shape
    // tests.
    if (stopAtFirst && found) return false;
    return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrapper0, int,
                           int index0, const btCollisionObjectWrapper* wrapper1, int,
                           int index1) override {
    // Bullet may put the probe on either side of the pair, so the other side and its part index
    // are worked out for each contact.
    bool probeFirst = wrapper0->getCollisionObject() == probe;
    const ColliderProxy* proxy =
        Accept(probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject(),
               probeFirst ? index1 : index0, filter);
    if (!proxy) return 0.0f;
    // Set apart from the count, so a yes or no query works with an empty result span.
    found = true;
    for (int i = 0; i < count; ++i)
      if (results[size_t(i)] == proxy->collider) return 0.0f;
    // Once the buffer is full, further colliders are dropped and the count stays at its size.
    if (count < int(results.size())) results[size_t(count++)] = proxy->collider;
    return 0.0f;
  }
  const QueryFilter& filter;
  const btCollisionObject* probe;
  std::span<Collider*> results;
  bool stopAtFirst;
  bool found = false;
  int count = 0;
};

// A mover collides with everything solid but itself and what it was told to ignore.
bool MoverMeets(const PhysicsWorld::Impl& impl, const ColliderProxy& mover,
                const btCollisionObject* object) {
  if (object == mover.object.get()) return false;
  // A body with no shape of its own (a live zombie's bone) has nothing to meet.
  if (object->getUserIndex() == kBodyObject &&
      static_cast<const BodyProxy*>(object->getUserPointer())->parts.empty())
    return false;
  if (object->getUserIndex() == kColliderObject &&
      static_cast<const ColliderProxy*>(object->getUserPointer())->role == ProxyRole::Trigger)
    return false;
  // The cheap checks come first; the list of ignored pairs is searched only when it has entries.
  return impl.ignored.empty() || !mover.object || !impl.IgnoresObjects(object, mover.object.get());
}

// Finds the first obstacle on a mover's path. Simple cases are solved inside needsCollision, and
// Bullet's general cast runs for the others; both report through Record, so they compete on the
// same closest fraction.
struct MoverSweepCallback : btCollisionWorld::ConvexResultCallback {
  MoverSweepCallback(const PhysicsWorld::Impl& impl, const ColliderProxy& mover,
                     const btVector3& direction)
      : impl(impl), mover(mover), direction(direction) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!MoverMeets(impl, mover, object)) return false;
    // Bullet declares this filter const, but a case settled here has to store its hit. Returning
    // false afterwards tells Bullet to leave the object alone.
    auto* self = const_cast<MoverSweepCallback*>(this);
    if (sphereRadius > 0.0f) return !self->SphereMeetsBox(*object);
    if (capsuleRadius > 0.0f) return !self->LevelCapsuleMeetsCapsule(*object);
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool inWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    Record(result.m_hitFraction,
           ResolvePart(result.m_hitCollisionObject, PartOf(result.m_localShapeInfo)),
           result.m_hitPointLocal,
           WorldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_hitCollisionObject));
    return m_closestHitFraction;
  }
  // Keeps a hit if it is nearer than the best so far and stands against the motion. Fractions run
  // from 0 to 1 over the whole motion, and there is no minimum distance, so a wall already touched
  // still blocks.
  void Record(float fraction, const ColliderProxy* proxy, const btVector3& at, const btVector3& n) {
    if (fraction >= m_closestHitFraction) return;
    if (!proxy || proxy == &mover || proxy->role == ProxyRole::Trigger) return;
    // Touching a surface it slides along or moves away from is no obstacle.
    if (n.dot(direction) > -1e-3f) return;
    m_closestHitFraction = fraction;
    hit = proxy;
    point = at;
    normal = n;
  }

  // A sphere's sweep against a box, worked out exactly where that is simple: a miss, or a
  // first touch on the flat of one of the box's faces. True when settled here; edges, corners and a
  // start inside reach the box's rounded outline, which is left to Bullet. The ground a crowd walks
  // on is often one large box, against which Bullet's general cast takes many steps.
  bool SphereMeetsBox(const btCollisionObject& object) {
    if (object.getUserIndex() != kColliderObject) return false;
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto* box = static_cast<const btBoxShape*>(shape);
    btVector3 half = box->getHalfExtentsWithMargin();
    // Bullet rounds the box's edges by its margin: the flat of a face stops that far short.
    float flat = float(box->getMargin());
    const btTransform& frame = object.getWorldTransform();
    btVector3 origin = frame.invXform(from);
    // Left at full length rather than made a unit vector, so the times below are fractions of the
    // motion.
    btVector3 delta = frame.getBasis().transpose() * motion;
    float enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int face = -1;
    for (int i = 0; i < 3; ++i) {
      // Growing the box by the radius turns the sphere into a point. For a top at 0.5, radius 0.3
      // and a centre falling from 2 to 0, the reach is 0.8 and the touch comes at (2 - 0.8) / 2 =
      // 0.6.
      float reach = half[i] + sphereRadius;
      if (std::abs(delta[i]) < 1e-9f) {
        if (std::abs(origin[i]) > reach) return true;
        continue;
      }
      float t0 = (-reach - origin[i]) / delta[i];
      float t1 = (reach - origin[i]) / delta[i];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        face = i;
      }
      exit = std::min(exit, t1);
    }
    // The path misses the grown box, would reach it beyond the end of the motion, or has it wholly
    // behind: settled with no hit.
    if (enter > exit || enter > 1.0f || exit < 0.0f) return true;
    if (enter <= 0.0f || face < 0) return false;
    btVector3 centre = origin + delta * enter;
    // The grown box has square edges where the true outline is round, so the result holds only if
    // the touch lies over the flat of the face on both other axes.
    for (int i = 0; i < 3; ++i)
      if (i != face && std::abs(centre[i]) > half[i] - flat) return false;
    btVector3 outward(0.0f, 0.0f, 0.0f);
    outward[face] = delta[face] < 0.0f ? 1.0f : -1.0f;
    // Steps back from the sphere's centre by its radius to get the point on the face, then turns
    // point and normal to world space.
    Record(enter, ResolvePart(&object, -1), frame * (centre - outward * sphereRadius),
           frame.getBasis() * outward);
    return true;
  }

  // An upright capsule moving level against another upright capsule (walkers of a crowd
  // pressing on one another), worked out exactly: the segments' vertical gap stays as it is,
  // so the first touch is a circle sweeping onto a circle. True when settled here; a start
  // already within reach is left to Bullet, whose general cast takes many steps for the rest.
  bool LevelCapsuleMeetsCapsule(const btCollisionObject& object) {
    if (object.getUserIndex() != kColliderObject) return false;
    const btCollisionShape* shape = object.getCollisionShape();
    if (!IsUprightCapsule(shape)) return false;
    const btTransform& frame = object.getWorldTransform();
    // The other capsule's own y axis must point straight up in the world; a tilted or upside-down
    // one goes to Bullet.
    if (frame.getBasis().getColumn(1).y() < 1.0f - 1e-6f) return false;
    const auto* other = static_cast<const btCapsuleShape*>(shape);
    const btVector3& centre = frame.getOrigin();
    float otherHalf = float(other->getHalfHeight());
    float reach = capsuleRadius + float(other->getRadius());
    float rise = from.y() - centre.y();
    // The height between the facing ends of the two core segments, or zero where they overlap.
    // With half heights of 0.5 and centres 1.6 apart in height, it is 0.6.
    float gap = std::max(0.0f, std::abs(rise) - capsuleHalf - otherHalf);
    if (gap >= reach) return true;
    // How close the axes may come, seen from above, before the surfaces touch. With a reach of 1
    // and a gap of 0.6 that is 0.8.
    float ring = std::sqrt(reach * reach - gap * gap);
    float qx = from.x() - centre.x(), qz = from.z() - centre.z();
    float start = qx * qx + qz * qz - ring * ring;
    if (start <= 0.0f) return false;
    float a = motion.x() * motion.x() + motion.z() * motion.z();
    float b = 2.0f * (qx * motion.x() + qz * motion.z());
    float discriminant = b * b - 4.0f * a * start;
    // No level motion, motion that does not bring the two closer, or a path that passes wide of
    // the ring: all settled as misses.
    if (a < 1e-12f || b >= 0.0f || discriminant < 0.0f) return true;
    // The smaller root is the first touch. It is positive here, since the start lies outside the
    // ring and the motion approaches it.
    float t = (-b - std::sqrt(discriminant)) / (2.0f * a);
    if (t > 1.0f) return true;
    // The nearest points of the two segments at the touch: level with the middle of where
    // they overlap in height, or the ends that face each other.
    btVector3 at = from + motion * t;
    float low = std::max(at.y() - capsuleHalf, centre.y() - otherHalf);
    float high = std::min(at.y() + capsuleHalf, centre.y() + otherHalf);
    float moverY = gap > 0.0f ? (rise > 0.0f ? at.y() - capsuleHalf : at.y() + capsuleHalf)
                              : 0.5f * (low + high);
    float otherY =
        gap > 0.0f ? (rise > 0.0f ? centre.y() + otherHalf : centre.y() - otherHalf) : moverY;
    btVector3 otherPoint(centre.x(), otherY, centre.z());
    btVector3 outward = btVector3(at.x(), moverY, at.z()) - otherPoint;
    // At the touch this length equals the reach, which the gap test has already shown to be above
    // zero.
    outward /= outward.length();
    Record(t, ResolvePart(&object, -1), otherPoint + outward * other->getRadius(), outward);
    return true;
  }

  // Asks for the y axis and no scaling, the plain form the level test is worked out for. Anything
  // else goes to Bullet's cast.
  static bool IsUprightCapsule(const btCollisionShape* shape) {
    if (!shape || shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    return capsule->getUpAxis() == 1 && capsule->getLocalScaling() == btVector3(1, 1, 1);
  }

  const PhysicsWorld::Impl& impl;
  const ColliderProxy& mover;
  btVector3 direction;
  // Set for a sphere's sweep, for SphereMeetsBox.
  float sphereRadius = 0.0f;
  // Set for an upright capsule's level sweep, for LevelCapsuleMeetsCapsule.
  float capsuleRadius = 0.0f;
  float capsuleHalf = 0.0f;
  // The sweep's start and whole motion, which both exact tests read; SweepMover has to set them
  // before it starts the cast.
  btVector3 from{0.0f, 0.0f, 0.0f};
  btVector3 motion{0.0f, 0.0f, 0.0f};
  const ColliderProxy* hit = nullptr;
  btVector3 point{0.0f, 0.0f, 0.0f};
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Collects what a mover's shape is sunk into at a given place. There is one entry per contact
// point, so a collider may appear more than once.
struct MoverContactCallback : btCollisionWorld::ContactResultCallback {
  MoverContactCallback(const PhysicsWorld::Impl& impl, const ColliderProxy& mover,
                       const btCollisionObject* probe, MoverContact* out, int capacity)
      : impl(impl), mover(mover), probe(probe), out(out), capacity(capacity) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MoverMeets(impl, mover, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                           int index0, const btCollisionObjectWrapper* wrapper1, int,
                           int index1) override {
    bool probeFirst = wrapper0->getCollisionObject() == probe;
    const ColliderProxy* proxy =
        ResolvePart(probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject(),
                    probeFirst ? index1 : index0);
    // Bullet gives a negative distance for overlap. Depth turns that round, and a mere touch at
    // depth 0 is left out.
    float depth = -point.getDistance();
    if (!proxy || proxy == &mover || proxy->role == ProxyRole::Trigger || depth <= 0.0f)
      return 0.0f;
    // The manifold's normal points at its first object.
    MoverContact contact{ToVec(point.m_normalWorldOnB) * (probeFirst ? 1.0f : -1.0f), depth,
                         proxy->collider};
    if (count < capacity) {
      out[count++] = contact;
    } else {
      // When the buffer is full, a deeper contact replaces the shallowest, so the deepest ones
      // remain. This needs a capacity of at least one, which MoverContacts checks.
      MoverContact* shallowest = std::min_element(
          out, out + count,
          [](const MoverContact& a, const MoverContact& b) { return a.depth < b.depth; });
      if (shallowest->depth < depth) *shallowest = contact;
    }
    return 0.0f;
  }
  const PhysicsWorld::Impl& impl;
  const ColliderProxy& mover;
  const btCollisionObject* probe;
  MoverContact* out;
  int capacity;
  int count = 0;
};

// Splits a query's direction into a unit vector and a capped length; the size of the direction
// does not affect the reach. (0, 0, 2) with no given distance becomes (0, 0, 1) and 10000.
bool RayLength(const Vec3& direction, float maxDistance, Vec3& unit, float& length) {
  float size = glm::length(direction);
  length = std::min(maxDistance, Physics::kMaxQueryDistance);
  // Fails on a zero direction or a length of zero or less, and through the negated comparisons on
  // NaN as well. Callers then report no hit.
  if (!(size > 1e-12f) || !(length > 0.0f)) return false;
  unit = direction / size;
  return true;
}

QueryFilter MakeFilter(uint32_t mask, QueryTriggers triggers) {
  QueryFilter filter;
  filter.mask = mask;
  filter.triggers = triggers == QueryTriggers::Collide;
  return filter;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// The back end's queries

bool PhysicsWorld::Impl::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 uint32_t mask, QueryTriggers triggers, RaycastHit* hit,
                                 const Rigidbody* ignoreBody, const Collider* ignoreCollider) {
  Vec3 unit;
  float length;
  if (!RayLength(direction, maxDistance, unit, length)) return false;
  // Comes before the proxies are read and the broadphase is searched, so colliders and bodies
  // added or changed since the last flush take part.
  Flush();
  QueryFilter filter = MakeFilter(mask, triggers);
  filter.ignoreBody = ignoreBody ? PhysicsInternals::Proxy(*ignoreBody) : nullptr;
  filter.ignoreCollider = ignoreCollider;
  RayLine ray{ToBt(origin), ToBt(unit), length};
  NearestSink sink(length);
  RayWalk<NearestSink> walk(filter, ray, sink);
  broadphase->rayTest(ray.origin, ray.End(), walk);
  // The query world holds nothing but triggers, so it is skipped when they are not wanted. The
  // shared sink means a trigger wins only if it is no farther than the hit already found.
  if (filter.triggers) queryBroadphase->rayTest(ray.origin, ray.End(), walk);
  if (!sink.hit) return false;
  if (hit) Fill(*hit, *sink.hit, ray.origin + ray.direction * sink.limit, sink.normal, sink.limit);
  return true;
}

namespace {
// Everything a query could meet whose broadphase box reaches into a box.
struct BoxGather : btBroadphaseAabbCallback {
  BoxGather(const QueryFilter& filter, std::vector<const btBroadphaseProxy*>& found)
      : filter(filter), found(found) {}
  // Returns true so that the broadphase goes on to the rest of the box.
  bool process(const btBroadphaseProxy* proxy) override {
    if (ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter))
      found.push_back(proxy);
    return true;
  }
  const QueryFilter& filter;
  std::vector<const btBroadphaseProxy*>& found;
};
}  // namespace

// Keeps broadphase proxies for RaycastNear together with the mask and body they were chosen by.
// Triggers are left out, so the simulation's broadphase is enough.
void PhysicsWorld::Impl::GatherNear(const Vec3& low, const Vec3& high, uint32_t mask,
                                    const Rigidbody* ignoreBody) {
  Flush();
  nearMask = mask;
  nearIgnoreBody = ignoreBody;
  nearObjects.clear();
  QueryFilter filter = MakeFilter(mask, QueryTriggers::Ignore);
  filter.ignoreBody = ignoreBody ? PhysicsInternals::Proxy(*ignoreBody) : nullptr;
  BoxGather gather(filter, nearObjects);
  broadphase->aabbTest(ToBt(low), ToBt(high), gather);
}

// Tests a ray against the gathered objects alone. It does not flush, and the pointers are good
// only while those objects stay in the broadphase, so nothing may be removed between the gather
// and its rays.
bool PhysicsWorld::Impl::RaycastNear(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     RaycastHit* hit) {
  Vec3 unit;
  float length;
  if (!RayLength(direction, maxDistance, unit, length)) return false;
  // Built from the gather's own settings, since the parts of a gathered compound must still be
  // filtered one by one.
  QueryFilter filter = MakeFilter(nearMask, QueryTriggers::Ignore);
  filter.ignoreBody = nearIgnoreBody ? PhysicsInternals::Proxy(*nearIgnoreBody) : nullptr;
  RayLine ray{ToBt(origin), ToBt(unit), length};
  NearestSink sink(length);
  RayWalk<NearestSink> walk(filter, ray, sink);
  // The exact tests decide, as on the broadphase's walk along the ray: the gathered objects are
  // a superset of the ones that walk meets.
  for (const btBroadphaseProxy* proxy : nearObjects) walk.process(proxy);
  if (!sink.hit) return false;
  if (hit) Fill(*hit, *sink.hit, ray.origin + ray.direction * sink.limit, sink.normal, sink.limit);
  return true;
}

int PhysicsWorld::Impl::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   uint32_t mask, QueryTriggers triggers,
                                   std::span<RaycastHit> results) {
  Vec3 unit;
  float length;
  // Rejecting an empty buffer here is what AllSink relies on.
  if (results.empty() || !RayLength(direction, maxDistance, unit, length)) return 0;
  Flush();
  QueryFilter filter = MakeFilter(mask, triggers);
  RayLine ray{ToBt(origin), ToBt(unit), length};
  AllSink sink(ray, results);
  RayWalk<AllSink> walk(filter, ray, sink);
  broadphase->rayTest(ray.origin, ray.End(), walk);
  if (filter.triggers) queryBroadphase->rayTest(ray.origin, ray.End(), walk);
  return sink.count;
}

bool PhysicsWorld::Impl::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                    float maxDistance, uint32_t mask, QueryTriggers triggers,
                                    RaycastHit* hit) {
  Vec3 unit;
  float length;
  if (!(radius > 0.0f) || !RayLength(direction, maxDistance, unit, length)) return false;
  Flush();
  QueryFilter filter = MakeFilter(mask, triggers);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
  NearestSweep callback(filter, length);
  // The callback's fraction carries over to the second sweep, so a trigger there has to be nearer
  // than what was found here.
  dynamics->convexSweepTest(&sphere, from, to, callback, 0.0f);
  if (filter.triggers) queryWorld->convexSweepTest(&sphere, from, to, callback, 0.0f);
  if (!callback.hit) return false;
  if (hit)
    Fill(*hit, *callback.hit, callback.point, callback.normal,
         callback.m_closestHitFraction * length);
  return true;
}

int PhysicsWorld::Impl::OverlapSphere(const Vec3& center, float radius, uint32_t mask,
                                      QueryTriggers triggers, std::span<Collider*> results,
                                      bool stopAtFirst) {
  if (!(radius > 0.0f)) return 0;
  Flush();
  QueryFilter filter = MakeFilter(mask, triggers);
  btSphereShape sphere(radius);
  // The probe borrows a sphere that lives on this call's stack, so it has to be cleared before
  // returning. As the probe is shared, these calls must not overlap.
  probe->setCollisionShape(&sphere);
  probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Overlaps callback(filter, probe.get(), results, stopAtFirst);
  dynamics->contactTest(probe.get(), callback);
  // Skips the second world when a yes or no query already has its answer.
  if (filter.triggers && !(stopAtFirst && callback.found))
    queryWorld->contactTest(probe.get(), callback);
  probe->setCollisionShape(nullptr);
  // Gives 0 or 1 when stopping at the first, otherwise how many colliders were written.
  return stopAtFirst ? int(callback.found) : callback.count;
}

// Bullet's plain closest-hit ray against the simulation's world alone, with no layers or trigger
// filter. It does not flush, so it sees what the last flush built.
bool PhysicsWorld::Impl::BareRayTest(const Vec3& from, const Vec3& to) const {
  btCollisionWorld::ClosestRayResultCallback callback(ToBt(from), ToBt(to));
  // Our broadphase groups would hide the static scenery from Bullet's default filter.
  callback.m_collisionFilterGroup = -1;
  callback.m_collisionFilterMask = -1;
  dynamics->rayTest(ToBt(from), ToBt(to), callback);
  return callback.hasHit();
}

bool PhysicsWorld::Impl::LibraryRaycast(const Vec3& from, const Vec3& to, RaycastHit& hit) const {
  btCollisionWorld::ClosestRayResultCallback callback(ToBt(from), ToBt(to));
  callback.m_collisionFilterGroup = -1;
  callback.m_collisionFilterMask = -1;
  // Uses the same ray flags as the mesh and hull tests, so back faces are filtered and convex
  // shapes get the accurate cast.
  callback.m_flags = kRayFlags;
  dynamics->rayTest(ToBt(from), ToBt(to), callback);
  if (!callback.hasHit()) return false;
  const ColliderProxy* proxy = ResolvePart(callback.m_collisionObject, -1);
  if (!proxy) return false;
  Fill(hit, *proxy, callback.m_hitPointWorld, callback.m_hitNormalWorld,
       callback.m_closestHitFraction * glm::length(to - from));
  return true;
}

// Counts contact points in the simulation's world, not colliders, so a single collider can add
// more than one.
int PhysicsWorld::Impl::BareSphereOverlap(const Vec3& center, float radius) const {
  struct Counter : btCollisionWorld::ContactResultCallback {
    int count = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      ++count;
      return 0;
    }
  };
  btSphereShape sphere(radius);
  btCollisionObject object;
  object.setCollisionShape(&sphere);
  object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Counter callback;
  callback.m_collisionFilterGroup = -1;
  callback.m_collisionFilterMask = -1;
  dynamics->contactTest(&object, callback);
  return callback.count;
}

MoverSweep PhysicsWorld::Impl::SweepMover(const ColliderProxy& mover, const Vec3& from,
                                          const Vec3& motion, float sphereRadius) {
  MoverSweep result;
  float length = glm::length(motion);
  // Below this length there is no direction worth dividing out, and the mover is reported as free
  // to go.
  if (!(length > 1e-7f) || !mover.shape) return result;
  // Built even when unused, so the radius is kept above zero; the mover's own shape is swept
  // unless sphereRadius is above 0.
  btSphereShape sphere(std::max(sphereRadius, 1e-4f));
  const btConvexShape* shape = sphereRadius > 0.0f
                                   ? static_cast<const btConvexShape*>(&sphere)
                                   : static_cast<const btConvexShape*>(mover.shape.get());
  btTransform start(btQuaternion::getIdentity(), ToBt(from));
  btTransform end(btQuaternion::getIdentity(), ToBt(from + motion));
  MoverSweepCallback callback(*this, mover, ToBt(motion / length));
  callback.from = start.getOrigin();
  callback.motion = ToBt(motion);
  if (sphereRadius > 0.0f) {
    callback.sphereRadius = float(sphere.getRadius());
  } else if (motion.y == 0.0f && MoverSweepCallback::IsUprightCapsule(shape)) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    callback.capsuleRadius = float(capsule->getRadius());
    callback.capsuleHalf = float(capsule->getHalfHeight());
  }
  dynamics->convexSweepTest(shape, start, end, callback, 0.0f);
  if (!callback.hit) return result;
  result.hit = true;
  // The fraction of the motion times its length. From 0.25 of a motion 2 long, the mover can go
  // 0.5.
  result.distance = callback.m_closestHitFraction * length;
  result.point = ToVec(callback.point);
  result.normal = ToVec(callback.normal.normalized());
  result.collider = callback.hit->collider;
  return result;
}

int PhysicsWorld::Impl::MoverContacts(const ColliderProxy& mover, const Vec3& center,
                                      MoverContact* out, int capacity) {
  if (!mover.shape || capacity <= 0) return 0;
  // The shape is lent to the probe, so contacts are tested at the given centre without moving the
  // mover's own object. The probe is cleared afterwards because the proxy owns the shape.
  probe->setCollisionShape(mover.shape.get());
  probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  MoverContactCallback callback(*this, mover, probe.get(), out, capacity);
  dynamics->contactTest(probe.get(), callback);
  probe->setCollisionShape(nullptr);
  return callback.count;
}

// ---------------------------------------------------------------------------------------
// Game-facing queries

namespace {
// Null when there is no current physics world; the queries below then report no hit or no
// colliders.
PhysicsWorld::Impl* Backend() {
  PhysicsWorld* physics = PhysicsWorld::Current();
  return physics ? &physics->Backend() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld::Impl* impl = Backend();
  return impl && impl->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld::Impl* impl = Backend();
  return impl && impl->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> results,
                        float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld::Impl* impl = Backend();
  return impl ? impl->RaycastAll(origin, direction, maxDistance, layerMask, triggers, results) : 0;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
  std::vector<RaycastHit> hits(kMaxConvenienceResults);
  // Passing the vector as a span picks the buffer version, which fills it nearest first; the
  // vector is then cut to what was written.
  int count = RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
  hits.resize(size_t(count));
  return hits;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggers triggers) {
  // The distance limits the ray to the segment, so the unscaled difference will do as direction.
  // Equal ends give a zero direction and no hit.
  return Raycast(start, end - start, hit, glm::distance(start, end), layerMask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask,
                       QueryTriggers triggers) {
  return Raycast(start, end - start, glm::distance(start, end), layerMask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld::Impl* impl = Backend();
  return impl &&
         impl->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results,
                           uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld::Impl* impl = Backend();
  return impl ? impl->OverlapSphere(center, radius, layerMask, triggers, results, false) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> found(kMaxConvenienceResults);
  int count = OverlapSphere(center, radius, found, layerMask, triggers);
  found.resize(size_t(count));
  return found;
}

bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t layerMask,
                          QueryTriggers triggers) {
  PhysicsWorld::Impl* impl = Backend();
  // The empty span is fine because stopping at the first overlap reports found rather than stored
  // colliders.
  return impl && impl->OverlapSphere(center, radius, layerMask, triggers, {}, true) > 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Uses the world of the first collider rather than the current one, and does nothing if that
  // world has no physics.
  if (PhysicsWorld* physics = PhysicsWorld::Of(a.Owner().GetWorld()))
    physics->Backend().SetIgnored(a, b, ignore);
}

Vec3 Physics::Gravity() {
  PhysicsWorld* physics = PhysicsWorld::Current();
  // Without a physics world this gives the same value a new one starts with.
  return physics ? physics->Gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& gravity) {
  // With no current physics world the value is dropped, not kept for a later one.
  if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->SetGravity(gravity);
}
