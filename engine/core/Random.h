#pragma once
// The one seeded generator of the game, so a headless run with --seed repeats exactly.
#include <cstdint>

#include "engine/core/Math.h"

namespace Random {
void Seed(uint64_t seed);
// Inclusive: [low, high].
float Range(float low, float high);
// Excludes the top: [low, high); returns low when high <= low.
int Range(int low, int high);
float Value();  // [0, 1]
Vec3 InsideUnitSphere();
Vec2 InsideUnitCircle();
Vec3 OnUnitSphere();
}  // namespace Random
