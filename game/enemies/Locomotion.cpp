#include "game/enemies/Locomotion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "game/core/Vocabulary.h"

namespace {
// Within this distance of the player every step is swept: blows, pushes and the player's own
// capsule need the real contacts.
constexpr float kNearPlayer = 6.0f;
constexpr double kPlayerLookInterval = 1.0;  // seconds between looks for a player not yet found
// The nav mesh may lie this far from the capsule's foot (it is cut from voxels).
constexpr float kGroundSlack = 0.45f;
// How far the mesh may hold a step short of where it was aimed (a wall, the mesh's edge).
constexpr float kBlocked = 0.005f;
// Room kept around the capsule, beyond its radius, for anything the mesh does not know.
constexpr float kClearance = 0.15f;
// The foot's probe floats this far over the ground it stands on; anything it meets rises
// above the ground (a kerb, a step, a slope).
constexpr float kFootLift = 0.03f;
// How far below the foot the ground may be found ahead.
constexpr float kGroundReach = 0.05f;
// The ground and the low things on it are felt this far ahead at once, and felt again once the
// walker has glided that far or turned.
constexpr float kFeelAhead = 0.25f;
constexpr float kSameWay = 0.99f;  // cosine of the turn that needs a new feel

// True when a sphere there meets nothing solid but `self`, on any layer.
bool OnlySelf(const Vec3& centre, float radius, const Collider& self) {
  std::array<Collider*, 4> found{};
  int count = Physics::OverlapSphere(centre, radius, std::span<Collider*>(found), ~0u,
                                     QueryTriggers::Ignore);
  for (int i = 0; i < count; ++i)
    if (found[size_t(i)] != &self) return false;
  return true;
}
}  // namespace

void ControllerMover::Awake() {
  controller_ = Owner().GetBehaviour<CharacterController>();
  player_ = World::Current().FindWithTag(Tags::Player);
  nextPlayerLook_ = Time::GameTimeExact() + kPlayerLookInterval;
}

void ControllerMover::LateUpdate() {
  Vec3 motion = pending_;
  pending_ = Vec3(0.0f);
  CharacterController* controller = controller_.Get();
  float dt = Time::DeltaTime();
  if (!controller || !controller->IsActiveAndEnabled() || dt <= 0.0f) return;
  if (WayIsClear(*controller, motion) && controller->Glide(motion)) return;
  ground_ = NavLocation{};
  feltAhead_ = 0.0f;
  controller->SimpleMove(motion / dt);
}

bool ControllerMover::WayIsClear(const CharacterController& controller, const Vec3& motion) {
  if (!controller.IsGrounded()) return false;
  const Vec3 here = GetTransform().Position();
  SceneObject* player = player_.Get();
  if (!player && Time::GameTimeExact() >= nextPlayerLook_) {
    // A player who came later, or the body the player was swapped for.
    nextPlayerLook_ = Time::GameTimeExact() + kPlayerLookInterval;
    player_ = World::Current().FindWithTag(Tags::Player);
    player = player_.Get();
  }
  // Without a player to keep away from, nothing tells where a step can skip its sweep.
  if (!player) return false;
  Vec3 away = player->transform.Position() - here;
  if (away.x * away.x + away.z * away.z < kNearPlayer * kNearPlayer) return false;
  NavSystem* nav = NavSystem::Of(Owner().GetWorld());
  const NavMesh* mesh = nav ? nav->Mesh() : nullptr;
  if (!mesh) return false;

  const Vec3 centre = controller.WorldCenter();
  const float radius = controller.radius;
  const float foot = centre.y - std::max(controller.height * 0.5f, radius);
  // The walker stands where the last glide left it, or was moved since: find its mesh again.
  if (ground_.meshId != mesh->Id() || std::abs(ground_.position.x - here.x) > 1e-3f ||
      std::abs(ground_.position.z - here.z) > 1e-3f) {
    if (!mesh->Locate(Vec3(here.x, foot, here.z), ground_)) return false;
  }
  if (std::abs(ground_.position.y - foot) > kGroundSlack) return false;

  // The mesh must be open to the step's end.
  const Vec3 level(motion.x, 0.0f, motion.z);
  const float length = glm::length(level);
  const Vec3 ahead = length > 1e-6f ? level / length : Vec3(0.0f);
  const Vec3 aim(here.x + motion.x, ground_.position.y, here.z + motion.z);
  NavLocation end = ground_;
  if (!Reaches(*mesh, end, aim)) return false;

  // The body itself must find nothing in its way (other bodies move, so every step). What stays
  // put is felt ahead: the mesh open a capsule's reach beyond the step (no wall, no edge), and,
  // since the mesh is coarse, the ground level there and nothing rising from it.
  const Vec3 body = centre + level;
  if (!OnlySelf(body, radius + kClearance, controller)) return false;
  bool felt =
      feltAhead_ >= length && (length <= 1e-6f || glm::dot(ahead, feltDirection_) >= kSameWay);
  if (felt) {
    feltAhead_ -= length;
  } else {
    NavLocation beyond = end;
    if (!Reaches(*mesh, beyond, aim + ahead * (radius + kClearance + kFeelAhead))) return false;
    const float ground = foot - controller.skinWidth;
    const Vec3 low = Vec3(body.x, ground + kFootLift + radius, body.z);
    if (!OnlySelf(low + ahead * (kClearance + kFeelAhead), radius, controller)) return false;
    const Vec3 front = Vec3(body.x, foot, body.z) + ahead * (radius + kFeelAhead);
    if (!Physics::Raycast(front, Math::kDown, controller.skinWidth + kGroundReach, ~0u,
                          QueryTriggers::Ignore))
      return false;
    feltAhead_ = kFeelAhead;
    feltDirection_ = ahead;
  }

  // Where the glide puts the walker, to know it there next frame.
  ground_ = end;
  ground_.position.x = aim.x;
  ground_.position.z = aim.z;
  return true;
}

bool ControllerMover::Reaches(const NavMesh& mesh, NavLocation& from, const Vec3& to) {
  return mesh.MoveAlongSurface(from, to) && std::abs(from.position.x - to.x) <= kBlocked &&
         std::abs(from.position.z - to.z) <= kBlocked;
}

void StaticColliderNavGeometry::CollectNavGeometry(NavGeometry& out) const {
  for (Collider* collider : Owner().GetWorld().FindAll<Collider>()) {
    SceneObject& object = collider->Owner();
    if (!object.isStatic || !collider->IsActiveAndEnabled() || collider->isTrigger ||
        collider->AttachedRigidbody() || dynamic_cast<CharacterController*>(collider))
      continue;
    const Transform& transform = object.transform;
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
      out.AddBox(transform.TransformPoint(box->center),
                 box->size * 0.5f * glm::abs(transform.LossyScale()), transform.Rotation());
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
      out.AddTriangles(mesh->vertices, mesh->triangles, transform.LocalToWorld());
    } else if (auto* terrain = dynamic_cast<TerrainCollider*>(collider)) {
      int samples = terrain->resolution;
      if (samples < 2 || int(terrain->heights.size()) < samples * samples) continue;
      Vec3 origin = transform.Position();
      std::vector<float> heights(terrain->heights.size());
      for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = origin.y + terrain->heights[i] * terrain->size.y;
      Vec2 spacing(terrain->size.x / float(samples - 1), terrain->size.z / float(samples - 1));
      out.AddHeightField(origin, samples, samples, spacing, heights);
    } else {
      // Spheres and capsules stand in as their boxes: they only ever block.
      Bounds bounds = collider->GetBounds();
      out.AddBox(bounds.Center(), bounds.Extents());
    }
  }
}
