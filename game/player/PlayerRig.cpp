/*
 * Finds an object by tag, trying the caller's own tree first so that another rig's object is not
 * picked up while a nearer one exists.
 */
#include "game/player/PlayerRig.h"

#include "engine/core/World.h"

namespace {
SceneObject* FindTaggedIn(const SceneObject& root, Name tag) {
  if (root.CompareTag(tag)) return const_cast<SceneObject*>(&root);
  // A child's whole subtree is searched before its next sibling.
  for (Transform* child : root.transform.Children())
    if (SceneObject* found = FindTaggedIn(child->Owner(), tag)) return found;
  return nullptr;
}
}  // namespace

SceneObject* FindTaggedNear(const SceneObject& root, Name tag) {
  if (SceneObject* own = FindTaggedIn(root, tag)) return own;
  return root.GetWorld().FindWithTag(tag);
}
