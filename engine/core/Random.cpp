/*
 * Draws numbers and points from one shared generator, so the order of calls decides what each
 * caller gets. The vector functions are built on the float Range.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator(0x5a17c0ffeeULL);
  return generator;
}
}  // namespace

namespace Random {

void Seed(uint64_t seed) {
  Generator().seed(seed);
}

float Range(float low, float high) {
  if (high < low) return Range(high, low);
  // Draw in [0, 1] inclusive so both ends can come up.
  double unit = double(Generator()() >> 11) / double((1ULL << 53) - 1);
  return float(low + (high - low) * unit);
}

int Range(int low, int high) {
  if (high <= low) return low;
  // This distribution includes both ends, hence high - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> pick(low, high - 1);
  return pick(Generator());
}

float Value() {
  return Range(0.0f, 1.0f);
}

Vec3 InsideUnitSphere() {
  for (;;) {
    // Points of the cube outside the sphere are redrawn, which keeps the spread even.
    Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 InsideUnitCircle() {
  for (;;) {
    Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float length = glm::length(p);
    // Near the centre the division would be unstable, so such points are redrawn.
    if (length > 1e-3f) return p / length;
  }
}

}  // namespace Random
