#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBackend.h"

namespace {
constexpr int kSlideIterations = 4;
constexpr int kMaxHits = 8;
constexpr float kMinMove = 1e-5f;
// Only shallow overlaps are pushed out: a deep contact's normal may point through thin geometry
// to its far side.
constexpr float kRecoverDepthFraction = 0.5f;
// How far past an edge contact the walkability probe looks, and from how high.
constexpr float kProbeInset = 0.02f;
constexpr float kProbeHeight = 0.05f;

// How a down pass ended: on walkable ground (and how high it touched it), and whether it met
// ground too steep to stand on on the way.
struct Landing {
  bool walkable = false;
  bool steep = false;
  float height = 0.0f;
};

// One Move's sweeps, the contact flags they raise and the colliders they touch.
class MoverPasses {
 public:
  MoverPasses(PhysicsWorld::Impl& impl, const ColliderProxy& proxy, CharacterController& mover,
              const Vec3& motion)
      : impl_(impl), proxy_(proxy), mover_(mover) {
    float slope = std::clamp(mover.slopeLimit, 0.0f, 90.0f);
    cosLimit_ = std::cos(slope * Math::kDeg2Rad);
    skin_ = std::max(mover.skinWidth, 1e-3f);
    float length = glm::length(motion);
    direction_ = length > 0.0f ? motion / length : Vec3(0.0f);
  }

  struct State {
    CollisionFlags flags = CollisionFlags::None;
    std::array<ControllerColliderHit, kMaxHits> hits{};
    int hitCount = 0;
    float travelled = 0.0f;
  };
  State state;

  // Where the feet are when the passes begin.
  void StartAt(float feet) { stepTop_ = feet + std::max(mover_.stepOffset, 0.0f); }
  float StepTop() const { return stepTop_; }

  // As far along `delta` as keeps skin width of clearance. The sweep looks a skin width
  // further, so that what is that close counts as touched.
  Vec3 Advance(const Vec3& from, const Vec3& delta, MoverSweep& sweep, bool counts = true) {
    float length = glm::length(delta);
    sweep = impl_.SweepMover(proxy_, from, delta * ((length + skin_) / length));
    float travel = sweep.hit ? std::clamp(sweep.distance - skin_, 0.0f, length) : length;
    if (counts) state.travelled += travel;
    return from + delta * (travel / length);
  }

  // How far a sphere of the capsule's radius can go from `from` along `delta`, keeping skin.
  float Room(const Vec3& from, float radius, const Vec3& delta) {
    float length = glm::length(delta);
    if (length < kMinMove) return length;
    MoverSweep sweep = impl_.SweepMover(proxy_, from, delta * ((length + skin_) / length), radius);
    return sweep.hit ? std::clamp(sweep.distance - skin_, 0.0f, length) : length;
  }

  Vec3 Up(const Vec3& from, float distance, bool report) {
    if (distance < kMinMove) return from;
    MoverSweep sweep;
    Vec3 to = Advance(from, Vec3(0.0f, distance, 0.0f), sweep, report);
    if (sweep.hit && report) Touch(sweep, CollisionFlags::Above);
    return to;
  }

  // Across, sliding along what is met; ground too steep to walk is treated as a wall.
  Vec3 Side(Vec3 position, const Vec3& motion) {
    float wanted = glm::length(motion);
    if (wanted < kMinMove) return position;
    Vec3 wish = motion / wanted;
    Vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
      float length = glm::length(remaining);
      if (length < kMinMove) break;
      MoverSweep sweep;
      Vec3 reached = Advance(position, remaining, sweep);
      remaining -= reached - position;
      position = reached;
      if (!sweep.hit) break;
      Touch(sweep, CollisionFlags::Sides);
      Vec3 normal = sweep.normal;
      // What is touched above the step height is a wall, however it slopes.
      if (sweep.point.y > stepTop_ || !Walkable(sweep)) {
        Vec3 flat(normal.x, 0.0f, normal.z);
        if (glm::length(flat) > 1e-4f) normal = glm::normalize(flat);
      }
      float into = glm::dot(remaining, normal);
      if (into < 0.0f) remaining -= normal * into;
      if (glm::dot(remaining, wish) <= 0.0f) break;  // never slide back the way we came
    }
    return position;
  }

  // Down onto the ground; on walkable ground it stops, on steeper ground it slides down.
  Vec3 Down(Vec3 position, float distance, Landing& landing) {
    landing = Landing{};
    if (distance < kMinMove) return position;
    Vec3 remaining(0.0f, -distance, 0.0f);
    for (int i = 0; i < kSlideIterations; ++i) {
      if (glm::length(remaining) < kMinMove || remaining.y > -kMinMove) break;
      MoverSweep sweep;
      Vec3 reached = Advance(position, remaining, sweep);
      remaining -= reached - position;
      position = reached;
      if (!sweep.hit) break;
      Touch(sweep, CollisionFlags::Below);
      if (Walkable(sweep)) {
        landing.walkable = true;
        landing.height = sweep.point.y;
        // Closer than the skin width (coming off a slope or an edge): back up to it.
        float missing = skin_ - sweep.distance;
        if (missing > 0.005f) position = Up(position, missing, false);
        break;
      }
      landing.steep = true;
      float into = glm::dot(remaining, sweep.normal);
      if (into < 0.0f) remaining -= sweep.normal * into;
    }
    return position;
  }

  Vec3 Recover(Vec3 position, float radius) {
    for (int i = 0; i < 3; ++i) {
      std::array<MoverContact, 8> contacts;
      int count = impl_.MoverContacts(proxy_, position, contacts.data(), int(contacts.size()));
      const MoverContact* deepest = nullptr;
      for (int k = 0; k < count; ++k) {
        const MoverContact& contact = contacts[size_t(k)];
        if (contact.depth > radius * kRecoverDepthFraction) continue;
        if (!deepest || contact.depth > deepest->depth) deepest = &contact;
      }
      if (!deepest || deepest->depth < 1e-4f) break;
      Vec3 push = deepest->normal * (deepest->depth + 1e-3f);
      MoverSweep sweep = impl_.SweepMover(proxy_, position, push);
      float length = glm::length(push);
      position += sweep.hit ? push * (std::max(0.0f, sweep.distance - 1e-3f) / length) : push;
    }
    return position;
  }

 private:
  bool Walkable(const MoverSweep& sweep) const {
    if (sweep.normal.y >= cosLimit_ - 1e-4f) return true;
    if (sweep.normal.y <= 0.01f) return false;
    // The edge or corner of walkable ground tilts the contact normal; look at the surface
    // itself just past the contact.
    Vec3 flat(sweep.normal.x, 0.0f, sweep.normal.z);
    float length = glm::length(flat);
    if (length < 1e-4f) return false;
    Vec3 from = sweep.point - flat / length * kProbeInset + Vec3(0.0f, kProbeHeight, 0.0f);
    RaycastHit hit;
    return impl_.Raycast(from, Math::kDown, 2.0f * kProbeHeight, Physics::kAllLayers,
                         QueryTriggers::Ignore, &hit, nullptr, &mover_) &&
           hit.normal.y >= cosLimit_ - 1e-4f;
  }

  void Touch(const MoverSweep& sweep, CollisionFlags flag) {
    state.flags |= flag;
    for (int i = 0; i < state.hitCount; ++i)
      if (state.hits[size_t(i)].collider == sweep.collider) return;
    if (state.hitCount == kMaxHits) return;
    ControllerColliderHit& hit = state.hits[size_t(state.hitCount++)];
    hit.controller = &mover_;
    hit.collider = sweep.collider;
    hit.rigidbody = sweep.collider->AttachedRigidbody();
    hit.point = sweep.point;
    hit.normal = sweep.normal;
    hit.moveDirection = direction_;
    hit.moveLength = state.travelled;
  }

  PhysicsWorld::Impl& impl_;
  const ColliderProxy& proxy_;
  CharacterController& mover_;
  float stepTop_ = 0.0f;  // height of the feet at the start, plus the step offset
  float cosLimit_ = 0.0f;
  float skin_ = 0.0f;
  Vec3 direction_{0.0f};
};
}  // namespace

CharacterController::Capsule CharacterController::WorldCapsule() const {
  const Transform& transform = GetTransform();
  Vec3 scale = glm::abs(transform.LossyScale());
  Capsule capsule;
  capsule.radius = std::max(std::abs(radius) * std::max(scale.x, scale.z), 1e-3f);
  float tall = std::max(std::abs(height) * scale.y, 2.0f * capsule.radius);
  capsule.halfSegment = tall * 0.5f - capsule.radius;
  capsule.center = transform.TransformPoint(center);
  return capsule;
}

Vec3 CharacterController::WorldCenter() const {
  return WorldCapsule().center;
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
  if (!IsActiveAndEnabled()) return CollisionFlags::None;
  Transform& transform = GetTransform();
  float deltaTime = Time::DeltaTime();
  PhysicsWorld* physics = PhysicsWorld::Of(Owner().GetWorld());
  ColliderProxy* proxy = PhysicsInternals::Proxy(*this);
  if (!physics || !proxy) {
    transform.SetPosition(transform.Position() + motion);
    flags_ = CollisionFlags::None;
    velocity_ = deltaTime > 0.0f ? motion / deltaTime : Vec3(0.0f);
    return flags_;
  }
  PhysicsWorld::Impl& impl = physics->Backend();
  if (Describe() != proxy->desc) impl.MarkDirty(*proxy);
  impl.Flush();
  Capsule capsule = WorldCapsule();
  MoverPasses passes(impl, *proxy, *this, motion);

  if (hasMoved_ && (capsule.radius != moved_.radius || capsule.halfSegment != moved_.halfSegment ||
                    capsule.center - transform.Position() != moved_.center)) {
    // The capsule changed shape since the last move: it may grow only into free room. When the
    // growth upward has no room, the capsule shifts down as far as the room below allows, and
    // the other way round; whatever is left stays wedged rather than going through.
    Capsule before = moved_;
    before.center += transform.Position();
    Vec3 top = before.center + Vec3(0.0f, before.halfSegment, 0.0f);
    Vec3 bottom = before.center - Vec3(0.0f, before.halfSegment, 0.0f);
    float growUp = std::max(0.0f, capsule.Top() - before.Top());
    float growDown = std::max(0.0f, before.Bottom() - capsule.Bottom());
    float shortUp = growUp - passes.Room(top, before.radius, Vec3(0.0f, growUp, 0.0f));
    float shortDown = growDown - passes.Room(bottom, before.radius, Vec3(0.0f, -growDown, 0.0f));
    float shift = 0.0f;
    if (shortUp > kMinMove && shortDown <= kMinMove) {
      float room = passes.Room(bottom, before.radius, Vec3(0.0f, -(growDown + shortUp), 0.0f));
      shift = -std::clamp(room - growDown, 0.0f, shortUp);
    } else if (shortDown > kMinMove && shortUp <= kMinMove) {
      float room = passes.Room(top, before.radius, Vec3(0.0f, growUp + shortDown, 0.0f));
      shift = std::clamp(room - growUp, 0.0f, shortDown);
    }
    if (shift != 0.0f) {
      transform.SetPosition(transform.Position() + Vec3(0.0f, shift, 0.0f));
      capsule.center.y += shift;
    }
  }

  Vec3 start = capsule.center;
  passes.StartAt(capsule.Bottom());
  Vec3 position = passes.Recover(start, capsule.radius);
  Vec3 side(motion.x, 0.0f, motion.z);
  position = passes.Up(position, motion.y, true);
  const Vec3 beforeStep = position;
  const MoverPasses::State beforeStepState = passes.state;
  Landing landing;
  position = passes.Side(position, side);
  position = passes.Down(position, std::max(0.0f, -motion.y), landing);
  // Walking on ground into something: try again lifted by the step offset and coming down after,
  // so that steps up to that height are walked onto. The lifted try stands unless it met ground
  // too steep to stand on, or stood on something higher than a step.
  bool stepping = IsGrounded() && stepOffset > 0.0f && motion.y <= 0.0f &&
                  glm::length(side) > kMinMove &&
                  HasFlag(passes.state.flags, CollisionFlags::Sides);
  if (stepping) {
    const Vec3 flat = position;
    const MoverPasses::State flatState = passes.state;
    passes.state = beforeStepState;
    Vec3 lifted = passes.Up(beforeStep, stepOffset, false);
    float lift = lifted.y - beforeStep.y;
    position = passes.Side(lifted, side);
    position = passes.Down(position, std::max(0.0f, -motion.y) + lift, landing);
    if (landing.steep || (landing.walkable && landing.height > passes.StepTop())) {
      position = flat;
      passes.state = flatState;
    }
  }

  transform.SetPosition(transform.Position() + (position - capsule.center));
  impl.PlaceMover(*proxy, position);
  flags_ = passes.state.flags;
  velocity_ = deltaTime > 0.0f ? (position - start) / deltaTime : Vec3(0.0f);
  moved_ = capsule;
  moved_.center = position - transform.Position();
  hasMoved_ = true;

  World& world = Owner().GetWorld();
  for (int i = 0; i < passes.state.hitCount; ++i)
    world.DispatchControllerHit(Owner(), passes.state.hits[size_t(i)]);
  return flags_;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  float deltaTime = Time::DeltaTime();
  PhysicsWorld* physics = PhysicsWorld::Of(Owner().GetWorld());
  float gravity = physics ? physics->Gravity().y : -9.81f;
  if (IsGrounded()) fallSpeed_ = 0.0f;
  fallSpeed_ += gravity * deltaTime;
  Move(Vec3(speed.x, fallSpeed_, speed.z) * deltaTime);
  return IsGrounded();
}

bool CharacterController::Glide(const Vec3& motion) {
  if (!IsActiveAndEnabled()) return false;
  PhysicsWorld* physics = PhysicsWorld::Of(Owner().GetWorld());
  ColliderProxy* proxy = PhysicsInternals::Proxy(*this);
  if (!physics || !proxy || Describe() != proxy->desc) return false;
  Capsule capsule = WorldCapsule();
  Transform& transform = GetTransform();
  if (!hasMoved_ || capsule.radius != moved_.radius || capsule.halfSegment != moved_.halfSegment ||
      capsule.center - transform.Position() != moved_.center)
    return false;
  Vec3 level(motion.x, 0.0f, motion.z);
  transform.SetPosition(transform.Position() + level);
  physics->Backend().PlaceMover(*proxy, capsule.center + level);
  float deltaTime = Time::DeltaTime();
  velocity_ = deltaTime > 0.0f ? level / deltaTime : Vec3(0.0f);
  flags_ = CollisionFlags::Below;
  fallSpeed_ = 0.0f;
  return true;
}

ShapeDesc CharacterController::Describe() const {
  Vec3 scale = GetTransform().LossyScale();
  Vec3 size = glm::abs(scale);
  ShapeDesc desc;
  desc.kind = ShapeKind::Capsule;
  desc.axis = 1;
  desc.center = center * scale;
  desc.radius = std::max(std::abs(radius) * std::max(size.x, size.z), 1e-3f);
  desc.height = std::max(std::abs(height) * size.y, 2.0f * desc.radius);
  return desc;
}

void CharacterController::LocalBox(Vec3& min, Vec3& max) const {
  Vec3 half(std::abs(radius), std::max(std::abs(height) * 0.5f, std::abs(radius)),
            std::abs(radius));
  min = center - half;
  max = center + half;
}

void CharacterController::Reflect(ClassBuilder<CharacterController>& c) {
  c.Field<&CharacterController::height>("height")
      .Field<&CharacterController::radius>("radius")
      .Field<&CharacterController::center>("center")
      .Field<&CharacterController::slopeLimit>("slopeLimit")
      .Field<&CharacterController::stepOffset>("stepOffset")
      .Field<&CharacterController::skinWidth>("skinWidth");
}
