#pragma once
// What every body that falls limp shares (zombies, ragdoll enemies, soldiers): switching its
// parts between animated (kinematic bodies, trigger hit boxes) and simulated (falling bodies,
// solid colliders held together by their joints), and taking the falling parts out of the
// hierarchy while they fall.
//
// Why flatten: the physics writes each body's world pose in turn, so a simulated part under a
// simulated parent would be moved again by its parent's pose. While limp, every part with a
// body hangs straight under the root (meshes and other parts without a body stay with theirs);
// Reassemble puts them back where they hung.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Behaviour;
class SceneObject;

namespace Ragdoll {

// Every rigid body at and below root: kinematic with gravity off, or simulated with gravity on
// and the given velocity.
void SetSimulated(SceneObject& root, bool simulated, const Vec3& velocity = Vec3(0.0f));

// Every collider at and below root becomes a trigger (or solid), except character movers and
// colliders on objects named "HumanRagdoll".
void SetTriggers(SceneObject& root, bool triggers);

// Where a part hung before it was flattened.
struct BoneLink {
  Ref<SceneObject> bone;
  Ref<SceneObject> parent;
  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Moves every part with a rigid body below root to hang straight under root, keeping its world
// pose; returns where each hung (parents before children).
std::vector<BoneLink> Flatten(SceneObject& root);
// Hangs the parts back in their places with the local poses they had when flattened.
void Reassemble(const std::vector<BoneLink>& links);

// Physics, rendering, audio and joints: the parts of a body that keep working once it is limp.
bool KeepsWorkingWhenLimp(const Behaviour& behaviour);
// Switches off every other behaviour at and below root, with its running routines.
void DisableScripts(SceneObject& root);

}  // namespace Ragdoll
