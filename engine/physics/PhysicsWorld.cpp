/*
 * Mirrors a scene's colliders, rigid bodies and wheels into Bullet, simulates them in fixed calls
 * and turns the contacts into enter, stay and exit callbacks. Adding or changing something marks
 * its proxy dirty; Flush then rebuilds colliders first and bodies second, because a body's mass,
 * box and flags depend on its parts. Step polls the scene, flushes, places bodies, runs wheels,
 * applies pending forces, simulates, writes poses back and finally compares this step's pairs with
 * the last one's. Triggers that no behaviour hears live in a second collision world, where queries
 * still find them but the simulation doesn't pair them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CarController.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/WheelCollider.h"

// Vertex, height and stride data are handed to Bullet as plain float arrays, so a double-precision
// Bullet would misread them. This stops such a build at compile time.
static_assert(sizeof(btScalar) == sizeof(float), "built against single-precision Bullet");

namespace {
btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 ToVec(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
// The component order differs between the two libraries: btQuaternion takes x, y, z, w while
// Quat's constructor takes w first. ToQuat has to undo exactly this order, or each round trip
// through WriteBack would scramble rotations.
btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
Quat ToQuat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

// Broadphase groups: who may pair with whom. Things that can't move never pair with each other,
// and movers only need pairs with triggers and dynamic bodies (their own sweeps do the rest).
enum Group : int {
  // One bit per group, so masks can be combined with |. A new group needs the next free bit and a
  // wider kAllGroups, which is now 63 and covers bits 0 to 5.
  kStaticGroup = 1 << 0,
  kDynamicGroup = 1 << 1,
  kKinematicGroup = 1 << 2,
  kMoverGroup = 1 << 3,
  kStaticTriggerGroup = 1 << 4,
  kMovingTriggerGroup = 1 << 5,
  kAllGroups = (1 << 6) - 1,
};

// The masks must agree in both directions, because PairFilter asks each side about the other.
// Static scenery leaves out kinematic bodies, so those leave out static scenery too. Dynamic
// bodies and moving triggers take the default and accept every group, which leaves the choice to
// the other side.
int MaskOf(int group) {
  switch (group) {
    case kStaticGroup:
      return kDynamicGroup | kMovingTriggerGroup;
    case kKinematicGroup:
    case kMoverGroup:
      return kDynamicGroup | kStaticTriggerGroup | kMovingTriggerGroup;
    case kStaticTriggerGroup:
      return kDynamicGroup | kKinematicGroup | kMoverGroup | kMovingTriggerGroup;
    default:
      return kAllGroups;
  }
}

// Solid colliders this close count as touching.
constexpr float kContactSlop = 0.01f;
// Bullet's own sleep thresholds put slowly rolling bodies to sleep mid-roll.
constexpr float kSleepLinearSpeed = 0.15f;
constexpr float kSleepAngularSpeed = 0.15f;
// Room that the broadphase box of something moved by the scene (a kinematic body, a trigger, a
// mover, scenery moved by its transform) leaves around its shape: the box is refitted, and new
// pairs looked for, only once the shape leaves it, every few steps instead of each one. Pairs
// and queries still test the exact shape.
constexpr float kLooseBoxRoom = 0.15f;
// Game code moving a dynamic body's transform further than this places the body there.
constexpr float kTeleportDistance = 1e-4f;

// Bullet scales velocity by (1 - damping)^step; drag means 1 / (1 + drag × step) per step.
float DampingFor(float drag, float step) {
  // With drag 1 and a step of 0.02, perStep is 1 / 1.02 = 0.9804. Raised to 1 / 0.02 = 50 that is
  // about 0.371, so the damping is about 0.629, and Bullet's 0.371^0.02 gives 0.9804 back. A step
  // of zero or less would divide by zero, hence the early return.
  if (drag <= 0.0f || step <= 0.0f) return 0.0f;
  float perStep = 1.0f / (1.0f + drag * step);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
}

// Replaces Bullet's default of multiplying the two values. Surfaces of 0.6 and 0.2 give 0.4 here,
// where the product would be 0.12.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

const Transform* RootOf(const Transform& transform) {
  const Transform* root = &transform;
  while (root->Parent()) root = root->Parent();
  return root;
}

// Tells a move made by game code from the pose that was last synced. The dot product is taken as
// an absolute value because q and -q are the same rotation. Its threshold lets turns up to about a
// thousandth of a radian pass as noise.
bool Moved(const Vec3& position, const Quat& rotation, const Vec3& lastPosition,
           const Quat& lastRotation) {
  if (glm::distance(position, lastPosition) > kTeleportDistance) return true;
  return std::abs(glm::dot(rotation, lastRotation)) < 1.0f - 1e-7f;
}

// A function-local static exists from its first use, whatever the order in which other statics are
// initialized.
std::vector<PhysicsWorld*>& LiveWorlds() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

// The hook bits come from the behaviour's class. Whether the behaviour is enabled isn't asked
// here.
bool WantsHook(const SceneObject& object, uint32_t hook) {
  for (const Behaviour* behaviour : object.Behaviours())
    if (behaviour->Class().hooks & hook) return true;
  return false;
}

// World pose of the collider's own shape. The centre turns with the object, but a character's
// shape itself stays upright whatever the object's rotation. shapeOffset corrects for shapes whose
// Bullet origin isn't the collider's origin, such as height fields.
btTransform ShapePose(const ColliderProxy& proxy, const Vec3& position, const Quat& rotation) {
  Vec3 origin = position + rotation * (proxy.desc.center + proxy.shapeOffset);
  if (proxy.role == ProxyRole::Character)
    return btTransform(btQuaternion::getIdentity(), ToBt(origin));
  return btTransform(ToBt(rotation), ToBt(origin));
}

// Bullet puts a body's origin at its centre of mass, while the scene keeps the object's origin. An
// unrotated object at y = 2 with a centre of mass at y = -0.5 gets a frame at y = 1.5; WriteBack
// subtracts the same offset to get 2 again.
btTransform BodyFrame(const BodyProxy& body, const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position + rotation * body.centerOfMass));
}

// The second receiver of a collider's events. It is null when the body sits on the collider's own
// object, so that one object isn't told twice.
SceneObject* BodyObject(const ColliderProxy& proxy) {
  if (!proxy.body) return nullptr;
  SceneObject& object = proxy.body->rigidbody->Owner();
  return &object == &proxy.collider->Owner() ? nullptr : &object;
}

// Ids come from a running counter, so a collider that was removed and added again carries a new
// one. Events recorded for the earlier registration then no longer match and are dropped.
bool Alive(const Collider* collider, uint32_t id) {
  const ColliderProxy* proxy = PhysicsInternals::Proxy(*collider);
  return proxy && proxy->id == id;
}

bool Moves(const ColliderProxy& proxy) {
  return proxy.body || proxy.character;
}

// Reading the body without a null check relies on Rebuild, which gives the Part role only to
// colliders that have one.
bool Dynamic(const ColliderProxy& proxy) {
  return proxy.role == ProxyRole::Part && !proxy.body->kinematic;
}

// Velocity of a body's point as it was before the solver changed it: linear velocity plus angular
// velocity × arm. A body spinning at (0, 2, 0) with no linear velocity moves a point 3 along x
// from its centre at (0, 0, -6).
Vec3 VelocityAt(const ColliderProxy& proxy, const Vec3& point) {
  if (proxy.character) return proxy.character->Velocity();
  if (!proxy.body) return Vec3(0.0f);
  const BodyProxy& body = *proxy.body;
  return body.stepVelocity + glm::cross(body.stepAngularVelocity, point - body.stepCenter);
}

// Pairs are stored as seen from a, with normals pointing at a. For b's receivers the two colliders
// swap places, and normals, impulse and relative velocity change sign, so each receiver reads the
// collision from its own side.
Collision CollisionFor(const PairState& pair, bool forA) {
  Collision collision;
  collision.thisCollider = forA ? pair.a : pair.b;
  collision.collider = forA ? pair.b : pair.a;
  collision.rigidbody = collision.collider->AttachedRigidbody();
  float sign = forA ? 1.0f : -1.0f;
  collision.contactCount = pair.contactCount;
  for (int i = 0; i < pair.contactCount; ++i) {
    ContactPoint contact = pair.contacts[size_t(i)];
    contact.normal *= sign;
    contact.thisCollider = collision.thisCollider;
    contact.otherCollider = collision.collider;
    collision.contacts[size_t(i)] = contact;
  }
  collision.impulse = pair.impulse * sign;
  collision.relativeVelocity = pair.relativeVelocity * sign;
  return collision;
}

uint32_t HookFor(PairEventKind kind, bool trigger) {
  if (trigger)
    return kind == PairEventKind::Enter  ? kHookTriggerEnter
           : kind == PairEventKind::Stay ? kHookTriggerStay
                                         : kHookTriggerExit;
  return kind == PairEventKind::Enter  ? kHookCollisionEnter
         : kind == PairEventKind::Stay ? kHookCollisionStay
                                       : kHookCollisionExit;
}
}  // namespace

// The collider a contact or hit part belongs to: a collider's own object, or a part of a body.
ColliderProxy* ResolvePart(const btCollisionObject* object, int part) {
  // The user index says what type the user pointer has, so it must be checked before the cast.
  // Rebuild and RebuildBody set the two together.
  if (object->getUserIndex() == kColliderObject)
    return static_cast<ColliderProxy*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  auto* body = static_cast<BodyProxy*>(object->getUserPointer());
  if (body->parts.empty()) return nullptr;
  // A part number is an index into the compound's children, and it matches body->parts because
  // Rebuild and Detach change both lists in step. A number outside the list falls back to the
  // first part, so the contact still gets an owner.
  if (part < 0 || part >= int(body->parts.size())) part = 0;
  return body->parts[size_t(part)];
}

namespace {
constexpr uint32_t kTriggerHooks = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit;

// Whether anything would hear a trigger event of this collider: a behaviour with a trigger hook
// on its object or on its body's object (the two receivers of its events).
bool ComputeHearsTriggers(const ColliderProxy& proxy) {
  // The result is cached on the proxy by Rebuild, since the broadphase filter asks too often to
  // scan behaviours each time. TriggerListenerEnabled exists to refresh it.
  if (WantsHook(proxy.collider->Owner(), kTriggerHooks)) return true;
  return proxy.body && WantsHook(proxy.body->rigidbody->Owner(), kTriggerHooks);
}

// Whether Bullet need look at a pair at all: a body with no shape of its own touches nothing.
bool MayTouch(const btCollisionObject* object) {
  return object->getUserIndex() != kBodyObject ||
         !static_cast<const BodyProxy*>(object->getUserPointer())->parts.empty();
}

// A body answers for its parts: its flag is the union that RebuildBody collects. An object of
// neither known kind counts as listening, so that its pairs aren't filtered away.
bool HearsTriggers(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyObject)
    return static_cast<const BodyProxy*>(object->getUserPointer())->hearsTriggers;
  if (object->getUserIndex() == kColliderObject)
    return static_cast<const ColliderProxy*>(object->getUserPointer())->hearsTriggers;
  return true;
}

// The body an object is, or moves with.
const BodyProxy* MovesWith(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyObject)
    return static_cast<const BodyProxy*>(object->getUserPointer());
  if (object->getUserIndex() == kColliderObject)
    return static_cast<const ColliderProxy*>(object->getUserPointer())->body;
  return nullptr;
}

bool IsTrigger(const btCollisionObject* object) {
  return object->getUserIndex() == kColliderObject &&
         static_cast<const ColliderProxy*>(object->getUserPointer())->role == ProxyRole::Trigger;
}

// A pair worth Bullet's narrow phase: a trigger pair that no behaviour on either side hears has
// nothing to report (a live zombie's hit boxes against the ground, each other and the crowd
// around it). A listener enabled later has its colliders put back into the broadphase, which
// pairs them anew (TriggerListenerEnabled). Rays and overlap queries don't come this way: they
// find those triggers all the same.
bool MayReport(const btCollisionObject* a, const btCollisionObject* b) {
  if (!MayTouch(a) || !MayTouch(b)) return false;
  // What moves with one body never meets it (the pairs would be dropped): a car's run-over
  // trigger against the car.
  if (const BodyProxy* body = MovesWith(a); body && body == MovesWith(b)) return false;
  if (!IsTrigger(a) && !IsTrigger(b)) return true;
  return HearsTriggers(a) || HearsTriggers(b);
}
}  // namespace

// Broadphase pairs: the groups' masks, colliders told to ignore each other, then pairs that
// could never report anything.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(PhysicsWorld::Impl& impl) : impl(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    // Installing a filter callback replaces Bullet's own group test, so it has to be repeated
    // here. The cheap bit test comes first, and the search through the ignored list is skipped
    // while that list is empty.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    auto* objectA = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* objectB = static_cast<btCollisionObject*>(b->m_clientObject);
    if (!impl.ignored.empty() && impl.IgnoresObjects(objectA, objectB)) return false;
    return MayReport(objectA, objectB);
  }
  PhysicsWorld::Impl& impl;
};

// Bullet re-boxes every active object at the start of each step. Everything but a dynamic body
// is placed by the poll, which re-boxes what it moves, so only the bodies that Bullet itself
// moves are left for the step (a crowd's bones and hit boxes would otherwise be boxed twice).
class SteppedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  SteppedDynamicsWorld(const PhysicsWorld::Impl& impl, btDispatcher* dispatcher,
                       btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                       btCollisionConfiguration* configuration)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl_(impl) {}
  // Leaves out kinematic bodies (PlaceBodies and PollColliders box those), bodies with no parts,
  // and sleeping bodies, whose boxes can't have changed through simulation.
  void updateAabbs() override {
    for (const BodyProxy* proxy : impl_.bodies) {
      btRigidBody* body = proxy->body.get();
      if (proxy->inWorld && !proxy->kinematic && !proxy->parts.empty() && body->isActive())
        updateSingleAabb(body);
    }
  }

  // Bullet's continuous collision takes only bodies of one convex shape, and every body here is a
  // compound (its colliders are the parts), so a small fast body (a thrown grenade) could end a
  // step with its centre past a thin surface, which then pushed it out the far side. The same
  // clamp is done here for compounds: a sphere of the body's swept radius is swept from the
  // centre of its box along the step's motion, and a body that would pass through something
  // stops where the sphere first touches it, to bounce off it at the next step.
  void integrateTransforms(btScalar step) override {
    // Works in two passes. The stops are computed first, from the poses before the step; then
    // Bullet moves the bodies, and the ones in clamped_ are set back to their stops. The velocity
    // isn't touched, which leaves the bounce to the next step's contact.
    clamped_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (!body->isActive() || body->isStaticOrKinematicObject() ||
          body->getCollisionShape()->isConvex())
        continue;
      // RebuildBody sets this threshold from the body's thickness. It is zero for a body without
      // parts, which therefore isn't swept.
      btScalar squareThreshold = body->getCcdSquareMotionThreshold();
      if (squareThreshold <= 0.0f) continue;
      btTransform predicted;
      body->predictIntegratedTransform(step, predicted);
      btVector3 low, high;
      body->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
      // The sphere starts at the centre of the local box, not at the body's origin, because the
      // origin is the centre of mass and may lie far off the shapes. Taking the same local point
      // through both poses also accounts for the body's turning.
      btVector3 centre = (low + high) * 0.5f;
      btVector3 from = body->getWorldTransform() * centre;
      btVector3 to = predicted * centre;
      if ((to - from).length2() <= squareThreshold) continue;
      SweepCallback sweep(impl_, *body, from, to, getBroadphase()->getOverlappingPairCache(),
                          manifolds_);
      sweep.m_allowedPenetration = getDispatchInfo().m_allowedCcdPenetration;
      btSphereShape ball(body->getCcdSweptSphereRadius());
      convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), from),
                      btTransform(btQuaternion::getIdentity(), to), sweep,
                      getDispatchInfo().m_allowedCcdPenetration);
      if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1.0f) continue;
      btTransform stop;
      // Integrates again over the shortened time instead of blending the two poses, so rotation
      // and position stay consistent. A hit at fraction 0.25 of a 0.02 step gives the pose after
      // 0.005.
      body->predictIntegratedTransform(step * sweep.m_closestHitFraction, stop);
      clamped_.push_back({body, stop});
    }
    btDiscreteDynamicsWorld::integrateTransforms(step);
    // Has to follow the base call, which places the bodies at the end of the full step and would
    // overwrite the stops.
    for (const Clamp& clamp : clamped_) clamp.body->proceedToTransform(clamp.stop);
  }

 private:
  // What a fast body may stop at: what it would collide with (the groups, colliders told to
  // ignore each other), met head on, and not touched already: a body rolling or sliding on the
  // ground is not held back by it.
  struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const PhysicsWorld::Impl& impl, btRigidBody& me, const btVector3& from,
                  const btVector3& to, btOverlappingPairCache* pairs, btManifoldArray& manifolds)
        : ClosestConvexResultCallback(from, to),
          impl(impl),
          me(me),
          pairs(pairs),
          manifolds(manifolds) {
      // The sweep borrows the group and mask the body has in the broadphase, so it can't stop at
      // something the body wouldn't collide with anyway. The body must be in the world for its
      // handle to exist.
      m_collisionFilterGroup = me.getBroadphaseHandle()->m_collisionFilterGroup;
      m_collisionFilterMask = me.getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      // Triggers carry the no-contact-response flag and so don't stop a body. Bodies without parts
      // have nothing to hit.
      if (other == &me || !other->hasContactResponse() || !MayTouch(other)) return false;
      if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
      if (!impl.ignored.empty() && impl.IgnoresObjects(&me, other)) return false;
      // A pair with live contact points is already being handled by the solver. Letting the sweep
      // hit it too would stop a body at fraction 0 against the floor it slides on.
      btBroadphasePair* pair = pairs->findPair(me.getBroadphaseHandle(), proxy);
      if (pair && pair->m_algorithm) {
        // getAllContactManifolds appends to the array, so what the previous pair left must be
        // cleared first.
        manifolds.resize(0);
        pair->m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
          if (manifolds[i]->getNumContacts() > 0) return false;
      }
      return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
      btVector3 normal = normalInWorldSpace
                             ? result.m_hitNormalLocal
                             : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                   result.m_hitNormalLocal;
      // Moving away from it, or only grazing it.
      if (normal.dot(m_convexToWorld - m_convexFromWorld) >= -m_allowedPenetration) return 1.0f;
      return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const PhysicsWorld::Impl& impl;
    btRigidBody& me;
    btOverlappingPairCache* pairs;
    btManifoldArray& manifolds;
    btScalar m_allowedPenetration = 0.0f;
  };
  struct Clamp {
    btRigidBody* body;
    btTransform stop;
  };

  const PhysicsWorld::Impl& impl_;
  std::vector<Clamp> clamped_;
  btManifoldArray manifolds_;
};

ColliderProxy::ColliderProxy() = default;
ColliderProxy::~ColliderProxy() {
  // The object holds the shape, which holds the mesh arrays.
  object.reset();
  shape.reset();
  meshArray.reset();
}
BodyProxy::BodyProxy() = default;
BodyProxy::~BodyProxy() {
  // The rigid body points at the compound, so it goes first.
  body.reset();
  compound.reset();
}

// ---------------------------------------------------------------------------------------
// The module

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, World& world) : owner(owner), world(world) {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world receives a reference to this Impl and reads its bodies during each step, so the Impl
  // has to outlive it.
  dynamics = std::make_unique<SteppedDynamicsWorld>(*this, dispatcher.get(), broadphase.get(),
                                                    solver.get(), configuration.get());
  dynamics->setGravity(ToBt(gravity));
  // Static scenery is re-boxed only when it moves (see PlaceObject), not every step.
  dynamics->setForceUpdateAllAabbs(false);
  // The filter is consulted when a pair is about to be created. Pairs that already exist aren't
  // asked about again, which is why SetIgnored removes them by hand and a changed collider is
  // taken out and put back.
  pairFilter = std::make_unique<PairFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
  // The second world holds the triggers that nothing hears (queryOnly). It has its own dispatcher
  // and broadphase but shares the collision configuration, and it is never stepped here.
  // CollectQueryWorldPairs tests listeners against it.
  queryDispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  auto queryTree = std::make_unique<btDbvtBroadphase>();
  queryTree->m_deferedcollide = true;  // moving a box there looks for no pairs
  queryBroadphase = std::move(queryTree);
  queryWorld = std::make_unique<btCollisionWorld>(queryDispatcher.get(), queryBroadphase.get(),
                                                  configuration.get());
  queryWorld->setForceUpdateAllAabbs(false);
  probe = std::make_unique<btCollisionObject>();
  probeSphere = std::make_unique<btSphereShape>(1.0f);
  // These two are global variables of Bullet, not settings of one world, so they apply to each
  // Bullet world in the process.
  gCalculateCombinedFrictionCallback = AverageFriction;
  gCalculateCombinedRestitutionCallback = AverageRestitution;
}

PhysicsWorld::Impl::~Impl() {
  // Clears the back pointer in each component as its proxy goes, so a component that outlives this
  // world doesn't keep a dangling one and can be registered with another world.
  for (BodyProxy* body : bodies) {
    if (body->inWorld) dynamics->removeRigidBody(body->body.get());
    PhysicsInternals::Proxy(*body->rigidbody) = nullptr;
    delete body;
  }
  for (ColliderProxy* proxy : colliders) {
    if (proxy->object && proxy->object->getBroadphaseHandle())
      WorldOf(*proxy).removeCollisionObject(proxy->object.get());
    PhysicsInternals::Proxy(*proxy->collider) = nullptr;
    delete proxy;
  }
  for (WheelCollider* wheel : wheels) PhysicsInternals::Registered(*wheel) = false;
}

// Joining only creates proxies and marks them dirty. The Bullet objects are built at the first
// Flush, when bodies and colliders are both known, so a collider finds its body whatever the order
// of these loops.
PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(*this, world)) {
  LiveWorlds().push_back(this);
  world.AddModule(this);
  // Whatever the world already holds joins now.
  for (Rigidbody* rigidbody : world.FindAll<Rigidbody>())
    if (rigidbody->IsActiveAndEnabled()) impl_->AddBody(*rigidbody);
  for (Collider* collider : world.FindAll<Collider>())
    if (collider->IsActiveAndEnabled()) impl_->AddCollider(*collider);
  for (WheelCollider* wheel : world.FindAll<WheelCollider>())
    if (wheel->IsActiveAndEnabled()) impl_->AddWheel(*wheel);
}

// Leaves the world's module list and the list of live worlds before impl_ is destroyed, so neither
// Of nor the world can reach a half-destroyed module.
PhysicsWorld::~PhysicsWorld() {
  impl_->world.RemoveModule(this);
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

PhysicsWorld* PhysicsWorld::Current() {
  return World::HasCurrent() ? Of(World::Current()) : nullptr;
}

PhysicsWorld* PhysicsWorld::Of(const World& world) {
  for (PhysicsWorld* physics : LiveWorlds())
    if (&physics->impl_->world == &world) return physics;
  return nullptr;
}

World& PhysicsWorld::GetWorld() const {
  return impl_->world;
}

Vec3 PhysicsWorld::Gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->gravity = gravity;
  // Bullet passes the new value on to active bodies only. The loop below also reaches the sleeping
  // ones and wakes them, or a resting body would ignore the change until something touched it.
  impl_->dynamics->setGravity(ToBt(gravity));
  // Bodies pick up the world's gravity when they join; those already in follow now.
  for (BodyProxy* body : impl_->bodies) {
    if (!body->body || !body->inWorld || body->kinematic || !body->useGravity) continue;
    body->body->setGravity(ToBt(gravity));
    body->body->activate(true);
  }
}

void PhysicsWorld::StepPhysics(float stepLength) {
  impl_->Step(stepLength);
}

void PhysicsWorld::TriggerListenerEnabled(SceneObject& object) {
  // Marking a collider dirty makes the next Flush compute hearsTriggers again and put the object
  // into the world that suits it. Children are included because a behaviour on a body's object
  // hears the colliders below it.
  impl_->scratchColliders.clear();
  object.GetBehavioursInChildren<Collider>(impl_->scratchColliders);
  for (Collider* collider : impl_->scratchColliders)
    if (ColliderProxy* proxy = PhysicsInternals::Proxy(*collider)) impl_->MarkDirty(*proxy);
}

void PhysicsWorld::SyncTransforms() {
  // The same four calls, in the same order, that open Step. They bring Bullet up to date with the
  // scene for queries between steps, without advancing time. PlaceBodies also uses up any pending
  // MovePosition target here, so a later Step won't see it.
  impl_->PollColliders();
  impl_->PollBodies();
  impl_->Flush();
  impl_->PlaceBodies();
}

PhysicsWorld::Counts PhysicsWorld::GetCounts() const {
  Counts counts;
  counts.colliders = int(impl_->colliders.size());
  counts.bodies = int(impl_->bodies.size());
  // Counts the pairs found by the last step, less those dropped since by removed colliders.
  for (const PairState& pair : impl_->pairs)
    ++(pair.trigger ? counts.triggerPairs : counts.contactPairs);
  return counts;
}

bool PhysicsWorld::BareRayTest(const Vec3& from, const Vec3& to) const {
  return impl_->BareRayTest(from, to);
}

bool PhysicsWorld::LibraryRaycast(const Vec3& from, const Vec3& to, RaycastHit& hit) const {
  return impl_->LibraryRaycast(from, to, hit);
}

int PhysicsWorld::BareSphereOverlap(const Vec3& center, float radius) const {
  return impl_->BareSphereOverlap(center, radius);
}

// ---------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
  // A proxy already present means the collider is registered, so a second call does nothing. The
  // shape and role are left to Rebuild at the next Flush.
  if (PhysicsInternals::Proxy(collider)) return;
  auto* proxy = new ColliderProxy();
  proxy->collider = &collider;
  proxy->character = dynamic_cast<CharacterController*>(&collider);
  // Ids order the two sides of a pair and identify this registration; slot is the index in
  // colliders that lets RemoveCollider work without a search.
  proxy->id = nextId++;
  proxy->slot = int(colliders.size());
  colliders.push_back(proxy);
  PhysicsInternals::Proxy(collider) = proxy;
  MarkDirty(*proxy);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& collider) {
  ColliderProxy* proxy = PhysicsInternals::Proxy(collider);
  if (!proxy) return;
  // Read now, because the proxy is deleted before the exit events go out.
  SceneObject* bodyObject = BodyObject(*proxy);
  // What it was touching hears of it once the collider is out of the world.
  std::vector<PairState> dropped;
  for (const PairState& pair : pairs)
    if (pair.idA == proxy->id || pair.idB == proxy->id) dropped.push_back(pair);
  if (!dropped.empty())
    std::erase_if(pairs,
                  [&](const PairState& p) { return p.idA == proxy->id || p.idB == proxy->id; });
  // The ignored list holds raw pointers, so entries naming this collider must go with it. A
  // collider that is added again starts without ignores.
  std::erase_if(ignored,
                [&](const IgnoredPair& p) { return p.a == &collider || p.b == &collider; });
  Detach(*proxy);
  // The proxy may be waiting for a rebuild; leaving it queued would hand Flush a deleted pointer.
  if (proxy->dirty) std::erase(dirtyColliders, proxy);
  // Removal by swapping with the last entry: that proxy moves into the freed slot and is told its
  // new index. When the removed proxy is the last one, the assignments do nothing. The order of
  // colliders therefore changes over time.
  colliders[size_t(proxy->slot)] = colliders.back();
  colliders[size_t(proxy->slot)]->slot = proxy->slot;
  colliders.pop_back();
  PhysicsInternals::Proxy(collider) = nullptr;
  delete proxy;

  for (const PairState& pair : dropped) {
    bool removedIsA = pair.a == &collider;
    Collider& other = removedIsA ? *pair.b : *pair.a;
    uint32_t otherId = removedIsA ? pair.idB : pair.idA;
    // Callbacks start only now, after the proxy is gone and the lists are consistent, because a
    // callback may itself add or remove colliders. They work from the copies in dropped, not from
    // pairs.
    uint32_t hook = HookFor(PairEventKind::Exit, pair.trigger);
    PairState exit = pair;
    exit.contactCount = 0;
    // The removed side hears only if its object is still there (the collider alone went away).
    if (collider.Owner().ActiveInHierarchy() && Alive(&other, otherId)) {
      SceneObject* receivers[] = {&collider.Owner(), bodyObject};
      for (SceneObject* receiver : receivers) {
        // Checked again before each receiver, as the previous callback may have removed the other
        // collider or switched an object off.
        if (!receiver || !receiver->ActiveInHierarchy() || !Alive(&other, otherId)) continue;
        if (pair.trigger) {
          world.DispatchTrigger(*receiver, hook, other);
        } else if (WantsHook(*receiver, hook)) {
          world.DispatchCollision(*receiver, hook, CollisionFor(exit, removedIsA));
        }
      }
    }
    if (!Alive(&other, otherId)) continue;
    // The proxy is looked up here instead of being kept from earlier: Alive has just confirmed
    // that it exists and is the registration the pair was made with.
    const ColliderProxy& otherProxy = *PhysicsInternals::Proxy(other);
    SceneObject* receivers[] = {&other.Owner(), BodyObject(otherProxy)};
    for (SceneObject* receiver : receivers) {
      if (!receiver || !receiver->ActiveInHierarchy() || !Alive(&other, otherId)) continue;
      if (pair.trigger) {
        world.DispatchTrigger(*receiver, hook, collider);
      } else if (WantsHook(*receiver, hook)) {
        world.DispatchCollision(*receiver, hook, CollisionFor(exit, !removedIsA));
      }
    }
  }
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rigidbody) {
  if (PhysicsInternals::Proxy(rigidbody)) return;
  auto* body = new BodyProxy();
  body->rigidbody = &rigidbody;
  body->slot = int(bodies.size());
  // The compound exists before any collider joins, so that Rebuild can add children to it while
  // the Bullet body itself is still unbuilt.
  body->compound = std::make_unique<btCompoundShape>(true);
  body->centerOfMass = rigidbody.centerOfMass;
  bodies.push_back(body);
  PhysicsInternals::Proxy(rigidbody) = body;
  MarkDirty(*body);
  // Colliders at and below it now belong to it.
  scratchColliders.clear();
  rigidbody.Owner().GetBehavioursInChildren<Collider>(scratchColliders);
  for (Collider* collider : scratchColliders)
    if (ColliderProxy* proxy = PhysicsInternals::Proxy(*collider)) MarkDirty(*proxy);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rigidbody) {
  BodyProxy* body = PhysicsInternals::Proxy(rigidbody);
  if (!body) return;
  while (!body->parts.empty()) Detach(*body->parts.back());
  // Catches the former parts as well as triggers and followers, which move with the body but
  // aren't in its compound. Once rebuilt, they attach to the next registered body up the hierarchy
  // or become independent of any.
  for (ColliderProxy* proxy : colliders) {
    if (proxy->body != body) continue;
    Detach(*proxy);
    proxy->body = nullptr;
    MarkDirty(*proxy);
  }
  // Joints on the body leave the world with it; the id tells their owners (Joints.cpp).
  for (int i = body->body ? dynamics->getNumConstraints() - 1 : -1; i >= 0; --i) {
    btTypedConstraint* joint = dynamics->getConstraint(i);
    if (&joint->getRigidBodyA() != body->body.get() && &joint->getRigidBodyB() != body->body.get())
      continue;
    dynamics->removeConstraint(joint);
    joint->setUserConstraintId(-1);
  }
  // Comes after the joints, so that no constraint in the world refers to a body that has left it.
  if (body->inWorld) dynamics->removeRigidBody(body->body.get());
  if (body->dirty) std::erase(dirtyBodies, body);
  bodies[size_t(body->slot)] = bodies.back();
  bodies[size_t(body->slot)]->slot = body->slot;
  bodies.pop_back();
  PhysicsInternals::Proxy(rigidbody) = nullptr;
  delete body;
}

void PhysicsWorld::Impl::AddWheel(WheelCollider& wheel) {
  if (PhysicsInternals::Registered(wheel)) return;
  PhysicsInternals::Registered(wheel) = true;
  // Registration order matters: SimulateWheels groups neighbours that share a body.
  wheels.push_back(&wheel);
}

void PhysicsWorld::Impl::RemoveWheel(WheelCollider& wheel) {
  if (!PhysicsInternals::Registered(wheel)) return;
  PhysicsInternals::Registered(wheel) = false;
  // std::erase keeps the order of the remaining wheels, so a car's wheels stay next to each other.
  // A swap with the last entry would break up the groups.
  std::erase(wheels, &wheel);
}

void PhysicsWorld::Impl::MarkDirty(ColliderProxy& proxy) {
  if (proxy.dirty) return;
  proxy.dirty = true;
  dirtyColliders.push_back(&proxy);
}

void PhysicsWorld::Impl::MarkDirty(BodyProxy& body) {
  if (body.dirty) return;
  body.dirty = true;
  dirtyBodies.push_back(&body);
}

void PhysicsWorld::Impl::SetIgnored(Collider& a, Collider& b, bool ignore) {
  // The old entry is dropped in both orders first, so repeated calls don't pile up duplicates.
  // With ignore false this is the whole job.
  std::erase_if(ignored, [&](const IgnoredPair& p) {
    return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a);
  });
  ColliderProxy* proxyA = PhysicsInternals::Proxy(a);
  ColliderProxy* proxyB = PhysicsInternals::Proxy(b);
  if (!ignore || !proxyA || !proxyB || &a == &b) return;
  ignored.push_back({&a, &b});
  // A pair already in the broadphase is dropped; the filter keeps it from coming back.
  Flush();
  auto objectOf = [](const ColliderProxy& proxy) -> btCollisionObject* {
    if (proxy.object) return proxy.object.get();
    return proxy.body && proxy.role == ProxyRole::Part ? proxy.body->body.get() : nullptr;
  };
  btCollisionObject* objectA = objectOf(*proxyA);
  btCollisionObject* objectB = objectOf(*proxyB);
  // The pair cache belongs to the simulation's broadphase. A query-only trigger has its handle in
  // the other world's broadphase, so that handle must not be used here.
  if (objectA && objectB && objectA->getBroadphaseHandle() && objectB->getBroadphaseHandle() &&
      !proxyA->queryOnly && !proxyB->queryOnly)
    broadphase->getOverlappingPairCache()->removeOverlappingPair(
        objectA->getBroadphaseHandle(), objectB->getBroadphaseHandle(), dispatcher.get());
}

bool PhysicsWorld::Impl::Ignores(const Collider* a, const Collider* b) const {
  for (const IgnoredPair& pair : ignored)
    if ((pair.a == a && pair.b == b) || (pair.a == b && pair.b == a)) return true;
  return false;
}

// The broadphase knows Bullet objects, not colliders, so this translates: a collider is found
// through its own object or, as a part, through its body's. Ignores is the plain test for code
// that already has the two colliders.
bool PhysicsWorld::Impl::IgnoresObjects(const btCollisionObject* a,
                                        const btCollisionObject* b) const {
  auto owns = [](const btCollisionObject* object, const Collider* collider) {
    const ColliderProxy* proxy = PhysicsInternals::Proxy(*collider);
    if (!proxy) return false;
    if (proxy->object.get() == object) return true;
    return proxy->role == ProxyRole::Part && proxy->body && proxy->body->body.get() == object;
  };
  for (const IgnoredPair& pair : ignored)
    if ((owns(a, pair.a) && owns(b, pair.b)) || (owns(a, pair.b) && owns(b, pair.a))) return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// Building

BodyProxy* PhysicsWorld::Impl::FindBody(const Collider& collider) const {
  // Walks from the collider's own object upwards and takes the nearest body. A Rigidbody without a
  // proxy, such as one that was never added or has been removed, is passed over in favour of one
  // higher up.
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
    for (Behaviour* behaviour : t->Owner().Behaviours())
      if (auto* rigidbody = dynamic_cast<Rigidbody*>(behaviour))
        if (BodyProxy* body = PhysicsInternals::Proxy(*rigidbody)) return body;
  return nullptr;
}

void PhysicsWorld::Impl::Detach(ColliderProxy& proxy) {
  // Parts live in a compound, while the other roles have an object of their own. This clears
  // whichever applies and leaves the shape alone, so Rebuild can use it again.
  if (proxy.role == ProxyRole::Part && proxy.body && proxy.childIndex >= 0) {
    BodyProxy& body = *proxy.body;
    size_t index = size_t(proxy.childIndex);
    // Bullet moves the last child into the gap; the parts list follows suit.
    body.compound->removeChildShapeByIndex(int(index));
    // Removing a child doesn't shrink the compound's stored box, and RebuildBody derives the
    // thickness for continuous collision from it.
    body.compound->recalculateLocalAabb();
    std::swap(body.parts[index], body.parts.back());
    body.parts.pop_back();
    // With four parts and index 1 removed, the part at 3 moves to 1 and must learn its new index.
    // When the last part itself is removed there is none to correct. ResolvePart depends on this
    // match.
    if (index < body.parts.size()) body.parts[index]->childIndex = int(index);
    proxy.childIndex = -1;
    MarkDirty(body);
    if (body.inWorld) dynamics->updateSingleAabb(body.body.get());
  }
  if (proxy.object && proxy.object->getBroadphaseHandle())
    WorldOf(proxy).removeCollisionObject(proxy.object.get());
}

void PhysicsWorld::Impl::BuildShape(ColliderProxy& proxy, const ShapeDesc& desc, bool hull) {
  // The shape goes before the arrays it may point into. Mesh and height field shapes keep pointers
  // to the data instead of copying it, so the proxy's vectors must stay unchanged for as long as
  // the shape lives.
  proxy.shape.reset();
  proxy.meshArray.reset();
  proxy.meshVertices.clear();
  proxy.meshIndices.clear();
  proxy.heightSamples.clear();
  proxy.shapeOffset = Vec3(0.0f);
  switch (desc.kind) {
    case ShapeKind::Box: {
      // Negative sizes are taken as positive, and flat boxes keep a minimum thickness, so Bullet
      // doesn't get a degenerate box.
      Vec3 half = glm::max(glm::abs(desc.halfExtents), Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
      proxy.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      proxy.shape = std::make_unique<btSphereShape>(std::max(desc.radius, 1e-4f));
      break;
    case ShapeKind::Capsule: {
      float radius = std::max(desc.radius, 1e-4f);
      // Bullet wants the length between the two cap centres, not the full height. Height 2 with
      // radius 0.5 leaves 1; height 0.8 with radius 0.5 would be negative and is held at 0, which
      // makes a sphere.
      float cylinder = std::max(0.0f, desc.height - 2.0f * radius);
      if (desc.axis == 0)
        proxy.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (desc.axis == 2)
        proxy.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      else
        proxy.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      break;
    }
    case ShapeKind::TriangleMesh:
    case ShapeKind::ConvexHull: {
      // Leaves the shape null, as do a mesh without a valid triangle and a height field without
      // samples. Rebuild then puts nothing into the world for this collider.
      if (!desc.vertices || desc.vertices->empty()) break;
      for (const Vec3& v : *desc.vertices) {
        proxy.meshVertices.push_back(v.x * desc.scale.x);
        proxy.meshVertices.push_back(v.y * desc.scale.y);
        proxy.meshVertices.push_back(v.z * desc.scale.z);
      }
      int vertexCount = int(desc.vertices->size());
      if (hull) {
        auto convex = std::make_unique<btConvexHullShape>(proxy.meshVertices.data(), vertexCount,
                                                          int(3 * sizeof(float)));
        convex->optimizeConvexHull();
        proxy.shape = std::move(convex);
        break;
      }
      if (desc.indices) {
        const std::vector<int>& indices = *desc.indices;
        // Triangles that name a missing vertex are dropped one by one, since Bullet would read
        // outside the array, and an incomplete last triple is ignored.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
          bool valid = true;
          for (size_t k = 0; k < 3; ++k)
            valid &= indices[i + k] >= 0 && indices[i + k] < vertexCount;
          if (!valid) continue;
          proxy.meshIndices.insert(proxy.meshIndices.end(), indices.begin() + long(i),
                                   indices.begin() + long(i) + 3);
        }
      }
      if (proxy.meshIndices.empty()) break;
      // The vertices were scaled while copying, so the shape needs no scaling of its own. Counts
      // and strides are given in triangles and bytes.
      proxy.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          int(proxy.meshIndices.size() / 3), proxy.meshIndices.data(), int(3 * sizeof(int)),
          vertexCount, proxy.meshVertices.data(), int(3 * sizeof(float)));
      proxy.shape = std::make_unique<btBvhTriangleMeshShape>(proxy.meshArray.get(), true);
      break;
    }
    case ShapeKind::HeightField: {
      int resolution = desc.resolution;
      if (resolution < 2 || !desc.heights) break;
      size_t count = size_t(resolution) * size_t(resolution);
      proxy.heightSamples.resize(count);
      float low = 1e30f, high = -1e30f;
      for (size_t i = 0; i < count; ++i) {
        // Samples missing from a short array count as height 0. The lowest and highest value are
        // tracked because Bullet needs the range, and it is also what centres the field.
        float h = (i < desc.heights->size() ? (*desc.heights)[i] : 0.0f) * desc.size.y;
        proxy.heightSamples[i] = h;
        low = std::min(low, h);
        high = std::max(high, h);
      }
      auto field = std::make_unique<btHeightfieldTerrainShape>(
          resolution, resolution, proxy.heightSamples.data(), low, high, 1, false);
      // There is one gap fewer than there are samples: 5 samples across 100 units lie 25 apart.
      // Heights were already multiplied by size.y above, so the y scale stays 1.
      field->setLocalScaling(btVector3(desc.size.x / float(resolution - 1), 1.0f,
                                       desc.size.z / float(resolution - 1)));
      // Bullet centres the field on its box; ours starts at the object's origin.
      proxy.shapeOffset = Vec3(desc.size.x * 0.5f, (low + high) * 0.5f, desc.size.z * 0.5f);
      proxy.shape = std::move(field);
      break;
    }
  }
}

void PhysicsWorld::Impl::Rebuild(ColliderProxy& proxy) {
  Collider& collider = *proxy.collider;
  const Transform& transform = collider.GetTransform();
  // Characters move by their own sweeps, so they don't attach to a body even when one sits above
  // them.
  BodyProxy* body = proxy.character ? nullptr : FindBody(collider);
  ShapeDesc desc = collider.Describe();
  bool kinematicBody = body && body->rigidbody->isKinematic;
  bool concave = desc.kind == ShapeKind::TriangleMesh || desc.kind == ShapeKind::HeightField;
  // A moving body can't carry a concave mesh: it carries the mesh's hull instead.
  bool hull = desc.kind == ShapeKind::ConvexHull || (desc.kind == ShapeKind::TriangleMesh && body &&
                                                     !kinematicBody && !collider.isTrigger);
  // Checked in order. A solid mesh under a dynamic body becomes a hull and a Part. Under a
  // kinematic body it keeps its triangles and is a Follower, a kinematic object of its own moved
  // by the poll. A height field under a body is a Follower too, as it has no hull form.
  ProxyRole role = proxy.character      ? ProxyRole::Character
                   : collider.isTrigger ? ProxyRole::Trigger
                   : !body              ? ProxyRole::Static
                   : concave && !hull   ? ProxyRole::Follower
                                        : ProxyRole::Part;
  // Must come first. It relies on the old role, body, childIndex and queryOnly to find where the
  // collider is now, and Bullet still points at the shape that BuildShape would free.
  Detach(proxy);
  // A shape that hasn't changed is kept, which spares building a mesh's triangle tree again for a
  // mere change of parent or listener.
  if (!proxy.shape || desc != proxy.desc || hull != proxy.hull) BuildShape(proxy, desc, hull);
  // This snapshot is what PollColliders compares against. It is taken even when there is no shape;
  // otherwise an empty mesh would look changed and be rebuilt at each step.
  proxy.desc = desc;
  proxy.hull = hull;
  proxy.role = role;
  proxy.body = role == ProxyRole::Static || role == ProxyRole::Character ? nullptr : body;
  proxy.parent = transform.Parent();
  proxy.root = RootOf(transform);
  proxy.position = transform.Position();
  proxy.rotation = transform.Rotation();
  proxy.transformVersion = transform.Version();
  proxy.friction = collider.friction;
  proxy.bounciness = collider.bounciness;
  proxy.hearsTriggers = ComputeHearsTriggers(proxy);
  if (!proxy.shape) return;  // nothing to collide with (an empty mesh)
  if (role == ProxyRole::Part) {
    BodyProxy& owner = *proxy.body;
    const Transform& bodyTransform = owner.rigidbody->GetTransform();
    // The part's pose as seen from the body's centre of mass frame: the inverse body frame times
    // the shape's world pose. It becomes stale when the centre of mass changes, so PollBodies
    // marks the colliders dirty then.
    btTransform local =
        BodyFrame(owner, bodyTransform.Position(), bodyTransform.Rotation()).inverse() *
        ShapePose(proxy, proxy.position, proxy.rotation);
    owner.compound->addChildShape(local, proxy.shape.get());
    proxy.childIndex = int(owner.parts.size());
    owner.parts.push_back(&proxy);
    MarkDirty(owner);
    if (owner.inWorld) dynamics->updateSingleAabb(owner.body.get());
    // A part has no Bullet object of its own in the world; the body, rebuilt later in the same
    // Flush, stands for it.
    return;
  }
  int group = kStaticGroup;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  int activation = ISLAND_SLEEPING;
  switch (role) {
    case ProxyRole::Trigger:
      group = proxy.body ? kMovingTriggerGroup : kStaticTriggerGroup;
      flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
              (proxy.body ? btCollisionObject::CF_KINEMATIC_OBJECT
                          : btCollisionObject::CF_STATIC_OBJECT);
      // Bullet skips pairs in which both sides are inactive. Triggers, movers and followers are
      // kept active, so they are still tested against a body that has gone to sleep.
      activation = DISABLE_DEACTIVATION;
      break;
    case ProxyRole::Character:
      group = kMoverGroup;
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      activation = DISABLE_DEACTIVATION;
      break;
    case ProxyRole::Follower:
      group = kKinematicGroup;
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      activation = DISABLE_DEACTIVATION;
      break;
    default:
      break;
  }
  if (!proxy.object) proxy.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *proxy.object;
  object.setCollisionShape(proxy.shape.get());
  object.setUserPointer(&proxy);
  object.setUserIndex(kColliderObject);
  object.setCollisionFlags(flags);
  object.setFriction(collider.friction);
  object.setRestitution(collider.bounciness);
  btTransform pose = ShapePose(proxy, proxy.position, proxy.rotation);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  object.forceActivationState(activation);
  // Decides which world WorldOf returns from here on, so it may change only while the object is in
  // neither world: after Detach and before the add below.
  proxy.queryOnly = role == ProxyRole::Trigger && !proxy.hearsTriggers;
  WorldOf(proxy).addCollisionObject(&object, group, MaskOf(group));
}

// A compound estimates inertia from its bounding box. For a single centred, unrotated part the
// shape's own formula is used: a sphere of mass 1 and radius 1 gets 0.4, where its box would give
// 0.667. A body without parts has no shape to measure and gets a tenth of its mass on each axis,
// so torques still turn it by a finite amount.
btVector3 PhysicsWorld::Impl::InertiaOf(BodyProxy& body, float mass) const {
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  if (body.parts.empty()) return btVector3(1.0f, 1.0f, 1.0f) * (0.1f * mass);
  const btTransform& child = body.compound->getChildTransform(0);
  bool centred = body.parts.size() == 1 && child.getOrigin().length2() < 1e-8f &&
                 std::abs(child.getRotation().getW()) > 1.0f - 1e-6f;
  if (centred)
    body.parts[0]->shape->calculateLocalInertia(mass, inertia);
  else
    body.compound->calculateLocalInertia(mass, inertia);
  return inertia;
}

// Builds the Bullet body the first time and afterwards updates it in place, so pointers to it,
// such as those held by joints, stay valid. It runs after the colliders' Rebuild in Flush, since
// inertia, friction, thickness and hearsTriggers are read from the parts.
void PhysicsWorld::Impl::RebuildBody(BodyProxy& proxy) {
  Rigidbody& rigidbody = *proxy.rigidbody;
  const Transform& transform = rigidbody.GetTransform();
  bool kinematic = rigidbody.isKinematic;
  // Bullet takes mass 0 to mean immovable, so a dynamic body has a small lower limit instead.
  float mass = kinematic ? 0.0f : std::max(rigidbody.mass, 1e-4f);
  btVector3 inertia = kinematic ? btVector3(0.0f, 0.0f, 0.0f) : InertiaOf(proxy, mass);
  if (!proxy.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, proxy.compound.get(), inertia);
    proxy.body = std::make_unique<btRigidBody>(info);
    proxy.body->setUserPointer(&proxy);
    proxy.body->setUserIndex(kBodyObject);
  }
  // Group, mask and the list of moving bodies are settled when a body is added, so a change
  // between dynamic and kinematic needs a removal and a new add.
  if (proxy.inWorld) dynamics->removeRigidBody(proxy.body.get());
  proxy.inWorld = false;
  btRigidBody& body = *proxy.body;
  body.setMassProps(mass, inertia);  // a mass of 0 marks the body static; fixed just below
  // Clears the flags that depend on settings and sets them anew. If the static flag stayed,
  // addRigidBody would treat the body as scenery and leave it out of the simulation.
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (proxy.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  // Bullet has one friction and one bounciness per object, so the first part speaks for the whole
  // body. Detach can change which part is first.
  const Collider* first = proxy.parts.empty() ? nullptr : proxy.parts.front()->collider;
  body.setFriction(first ? first->friction : 0.6f);
  body.setRestitution(first ? first->bounciness : 0.0f);
  body.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  float angular = rigidbody.freezeRotation ? 0.0f : 1.0f;
  body.setAngularFactor(btVector3(angular, angular, angular));
  int bodyFlags = body.getFlags();
  body.setFlags(rigidbody.useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY
                                     : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
  // Adding a body sets the world's gravity on it only when it is neither kinematic nor flagged
  // against it, so a value from earlier settings has to be cleared here.
  if (!rigidbody.useGravity || kinematic) body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
  // Continuous collision for what moves more than half its own thickness in a step.
  float thickness = 0.0f;
  if (!kinematic && !proxy.parts.empty()) {
    btVector3 low, high;
    proxy.compound->getAabb(btTransform::getIdentity(), low, high);
    btVector3 half = (high - low) * 0.5f;
    thickness = std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
  }
  // A body whose thinnest half extent is 0.1 is swept once it moves more than 0.1 in a step, which
  // at a step of 0.02 means faster than 5 units per second. The sweep uses a sphere of radius
  // 0.08, a little smaller than the body so that it doesn't catch on surfaces alongside.
  body.setCcdMotionThreshold(thickness);
  body.setCcdSweptSphereRadius(thickness * 0.8f);
  btTransform frame = BodyFrame(proxy, transform.Position(), transform.Rotation());
  body.setWorldTransform(frame);
  // Both poses are set, so the rebuild doesn't look like motion from an old pose to the new one.
  body.setInterpolationWorldTransform(frame);
  if (kinematic) {
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A rebuild resets the body's state, so the speed is carried over from the component. It also
    // wakes the body, because what held it at rest may have changed.
    body.setLinearVelocity(ToBt(rigidbody.velocity));
    body.setAngularVelocity(ToBt(rigidbody.angularVelocity));
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
  proxy.hearsTriggers = WantsHook(rigidbody.Owner(), kTriggerHooks);
  for (const ColliderProxy* part : proxy.parts) proxy.hearsTriggers |= part->hearsTriggers;
  int group = kinematic ? kKinematicGroup : kDynamicGroup;
  dynamics->addRigidBody(&body, group, MaskOf(group));
  proxy.inWorld = true;
  proxy.kinematic = kinematic;
  proxy.useGravity = rigidbody.useGravity;
  proxy.freezeRotation = rigidbody.freezeRotation;
  // Stores the component's value, not the clamped one. PollBodies compares against it, and a mass
  // of 0 would otherwise differ each time and cause a rebuild at every step.
  proxy.mass = rigidbody.mass;
  // No real step has this length, so the next ApplyBodyState computes the damping again.
  proxy.dampedStep = -1.0f;
  proxy.position = transform.Position();
  proxy.rotation = transform.Rotation();
  // Marks the velocities just given to Bullet as known, so ApplyBodyState doesn't mistake them for
  // a change by game code.
  proxy.syncedVelocity = rigidbody.velocity;
  proxy.syncedAngularVelocity = rigidbody.angularVelocity;
}

void PhysicsWorld::Impl::Flush() {
  // Rebuilding a collider marks its old and new body dirty, and the bodies come second, so one
  // round usually does. The loop covers whatever is marked in the meantime.
  while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
    // Swapping first means that marks made during the rebuild go into an empty queue and not into
    // the vector being walked. The dirty flag is cleared before each rebuild for the same reason:
    // a new mark must be able to queue the proxy again.
    flushingColliders.swap(dirtyColliders);
    for (ColliderProxy* proxy : flushingColliders) {
      proxy->dirty = false;
      Rebuild(*proxy);
    }
    flushingColliders.clear();
    flushingBodies.swap(dirtyBodies);
    for (BodyProxy* body : flushingBodies) {
      body->dirty = false;
      RebuildBody(*body);
    }
    flushingBodies.clear();
  }
}

// ---------------------------------------------------------------------------------------
// Each step

void PhysicsWorld::Impl::PollColliders() {
  for (ColliderProxy* proxy : colliders) {
    // Flush will read the current state of these anyway.
    if (proxy->dirty) continue;
    Collider& collider = *proxy->collider;
    const Transform& transform = collider.GetTransform();
    // The transform's version is compared first because it is cheap. Only after a change is the
    // world pose worked out and compared.
    bool moved = transform.Version() != proxy->transformVersion;
    // Scenery marked static keeps its shape: only a move of its transform is looked for.
    if (!moved && collider.Owner().isStatic) continue;
    bool triggerChanged =
        !proxy->character && collider.isTrigger != (proxy->role == ProxyRole::Trigger);
    // These change the shape, the body or the role, and so need a full Rebuild. Everything below
    // is handled in place, without leaving the broadphase.
    if (triggerChanged || transform.Parent() != proxy->parent || RootOf(transform) != proxy->root ||
        collider.Describe() != proxy->desc) {
      MarkDirty(*proxy);
      continue;
    }
    if (collider.friction != proxy->friction || collider.bounciness != proxy->bounciness) {
      proxy->friction = collider.friction;
      proxy->bounciness = collider.bounciness;
      if (proxy->object) {
        proxy->object->setFriction(collider.friction);
        proxy->object->setRestitution(collider.bounciness);
      } else if (proxy->body) {
        MarkDirty(*proxy->body);
      }
    }
    if (!moved) continue;
    Vec3 position = transform.Position();
    Quat rotation = transform.Rotation();
    proxy->transformVersion = transform.Version();
    // The version can change while the pose ends up the same, for instance when a value is set to
    // itself. The new version is stored already, so the check isn't repeated next time.
    if (position == proxy->position && rotation == proxy->rotation) continue;
    proxy->position = position;
    proxy->rotation = rotation;
    if (!proxy->shape) continue;
    if (proxy->role == ProxyRole::Part) {
      // Parts on the body's own object ride with it; those on children may move within it.
      BodyProxy& body = *proxy->body;
      const Transform& bodyTransform = body.rigidbody->GetTransform();
      if (&bodyTransform == &transform) continue;
      btTransform local =
          BodyFrame(body, bodyTransform.Position(), bodyTransform.Rotation()).inverse() *
          ShapePose(*proxy, position, rotation);
      // The last argument makes the compound recompute its own box, which the boxing calls below
      // read.
      body.compound->updateChildTransform(proxy->childIndex, local, true);
      if (body.inWorld && body.kinematic)
        ReboxLoosely(*body.body);
      else if (body.inWorld)
        dynamics->updateSingleAabb(body.body.get());
    } else if (proxy->object) {
      btTransform pose = ShapePose(*proxy, position, rotation);
      proxy->object->setWorldTransform(pose);
      ReboxLoosely(*proxy->object);
    }
  }
}

void PhysicsWorld::Impl::PollBodies() {
  for (BodyProxy* body : bodies) {
    Rigidbody& rigidbody = *body->rigidbody;
    // Compares with the copies RebuildBody stored. Velocities and drag are missing here on
    // purpose: ApplyBodyState passes them on without a rebuild.
    bool kinematicChanged = rigidbody.isKinematic != body->kinematic;
    bool centreChanged = rigidbody.centerOfMass != body->centerOfMass;
    if (kinematicChanged || centreChanged) {
      // Parts are placed relative to the centre of mass, and meshes change hull or not.
      body->centerOfMass = rigidbody.centerOfMass;
      // Covers triggers and followers as well as parts, since they hold a pointer to the body and
      // their role can depend on its being kinematic.
      for (ColliderProxy* proxy : colliders)
        if (proxy->body == body) MarkDirty(*proxy);
    }
    if (kinematicChanged || centreChanged || rigidbody.mass != body->mass ||
        rigidbody.useGravity != body->useGravity ||
        rigidbody.freezeRotation != body->freezeRotation)
      MarkDirty(*body);
  }
}

// Carries poses from the scene to Bullet, from MovePosition and MoveRotation targets or from a
// transform set by game code. It follows Flush, so each body it handles has been built.
void PhysicsWorld::Impl::PlaceBodies() {
  for (BodyProxy* proxy : bodies) {
    if (!proxy->inWorld) continue;
    Rigidbody& rigidbody = *proxy->rigidbody;
    Transform& transform = rigidbody.GetTransform();
    btRigidBody& body = *proxy->body;
    auto& pending = PhysicsInternals::Pending(rigidbody);
    // A target may give only a position or only a rotation; the missing half comes from the
    // transform. The flags are cleared at once, so a target is used a single time.
    bool targeted = pending.hasPosition || pending.hasRotation;
    Vec3 position = pending.hasPosition ? pending.position : transform.Position();
    Quat rotation = pending.hasRotation ? pending.rotation : transform.Rotation();
    pending.hasPosition = pending.hasRotation = false;
    // WriteBack stores the pose it wrote, so a body moved by Bullet matches here and is left
    // alone. Without that, each simulated move would be taken for a jump and would wake the body.
    if (!targeted && !Moved(position, rotation, proxy->position, proxy->rotation)) continue;
    if (targeted) transform.SetPositionAndRotation(position, rotation);
    btTransform frame = BodyFrame(*proxy, position, rotation);
    body.setWorldTransform(frame);
    // A kinematic body sent by MovePosition travels (Bullet derives its velocity from the
    // previous pose); any other move is a jump.
    if (!(targeted && proxy->kinematic)) body.setInterpolationWorldTransform(frame);
    if (!proxy->kinematic) body.activate(true);
    // A body with no shape touches nothing and no query meets it: it needs no box.
    if (!proxy->parts.empty() && proxy->kinematic)
      ReboxLoosely(body);
    else if (!proxy->parts.empty())
      dynamics->updateSingleAabb(&body);
    // Read back from the transform and not copied from the local values: passing through a parent
    // can round them, and the next comparison is against what the transform returns.
    proxy->position = transform.Position();
    proxy->rotation = transform.Rotation();
  }
}

// Hands over what game code asked for since the last step, just before the simulation. The order
// counts: assigned velocities replace the old ones first, then forces and impulses add to them,
// and a request to sleep comes last and wins.
void PhysicsWorld::Impl::ApplyBodyState(float step) {
  for (BodyProxy* proxy : bodies) {
    if (!proxy->inWorld) continue;
    Rigidbody& rigidbody = *proxy->rigidbody;
    btRigidBody& body = *proxy->body;
    auto& pending = PhysicsInternals::Pending(rigidbody);
    if (proxy->kinematic) {
      // Forces have no effect on a kinematic body. They are dropped so that they don't build up
      // and burst out when it turns dynamic.
      pending = {};
    } else {
      // WriteBack makes the two equal, so a difference means game code assigned a velocity.
      // Comparing avoids waking a resting body at every step.
      if (rigidbody.velocity != proxy->syncedVelocity) {
        body.setLinearVelocity(ToBt(rigidbody.velocity));
        body.activate(true);
      }
      if (rigidbody.angularVelocity != proxy->syncedAngularVelocity) {
        body.setAngularVelocity(ToBt(rigidbody.angularVelocity));
        body.activate(true);
      }
      if (pending.any) {
        body.activate(true);
        // Forces and torques are gathered by Bullet and spread over the step; impulses change the
        // velocity at once, divided by mass or inertia. The velocity changes below are added
        // directly and ignore mass.
        body.applyCentralForce(ToBt(pending.force));
        body.applyTorque(ToBt(pending.torque));
        body.applyCentralImpulse(ToBt(pending.impulse));
        body.applyTorqueImpulse(ToBt(pending.angularImpulse));
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(pending.velocityChange));
        // Bullet scales torques by the angular factor, which is 0 for frozen rotation, but a
        // velocity set directly bypasses it, so the check is made here.
        if (!proxy->freezeRotation)
          body.setAngularVelocity(body.getAngularVelocity() + ToBt(pending.angularVelocityChange));
      }
      // Saved before the reset clears it, and carried out after it.
      bool sleep = pending.sleep;
      pending = {};
      if (sleep) SleepBody(*proxy);
      // The damping holds for one step length and costs two powers, so it is computed again only
      // when a drag or the step changes.
      if (rigidbody.drag != proxy->dampedDrag ||
          rigidbody.angularDrag != proxy->dampedAngularDrag || step != proxy->dampedStep) {
        body.setDamping(DampingFor(rigidbody.drag, step), DampingFor(rigidbody.angularDrag, step));
        proxy->dampedDrag = rigidbody.drag;
        proxy->dampedAngularDrag = rigidbody.angularDrag;
        proxy->dampedStep = step;
      }
    }
    // Taken before the simulation. stepActive lets WriteBack still store the final pose of a body
    // that falls asleep during this step. The velocities and centre let VelocityAt report how
    // things were moving before the solver took the impact out of them.
    proxy->stepActive = body.isActive();
    proxy->stepVelocity = ToVec(body.getLinearVelocity());
    proxy->stepAngularVelocity = ToVec(body.getAngularVelocity());
    proxy->stepCenter = ToVec(body.getCenterOfMassPosition());
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (BodyProxy* proxy : bodies) {
    if (!proxy->inWorld) continue;
    Rigidbody& rigidbody = *proxy->rigidbody;
    btRigidBody& body = *proxy->body;
    // A body asleep before and after the step hasn't moved. Skipping it leaves its transform's
    // version alone, so PollColliders has nothing to do for its colliders.
    if (!proxy->kinematic && (proxy->stepActive || body.isActive())) {
      const btTransform& frame = body.getWorldTransform();
      Quat rotation = ToQuat(frame.getRotation());
      // The reverse of BodyFrame: from the centre of mass back to the object's origin.
      Vec3 position = ToVec(frame.getOrigin()) - rotation * proxy->centerOfMass;
      Transform& transform = rigidbody.GetTransform();
      transform.SetPositionAndRotation(position, rotation);
      proxy->position = transform.Position();
      proxy->rotation = transform.Rotation();
    }
    // Done for kinematic bodies too, for which Bullet derives a velocity from their motion. The
    // synced copies are set together with the component's values, so ApplyBodyState can spot later
    // assignments.
    rigidbody.velocity = proxy->syncedVelocity = ToVec(body.getLinearVelocity());
    rigidbody.angularVelocity = proxy->syncedAngularVelocity = ToVec(body.getAngularVelocity());
  }
}

namespace {
// What a collider that hears triggers touches among the query world's triggers.
struct QueryWorldContacts : btCollisionWorld::ContactResultCallback {
  QueryWorldContacts(PhysicsWorld::Impl& impl, const btCollisionObject* listener)
      : impl(impl), listener(listener) {}
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                           int index0, const btCollisionObjectWrapper* wrapper1, int,
                           int index1) override {
    // Only real overlap counts for a trigger, as in CollectPairs. The return value carries no
    // meaning for this query.
    if (point.getDistance() > 0.0f) return 0.0f;
    // Bullet may pass the two objects in either order, so the listener's side is found by its
    // address before the part numbers are read.
    bool listenerFirst = wrapper0->getCollisionObject() == listener;
    ColliderProxy* own = ResolvePart(listener, listenerFirst ? index0 : index1);
    ColliderProxy* other =
        ResolvePart(listenerFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject(),
                    listenerFirst ? index1 : index0);
    if (!own || !other || own == other || (own->body && own->body == other->body)) return 0.0f;
    if (!(Moves(*own) || Moves(*other)) || impl.Ignores(own->collider, other->collider))
      return 0.0f;
    bool swap = own->id > other->id;
    ColliderProxy& a = swap ? *other : *own;
    ColliderProxy& b = swap ? *own : *other;
    // Adds an entry for each contact point without looking for an earlier one. CollectPairs sorts
    // and merges entries with the same key afterwards. The pair is marked as a trigger pair
    // without a test because the query world holds nothing but triggers.
    PairState& pair = impl.nextPairs.emplace_back();
    pair.key = (uint64_t(a.id) << 32) | b.id;
    pair.a = a.collider;
    pair.b = b.collider;
    pair.idA = a.id;
    pair.idB = b.id;
    pair.trigger = true;
    // The contact's normal points at the second object; ours at `a`.
    bool aFirst = (listenerFirst && !swap) || (!listenerFirst && swap);
    ContactPoint& contact = pair.contacts[0];
    contact.point = ToVec(point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    contact.normal = ToVec(point.m_normalWorldOnB) * (aFirst ? -1.0f : 1.0f);
    contact.separation = point.getDistance();
    contact.thisCollider = a.collider;
    contact.otherCollider = b.collider;
    pair.contactCount = 1;
    return 0.0f;
  }
  PhysicsWorld::Impl& impl;
  const btCollisionObject* listener;
};
}  // namespace

void PhysicsWorld::Impl::CollectQueryWorldPairs() {
  // A trigger that no behaviour hears can still touch a collider that does listen. The simulation
  // doesn't pair them, as they are in different worlds, so each listener is tested here against
  // the query world.
  if (queryWorld->getNumCollisionObjects() == 0) return;
  auto meet = [&](btCollisionObject& listener) {
    QueryWorldContacts contacts(*this, &listener);
    const btBroadphaseProxy* handle = listener.getBroadphaseHandle();
    if (!handle) return;
    // The listener's own group and mask are used, so the rules of MaskOf hold in this world too.
    contacts.m_collisionFilterGroup = handle->m_collisionFilterGroup;
    contacts.m_collisionFilterMask = handle->m_collisionFilterMask;
    queryWorld->contactTest(&listener, contacts);
  };
  // Query-only triggers are left out as listeners, so two silent triggers don't meet. Parts are
  // covered by the second loop, through their body.
  for (ColliderProxy* proxy : colliders)
    if (proxy->hearsTriggers && !proxy->queryOnly && proxy->object && !proxy->dirty)
      meet(*proxy->object);
  for (BodyProxy* body : bodies)
    if (body->hearsTriggers && body->inWorld && !body->parts.empty()) meet(*body->body);
}

void PhysicsWorld::Impl::CollectPairs() {
  // Three stages: gather touching pairs from Bullet's manifolds and the query world, sort and
  // merge them by key, then walk them beside the previous step's list to find out what began, went
  // on or ended.
  nextPairs.clear();
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      ColliderProxy* proxy0 = ResolvePart(object0, point.m_index0);
      ColliderProxy* proxy1 = ResolvePart(object1, point.m_index1);
      if (!proxy0 || !proxy1 || proxy0 == proxy1) continue;
      bool trigger = proxy0->role == ProxyRole::Trigger || proxy1->role == ProxyRole::Trigger;
      // A gap of 0.005 counts as touching between solids but not for a trigger, which needs actual
      // overlap. Bullet keeps points for shapes that are merely near each other, so this test is
      // needed.
      if (point.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
      if (proxy0->body && proxy0->body == proxy1->body) continue;
      // Trigger pairs need a side that has a body or is a character; solid pairs need a dynamic
      // body. A kinematic body resting against scenery reports nothing.
      if (trigger ? !(Moves(*proxy0) || Moves(*proxy1)) : !(Dynamic(*proxy0) || Dynamic(*proxy1)))
        continue;
      bool swap = proxy0->id > proxy1->id;
      ColliderProxy& a = swap ? *proxy1 : *proxy0;
      ColliderProxy& b = swap ? *proxy0 : *proxy1;
      // The smaller id goes into the upper half, so both orders of the same two colliders give one
      // key. Ids 7 and 3 give a = 3, b = 7 and the key (3 << 32) | 7.
      uint64_t key = (uint64_t(a.id) << 32) | b.id;
      // Compares with the last entry alone, as points of one pair tend to follow each other in a
      // manifold. A pair that comes up again later gets a second entry, which the merge below
      // folds in.
      if (nextPairs.empty() || nextPairs.back().key != key) {
        PairState& pair = nextPairs.emplace_back();
        pair.key = key;
        pair.a = a.collider;
        pair.b = b.collider;
        pair.idA = a.id;
        pair.idB = b.id;
        pair.trigger = trigger;
      }
      PairState& pair = nextPairs.back();
      // The manifold's normal points at its first object.
      Vec3 normal = ToVec(point.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      ContactPoint contact;
      contact.point = ToVec(point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
      contact.normal = normal;
      contact.separation = point.getDistance();
      contact.thisCollider = a.collider;
      contact.otherCollider = b.collider;
      // Added for each point, including those for which there is no room among the stored
      // contacts, so the total impulse is complete.
      pair.impulse += normal * point.getAppliedImpulse();
      if (pair.contactCount < int(pair.contacts.size())) {
        pair.contacts[size_t(pair.contactCount++)] = contact;
      } else {
        // When the array is full, the deepest points are kept. Deeper means a smaller separation,
        // so the one with the largest separation gives way if the new one is below it.
        auto shallowest = std::max_element(pair.contacts.begin(), pair.contacts.end(),
                                           [](const ContactPoint& x, const ContactPoint& y) {
                                             return x.separation < y.separation;
                                           });
        if (contact.separation < shallowest->separation) *shallowest = contact;
      }
    }
  }
  // Appends to nextPairs, so it has to come before the sort.
  CollectQueryWorldPairs();
  std::sort(nextPairs.begin(), nextPairs.end(),
            [](const PairState& x, const PairState& y) { return x.key < y.key; });
  // One pair of colliders may sit in several manifolds (compound parts): merge them.
  size_t kept = 0;
  // Compacts in place: kept is the number of finished entries, and an equal key at i is folded
  // into the last of them. Extra contacts beyond the array's size are dropped here, whatever their
  // depth.
  for (size_t i = 0; i < nextPairs.size(); ++i) {
    if (kept > 0 && nextPairs[kept - 1].key == nextPairs[i].key) {
      PairState& into = nextPairs[kept - 1];
      const PairState& from = nextPairs[i];
      into.impulse += from.impulse;
      for (int k = 0; k < from.contactCount && into.contactCount < int(into.contacts.size()); ++k)
        into.contacts[size_t(into.contactCount++)] = from.contacts[size_t(k)];
      continue;
    }
    if (kept != i) nextPairs[kept] = nextPairs[i];
    ++kept;
  }
  nextPairs.resize(kept);
  for (PairState& pair : nextPairs) {
    if (pair.trigger || pair.contactCount == 0) continue;
    // Measured at the first contact as b relative to a, from the velocities stored before the
    // simulation. CollisionFor flips it for b's side.
    const Vec3& at = pair.contacts[0].point;
    pair.relativeVelocity = VelocityAt(*PhysicsInternals::Proxy(*pair.b), at) -
                            VelocityAt(*PhysicsInternals::Proxy(*pair.a), at);
  }

  // Both lists are sorted by key, so one pass compares them. With old keys 1, 2 and new keys 2, 3
  // the result is Exit for 1, Stay for 2 and Enter for 3.
  events.clear();
  size_t i = 0, j = 0;
  while (i < pairs.size() || j < nextPairs.size()) {
    if (j == nextPairs.size() || (i < pairs.size() && pairs[i].key < nextPairs[j].key)) {
      // An exit has no entry in the new list, so it carries last step's data, with the contact
      // count set to zero because nothing touches any more.
      events.push_back({PairEventKind::Exit, pairs[i++]});
      events.back().pair.contactCount = 0;
    } else if (i == pairs.size() || nextPairs[j].key < pairs[i].key) {
      events.push_back({PairEventKind::Enter, nextPairs[j++]});
    } else {
      if (pairs[i].trigger != nextPairs[j].trigger) {
        // A collider turned trigger (or back) while touching: one contact ends, the other begins.
        events.push_back({PairEventKind::Exit, pairs[i]});
        events.back().pair.contactCount = 0;
        events.push_back({PairEventKind::Enter, nextPairs[j]});
      } else {
        events.push_back({PairEventKind::Stay, nextPairs[j]});
      }
      ++i;
      ++j;
    }
  }
  // The new list becomes the reference for the next step and must stay sorted until then.
  // RemoveCollider keeps the order because erase_if doesn't rearrange what remains.
  pairs.swap(nextPairs);
}

// Tells one side of a pair: first the collider's own object, then its body's object if that is a
// different one.
void PhysicsWorld::Impl::DeliverSide(const PairState& pair, PairEventKind kind, bool forA) {
  Collider& self = forA ? *pair.a : *pair.b;
  Collider& other = forA ? *pair.b : *pair.a;
  uint32_t selfId = forA ? pair.idA : pair.idB;
  uint32_t otherId = forA ? pair.idB : pair.idA;
  uint32_t hook = HookFor(kind, pair.trigger);
  for (int receiverIndex = 0; receiverIndex < 2; ++receiverIndex) {
    // Repeated before each receiver, because the callback just made may have removed either
    // collider. Returning drops the rest of this side.
    if (!Alive(&self, selfId) || !Alive(&other, otherId)) return;
    SceneObject* receiver =
        receiverIndex == 0 ? &self.Owner() : BodyObject(*PhysicsInternals::Proxy(self));
    if (!receiver || !receiver->ActiveInHierarchy()) continue;
    if (pair.trigger) {
      world.DispatchTrigger(*receiver, hook, other);
    } else if (WantsHook(*receiver, hook)) {
      world.DispatchCollision(*receiver, hook, CollisionFor(pair, forA));
    }
  }
}

void PhysicsWorld::Impl::Step(float stepLength) {
  // The order below is a dependency chain. Polling marks changes, Flush builds them, PlaceBodies
  // needs built bodies, and wheels need placed ones. Anything the wheels leave in the pending
  // state is then applied before the simulation, and pairs are collected after the transforms are
  // up to date, so callbacks see the new poses.
  lastStep = stepLength;
  PollColliders();
  PollBodies();
  Flush();
  PlaceBodies();
  SimulateWheels(stepLength);
  ApplyBodyState(stepLength);
  // With 0 substeps Bullet takes one step of exactly the given length and keeps no remainder,
  // which leaves the timing to the caller. For a step of zero the simulation is skipped, but poses
  // and pairs are still processed.
  if (stepLength > 0.0f) dynamics->stepSimulation(stepLength, 0, stepLength);
  WriteBack();
  CollectPairs();
  // Callbacks may add or remove colliders; events carry what they need, and each delivery checks
  // that both colliders are still the ones the pair was made of.
  for (size_t i = 0; i < events.size(); ++i) {
    // Copied, so the references DeliverSide takes don't depend on the events vector while
    // callbacks run.
    PairEvent event = events[i];
    DeliverSide(event.pair, event.kind, true);
    DeliverSide(event.pair, event.kind, false);
  }
  events.clear();
}

void PhysicsWorld::Impl::SleepBody(BodyProxy& proxy) {
  if (!proxy.inWorld || proxy.kinematic) return;
  proxy.body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  proxy.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  proxy.body->setActivationState(ISLAND_SLEEPING);
  // The component and its synced copy are zeroed together. If they differed, the next
  // ApplyBodyState would see a new velocity and wake the body again.
  proxy.rigidbody->velocity = proxy.syncedVelocity = Vec3(0.0f);
  proxy.rigidbody->angularVelocity = proxy.syncedAngularVelocity = Vec3(0.0f);
}

void PhysicsWorld::Impl::WakeBody(BodyProxy& proxy) {
  if (proxy.inWorld && !proxy.kinematic) proxy.body->activate(true);
}

bool PhysicsWorld::Impl::BodySleeping(const BodyProxy& proxy) const {
  // A body that is merely about to fall asleep still counts as awake.
  return proxy.inWorld && !proxy.kinematic && proxy.body->getActivationState() == ISLAND_SLEEPING;
}

btCollisionWorld& PhysicsWorld::Impl::WorldOf(const ColliderProxy& proxy) const {
  // Valid while queryOnly matches the world the object was added to, which Rebuild ensures by
  // changing it between removal and add.
  if (proxy.queryOnly) return *queryWorld;
  return *dynamics;
}

void PhysicsWorld::Impl::ReboxLoosely(btCollisionObject& object) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  // An object that isn't in a world has no box to refit.
  if (!handle) return;
  const auto* owner = object.getUserIndex() == kColliderObject
                          ? static_cast<const ColliderProxy*>(object.getUserPointer())
                          : nullptr;
  btCollisionWorld& world = owner ? WorldOf(*owner) : *dynamics;
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  // As Bullet boxes it: with room for contacts to be found before they touch.
  btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                      gContactBreakingThreshold);
  low -= threshold;
  high += threshold;
  const btVector3& boxLow = handle->m_aabbMin;
  const btVector3& boxHigh = handle->m_aabbMax;
  // Still inside the roomy box, so there is nothing to do. A shape moving 0.06 a step has used
  // 0.12 of the 0.15 after two steps and leaves the box on the third, which is when it is fitted
  // again.
  if (low.x() >= boxLow.x() && low.y() >= boxLow.y() && low.z() >= boxLow.z() &&
      high.x() <= boxHigh.x() && high.y() <= boxHigh.y() && high.z() <= boxHigh.z())
    return;
  // The squared diagonal passes this at a box about a million units across.
  if ((high - low).length2() >= 1e12f) {
    world.updateSingleAabb(&object);  // Bullet has its own word for runaway objects
    return;
  }
  btVector3 room(kLooseBoxRoom, kLooseBoxRoom, kLooseBoxRoom);
  // Sets the box directly, because updateSingleAabb would fit it tightly and lose the room.
  world.getBroadphase()->setAabb(handle, low - room, high + room, world.getDispatcher());
}

void PhysicsWorld::Impl::PlaceMover(ColliderProxy& proxy, const Vec3& center) {
  // Puts a character's shape at a given centre straight away instead of at the next poll.
  // Recording the transform's pose and version keeps PollColliders from handling the same move
  // again.
  const Transform& transform = proxy.collider->GetTransform();
  proxy.position = transform.Position();
  proxy.rotation = transform.Rotation();
  proxy.transformVersion = transform.Version();
  if (!proxy.object) return;
  proxy.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  ReboxLoosely(*proxy.object);
}

// A car's wheels are registered one after another: one broadphase query finds the ground under
// all of them, and each wheel's ray is tested against what it found.
void PhysicsWorld::Impl::SimulateWheels(float stepLength) {
  // Each round takes the run of neighbouring wheels that share a body. Wheels of one body that
  // aren't neighbours still work, but cost an extra ground query per run. A run without a body is
  // skipped.
  for (size_t first = 0; first < wheels.size();) {
    Rigidbody* body = wheels[first]->AttachedRigidbody();
    size_t end = first + 1;
    while (end < wheels.size() && wheels[end]->AttachedRigidbody() == body) ++end;
    if (body) {
      // Starts as an inverted, empty box, so the first values merged in by minimum and maximum
      // replace both corners.
      Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
      for (size_t i = first; i < end; ++i) PhysicsInternals::AimWheel(*wheels[i], low, high);
      // Must follow AimWheel for the whole run, which settles the box, and come before
      // SimulateWheel, which uses what was gathered. The body is passed along so the query knows
      // whose wheels these are.
      GatherNear(low, high, Physics::kDefaultRaycastLayers, body);
      Vec3 center = body->WorldCenterOfMass();
      for (size_t i = first; i < end; ++i)
        PhysicsInternals::SimulateWheel(*wheels[i], *this, *body, center, stepLength);
    }
    first = end;
  }
}

void PhysicsInternals::AimWheel(WheelCollider& wheel, Vec3& low, Vec3& high) {
  wheel.AimRay(low, high);
}

void PhysicsInternals::SimulateWheel(WheelCollider& wheel, PhysicsWorld::Impl& impl,
                                     Rigidbody& body, const Vec3& bodyCenter, float step) {
  wheel.Simulate(impl, body, bodyCenter, step);
}

// Returns a reference so that AddWheel, RemoveWheel and the destructor can set the flag as well as
// read it.
bool& PhysicsInternals::Registered(WheelCollider& wheel) {
  return wheel.registered_;
}

// ---------------------------------------------------------------------------------------
// Registration

void RegisterPhysicsClasses() {
  // The second template argument names the base class, and each base is registered before the
  // classes that refer to it. Keep that order when adding a class.
  RegisterStruct<WheelFrictionCurve>("WheelFrictionCurve");
  RegisterClass<Collider>("Collider");
  RegisterClass<BoxCollider, Collider>("BoxCollider");
  RegisterClass<SphereCollider, Collider>("SphereCollider");
  RegisterClass<CapsuleCollider, Collider>("CapsuleCollider");
  RegisterClass<MeshCollider, Collider>("MeshCollider");
  RegisterClass<TerrainCollider, Collider>("TerrainCollider");
  RegisterClass<CharacterController, Collider>("CharacterController");
  RegisterClass<Rigidbody>("Rigidbody");
  RegisterClass<WheelCollider>("WheelCollider");
  RegisterStruct<CarWheel>("CarWheel");
  RegisterClass<CarController>("CarController");
  RegisterClass<EngineStartCarController, CarController>("EngineStartCarController");
}
