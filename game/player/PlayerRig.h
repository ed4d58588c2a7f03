#pragma once
// Lookups the player rig's behaviours share (internal to game/player).
#include "engine/core/Name.h"

class SceneObject;

// The first object tagged `tag` in root's tree (root first, then children in order), else the
// first in the world.
SceneObject* FindTaggedNear(const SceneObject& root, Name tag);
