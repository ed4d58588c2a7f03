#pragma once
// Small pieces the kit's behaviours share: finding the character, and a sound on an object of
// its own.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class CharacterControl;
class SceneObject;

// Fills what is still empty: the "Player"-tagged object and its character.
void FindKitPlayer(Ref<SceneObject>& player, Ref<CharacterControl>& script);

// A new object named "Audio" (a child of `parent` when given, at `position`) whose source plays
// the clip once at `volume`; it is removed after the clip's length.
void PlayOnNewObject(const std::string& clip, SceneObject* parent, const Vec3& position,
                     float volume);
