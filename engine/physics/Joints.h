#pragma once
// CharacterJoint: ties its object's Rigidbody to a connected body at a shared point, the joint
// of a ragdoll's limb. The limb may swing away from its rest direction (relative to the
// connected body) by up to swingLimit degrees and twist about its own length by up to
// twistLimit. The two bodies do not collide with each other while joined.
//
// The joint is solved by the physics step together with contacts, so a chain of limbs lying on
// the ground holds together. It is in force while at least one of the two bodies is simulated;
// between two kinematic (animated) bodies it rests and costs nothing. Disabling either body, or
// the joint, releases it; it is made again when both are back.
//
// The anchor is where the joint sits in this object's frame (a limb's pivot is its origin, so
// the default 0 fits the humanoid layout); the limb's length runs from the anchor towards its
// centre of mass. Where the anchor sits on the connected body, and the rest pose, are taken
// when the joint wakes.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

class Rigidbody;
struct JointProxy;

class CharacterJoint : public Behaviour {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0.0f};
  float swingLimit = 70.0f;  // degrees, any direction
  float twistLimit = 30.0f;  // degrees, each way

  ~CharacterJoint() override;
  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;
  static void Reflect(ClassBuilder<CharacterJoint>& c);

  // Where the two sides' anchors are now, in world space (they meet while the joint holds).
  Vec3 WorldAnchor() const;
  Vec3 ConnectedWorldAnchor() const;
  bool InForce() const;

 private:
  void CaptureRest();
  void Release();
  JointProxy* proxy_ = nullptr;
  Vec3 connectedAnchor_{0.0f};  // in the connected body's frame
  Quat restRelative_{1.0f, 0.0f, 0.0f, 0.0f};
  bool captured_ = false;
};

// Registers CharacterJoint.
void RegisterJointClasses();
