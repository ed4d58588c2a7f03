#pragma once
// Lookups the player rig's behaviours share (internal to game/player).
#include "engine/core/Name.h"

class SceneObject;

// The first object tagged `tag` in root's tree (root first, then children in order), else the
// first in the world.
SceneObject* FindTaggedNear(const SceneObject& root, Name tag);

// Tells the level manager, by name, that something happened to the player. The player does
// not link against the level flow, so a world without a level (tests, tools) tells no one.
void TellLevelManager(Name operation);
