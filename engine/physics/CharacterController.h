#pragma once
// CharacterController: an upright capsule moved by collide-and-slide, not by forces.
//
// Move(motion) sweeps the capsule through the world in three passes: up (the upward part of the
// motion), across (sliding along what it meets; ground steeper than slopeLimit, and anything
// touched above stepOffset over the feet, counts as a wall) and down (the downward part). It
// keeps skinWidth of clearance from surfaces. Contacts in each pass set the flags Above, Sides
// and Below. On walkable ground the down pass stops; on steeper ground it slides down along it.
// Walking on ground into something, the move is tried again lifted by stepOffset and brought down
// after, so steps up to that height are walked onto; that try is dropped if it meets ground too
// steep to stand on or stands on something higher than a step. The whole motion is swept, so
// nothing is skipped however fast the move.
//
// The capsule is also a collider that triggers, rays and rigid bodies see (its isTrigger is
// ignored and it belongs to no Rigidbody). Height and centre may change at any time: the change
// is applied at the next Move, shifting the capsule only as far as there is room, so it is never
// pushed through a floor or a ceiling (with no room it stays wedged and can still move sideways).
// Shallow overlaps (something moved into it) are pushed out at the start of each Move.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Colliders.h"

class CharacterController;

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return CollisionFlags(int(a) | int(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
  return a = a | b;
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (int(flags) & int(flag)) != 0;
}

// Handed to OnControllerColliderHit on the mover's object, once per collider touched by a Move.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the touched collider's body, if any
  Vec3 point{0.0f};
  Vec3 normal{0.0f};         // out of the touched surface
  Vec3 moveDirection{0.0f};  // of the whole motion, unit length
  float moveLength = 0.0f;   // distance travelled in this Move before the touch
};

class CharacterController : public Collider {
 public:
  float height = 2.0f;  // tip to tip
  float radius = 0.5f;
  Vec3 center{0.0f};
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;

  // Moves by `motion` (metres, world space) and returns where it was touched.
  CollisionFlags Move(const Vec3& motion);
  // Moves at `speed` (metres per second; the vertical part is ignored) for this frame's time,
  // falling under the world's gravity while not grounded. Returns isGrounded.
  bool SimpleMove(const Vec3& speed);
  // Moves by the level part of `motion` without sweeping, staying grounded where it stands: for
  // a walker whose caller has made sure the way is clear and level (a nav-mesh walk away from
  // anything it could touch). False, and nothing moved, while the capsule's shape has a change
  // waiting that only Move can make room for.
  bool Glide(const Vec3& motion);

  bool IsGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags Flags() const { return flags_; }
  // How fast the last Move actually took the capsule, metres per second.
  Vec3 Velocity() const { return velocity_; }
  // World position of the capsule's centre.
  Vec3 WorldCenter() const;

  ShapeDesc Describe() const override;
  static void Reflect(ClassBuilder<CharacterController>& c);

 protected:
  void LocalBox(Vec3& min, Vec3& max) const override;
  bool Upright() const override { return true; }

 private:
  struct Capsule {
    Vec3 center{0.0f};  // world position, or offset from the object when kept between moves
    float radius = 0.0f;
    float halfSegment = 0.0f;  // centre to the centre of each end sphere
    float Top() const { return center.y + halfSegment + radius; }
    float Bottom() const { return center.y - halfSegment - radius; }
  };
  Capsule WorldCapsule() const;

  CollisionFlags flags_ = CollisionFlags::None;
  Vec3 velocity_{0.0f};
  float fallSpeed_ = 0.0f;  // SimpleMove's gathered gravity
  bool hasMoved_ = false;
  Capsule moved_;  // the capsule of the last Move, its centre relative to the object
};
