/*
 * Switches a hierarchy of body parts between animated and limp. Each function walks the tree from
 * the given root through ForEachObject, and no state is kept here between calls. Flatten returns
 * the links that Reassemble needs, so the caller has to hold on to them for as long as the body is
 * down.
 */
#include "game/enemies/Ragdoll.h"

#include <array>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Vocabulary.h"

namespace Ragdoll {

namespace {
// Visits a parent before its children, which gives Flatten's result its order. The visitor must
// not add, remove or move children, as the loop is still running over them.
template <class Visit>
void ForEachObject(SceneObject& object, const Visit& visit) {
  visit(object);
  for (Transform* child : object.transform.Children()) ForEachObject(child->Owner(), visit);
}
}  // namespace

void SetSimulated(SceneObject& root, bool simulated, const Vec3& velocity) {
  ForEachObject(root, [&](SceneObject& object) {
    for (Behaviour* behaviour : object.Behaviours()) {
      auto* body = dynamic_cast<Rigidbody*>(behaviour);
      if (!body) continue;
      body->isKinematic = !simulated;
      body->useGravity = simulated;
      // Speeds are reset in both directions, so a body that goes limp again doesn't carry over
      // motion from its last fall.
      body->velocity = simulated ? velocity : Vec3(0.0f);
      body->angularVelocity = Vec3(0.0f);
    }
  });
}

void SetTriggers(SceneObject& root, bool triggers) {
  ForEachObject(root, [&](SceneObject& object) {
    // Leaves out this object's own colliders only; its children are still visited and switched.
    if (object.name == ObjectNames::HumanRagdoll) return;
    for (Behaviour* behaviour : object.Behaviours()) {
      auto* collider = dynamic_cast<Collider*>(behaviour);
      // A CharacterController is itself a Collider here, hence the second cast to leave it as it
      // is.
      if (collider && !dynamic_cast<CharacterController*>(collider)) collider->isTrigger = triggers;
    }
  });
}

std::vector<BoneLink> Flatten(SceneObject& root) {
  std::vector<BoneLink> links;
  ForEachObject(root, [&](SceneObject& object) {
    // The root stays where it is even if it has a body, since the parts are to hang under it.
    if (&object == &root || !object.GetBehaviour<Rigidbody>()) return;
    Transform* parent = object.transform.Parent();
    links.push_back({&object, parent ? &parent->Owner() : nullptr, object.transform.LocalPosition(),
                     object.transform.LocalRotation()});
  });
  // Collected first: reparenting while walking would change the walk.
  for (const BoneLink& link : links) link.bone->transform.SetParent(&root.transform, true);
  return links;
}

void Reassemble(const std::vector<BoneLink>& links) {
  for (const BoneLink& link : links) {
    SceneObject* bone = link.bone.Get();
    SceneObject* parent = link.parent.Get();
    // A part that is gone, or whose old parent is gone, is skipped; a surviving part then stays
    // under the root.
    if (!bone || !parent) continue;
    // The world pose needn't be kept, because the local pose is overwritten right after. That also
    // makes the result independent of where the root has moved.
    bone->transform.SetParent(&parent->transform, false);
    bone->transform.SetLocalPosition(link.localPosition);
    bone->transform.SetLocalRotation(link.localRotation);
  }
}

bool KeepsWorkingWhenLimp(const Behaviour& behaviour) {
  // By class family in the reflection table: these layers are registered by the time any
  // body goes limp.
  static const std::array<const ClassInfo*, 7> kept = {
      Reflection::FindClass("Collider"),       Reflection::FindClass("Rigidbody"),
      Reflection::FindClass("CharacterJoint"), Reflection::FindClass("Renderer"),
      Reflection::FindClass("ParticleSystem"), Reflection::FindClass("Light"),
      Reflection::FindClass("AudioSource")};
  // A class that wasn't found is passed over, so its behaviours count as ones to switch off.
  for (const ClassInfo* family : kept)
    if (family && behaviour.Class().IsA(*family)) return true;
  return false;
}

void DisableScripts(SceneObject& root) {
  ForEachObject(root, [&](SceneObject& object) {
    for (Behaviour* behaviour : object.Behaviours()) {
      if (KeepsWorkingWhenLimp(*behaviour)) continue;
      behaviour->StopAllRoutines();
      behaviour->SetEnabled(false);
    }
  });
}

}  // namespace Ragdoll
