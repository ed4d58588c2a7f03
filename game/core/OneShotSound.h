#pragma once
// The one-shot sound many behaviours play at a point: an object named "One shot audio" there,
// with its own audio source at the given volume and pitch, removed after the clip's length.
// Pitch is the caller's: the time scale, 1, or a small random spread.
#include <string_view>

#include "engine/core/Math.h"

void PlayOneShotSound(std::string_view clip, const Vec3& position, float volume, float pitch);
// The usual pitch: sounds slow down with the game.
void PlayOneShotSoundAtTimeScale(std::string_view clip, const Vec3& position, float volume);
