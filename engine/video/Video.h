#pragma once
// Full-screen intro playback. Our intros are fly-overs of the map rendered by the engine: the
// "video" named by a level is an object of that name in the scene whose children, in order,
// are the points of the flight. A camera of its own draws over everything while it flies; the
// player may skip it with Escape or
// Space. The routine finishes when the flight ends or is
// skipped.
#include <string>

#include "engine/core/Routine.h"

namespace Video {
// Flight speed along the path, metres per real second.
inline constexpr float kFlightSpeed = 30.0f;
Routine PlayFullScreen(std::string name);
// True while an intro plays (the game may hold its own input meanwhile).
bool IsPlaying();
}  // namespace Video
