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

struct QueryFilter {
  uint32_t mask = Physics::kDefaultRaycastLayers;
  bool triggers = true;
  const BodyProxy* ignoreBody = nullptr;
  const Collider* ignoreCollider = nullptr;
};

bool InMask(const Collider& collider, uint32_t mask) {
  int layer = collider.Owner().layer;
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

bool ProxyPasses(const ColliderProxy& proxy, const QueryFilter& filter) {
  if (proxy.role == ProxyRole::Trigger && !filter.triggers) return false;
  if (proxy.collider == filter.ignoreCollider) return false;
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
  for (const ColliderProxy* part : body->parts)
    if (InMask(*part->collider, filter.mask)) return true;
  return false;
}

const ColliderProxy* Accept(const btCollisionObject* object, int part, const QueryFilter& filter) {
  const ColliderProxy* proxy = ResolvePart(object, part);
  return proxy && ProxyPasses(*proxy, filter) ? proxy : nullptr;
}

int PartOf(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

void Fill(RaycastHit& hit, const ColliderProxy& proxy, const btVector3& point,
          const btVector3& normal, float distance) {
  hit.point = ToVec(point);
  hit.normal = ToVec(normal.length2() > 0.0f ? normal.normalized() : normal);
  hit.distance = distance;
  hit.collider = proxy.collider;
  hit.rigidbody = proxy.body ? proxy.body->rigidbody : nullptr;
  hit.object = &proxy.collider->Owner();
}

btVector3 WorldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* object) {
  return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

struct NearestRay : btCollisionWorld::RayResultCallback {
  NearestRay(const QueryFilter& filter, float length) : filter(filter), length(length) {
    m_flags = kRayFlags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorldSpace) override {
    if (result.m_hitFraction * length < Physics::kQueryContactEpsilon) return m_closestHitFraction;
    const ColliderProxy* proxy =
        Accept(result.m_collisionObject, PartOf(result.m_localShapeInfo), filter);
    if (!proxy) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hit = proxy;
    normal = WorldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_collisionObject);
    return result.m_hitFraction;
  }
  const QueryFilter& filter;
  float length;
  const ColliderProxy* hit = nullptr;
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

// Keeps the nearest hit of each collider, nearest first, as many as the buffer holds.
struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(const QueryFilter& filter, const btVector3& from, const btVector3& to, float length,
          std::span<RaycastHit> results)
      : filter(filter), from(from), to(to), length(length), results(results) {
    m_flags = kRayFlags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorldSpace) override {
    float distance = result.m_hitFraction * length;
    if (distance < Physics::kQueryContactEpsilon) return m_closestHitFraction;
    const ColliderProxy* proxy =
        Accept(result.m_collisionObject, PartOf(result.m_localShapeInfo), filter);
    if (!proxy) return m_closestHitFraction;
    for (int i = 0; i < count; ++i) {
      if (results[size_t(i)].collider != proxy->collider) continue;
      if (results[size_t(i)].distance <= distance) return m_closestHitFraction;
      std::copy(results.begin() + i + 1, results.begin() + count, results.begin() + i);
      --count;
      break;
    }
    if (count == int(results.size())) {
      if (results[size_t(count - 1)].distance <= distance) return m_closestHitFraction;
      --count;  // the farthest makes room
    }
    int at = count;
    while (at > 0 && results[size_t(at - 1)].distance > distance) {
      results[size_t(at)] = results[size_t(at - 1)];
      --at;
    }
    btVector3 point = from.lerp(to, result.m_hitFraction);
    Fill(results[size_t(at)], *proxy, point,
         WorldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_collisionObject), distance);
    ++count;
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;
  }
  const QueryFilter& filter;
  btVector3 from, to;
  float length;
  std::span<RaycastHit> results;
  int count = 0;
};

struct NearestSweep : btCollisionWorld::ConvexResultCallback {
  NearestSweep(const QueryFilter& filter, float length) : filter(filter), length(length) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool inWorldSpace) override {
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

struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const QueryFilter& filter, const btCollisionObject* probe, std::span<Collider*> results,
           bool stopAtFirst)
      : filter(filter), probe(probe), results(results), stopAtFirst(stopAtFirst) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (stopAtFirst && found) return false;
    return ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrapper0, int,
                           int index0, const btCollisionObjectWrapper* wrapper1, int,
                           int index1) override {
    bool probeFirst = wrapper0->getCollisionObject() == probe;
    const ColliderProxy* proxy =
        Accept(probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject(),
               probeFirst ? index1 : index0, filter);
    if (!proxy) return 0.0f;
    found = true;
    for (int i = 0; i < count; ++i)
      if (results[size_t(i)] == proxy->collider) return 0.0f;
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
  if (object->getUserIndex() == kColliderObject &&
      static_cast<const ColliderProxy*>(object->getUserPointer())->role == ProxyRole::Trigger)
    return false;
  return impl.ignored.empty() || !mover.object || !impl.IgnoresObjects(object, mover.object.get());
}

struct MoverSweepCallback : btCollisionWorld::ConvexResultCallback {
  MoverSweepCallback(const PhysicsWorld::Impl& impl, const ColliderProxy& mover,
                     const btVector3& direction)
      : impl(impl), mover(mover), direction(direction) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MoverMeets(impl, mover, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool inWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    const ColliderProxy* proxy =
        ResolvePart(result.m_hitCollisionObject, PartOf(result.m_localShapeInfo));
    if (!proxy || proxy == &mover || proxy->role == ProxyRole::Trigger) return m_closestHitFraction;
    btVector3 n = WorldNormal(result.m_hitNormalLocal, inWorldSpace, result.m_hitCollisionObject);
    // Touching a surface it slides along or moves away from is no obstacle.
    if (n.dot(direction) > -1e-3f) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    hit = proxy;
    point = result.m_hitPointLocal;
    normal = n;
    return result.m_hitFraction;
  }
  const PhysicsWorld::Impl& impl;
  const ColliderProxy& mover;
  btVector3 direction;
  const ColliderProxy* hit = nullptr;
  btVector3 point{0.0f, 0.0f, 0.0f};
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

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
    float depth = -point.getDistance();
    if (!proxy || proxy == &mover || proxy->role == ProxyRole::Trigger || depth <= 0.0f)
      return 0.0f;
    // The manifold's normal points at its first object.
    MoverContact contact{ToVec(point.m_normalWorldOnB) * (probeFirst ? 1.0f : -1.0f), depth,
                         proxy->collider};
    if (count < capacity) {
      out[count++] = contact;
    } else {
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

bool RayLength(const Vec3& direction, float maxDistance, Vec3& unit, float& length) {
  float size = glm::length(direction);
  length = std::min(maxDistance, Physics::kMaxQueryDistance);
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
  Flush();
  QueryFilter filter = MakeFilter(mask, triggers);
  filter.ignoreBody = ignoreBody ? PhysicsInternals::Proxy(*ignoreBody) : nullptr;
  filter.ignoreCollider = ignoreCollider;
  btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  NearestRay callback(filter, length);
  dynamics->rayTest(from, to, callback);
  if (!callback.hit) return false;
  if (hit)
    Fill(*hit, *callback.hit, from.lerp(to, callback.m_closestHitFraction), callback.normal,
         callback.m_closestHitFraction * length);
  return true;
}

int PhysicsWorld::Impl::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   uint32_t mask, QueryTriggers triggers,
                                   std::span<RaycastHit> results) {
  Vec3 unit;
  float length;
  if (results.empty() || !RayLength(direction, maxDistance, unit, length)) return 0;
  Flush();
  QueryFilter filter = MakeFilter(mask, triggers);
  btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
  AllRays callback(filter, from, to, length, results);
  dynamics->rayTest(from, to, callback);
  return callback.count;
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
  dynamics->convexSweepTest(&sphere, from, to, callback, 0.0f);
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
  probe->setCollisionShape(&sphere);
  probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Overlaps callback(filter, probe.get(), results, stopAtFirst);
  dynamics->contactTest(probe.get(), callback);
  probe->setCollisionShape(nullptr);
  return stopAtFirst ? int(callback.found) : callback.count;
}

bool PhysicsWorld::Impl::BareRayTest(const Vec3& from, const Vec3& to) const {
  btCollisionWorld::ClosestRayResultCallback callback(ToBt(from), ToBt(to));
  callback.m_flags = kRayFlags;
  dynamics->rayTest(ToBt(from), ToBt(to), callback);
  return callback.hasHit();
}

MoverSweep PhysicsWorld::Impl::SweepMover(const ColliderProxy& mover, const Vec3& from,
                                          const Vec3& motion, float sphereRadius) {
  MoverSweep result;
  float length = glm::length(motion);
  if (!(length > 1e-7f) || !mover.shape) return result;
  btSphereShape sphere(std::max(sphereRadius, 1e-4f));
  const btConvexShape* shape = sphereRadius > 0.0f
                                   ? static_cast<const btConvexShape*>(&sphere)
                                   : static_cast<const btConvexShape*>(mover.shape.get());
  btTransform start(btQuaternion::getIdentity(), ToBt(from));
  btTransform end(btQuaternion::getIdentity(), ToBt(from + motion));
  MoverSweepCallback callback(*this, mover, ToBt(motion / length));
  dynamics->convexSweepTest(shape, start, end, callback, 0.0f);
  if (!callback.hit) return result;
  result.hit = true;
  result.distance = callback.m_closestHitFraction * length;
  result.point = ToVec(callback.point);
  result.normal = ToVec(callback.normal.normalized());
  result.collider = callback.hit->collider;
  return result;
}

int PhysicsWorld::Impl::MoverContacts(const ColliderProxy& mover, const Vec3& center,
                                      MoverContact* out, int capacity) {
  if (!mover.shape || capacity <= 0) return 0;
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
  int count = RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
  hits.resize(size_t(count));
  return hits;
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggers triggers) {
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
  return impl && impl->OverlapSphere(center, radius, layerMask, triggers, {}, true) > 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (PhysicsWorld* physics = PhysicsWorld::Of(a.Owner().GetWorld()))
    physics->Backend().SetIgnored(a, b, ignore);
}

Vec3 Physics::Gravity() {
  PhysicsWorld* physics = PhysicsWorld::Current();
  return physics ? physics->Gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& gravity) {
  if (PhysicsWorld* physics = PhysicsWorld::Current()) physics->SetGravity(gravity);
}
