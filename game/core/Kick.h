#pragma once
// The kick: turns a pivot from its local rotation of the moment to that rotation times an
// Euler offset, by spherical interpolation over `duration` game seconds, one step a frame.
// Start it on the behaviour that owns the effect: StartRoutine(Kick(pivot, offset, 0.3f)).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class SceneObject;

Routine Kick(Ref<SceneObject> pivot, Vec3 eulerOffset, float duration);
