#pragma once
// Small pieces the explosives share: finding the parts of the player that the rig cannot name
// from its own template, and the anchor a sticking charge rides on.
#include "engine/core/Math.h"
#include "engine/core/Name.h"

class SceneObject;
struct RaycastHit;

// The object itself or the first one below it with the tag (depth first), or nullptr.
SceneObject* FindTaggedBelow(SceneObject& root, Name tag);

// An empty object at the hit point with the given rotation, hung on what was hit and moved
// `lift` along the normal in its local frame, so that it moves with what it sits on.
SceneObject& AnchorAt(const RaycastHit& hit, const Quat& rotation, float lift);
