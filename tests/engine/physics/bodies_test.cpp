/*
 * Checks how rigid bodies answer forces, gravity, direct placement, sleep, explosions and uneven
 * ground. Each test puts bodies in the fixture's world, pushes or places them, and then calls
 * Steps, because a push shows in the velocity only after a step has run. The expected numbers are
 * worked out from kStep, 0.02 s, and gravity is switched off where it would mix with the push
 * being measured.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/SceneObject.h"

namespace {

TEST_F(PhysicsTest, ForcesChangeVelocityByTheirMode) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step from a push of 10 on a body of mass 2
  };
  // With mass 2 and a 0.02 s step, the push of 10 gives 0.1, 0.2, 5 and 10 m/s in turn. Force and
  // Acceleration are scaled by the step's length, and only Force and Impulse are divided by the
  // mass.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * kStep},
                        {ForceMode::Acceleration, 10.0f * kStep},
                        {ForceMode::Impulse, 10.0f / 2.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Rigidbody& body = Crate("Crate", Vec3(0, 10, 0), Vec3(1), 2.0f);
    body.useGravity = false;
    body.AddForce(Vec3(10, 0, 0), c.mode);
    EXPECT_EQ(body.velocity.x, 0.0f) << "applied at the next step";
    Steps(1);
    EXPECT_NEAR(body.velocity.x, c.expected, 1e-4f);
    // The next case puts its crate at the same spot, so this one has to go first or the two would
    // overlap and disturb each other's velocity.
    world.DestroyImmediate(body.Owner());
  }
}

TEST_F(PhysicsTest, GravityIsTheWorldsAndChangesAtRunTime) {
  Rigidbody& falling = Crate("Falling", Vec3(0, 100, 0), Vec3(1));
  Rigidbody& floating = Crate("Floating", Vec3(5, 100, 0), Vec3(1));
  floating.useGravity = false;
  Steps(10);
  EXPECT_NEAR(falling.velocity.y, -9.81f * 10 * kStep, 1e-3f);
  EXPECT_EQ(floating.velocity.y, 0.0f);
  Physics::SetGravity(Vec3(0, -2, 0));
  // The speed already gained stays when gravity changes, so only the difference from here on is
  // compared: -2 over ten steps, or 0.2 s, is -0.4 m/s.
  float before = falling.velocity.y;
  Steps(10);
  EXPECT_NEAR(falling.velocity.y - before, -2.0f * 10 * kStep, 1e-3f);
  EXPECT_EQ(floating.GetTransform().Position().y, 100.0f);
}

TEST_F(PhysicsTest, GameCodeMovesBodiesThroughTransformsAndVelocity) {
  Rigidbody& body = Crate("Crate", Vec3(0, 10, 0), Vec3(1));
  body.useGravity = false;
  Steps(1);
  // The next step has to start from this position, not write its own back over it. The velocity
  // then carries the crate 5 * 0.02 = 0.1 m along z.
  body.GetTransform().SetPosition(Vec3(3, 10, 0));  // placed by game code
  body.velocity = Vec3(0, 0, 5);
  Steps(1);
  EXPECT_NEAR(body.GetTransform().Position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(body.GetTransform().Position().z, 5.0f * kStep, 1e-4f);

  // A kinematic paddle sent by MovePosition pushes a resting crate; one placed jumps.
  Floor();
  Rigidbody& crate = Crate("Loose", Vec3(2, 0.5f, 0), Vec3(1));
  Rigidbody& paddle = Crate("Paddle", Vec3(0.9f, 0.5f, 0), Vec3(1, 1, 2));
  paddle.isKinematic = true;
  Steps(10);
  // The paddle's face starts at x = 1.4, a 0.1 m gap from the crate's at 1.5. Ten moves of 0.1 m
  // bring that face to 2.4, so the crate's centre should end near 2.9, and 0.1 m in 0.02 s is a
  // push at 5 m/s.
  for (int i = 0; i < 10; ++i) {
    paddle.MovePosition(paddle.GetTransform().Position() + Vec3(0.1f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(paddle.GetTransform().Position().x, 1.9f, 1e-4f);
  EXPECT_GT(crate.GetTransform().Position().x, 2.8f);
  EXPECT_GT(crate.velocity.x, 1.0f) << "pushed with the paddle's speed";
}

TEST_F(PhysicsTest, BodiesSleepAndWake) {
  Floor();
  Rigidbody& crate = Crate("Crate", Vec3(0, 0.5f, 0), Vec3(1));
  crate.Sleep();
  EXPECT_TRUE(crate.IsSleeping());
  crate.GetTransform().SetPosition(Vec3(0, 3, 0));
  crate.WakeUp();
  Steps(10);
  EXPECT_FALSE(crate.IsSleeping());
  EXPECT_LT(crate.GetTransform().Position().y, 3.0f);
  Steps(300);
  EXPECT_TRUE(crate.IsSleeping()) << "at rest long enough";
  // On a mass of 1, 500 for one 0.02 s step adds 10 m/s upwards, far more than a resting body has.
  crate.AddForce(Vec3(0, 500, 0));
  Steps(1);
  EXPECT_FALSE(crate.IsSleeping());
}

TEST_F(PhysicsTest, ExplosionPushFallsOffWithDistance) {
  Vec3 blast(0, 0, 0);
  std::vector<Rigidbody*> crates;
  // The push falls off linearly as 1 - distance / radius: with radius 4, a crate 1 m away gets 75
  // of the 100. Distance counts to the crate's centre; its near face, at 0.9 m, would give 77.5.
  // The mass is 1, so impulse and velocity are the same number.
  for (float distance : {1.0f, 2.0f, 3.0f, 5.0f}) {
    Rigidbody& crate = Crate("Crate", Vec3(distance, 0, 0), Vec3(0.2f));
    crate.useGravity = false;
    crate.AddExplosionForce(100.0f, blast, 4.0f, 0.0f, ForceMode::Impulse);
    crates.push_back(&crate);
  }
  Steps(1);
  EXPECT_NEAR(crates[0]->velocity.x, 100.0f * 0.75f, 1e-3f);
  EXPECT_NEAR(crates[1]->velocity.x, 100.0f * 0.5f, 1e-3f);
  EXPECT_NEAR(crates[2]->velocity.x, 100.0f * 0.25f, 1e-3f);
  EXPECT_EQ(crates[3]->velocity.x, 0.0f) << "beyond the radius";
  EXPECT_NEAR(crates[0]->velocity.y, 0.0f, 1e-4f);

  Rigidbody& lifted = Crate("Lifted", Vec3(0, 10, 2), Vec3(0.2f));
  lifted.useGravity = false;
  // The fourth argument lowers the blast from y = 10 to y = 8, so the crate lies 2 m above and 2 m
  // along z from it. The 10 m/s is thus shared equally, about 7.07 each on y and z.
  lifted.AddExplosionForce(10.0f, Vec3(0, 10, 0), 0.0f, 2.0f, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(glm::length(lifted.velocity), 10.0f, 1e-3f) << "radius 0: full push";
  EXPECT_NEAR(lifted.velocity.y, lifted.velocity.z, 1e-3f) << "lowered 2 m: 45 degrees up";
}

// A grenade-sized ball thrown at rolling ground, at the speeds and angles a hand or a blast gives
// it, bounces off and comes to rest on top: it never ends a step with its centre under the
// surface (a step that carried the centre past the surface would push it out underneath).
TEST_F(PhysicsTest, SmallFastBallsNeverPassThroughTerrain) {
  constexpr int kSamples = 33;
  std::vector<float> heights(kSamples * kSamples);
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x)
      heights[size_t(z * kSamples + x)] =
          0.5f + 0.3f * std::sin(0.7f * float(x)) * std::cos(0.45f * float(z));
  SceneObject& ground = world.CreateObject("Ground");
  ground.transform.SetPosition(Vec3(-64.0f, -3.0f, -64.0f));
  auto* terrain = ground.AddBehaviour<TerrainCollider>();
  terrain->resolution = kSamples;
  terrain->size = Vec3(128.0f, 6.0f, 128.0f);
  terrain->SetHeights(heights);
  // Height of the ground below a point, found by a ray from above. The mask has only bit 0 set and
  // the balls are on layer 12, so the ray does not stop at the ball itself.
  auto surfaceUnder = [&](const Vec3& point) {
    RaycastHit hit;
    return Physics::Raycast(Vec3(point.x, 100.0f, point.z), Math::kDown, hit, 200.0f, 1u)
               ? hit.point.y
               : -1e9f;
  };

  struct Throw {
    float speed;  // metres per second
    float below;  // degrees under the horizontal
  };
  // At 60 m/s a ball covers 1.2 m in one step, 15 times its 0.08 m radius, so testing only where
  // steps end could miss the surface altogether.
  const Throw throws[] = {{5, 90},  {12, 90}, {30, 90}, {60, 90}, {8, 45},  {15, 45},
                          {30, 45}, {60, 45}, {10, 15}, {20, 15}, {40, 15}, {25, 60}};
  int index = 0;
  for (const Throw& t : throws) {
    float yaw = 40.0f * float(index++);
    Vec3 direction = Math::Euler(Vec3(t.below, yaw, 0.0f)) * Math::kForward;
    Vec3 start(0.0f, 4.0f, 0.0f);
    // Backs the start off against the throw, by 12 m times its horizontal share: about 8.5 m at 45
    // degrees, and next to nothing for a ball thrown straight down.
    start -= Vec3(direction.x, 0.0f, direction.z) * 12.0f;
    SphereCollider& ball = Sphere("Ball", start, 0.08f);
    ball.bounciness = 0.2f;
    ball.friction = 0.9f;
    ball.Owner().layer = 12;
    auto* body = ball.Owner().AddBehaviour<Rigidbody>();
    body->mass = 0.4f;
    body->drag = 0.4f;
    body->angularDrag = 6.0f;
    body->velocity = direction * t.speed;
    float lowest = 1e9f, height = 0.0f;
    for (int step = 0; step < 200; ++step) {
      Steps(1);
      Vec3 centre = ball.GetTransform().Position();
      // Stops short of the terrain's edge, 64 m out, so that each height is measured with ground
      // below.
      if (std::abs(centre.x) > 60.0f || std::abs(centre.z) > 60.0f) break;
      height = centre.y - surfaceUnder(centre);
      lowest = std::min(lowest, height);
    }
    EXPECT_GT(lowest, 0.0f) << t.speed << " m/s, " << t.below << " degrees down";
    EXPECT_NEAR(height, 0.08f, 0.01f)
        << "at rest on the ground: " << t.speed << " m/s, " << t.below << " degrees down";
    world.Destroy(ball.Owner());
    Steps(1);
  }
}

}  // namespace
