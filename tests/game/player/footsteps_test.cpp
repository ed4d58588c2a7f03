/*
 * Checks which surface and gait a footstep gets and how many steps sound. The first two tests ask
 * FootStepsController directly with plain values. The others spawn the player on tagged blocks and
 * compare stepsPlayed before and after a stretch of frames, so sounds from settling after the
 * spawn are left out.
 */
#include "game/player/FootSteps.h"
#include "PlayerFixture.h"

namespace {

using Surface = FootStepsController::Surface;
using Gait = FootStepsController::Gait;

// Off the terrain the tag decides, and on it the layer does: layer 1 is grass even with the tag
// "Concrete". Untagged floors sound like concrete, while an unknown tag or layer gives no surface.
TEST(FootstepSurface, TagsAndTerrainLayersPickTheSurface) {
  struct Case {
    bool onTerrain;
    int layer;
    const char* tag;
    Surface expected;
  } cases[] = {
      {false, 0, "Untagged", Surface::Concrete},
      {false, 0, "Concrete", Surface::Concrete},
      {false, 0, "Wood", Surface::Wood},
      {false, 0, "Dirt", Surface::Dirt},
      {false, 0, "Grass", Surface::Grass},
      {false, 0, "Metal", Surface::None},
      {false, 0, "", Surface::None},          // nothing touched yet
      {true, 0, "Grass", Surface::Concrete},  // the river's stones
      {true, 1, "Concrete", Surface::Grass},
      {true, 2, "Grass", Surface::Dirt},
      {true, 3, "Grass", Surface::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.onTerrain ? " on terrain layer " : " layer ") +
                 std::to_string(c.layer));
    EXPECT_EQ(FootStepsController::SurfaceOf(c.onTerrain, c.layer, Name(c.tag)), c.expected);
  }
}

TEST(FootstepGait, SpeedBoundsAreExclusive) {
  FootStepsController steps;
  // The gaps are deliberate cases: 0.5 and 8.0 sit on a bound and have no gait, and 2.5 lies
  // between crouching and walking. The default sprint of 7 still counts as a walk.
  const std::pair<float, Gait> cases[] = {
      {0.0f, Gait::None},   {0.5f, Gait::None}, {0.6f, Gait::Crouch},
      {2.0f, Gait::Crouch}, {2.5f, Gait::None}, {4.0f, Gait::Walk},
      {7.0f, Gait::Walk},   {8.0f, Gait::None}, {9.0f, Gait::Run},
  };
  for (auto [speed, gait] : cases) EXPECT_EQ(steps.GaitOf(speed), gait) << "speed " << speed;
}

class FootstepsTest : public PlayerTest {
 protected:
  FootStepsController& Steps(PlayerController& player) {
    return *player.Owner().GetBehaviour<FootStepsController>();
  }
};

// Three seconds on a floor of the given tag: crouching paces 0.7 s, walking and the default
// sprint (7, under the run bound of 8) both 0.45 s; metal and standing still are silent.
TEST_F(FootstepsTest, StepsFollowTheGaitAndTheFloor) {
  struct Case {
    const char* name;
    const char* floorTag;
    int stance;
    const char* button;
    float v;
    // Fits a first step at once and one more per pace: at 0, 0.45 and on to 2.7 s makes 7, at 0,
    // 0.7 and on to 2.8 s makes 5.
    int expected;
  } cases[] = {
      {"walking on wood", "Wood", PlayerController::kStanding, nullptr, 1, 7},
      {"sprinting on concrete", "Concrete", PlayerController::kStanding, "Sprint", 1, 7},
      {"crouching on dirt", "Dirt", PlayerController::kCrouched, nullptr, 1, 5},
      {"standing on grass", "Grass", PlayerController::kStanding, nullptr, 0, 0},
      {"walking on metal", "Metal", PlayerController::kStanding, nullptr, 1, 0},
      {"crawling on wood", "Wood", PlayerController::kProne, nullptr, 1, 0},
  };
  float x = -60.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The floors stay in the world, so each case gets its own, from x = -40 to 60. Blocks 10 m
    // wide, 20 m apart, leave a gap between surfaces.
    x += 20.0f;
    Block("Floor", Vec3(x, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 60.0f)).tag = Name(c.floorTag);
    // The block reaches from z = -30 to 30. Three seconds at 7 m/s are 21 m, which ends near z =
    // 1, still on it.
    PlayerController& player = SpawnPlayer(Vec3(x, kRestHeight, -20.0f));
    player.state = c.stance;
    Frames(60);
    FootStepsController& steps = Steps(player);
    const int before = steps.stepsPlayed;
    if (c.button) Press(c.button);
    Axis("Vertical", c.v);
    Frames(180);
    // One step of tolerance, as the moment the speed enters a gait shifts the count.
    EXPECT_NEAR(steps.stepsPlayed - before, c.expected, 1);
    if (c.button) Press(c.button, false);
    // An axis keeps its value, so the next case's player would otherwise walk while it settles.
    Axis("Vertical", 0);
    world.DestroyImmediate(player.Owner());
  }
}

TEST_F(FootstepsTest, ALandingThudsTwiceOnTheSurfaceItLandsOn) {
  for (const char* tag : {"Wood", "Metal"}) {
    SCOPED_TRACE(tag);
    Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f)).tag = Name(tag);
    PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
    Frames(30);
    FootStepsController& steps = Steps(player);
    const int before = steps.stepsPlayed;
    Tap("Jump");
    // A second and a half, long enough for the jump, the landing and both thuds.
    Frames(90);
    // On wood: the step of the feet meeting the floor at falling speed, then the two thuds.
    EXPECT_EQ(steps.stepsPlayed - before, std::string(tag) == "Wood" ? 3 : 0);
    world.DestroyImmediate(player.Owner());
    // Both floors are built in the same place, so the wooden one must go before the metal one is
    // tested.
    for (SceneObject* floor : world.FindAllWithTag(Name(tag))) world.DestroyImmediate(*floor);
  }
}

}  // namespace
