#include "game/enemies/Locomotion.h"

#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"

void ControllerMover::Awake() {
  controller_ = Owner().GetBehaviour<CharacterController>();
}

void ControllerMover::LateUpdate() {
  Vec3 motion = pending_;
  pending_ = Vec3(0.0f);
  CharacterController* controller = controller_.Get();
  float dt = Time::DeltaTime();
  if (!controller || !controller->IsActiveAndEnabled() || dt <= 0.0f) return;
  controller->SimpleMove(motion / dt);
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
