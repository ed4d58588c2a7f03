/*
 * Pins down the sign, wrapping and range rules of the math and random helpers with fixed numbers.
 * Rotations are judged by where they carry a direction or by the angle between them, not by their
 * raw components.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace {

bool Near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  return glm::distance(a, b) < tolerance;
}

TEST(MathTest, EulerFollowsTheWorldsConventions) {
  // Positive pitch looks down; yaw turns forward towards the right.
  EXPECT_GT((Math::Euler(-35, 0, 0) * Math::kForward).y, 0.5f);
  // The sine of 35 degrees is about 0.57, so the bound of 0.5 tests the direction with room to
  // spare.
  EXPECT_LT((Math::Euler(35, 0, 0) * Math::kForward).y, -0.5f);
  EXPECT_TRUE(Near(Math::Euler(0, 90, 0) * Math::kForward, Math::kRight));
  EXPECT_TRUE(Near(Math::AngleAxis(90, Math::kLeft) * Math::kForward, Math::kUp));
  for (Vec3 angles : {Vec3(10, 20, 30), Vec3(80, 300, 5), Vec3(350, 10, 200)}) {
    Quat q = Math::Euler(angles);
    // Several angle triples can describe one rotation, so the round trip compares rotations
    // instead of angles.
    EXPECT_LT(Math::Angle(Math::Euler(Math::EulerAngles(q)), q), 0.01f);
  }
}

TEST(MathTest, AngleHelpers) {
  EXPECT_FLOAT_EQ(Math::DeltaAngle(400.0f, 40.0f), 0.0f);
  // The raw difference is 340; the shorter way round is 20 degrees backwards.
  EXPECT_FLOAT_EQ(Math::DeltaAngle(10.0f, 350.0f), -20.0f);
  // Halfway along the 20 degree turn from 350 is 360: the result isn't wrapped to 0.
  EXPECT_FLOAT_EQ(Math::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  // Equal ends would divide by zero; the expected answer is 0.
  EXPECT_FLOAT_EQ(Math::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  EXPECT_NEAR(Math::SignedAngle(Math::kForward, Math::kRight, Math::kUp), 90.0f, 1e-3f);
  Quat look = Math::LookRotation(Vec3(1, 0, 1));
  EXPECT_TRUE(Near(look * Math::kForward, glm::normalize(Vec3(1, 0, 1))));
  EXPECT_TRUE(Near(Math::FromToRotation(Math::kUp, Math::kRight) * Math::kUp, Math::kRight));
}

TEST(MathTest, RandomRangesAndSeeding) {
  Random::Seed(7);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    int pick = Random::Range(0, 3);
    ASSERT_GE(pick, 0);
    ASSERT_LT(pick, 3) << "int ranges exclude the top";
    sawTop |= pick == 2;
    float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(42);
  float first = Random::Value();
  Random::Seed(42);
  EXPECT_EQ(Random::Value(), first);
}

}  // namespace
