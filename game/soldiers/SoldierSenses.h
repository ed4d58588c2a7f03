#pragma once
// What soldiers hear. Gunfire (the soldiers' own, and the player's weapons where they report
// it), explosions and the cry of a hit soldier are noises at a point: every living soldier
// within the noise's radius hears it and comes to look.
#include "engine/core/Math.h"

namespace SoldierSenses {
void ReportNoise(const Vec3& position, float radius);
}  // namespace SoldierSenses
