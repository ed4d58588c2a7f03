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
// The mesh may not rise or fall more than this over a glided step, nor lie farther than
// kGroundSlack from the capsule's foot; anything else is a slope, a step or a ledge.
constexpr float kLevel = 0.02f;
constexpr float kGroundSlack = 0.3f;
// How far the mesh may hold a step short of where it was aimed (a wall, the mesh's edge).
constexpr float kBlocked = 0.005f;
// Room kept around the capsule, beyond its radius, for anything the mesh does not know.
constexpr float kClearance = 0.15f;
}  // namespace

void ControllerMover::Awake() {
  controller_ = Owner().GetBehaviour<CharacterController>();
  player_ = World::Current().FindWithTag(Tags::Player);
}

void ControllerMover::LateUpdate() {
  Vec3 motion = pending_;
  pending_ = Vec3(0.0f);
  CharacterController* controller = controller_.Get();
  float dt = Time::DeltaTime();
  if (!controller || !controller->IsActiveAndEnabled() || dt <= 0.0f) return;
  if (WayIsClear(*controller, motion) && controller->Glide(motion)) return;
  ground_ = NavLocation{};
  controller->SimpleMove(motion / dt);
}

bool ControllerMover::WayIsClear(const CharacterController& controller, const Vec3& motion) {
  if (!controller.IsGrounded()) return false;
  const Vec3 here = GetTransform().Position();
  if (SceneObject* player = player_.Get()) {
    Vec3 away = player->transform.Position() - here;
    if (away.x * away.x + away.z * away.z < kNearPlayer * kNearPlayer) return false;
  }
  NavSystem* nav = NavSystem::Of(Owner().GetWorld());
  const NavMesh* mesh = nav ? nav->Mesh() : nullptr;
  if (!mesh) return false;

  const Vec3 centre = controller.WorldCenter();
  const float halfHeight = std::max(controller.height * 0.5f, controller.radius);
  const float foot = centre.y - halfHeight;
  // The walker stands where the last glide left it, or was moved since: find its mesh again.
  if (ground_.meshId != mesh->Id() || std::abs(ground_.position.x - here.x) > 1e-3f ||
      std::abs(ground_.position.z - here.z) > 1e-3f) {
    if (!mesh->Locate(Vec3(here.x, foot, here.z), ground_)) return false;
  }
  if (std::abs(ground_.position.y - foot) > kGroundSlack) return false;
  const Vec3 aim(here.x + motion.x, ground_.position.y, here.z + motion.z);
  NavLocation ahead = ground_;
  if (!mesh->MoveAlongSurface(ahead, aim)) return false;
  if (std::abs(ahead.position.x - aim.x) > kBlocked ||
      std::abs(ahead.position.z - aim.z) > kBlocked ||
      std::abs(ahead.position.y - ground_.position.y) > kLevel)
    return false;

  // Nothing solid but the walker itself, on any layer, within reach of where the step ends.
  std::array<Collider*, 4> found{};
  int count = Physics::OverlapSphere(centre + Vec3(motion.x, 0.0f, motion.z),
                                     controller.radius + kClearance, std::span<Collider*>(found),
                                     ~0u, QueryTriggers::Ignore);
  for (int i = 0; i < count; ++i)
    if (found[size_t(i)] != &controller) return false;
  // The mesh point keeps the walker's own height: the ground under it is level.
  ground_ = ahead;
  ground_.position.x = aim.x;
  ground_.position.z = aim.z;
  return true;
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
