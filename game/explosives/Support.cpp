/*
 * Finds a tagged object in a hierarchy and builds an anchor parented to whatever a raycast struck.
 */
#include "game/explosives/Support.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

SceneObject* FindTaggedBelow(SceneObject& root, Name tag) {
  if (root.CompareTag(tag)) return &root;
  for (Transform* child : root.transform.Children())
    if (SceneObject* found = FindTaggedBelow(child->Owner(), tag)) return found;
  return nullptr;
}

SceneObject& AnchorAt(const RaycastHit& hit, const Quat& rotation, float lift) {
  SceneObject& anchor = hit.object->GetWorld().CreateObject("Anchor");
  Transform& at = anchor.transform;
  at.SetPositionAndRotation(hit.point, rotation);
  at.SetParent(&hit.object->transform, true);
  // The lift must follow the parenting, since only then is the local position measured in the hit
  // object's frame.
  at.SetLocalPosition(at.LocalPosition() + lift * hit.normal);
  return anchor;
}
