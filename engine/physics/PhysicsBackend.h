#pragma once
// Inside the physics layer only: the state its sources share. Bullet's types are only named here,
// never defined; the sources that touch them include Bullet themselves.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

class CharacterController;
class WheelCollider;
class btBroadphaseInterface;
struct btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCollisionWorld;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
class btTriangleIndexVertexArray;
class btVector3;
struct PairFilter;

// What a collider's Bullet presence is.
enum class ProxyRole : uint8_t {
  Static,     // its own fixed object, placed from its transform
  Trigger,    // its own object that reports overlaps and blocks nothing
  Character,  // a mover's capsule
  Part,       // a convex child of its body's compound shape
  Follower,   // a concave mesh on a kinematic body: its own object, placed from its transform
};

// What a Bullet object's user pointer points at.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct BodyProxy;

struct ColliderProxy {
  ColliderProxy();
  ~ColliderProxy();
  Collider* collider = nullptr;
  CharacterController* character = nullptr;
  uint32_t id = 0;  // unique for this stay in the world; pairs are keyed by it
  int slot = -1;    // index in Impl::colliders
  ProxyRole role = ProxyRole::Static;
  BodyProxy* body = nullptr;  // the body it moves with, for every role but Static and Character
  int childIndex = -1;        // Part: index in the compound
  ShapeDesc desc;
  bool hull = false;  // a mesh built as its convex hull
  bool dirty = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // every role but Part
  std::vector<float> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<float> heightSamples;
  Vec3 shapeOffset{0.0f};  // a height field is centred on its box
  // The transform as last seen, and where it hangs.
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  const Transform* parent = nullptr;
  const Transform* root = nullptr;
  uint32_t transformVersion = 0;
  float friction = 0.0f;
  float bounciness = 0.0f;
  // A behaviour on its object, or on its body's object, has a trigger hook (as of the build).
  bool hearsTriggers = false;
  // A trigger nobody on its side hears: it lives in the query world (see Impl::queryWorld).
  bool queryOnly = false;
};

struct BodyProxy {
  BodyProxy();
  ~BodyProxy();
  Rigidbody* rigidbody = nullptr;
  int slot = -1;
  bool dirty = false;
  bool inWorld = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderProxy*> parts;
  // The field values the body was built from.
  bool kinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  float mass = 0.0f;
  Vec3 centerOfMass{0.0f};
  // Damping as last derived from drag and the step length.
  float dampedDrag = -1.0f;
  float dampedAngularDrag = -1.0f;
  float dampedStep = -1.0f;
  // The transform as last placed or written, and the velocity fields as last written.
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 syncedVelocity{0.0f};
  Vec3 syncedAngularVelocity{0.0f};
  // State going into the step, for contacts' relative velocity.
  Vec3 stepVelocity{0.0f};
  Vec3 stepAngularVelocity{0.0f};
  Vec3 stepCenter{0.0f};
  bool stepActive = false;
  bool hearsTriggers = false;  // its object, or one of its parts' objects, has a trigger hook
};

// A pair of colliders touching, keyed by their ids; `a` has the lower id. Contact normals point
// towards `a`; impulse is the one on `a`; relativeVelocity is b's minus a's.
struct PairState {
  uint64_t key = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  uint32_t idA = 0;
  uint32_t idB = 0;
  bool trigger = false;
  int contactCount = 0;
  std::array<ContactPoint, 4> contacts{};
  Vec3 impulse{0.0f};
  Vec3 relativeVelocity{0.0f};
};

enum class PairEventKind : uint8_t { Enter, Stay, Exit };

struct PairEvent {
  PairEventKind kind;
  PairState pair;
};

// A mover's sweep: how far along the motion it can go before touching.
struct MoverSweep {
  bool hit = false;
  float distance = 0.0f;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Collider* collider = nullptr;
};

struct MoverContact {
  Vec3 normal{0.0f};  // out of the other collider, towards the mover
  float depth = 0.0f;
  Collider* collider = nullptr;
};

struct PhysicsWorld::Impl {
  Impl(PhysicsWorld& owner, World& world);
  ~Impl();

  PhysicsWorld& owner;
  World& world;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float lastStep = 0.02f;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<PairFilter> pairFilter;
  // Triggers that nothing on their own side hears (a live crowd's hit boxes) are kept out of the
  // simulation's broadphase: rays, casts and overlaps look in both, the movers' sweeps only in
  // the simulation's, which stays small, and the colliders that hear triggers look for them
  // here each step. This broadphase never looks for pairs itself.
  std::unique_ptr<btCollisionDispatcher> queryDispatcher;
  std::unique_ptr<btBroadphaseInterface> queryBroadphase;
  std::unique_ptr<btCollisionWorld> queryWorld;
  // Scratch object and sphere for overlap tests.
  std::unique_ptr<btCollisionObject> probe;
  std::unique_ptr<btSphereShape> probeSphere;

  std::vector<ColliderProxy*> colliders;
  std::vector<BodyProxy*> bodies;
  std::vector<WheelCollider*> wheels;
  std::vector<ColliderProxy*> dirtyColliders;
  std::vector<BodyProxy*> dirtyBodies;
  std::vector<ColliderProxy*> flushingColliders;
  std::vector<BodyProxy*> flushingBodies;
  std::vector<Collider*> scratchColliders;
  // GatherNear's finds, and the filter they were found with.
  std::vector<const btBroadphaseProxy*> nearObjects;
  uint32_t nearMask = 0;
  const Rigidbody* nearIgnoreBody = nullptr;
  uint32_t nextId = 1;

  std::vector<PairState> pairs;  // touching after the last step, sorted by key
  std::vector<PairState> nextPairs;
  std::vector<PairEvent> events;

  struct IgnoredPair {
    Collider* a;
    Collider* b;
  };
  std::vector<IgnoredPair> ignored;

  // --- membership (PhysicsWorld.cpp) ---
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  void AddWheel(WheelCollider& wheel);
  void RemoveWheel(WheelCollider& wheel);
  void MarkDirty(ColliderProxy& proxy);
  void MarkDirty(BodyProxy& body);
  void SetIgnored(Collider& a, Collider& b, bool ignore);
  bool Ignores(const Collider* a, const Collider* b) const;
  bool IgnoresObjects(const btCollisionObject* a, const btCollisionObject* b) const;

  // --- keeping Bullet in step with the scene (PhysicsWorld.cpp) ---
  // Builds whatever was added or changed; cheap when nothing was.
  void Flush();
  BodyProxy* FindBody(const Collider& collider) const;
  void Detach(ColliderProxy& proxy);
  void BuildShape(ColliderProxy& proxy, const ShapeDesc& desc, bool hull);
  void Rebuild(ColliderProxy& proxy);
  btVector3 InertiaOf(BodyProxy& body, float mass) const;
  void RebuildBody(BodyProxy& body);
  // Notices moved transforms and changed fields.
  void PollColliders();
  void PollBodies();
  void PlaceBodies();
  void ApplyBodyState(float stepLength);
  void WriteBack();
  // Pairs touching after the step, and the enter / stay / exit events against the last step's.
  void CollectPairs();
  // The pairs of the colliders that hear triggers with the query world's triggers.
  void CollectQueryWorldPairs();
  void DeliverSide(const PairState& pair, PairEventKind kind, bool forA);
  void Step(float stepLength);
  void SimulateWheels(float stepLength);
  void SleepBody(BodyProxy& body);
  void WakeBody(BodyProxy& body);
  bool BodySleeping(const BodyProxy& body) const;
  void PlaceMover(ColliderProxy& proxy, const Vec3& center);
  // Fits the broadphase box of a moved object around its shape with room to spare, unless the
  // shape is still inside the box it has.
  void ReboxLoosely(btCollisionObject& object);
  // The collision world a collider's own object is in.
  btCollisionWorld& WorldOf(const ColliderProxy& proxy) const;

  // --- queries (PhysicsQueries.cpp) ---
  // `ignoreBody` and `ignoreCollider` (either may be null) are left out of the query.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
               QueryTriggers triggers, RaycastHit* hit, const Rigidbody* ignoreBody = nullptr,
               const Collider* ignoreCollider = nullptr);
  // Many short rays in one place (a car's wheels): one broadphase query gathers what lies in
  // the box around them all, then each ray is tested against those alone. The gathered set holds
  // until the next gather; rays must stay inside the box.
  void GatherNear(const Vec3& low, const Vec3& high, uint32_t mask, const Rigidbody* ignoreBody);
  bool RaycastNear(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit);
  int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                 QueryTriggers triggers, std::span<RaycastHit> results);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                  uint32_t mask, QueryTriggers triggers, RaycastHit* hit);
  int OverlapSphere(const Vec3& center, float radius, uint32_t mask, QueryTriggers triggers,
                    std::span<Collider*> results, bool stopAtFirst);
  bool BareRayTest(const Vec3& from, const Vec3& to) const;
  bool LibraryRaycast(const Vec3& from, const Vec3& to, RaycastHit& hit) const;
  int BareSphereOverlap(const Vec3& center, float radius) const;
  // The mover's sweep of its own capsule (or of a sphere of `sphereRadius` when above 0) past
  // triggers and itself.
  MoverSweep SweepMover(const ColliderProxy& mover, const Vec3& from, const Vec3& motion,
                        float sphereRadius = 0.0f);
  int MoverContacts(const ColliderProxy& mover, const Vec3& center, MoverContact* out,
                    int capacity);
};

// The physics layer's way into the private state of its behaviours.
struct PhysicsInternals {
  static ColliderProxy*& Proxy(Collider& collider) { return collider.proxy_; }
  static const ColliderProxy* Proxy(const Collider& collider) { return collider.proxy_; }
  static BodyProxy*& Proxy(Rigidbody& rigidbody) { return rigidbody.proxy_; }
  static const BodyProxy* Proxy(const Rigidbody& rigidbody) { return rigidbody.proxy_; }
  static Rigidbody::Pending& Pending(Rigidbody& rigidbody) { return rigidbody.pending_; }
  static void AimWheel(WheelCollider& wheel, Vec3& low, Vec3& high);
  static void SimulateWheel(WheelCollider& wheel, PhysicsWorld::Impl& impl, Rigidbody& body,
                            const Vec3& bodyCenter, float step);
  static bool& Registered(WheelCollider& wheel);
};

// The collider that a Bullet object (with the part index of a hit or contact) stands for.
ColliderProxy* ResolvePart(const btCollisionObject* object, int part);
