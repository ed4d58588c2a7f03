/*
 * Keeps a Bullet cone-twist constraint between the object's own body and the connected one for as
 * long as both can be joined. FixedUpdate does the work on each physics step: it checks the two
 * bodies, takes the constraint out, builds it or puts it back, and otherwise leaves it alone. The
 * rest pose has to be captured before the constraint is built, because its frame on the connected
 * body comes from that pose. OnDisable and the destructor both go through Release, which takes the
 * constraint out of the world before freeing it.
 */
#include "engine/physics/Joints.h"

#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/Rigidbody.h"

namespace {
// Marks a constraint that is in the world on behalf of a joint. Removing a body takes its
// constraints out of the world and sets their id back to -1, Bullet's "none".
constexpr int kJoined = 1;

btVector3 Bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
}  // namespace

// inWorld records that the joint added the constraint, not that Bullet still holds it; Dropped
// tells the two apart by the constraint's id.
struct JointProxy {
  const World* world = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint;
  bool inWorld = false;

  btDiscreteDynamicsWorld* Dynamics() const {
    PhysicsWorld* physics = PhysicsWorld::Of(*world);
    return physics ? physics->Backend().dynamics.get() : nullptr;
  }
  // The physics let go of it (one of its bodies left the world).
  bool Dropped() const { return inWorld && constraint->getUserConstraintId() != kJoined; }
  // Removes the constraint from Bullet unless Bullet has already let go of it or the physics world
  // is gone. The constraint object is kept, so the same one can be added again later.
  void Leave() {
    if (!inWorld) return;
    btDiscreteDynamicsWorld* dynamics = Dynamics();
    if (dynamics && !Dropped()) dynamics->removeConstraint(constraint.get());
    constraint->setUserConstraintId(-1);
    inWorld = false;
  }
};

void CharacterJoint::Reflect(ClassBuilder<CharacterJoint>& c) {
  c.Field<&CharacterJoint::connectedBody>("connectedBody")
      .Field<&CharacterJoint::anchor>("anchor")
      .Field<&CharacterJoint::swingLimit>("swingLimit")
      .Field<&CharacterJoint::twistLimit>("twistLimit");
}

CharacterJoint::~CharacterJoint() {
  Release();
}

void CharacterJoint::Awake() {
  CaptureRest();
}

void CharacterJoint::OnDisable() {
  Release();
}

void CharacterJoint::Release() {
  if (!proxy_) return;
  proxy_->Leave();
  delete proxy_;
  proxy_ = nullptr;
}

// Stores the anchor and this object's rotation as seen from the connected body. With no rotation,
// the connected body at (0, 1, 0), this object at (0, 3, 0) and a zero anchor, connectedAnchor_
// becomes (0, 2, 0).
void CharacterJoint::CaptureRest() {
  Rigidbody* connected = connectedBody.Get();
  if (!connected) return;
  const Transform& own = GetTransform();
  const Transform& other = connected->GetTransform();
  Vec3 anchorWorld = own.Position() + own.Rotation() * anchor;
  connectedAnchor_ = Math::Inverse(other.Rotation()) * (anchorWorld - other.Position());
  restRelative_ = Math::Inverse(other.Rotation()) * own.Rotation();
  captured_ = true;
}

Vec3 CharacterJoint::WorldAnchor() const {
  const Transform& own = GetTransform();
  return own.Position() + own.Rotation() * anchor;
}

Vec3 CharacterJoint::ConnectedWorldAnchor() const {
  Rigidbody* connected = connectedBody.Get();
  if (!connected) return WorldAnchor();
  const Transform& other = connected->GetTransform();
  return other.Position() + other.Rotation() * connectedAnchor_;
}

bool CharacterJoint::InForce() const {
  return proxy_ && proxy_->inWorld && !proxy_->Dropped();
}

void CharacterJoint::FixedUpdate() {
  Rigidbody* own = Owner().GetBehaviour<Rigidbody>();
  Rigidbody* connected = connectedBody.Get();
  PhysicsWorld* physics = PhysicsWorld::Of(Owner().GetWorld());
  if (!own || !connected || own == connected || !physics) {
    Release();
    return;
  }
  // Awake captures nothing when no body is connected yet, so the pose at the first step with one
  // counts as rest instead.
  if (!captured_) CaptureRest();
  // Discards the constraint along with the proxy, since it refers to bodies that may have been
  // rebuilt since; a new one is built below.
  if (proxy_ && proxy_->Dropped()) Release();

  BodyProxy* a = PhysicsInternals::Proxy(*own);
  BodyProxy* b = PhysicsInternals::Proxy(*connected);
  bool bodies = a && b && a->body && b->body && a->inWorld && b->inWorld;
  if (!bodies || (a->kinematic && b->kinematic)) {
    if (proxy_) proxy_->Leave();
    return;
  }
  if (!proxy_) {
    proxy_ = new JointProxy();
    proxy_->world = &Owner().GetWorld();
  }
  if (proxy_->inWorld) return;

  btConeTwistConstraint* existing = proxy_->constraint.get();
  // The anchor, limits and centres of mass are read only here, so changing them later has no
  // effect until the constraint is rebuilt.
  if (!existing || &existing->getRigidBodyA() != a->body.get() ||
      &existing->getRigidBodyB() != b->body.get()) {
    // Frames in each body's own frame, whose origin is its centre of mass. The joint's x axis
    // (Bullet's twist axis) runs along the limb.
    Vec3 along = Math::Normalized(own->centerOfMass - anchor);
    // A unit vector has squared length 1, so 0.5 separates a real direction from the near-zero one
    // left when the centre of mass sits on the anchor.
    if (Math::SqrMagnitude(along) < 0.5f) along = Math::kUp;
    Quat jointInA = Math::FromToRotation(Math::kRight, along);
    btTransform frameA(Bt(jointInA), Bt(anchor - own->centerOfMass));
    // Turning the joint's frame by the rest rotation makes both frames coincide in the rest pose,
    // so swing and twist are measured from there.
    btTransform frameB(Bt(restRelative_ * jointInA),
                       Bt(connectedAnchor_ - connected->centerOfMass));
    proxy_->constraint =
        std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
    float swing = swingLimit * Math::kDeg2Rad;
    proxy_->constraint->setLimit(swing, swing, twistLimit * Math::kDeg2Rad);
  }
  PhysicsWorld::Impl& backend = physics->Backend();
  backend.dynamics->addConstraint(proxy_->constraint.get(), true);
  // Has to go with inWorld: without this id, Dropped would be true on the next step and the joint
  // would be rebuilt each time.
  proxy_->constraint->setUserConstraintId(kJoined);
  proxy_->inWorld = true;
  // The two no longer collide; a contact they already had would go on pushing them apart.
  btBroadphaseProxy* handleA = a->body->getBroadphaseHandle();
  btBroadphaseProxy* handleB = b->body->getBroadphaseHandle();
  if (handleA && handleB)
    backend.broadphase->getOverlappingPairCache()->removeOverlappingPair(handleA, handleB,
                                                                         backend.dispatcher.get());
}

void RegisterJointClasses() {
  RegisterClass<CharacterJoint>("CharacterJoint");
}
