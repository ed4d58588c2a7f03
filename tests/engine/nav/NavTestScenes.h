#pragma once
// Small walkable layouts the nav tests build meshes from.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"

// Fine voxels and small tiles, so a 40 m field spans several tiles.
inline NavBuildSettings TestSettings() {
  NavBuildSettings s;
  s.agentRadius = 0.4f;
  s.cellSize = 0.2f;
  s.tileSize = 16.0f;
  return s;
}

// Flat ground, top at y = 0, from -half to +half on X and Z.
inline void AddGround(NavGeometry& g, float half) {
  g.AddBox({0.0f, -0.5f, 0.0f}, {half, 0.5f, half});
}

// The wall runs along Z at x = 0, from z = -12 to 12; 0.6 m thick, 3 m high.
constexpr float kWallHalfThickness = 0.3f;
constexpr float kWallHalfLength = 12.0f;

// A 40 m field with the wall across its middle and a sealed pen (walls all round, 3 m inside)
// centred on (12, 0, 12).
inline NavGeometry WallField() {
  NavGeometry g;
  AddGround(g, 20.0f);
  g.AddBox({0.0f, 1.5f, 0.0f}, {kWallHalfThickness, 1.5f, kWallHalfLength});
  const Vec3 pen{12.0f, 0.0f, 12.0f};
  g.AddBox(pen + Vec3(0.0f, 1.5f, 3.3f), {3.6f, 1.5f, 0.3f});
  g.AddBox(pen + Vec3(0.0f, 1.5f, -3.3f), {3.6f, 1.5f, 0.3f});
  g.AddBox(pen + Vec3(3.3f, 1.5f, 0.0f), {0.3f, 1.5f, 3.6f});
  g.AddBox(pen + Vec3(-3.3f, 1.5f, 0.0f), {0.3f, 1.5f, 3.6f});
  return g;
}
inline const Vec3 kPenCentre{12.0f, 0.0f, 12.0f};

// Does the segment a-b cross the wall's footprint (grown by `margin`) on the ground plane?
inline bool CrossesWall(const Vec3& a, const Vec3& b, float margin = 0.0f) {
  const float hx = kWallHalfThickness + margin, hz = kWallHalfLength + margin;
  // Slab test on X and Z.
  float t0 = 0.0f, t1 = 1.0f;
  const float from[2] = {a.x, a.z}, delta[2] = {b.x - a.x, b.z - a.z}, half[2] = {hx, hz};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(delta[axis]) < 1e-6f) {
      if (std::abs(from[axis]) > half[axis]) return false;
      continue;
    }
    float enter = (-half[axis] - from[axis]) / delta[axis];
    float exit = (half[axis] - from[axis]) / delta[axis];
    if (enter > exit) std::swap(enter, exit);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, exit);
    if (t0 > t1) return false;
  }
  return true;
}

inline float PathLength(const std::vector<Vec3>& corners) {
  float length = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

inline float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// A world with its NavSystem and the wall field's mesh, log kept quiet.
class NavWorldTest : public ::testing::Test {
 protected:
  NavWorldTest() {
    RegisterNavClasses();
    Log::SetEcho(false);
    Log::Clear();
  }
  void BuildWallField() { ASSERT_TRUE(nav.Build(WallField(), TestSettings())); }
  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  World world{SALVO_SOURCE_DIR "/tests/engine/nav"};
  NavSystem nav{world};
};
