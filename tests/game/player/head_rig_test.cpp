/*
 * Checks the head-mounted view's walking rig: footstep choice, walking direction, and movement
 * against real physics. The first two tests call its static functions with plain values. The
 * others build a small rig by hand with MakeRig instead of using the player's template, then drive
 * it through the input axes and read its velocity, position and jump state.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/FirstPersonVR.h"

namespace {

using Rig = FirstPersonVRController;

TEST(HeadRigFootsteps, TheSameClipNeverPlaysTwiceInARow) {
  std::vector<std::string> two = {"a", "b"};
  std::string played;
  // The front entry counts as the clip just played, so the first pick from two is "b" and the
  // picks then alternate. For the same reason the check on four clips starts with four[0] as the
  // last one.
  for (int i = 0; i < 6; ++i) played += *Rig::NextFootstep(two);
  EXPECT_EQ(played, "bababa");

  std::vector<std::string> four = {"a", "b", "c", "d"};
  std::string last = four[0];
  for (int i = 0; i < 200; ++i) {
    const std::string now = *Rig::NextFootstep(four);
    EXPECT_NE(now, last);
    last = now;
  }
  // With a single clip there is nothing left to pick without a repeat, so the answer is null.
  std::vector<std::string> one = {"a"};
  EXPECT_EQ(Rig::NextFootstep(one), nullptr);
}

TEST(HeadRigDirection, TheStickFollowsTheViewAlongTheGround) {
  // This is about (0, -0.87, 0.5). Flattened on level ground just 0.5 of it is left, which must be
  // brought back to length 1 for the expected (0, 0, 1). Without a ground normal the vector is
  // expected unflattened.
  const Vec3 down60 = Math::Rotate(Math::Euler(60.0f, 0.0f, 0.0f), Math::kForward);
  const Vec3 right = Math::kRight;
  const Vec3 up = Math::kUp;
  const Vec3 slope = Math::Rotate(Math::Euler(-20.0f, 0.0f, 0.0f), up);  // rising ahead
  struct Case {
    const char* name;
    Vec3 forward;
    Vec2 input;
    Vec3 normal;
    Vec3 expected;
  } cases[] = {
      {"looking down 60 degrees, full speed ahead", down60, {0, 1}, up, {0, 0, 1}},
      {"half a push is still full speed", down60, {0, 0.5f}, up, {0, 0, 1}},
      {"sideways", down60, {1, 0}, up, {1, 0, 0}},
      {"up a slope, along it",
       Math::kForward,
       {0, 1},
       slope,
       Math::Rotate(Math::Euler(-20.0f, 0.0f, 0.0f), Math::kForward)},
      {"no ground under the feet", down60, {0, 1}, {0, 0, 0}, down60},
      {"no input", down60, {0, 0}, up, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 got = Rig::GroundDirection(c.forward, right, c.input, c.normal);
    EXPECT_NEAR(Math::Magnitude(got - c.expected), 0.0f, 1e-4f);
  }
}

class HeadRigTest : public PlayerTest {
 protected:
  HeadRigTest() { Floor(); }
  Rig& MakeRig(const Vec3& position) {
    SceneObject& body = world.CreateObject("HeadRig");
    body.transform.SetPosition(position);
    auto* mover = body.AddBehaviour<CharacterController>();
    mover->height = 1.8f;
    mover->radius = 0.4f;
    mover->skinWidth = 0.05f;
    body.AddBehaviour<AudioSource>();
    SceneObject& eyes = world.CreateObject("MainCamera", &body.transform);
    eyes.tag = Name("MainCamera");
    eyes.transform.SetLocalPosition(Vec3(0.0f, 0.7f, 0.0f));
    eyes.AddBehaviour<Camera>();
    // Added last, when the character controller, the audio source and the tagged camera are
    // already in place for it.
    Rig& rig = *body.AddBehaviour<Rig>();
    rig.m_WalkSpeed = 4.0f;
    rig.m_FootstepSounds = {"footstep_concrete_1", "footstep_concrete_2"};
    return rig;
  }
  static constexpr float kRigRest = 0.95f;  // the capsule's middle over a floor at 0
};

TEST_F(HeadRigTest, LookingDownTheStickStillWalksAtFullSpeed) {
  Rig& rig = MakeRig(Vec3(0.0f, kRigRest, 0.0f));
  Frames(10);
  Axis("Mouse Y", -30);  // two degrees a unit: 60 degrees down
  Frames(1);
  // The axis keeps its value, so the view would go on turning without this.
  Axis("Mouse Y", 0);
  Axis("Vertical", 1);
  Frames(60);
  const Vec3 velocity = rig.m_CharacterController->Velocity();
  // Without restoring the length of the flattened direction, 60 degrees down would halve the speed
  // to 2 m/s.
  EXPECT_NEAR(std::hypot(velocity.x, velocity.z), 4.0f, 0.05f);
  EXPECT_GT(velocity.z, 3.9f);
  EXPECT_GT(rig.m_StepCycle, 0.0f);
}

TEST_F(HeadRigTest, WalkingOffALedgeFallsFromRest) {
  // The top is at 0.75 + 0.75 = 1.5 and the edge ahead at z = 2, half a second away at 4 m/s.
  Block("Ledge", Vec3(0.0f, 0.75f, 0.0f), Vec3(4.0f, 1.5f, 4.0f));
  Rig& rig = MakeRig(Vec3(0.0f, 1.5f + kRigRest, 0.0f));
  Frames(10);
  ASSERT_TRUE(rig.m_CharacterController->IsGrounded());
  // On the ground the rig is held down by a constant downward speed. It must be cleared on leaving
  // the edge, or the fall would begin with it.
  EXPECT_EQ(rig.m_MoveDir.y, -rig.m_StickToGroundForce);
  Axis("Vertical", 1);
  // Single frames, to stop at the first one in the air, before gravity has added speed. The limit
  // of two seconds ends the loop if the rig never leaves the ledge.
  int frames = 0;
  while (rig.m_CharacterController->IsGrounded() && ++frames < 120) Frames(1);
  ASSERT_LT(frames, 120);
  EXPECT_EQ(rig.m_MoveDir.y, 0.0f);
  EXPECT_FALSE(rig.m_Jumping);
  Frames(60);
  EXPECT_TRUE(rig.m_CharacterController->IsGrounded());
  EXPECT_NEAR(rig.GetTransform().Position().y, kRigRest, 0.1f);
}

TEST_F(HeadRigTest, AJumpRisesAndLands) {
  Rig& rig = MakeRig(Vec3(0.0f, kRigRest, 0.0f));
  rig.m_JumpSpeed = 6.0f;
  Frames(10);
  Tap("Jump");
  // With the frame of the tap this is under 0.2 s, while the rig is still in the air.
  Frames(10);
  EXPECT_TRUE(rig.m_Jumping);
  EXPECT_GT(rig.GetTransform().Position().y, kRigRest + 0.3f);
  Frames(90);
  EXPECT_FALSE(rig.m_Jumping);
  EXPECT_NEAR(rig.GetTransform().Position().y, kRigRest, 0.1f);
}

TEST_F(HeadRigTest, WalkingIntoALooseBoxPushesIt) {
  // The near face is at z = 1.5, about 1.1 m ahead of the capsule. In 1.5 s the rig could walk 6
  // m, leaving ample time to push.
  SceneObject& box = Block("Box", Vec3(0.0f, 0.5f, 2.0f), Vec3(1.0f, 1.0f, 1.0f));
  box.AddBehaviour<Rigidbody>()->mass = 1.0f;
  MakeRig(Vec3(0.0f, kRigRest, 0.0f));
  Frames(10);
  Axis("Vertical", 1);
  Frames(90);
  EXPECT_GT(box.transform.Position().z, 2.5f);
}

}  // namespace
