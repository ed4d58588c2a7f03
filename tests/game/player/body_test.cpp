/*
 * Checks the clip and hip twist chosen for the player's body, its stance offsets, slow motion and
 * panting. The first test fills in a bare AnimationsNew and asks for its choice directly. The
 * others spawn the whole rig on a floor, set input or state, and run enough frames for gradual
 * changes to settle before they compare within a tolerance.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "game/player/BodyAnimation.h"
#include "game/player/Breathing.h"
#include "game/player/SlowMotion.h"

namespace {

// The clip a grounded frame picks from the stance and the velocity in the player's frame.
TEST(BodyClips, TheLocalVelocityPicksTheClipAndTheHipsTwist) {
  // No world or rig stands behind this object, so the choice has to come from the fields set
  // below.
  AnimationsNew body;
  std::string* names[] = {&body.idleAnim,       &body.crouchIdle,        &body.walkForward,
                          &body.walkBackwards,  &body.strafeLeft,        &body.strafeRight,
                          &body.runForward,     &body.crouchWalkForward, &body.crouchWalkBackwards,
                          &body.crouchWalkLeft, &body.crouchWalkRight};
  const char* labels[] = {"idle",        "crouch idle",  "walk",        "walk back",
                          "strafe left", "strafe right", "run",         "crouch walk",
                          "crouch back", "crouch left",  "crouch right"};
  // Each clip field gets its own label, paired by index, so that the string a choice points to
  // names the field it came from.
  for (size_t i = 0; i < std::size(names); ++i) *names[i] = labels[i];

  // 2.83 on both axes is a diagonal of 4 m/s, the speed of the straight cases. Going backwards the
  // twist changes sign: back and left is a heading of -135 degrees, and legs walking backwards
  // reach it with the hips at -135 + 180 = 45.
  struct Case {
    const char* name;
    int stance;
    Vec3 local;  // metres per second in the player's frame
    float turn;
    const char* clip;  // nullptr: none cross-faded
    bool blendTurn;
    float twist;
  } cases[] = {
      {"walk ahead", 0, {0, 0, 4}, 0, "walk", false, 0},
      {"sprint ahead", 0, {0, 0, 7}, 0, "run", false, 0},
      {"forward-left at 45 degrees", 0, {-2.83f, 0, 2.83f}, 0, "walk", false, -45},
      {"forward-right at 45 degrees", 0, {2.83f, 0, 2.83f}, 0, "walk", false, 45},
      {"straight back", 0, {0, 0, -4}, 0, "walk back", false, 0},
      {"back and left", 0, {-2.83f, 0, -2.83f}, 0, "walk back", false, 45},
      {"back and right", 0, {2.83f, 0, -2.83f}, 0, "walk back", false, -45},
      {"back at a sprint keeps its clip", 0, {0, 0, -7}, 0, nullptr, false, 0},
      {"strafe left", 0, {-4, 0, 0}, 0, "strafe left", false, 0},
      {"strafe right", 0, {4, 0, 0}, 0, "strafe right", false, 0},
      {"standing still", 0, {0, 0, 0}, 0, "idle", false, 0},
      {"turning on the spot", 0, {0, 0, 0}, 3, nullptr, true, 0},
      {"crouched ahead", 1, {0, 0, 2}, 0, "crouch walk", false, 0},
      {"crouched back", 1, {0, 0, -2}, 0, "crouch back", false, 0},
      {"crouched right", 1, {2, 0, 0}, 0, "crouch right", false, 0},
      {"crouched still", 1, {0, 0, 0}, 0, "crouch idle", false, 0},
      {"prone and still", 2, {0, 0, 0}, 0, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body.controllerState = c.stance;
    body.localVelocity = c.local;
    // No frame updates the object, so angle and speed are worked out here from the same velocity
    // to keep the fields consistent.
    body.angle = AnimationsNew::HorizontalAngle(c.local);
    body.turnSpeed = c.turn;
    const AnimationsNew::GroundChoice choice = body.ChooseOnGround(Math::Magnitude(c.local));
    EXPECT_EQ(choice.clip ? *choice.clip : std::string("none"), c.clip ? c.clip : "none");
    EXPECT_EQ(choice.blendTurn, c.blendTurn);
    // A choice that keeps the present twist gives no new one to compare.
    if (!choice.keepTwist) {
      EXPECT_EQ(choice.twist, c.twist);
    }
  }
}

class BodyTest : public PlayerTest {
 protected:
  BodyTest() { Floor(); }
  static AnimationsNew& Body(PlayerController& player) {
    return *Part(player, "Body").GetBehaviour<AnimationsNew>();
  }
  // Heading in the ground plane, measured with the same function that gives the body its angle.
  static float Yaw(const Transform& t) { return AnimationsNew::HorizontalAngle(t.Forward()); }
};

// Walking forward-left, the legs walk with the hips turned 45 degrees into the travel while
// the chest (and the shadow's chest) keeps facing where the player looks.
TEST_F(BodyTest, TheHipsTurnIntoTheTravelAndTheChestKeepsAhead) {
  PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
  Frames(10);
  Axis("Horizontal", -1);
  Axis("Vertical", 1);
  // Three seconds, for the walk to start and the twist to build up. Equal push to the left and
  // ahead makes a heading of -45 degrees.
  Frames(180);
  AnimationsNew& body = Body(player);
  EXPECT_TRUE(body.anim->IsPlaying(body.walkForward));
  EXPECT_NEAR(body.lowerBodyDeltaAngle, -45.0f, 1.0f);
  for (const char* root : {"Body", "ShadowBody"}) {
    SCOPED_TRACE(root);
    const Transform& bodyRoot = Part(player, root).transform;
    // The hips are measured against the body's root, the spine against the player. The playing
    // clip moves the bones as well, so they get 6 degrees of tolerance where the computed angle
    // gets 1.
    EXPECT_NEAR(Math::DeltaAngle(Yaw(bodyRoot), Yaw(*bodyRoot.Find("Hips"))), -45.0f, 6.0f);
    EXPECT_NEAR(Math::DeltaAngle(Yaw(player.GetTransform()), Yaw(*bodyRoot.Find("Hips/Spine"))),
                0.0f, 6.0f);
  }
}

TEST_F(BodyTest, TheBodySinksToTheStanceOffset) {
  PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
  AnimationsNew& body = Body(player);
  // Each stance starts from the offset of the one before, so the last one also checks that the
  // body rises again.
  for (int stance :
       {PlayerController::kCrouched, PlayerController::kProne, PlayerController::kStanding}) {
    SCOPED_TRACE(stance);
    player.state = stance;
    Frames(150);
    const Vec3 wanted = stance == PlayerController::kCrouched ? body.crouchPos
                        : stance == PlayerController::kProne  ? body.pronePos
                                                              : body.standPos;
    EXPECT_NEAR(Math::Magnitude(body.GetTransform().LocalPosition() - wanted), 0.0f, 0.02f);
  }
}

TEST_F(BodyTest, SlowMotionTogglesTheTimeScaleAndEverySoundsPitch) {
  PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
  // Set by hand, so that the check after the second tap shows slow motion leaving its own physics
  // step behind, whatever the step was before.
  Time::SetFixedDeltaTime(0.01f);
  Frames(5);
  auto& feet = *Part(player, "Feet").GetBehaviour<AudioSource>();
  // Tap runs a single frame, so time scale and pitch must both change in the frame of the press.
  Tap("Mouse2");
  EXPECT_FLOAT_EQ(Time::TimeScale(), SlowMotionNew::kSlowScale);
  EXPECT_FLOAT_EQ(feet.pitch, SlowMotionNew::kSlowScale);
  Frames(5);
  Tap("Mouse2");
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), SlowMotionNew::kPhysicsStep);
  EXPECT_FLOAT_EQ(feet.pitch, 1.0f);
}

// Panting needs a sprint faster than 8 m/s: the default sprint of 7 never starts it.
TEST_F(BodyTest, PantingStartsOnlyAboveEightMetresASecond) {
  for (int sprint : {7, 10}) {
    SCOPED_TRACE(sprint);
    // Starts 20 m from the near edge of the floor. Five seconds at 10 m/s are at most 50 m, far
    // short of the other edge.
    PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, -80.0f));
    player.runSpeed = sprint;
    Frames(60);
    Press("Sprint");
    Frames(300);
    Press("Sprint", false);
    const float vol = Part(player, "Breath").GetBehaviour<RunBreathNew>()->vol;
    if (sprint == 7)
      EXPECT_EQ(vol, 0.0f);
    else
      EXPECT_GT(vol, 0.03f);
    // The world is shared by both rounds; a player left behind would react to the next round's
    // input.
    world.DestroyImmediate(player.Owner());
  }
}

}  // namespace
