/*
 * Exercises the player controller in a small built world: walking speeds by stance, sliding,
 * falls, the parachute, jumping, low ceilings, eye height and ladders. Tests place blocks and a
 * player, feed input through Axis, Press and Tap, step frames and then read the controller's
 * state, velocity or position. Table-driven tests usually spawn a new player for each case and
 * destroy it afterwards, and input that is held has to be released by hand, or it would carry over
 * into the next case. Frame counts are based on 60 frames a second.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "PlayerFixture.h"
#include "engine/store/Store.h"
#include "game/flow/LevelManager.h"
#include "game/player/Ladders.h"

namespace {

class MovementTest : public PlayerTest {
 protected:
  MovementTest() { Floor(); }
  static float HorizontalSpeed(const PlayerController& player) {
    Vec3 velocity = player.controller->Velocity();
    return std::hypot(velocity.x, velocity.z);
  }
};

// A progress store in a scratch folder, gone with the test.
struct ScratchProgress {
  ScratchProgress() {
    store.emplace();
    EXPECT_TRUE(store->Open((folder / "progress.db").string()));
    store->MakeCurrent();
  }
  ~ScratchProgress() {
    // Destroys the store first, so that it no longer uses the database file when the folder is
    // deleted.
    store.reset();
    std::filesystem::remove_all(folder);
  }
  // The process id keeps test processes that run at the same time out of each other's folders.
  std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("player-" + std::to_string(getpid()));
  std::optional<Store> store;
};

struct GaitCase {
  const char* name;
  int stance;
  const char* button;  // held, or nullptr
  float h, v;
  float expectedSpeed;
};

TEST_F(MovementTest, GroundSpeedFollowsStanceAndButtons) {
  const GaitCase cases[] = {
      {"walk", PlayerController::kStanding, nullptr, 0, 1, 4},
      {"diagonal walk is no faster", PlayerController::kStanding, nullptr, 1, 1, 4},
      {"sprint runs forward with the stick centred", PlayerController::kStanding, "Sprint", 0, 0,
       7},
      {"aiming walks at crouch speed", PlayerController::kStanding, "Fire2", 0, 1, 2},
      {"crouched", PlayerController::kCrouched, nullptr, 0, 1, 2},
      {"prone", PlayerController::kProne, nullptr, 0, 1, 1},
  };
  // Each case adds 12 before spawning, so the players start on fresh ground at x -28, -16, -4 and
  // so on.
  float x = -40.0f;
  for (const GaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerController& player = SpawnPlayer(Vec3(x += 12.0f, kRestHeight, 0.0f));
    player.state = c.stance;
    Frames(60);  // the eyes settle before a sprint is allowed
    if (c.button) Press(c.button);
    Axis("Horizontal", c.h);
    Axis("Vertical", c.v);
    Frames(30);
    EXPECT_NEAR(HorizontalSpeed(player), c.expectedSpeed, 0.05f);
    // The speed alone has no direction; this makes sure the movement is forward. The diagonal walk
    // still passes, with 4 / sqrt(2), about 2.8 m/s, along z.
    EXPECT_GT(player.controller->Velocity().z, 0.5f);
    if (c.button) Press(c.button, false);
    Axis("Horizontal", 0);
    Axis("Vertical", 0);
    world.DestroyImmediate(player.Owner());
  }
}

TEST_F(MovementTest, AimingKeepsTheWeaponHolderOutOfItsWalk) {
  PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
  auto& holder = *player.walkRunAnim->GetBehaviour<Animation>();
  Frames(10);
  Axis("Vertical", 1);
  Frames(30);
  EXPECT_TRUE(holder.IsPlaying("WalkAnimation"));
  Press("Fire2");
  Frames(30);
  EXPECT_FALSE(holder.IsPlaying("WalkAnimation")) << "aiming moves at crouch speed, no walk";
}

TEST_F(MovementTest, SteepGroundSlidesThePlayerDown) {
  SceneObject& slope = Block("Slope", Vec3(0.0f, 4.0f, 0.0f), Vec3(4.0f, 0.4f, 12.0f));
  slope.transform.SetEulerAngles(Vec3(-55.0f, 0.0f, 0.0f));  // rises towards +z
  // At 55 degrees the top face is 4 + 1.5 * tan(55) + 0.2 / cos(55), about 6.5 m up at z 1.5, so a
  // player centred at 8.5 m drops a short way onto it.
  PlayerController& player = SpawnPlayer(Vec3(0.0f, 8.5f, 1.5f));
  Frames(40);
  EXPECT_TRUE(player.sliding);
  EXPECT_LT(player.moveDirection.z, -5.0f) << "down the slope, away from its top";
  float before = player.GetTransform().Position().z;
  Frames(20);
  EXPECT_LT(player.GetTransform().Position().z, before - 1.0f);
}

struct FallCase {
  const char* name;
  float height;
  int stance;
  bool kicks;
};

// A landing kicks the camera only inside a band of fall distances. Too short a drop gives nothing,
// too long a one counts as a hard fall without the kick, and the upper limit is lower when prone,
// which is why the same 8 m gives different results.
TEST_F(MovementTest, LandingsKickOnlyBetweenAHopAndAHardFall) {
  const FallCase cases[] = {
      {"12 m standing: hard fall, no effect", 12.0f, PlayerController::kStanding, false},
      {"8 m standing: a landing", 8.0f, PlayerController::kStanding, true},
      {"8 m prone: over the prone threshold", 8.0f, PlayerController::kProne, false},
      {"0.1 m: nothing", 0.1f, PlayerController::kStanding, false},
      {"0.6 m: a landing", 0.6f, PlayerController::kStanding, true},
  };
  float x = -40.0f;
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerController& player = SpawnPlayer(Vec3(x += 12.0f, kRestHeight + c.height, 0.0f));
    player.state = c.stance;
    float largestKick = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
      Frames(1);
      // The kick springs back to rest, so its peak over the fall and landing is kept rather than
      // the final angle.
      largestKick = std::max(largestKick, CameraKickAngle(player));
    }
    ASSERT_TRUE(player.grounded);
    EXPECT_NEAR(player.fallDistance, c.height, 0.15f);
    EXPECT_EQ(largestKick > 1.0f, c.kicks) << "largest kick " << largestKick;
    EXPECT_EQ(Health(player).hitPoints, 200.0f) << "falls never hurt";
    world.DestroyImmediate(player.Owner());
  }
}

struct ParachuteCase {
  const char* name;
  float height;
  int pressFrame;  // frames into the fall
  bool opens;
};

TEST_F(MovementTest, ParachuteNeedsASecondOfFallAndFifteenMetresOfAir) {
  // Frame 30 is half a second into the fall and frame 66 just over one second, so the first case
  // fails on time alone and the second on height alone.
  const ParachuteCase cases[] = {
      {"in the first second", 200.0f, 30, false},
      {"within 15 m of the ground", 20.0f, 66, false},
      {"high and long enough", 200.0f, 66, true},
  };
  float x = -40.0f;
  for (const ParachuteCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerController& player = SpawnPlayer(Vec3(x += 12.0f, kRestHeight + c.height, 0.0f));
    Frames(c.pressFrame);
    Tap("Space");
    Frames(2);
    EXPECT_EQ(player.parachute, c.opens);
    EXPECT_EQ(bool(player.tempParachute), c.opens);
    // The canopy is reached through the player, so it has to go first.
    if (player.tempParachute) world.DestroyImmediate(*player.tempParachute);
    world.DestroyImmediate(player.Owner());
  }
}

TEST_F(MovementTest, TriggerVolumesAreNotGroundForTheParachute) {
  // Its top is some 9 m below the player when the parachute is asked for.
  Block("TallTrigger", Vec3(0.0f, 90.0f, 0.0f), Vec3(4.0f, 180.0f, 4.0f), true);
  // The trigger's top lies at 180 m, inside the 15 m limit at the moment of the tap, while the
  // floor is far below; a probe that counted triggers would refuse the parachute.
  PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight + 200.0f, 0.0f));
  Frames(66);
  Tap("Space");
  Frames(2);
  EXPECT_TRUE(player.parachute);
}

TEST_F(MovementTest, ParachuteGlidesDownAndLetsGoOnLanding) {
  ScratchProgress progress;  // the level reads the chosen level from it
  SceneObject& level = world.CreateObject("LevelManager");
  level.SetActive(false);  // its level table is filled in before it wakes
  auto& manager = *level.AddBehaviour<LevelManager>();
  manager.m_levels.resize(1);
  manager.m_levels[0].MissionStatements = {"Jump."};
  level.SetActive(true);
  PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight + 60.0f, 0.0f));
  Frames(66);
  Tap("Space");
  Frames(30);
  ASSERT_TRUE(player.parachute);
  EXPECT_TRUE(manager.m_levels[0].Parashot) << "the level hears the parachute open";
  EXPECT_NEAR(player.controller->Velocity().y, -10.0f, 0.01f) << "sinks at 10 m/s";
  EXPECT_NEAR(player.controller->Velocity().z, 4.0f, 0.01f) << "glides forward at 4 m/s";
  // A reference taken while the parachute is open, so the canopy can still be followed after the
  // landing; it turns false once the object is destroyed.
  Ref<SceneObject> canopy = player.tempParachute;
  while (!player.grounded && Time::GameTime() < 20.0f) Frames(1);
  Frames(1);
  EXPECT_FALSE(player.parachute);
  EXPECT_EQ(canopy->transform.Parent(), nullptr) << "the canopy drops away";
  EXPECT_EQ(Health(player).hitPoints, 200.0f);
  Frames(160);
  EXPECT_FALSE(canopy) << "and is removed 2.5 s later";
}

TEST_F(MovementTest, HeldJumpButtonJumpsOnce) {
  PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
  Frames(10);
  // Counts the frames on which the player goes from grounded to airborne, comparing each frame
  // with the one before, so one long jump counts once.
  auto takeoffs = [&](int frames) {
    int count = 0;
    bool wasGrounded = player.grounded;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      count += wasGrounded && !player.grounded;
      wasGrounded = player.grounded;
    }
    return count;
  };
  Press("Jump");
  // Three seconds leave time to land with the button still held, when a second jump would show.
  EXPECT_EQ(takeoffs(180), 1);
  Press("Jump", false);
  Frames(1);
  Press("Jump");
  EXPECT_EQ(takeoffs(60), 1) << "one released frame allows the next jump";
}

struct CeilingCase {
  const char* name;
  int stance;
  const char* button;
  int expected;
};

TEST_F(MovementTest, LowCeilingRefusesStandingUp) {
  // The slab's underside is 1.6 m up: room to crouch, not to stand.
  Block("Slab", Vec3(0.0f, 1.75f, 0.0f), Vec3(6.0f, 0.3f, 6.0f));
  const CeilingCase cases[] = {
      {"crouched -> standing refused", PlayerController::kCrouched, "Crouch",
       PlayerController::kCrouched},
      {"prone -> crouched allowed", PlayerController::kProne, "Crouch",
       PlayerController::kCrouched},
      {"prone -> standing refused", PlayerController::kProne, "GoProne", PlayerController::kProne},
      {"jump stands nobody up", PlayerController::kCrouched, "Jump", PlayerController::kCrouched},
  };
  for (const CeilingCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
    player.state = c.stance;
    Frames(30);
    Tap(c.button);
    Frames(30);
    EXPECT_NEAR(player.distanceToObstacle, 1.15f, 0.1f);
    EXPECT_EQ(player.state, c.expected);
    world.DestroyImmediate(player.Owner());
  }
  // A control away from the slab, which covers only x -3 to 3: the same press stands the player up
  // here, so the refusals come from the ceiling.
  PlayerController& outside = SpawnPlayer(Vec3(20.0f, kRestHeight, 0.0f));
  outside.state = PlayerController::kCrouched;
  Frames(30);
  Tap("Crouch");
  Frames(1);
  EXPECT_EQ(outside.state, PlayerController::kStanding) << "in the open the player stands";
}

TEST_F(MovementTest, CrouchedEyesSettleOnTheCrouchHeight) {
  PlayerController& player = SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
  // The crouch height is approached once from above and once from below, and the near-exact
  // comparison demands that the eyes arrive rather than stop close by.
  for (int from : {PlayerController::kStanding, PlayerController::kProne}) {
    player.state = from;
    Frames(60);
    player.state = PlayerController::kCrouched;
    Frames(60);
    EXPECT_FLOAT_EQ(player.cameraGO->transform.LocalPosition().y, player.crouchHeight);
  }
}

struct StillCase {
  const char* name;
  int stance;
  float slope;  // degrees of the ground under the player
};

TEST_F(MovementTest, IdleEyesHoldTheirHeightFrameToFrame) {
  // A gentle ramp rising towards +z; its top surface is 1.2 m up under its centre.
  constexpr float kRampSlope = 17.0f;
  SceneObject& ramp = Block("Ramp", Vec3(30.0f, 1.0f, 0.0f), Vec3(6.0f, 0.4f, 12.0f));
  ramp.transform.SetEulerAngles(Vec3(-kRampSlope, 0.0f, 0.0f));
  const StillCase cases[] = {
      {"standing on flat ground", PlayerController::kStanding, 0.0f},
      {"standing on a gentle slope", PlayerController::kStanding, kRampSlope},
      {"crouched", PlayerController::kCrouched, 0.0f},
      {"prone", PlayerController::kProne, 0.0f},
  };
  float x = -40.0f;
  for (const StillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 start(x += 12.0f, kRestHeight, 0.0f);
    if (c.slope > 0.0f) {
      // Just above rest: the lower sphere (0.5 m and the 0.08 m skin) clears the tilted top by
      // its radius along the normal, the body's centre is 0.5 m above that sphere's.
      const float cosine = std::cos(c.slope * Math::kDeg2Rad);
      // With a 17 degree slope the top is 1 + 0.2 / 0.956, about 1.21 m, and the start comes to
      // about 2.34 m.
      const float rampTop = 1.0f + 0.2f / cosine;
      start = Vec3(30.0f, rampTop + 0.58f / cosine + 0.5f + 0.02f, 0.0f);
    }
    PlayerController& player = SpawnPlayer(start);
    player.state = c.stance;
    Frames(90);  // the eyes settle on the stance's height
    const Transform& eye = Part(player, kMainCamera).transform;
    float last = eye.Position().y;
    float largestStep = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
      Frames(1);
      // A player who flickers between grounded and airborne would make the eyes twitch, so one
      // airborne frame ends the test.
      ASSERT_TRUE(player.grounded) << "frame " << frame;
      largestStep = std::max(largestStep, std::fabs(eye.Position().y - last));
      last = eye.Position().y;
    }
    EXPECT_LT(largestStep, 0.001f);
    world.DestroyImmediate(player.Owner());
  }
}

struct LadderCase {
  const char* name;
  float cameraPitch;  // positive looks up
  float vertical;
  bool climbsUp;
};

class LadderTest : public MovementTest {
 protected:
  LadderTest() {
    Block("Wall", Vec3(0.0f, 10.0f, 3.0f), Vec3(4.0f, 20.0f, 2.0f));
    // The wall's face is at z 2 and the ladder's trigger fills z 1.2 to 2 in front of it, so
    // players spawned at z 1.2 start in touch with the rungs.
    SceneObject& rungs = Block("Ladder", Vec3(0.0f, 10.0f, 1.6f), Vec3(1.2f, 20.0f, 0.8f), true);
    rungs.tag = Name("Ladder");
    rungs.transform.SetEulerAngles(Vec3(0.0f, 180.0f, 0.0f));  // facing out from the wall
    rungs.AddBehaviour<LadderEntity>();
  }
};

TEST_F(LadderTest, ClimbsByWhereTheCameraLooks) {
  const LadderCase cases[] = {
      {"forward, looking level", 0.0f, 1.0f, true},
      {"forward, looking down", -30.0f, 1.0f, false},
      {"forward, looking up", 30.0f, 1.0f, true},
  };
  for (const LadderCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerController& player = SpawnPlayer(Vec3(0.0f, 8.0f, 1.2f));
    CameraLook(player).rotationY = c.cameraPitch;
    Frames(5);
    ASSERT_TRUE(player.onLadder);
    EXPECT_EQ(player.ladderState, 1) << "latched, waiting for the firearm";
    float startHeight = player.GetTransform().Position().y;
    Axis("Vertical", c.vertical);
    Frames(30);
    Axis("Vertical", 0);
    float climbed = player.GetTransform().Position().y - startHeight;
    EXPECT_EQ(climbed > 0.5f, c.climbsUp) << climbed;
    // Without this a player who never moved would pass the looking-down case, where only a climb
    // of over 0.5 m is ruled out above.
    EXPECT_GT(std::fabs(climbed), 0.5f);
    EXPECT_TRUE(player.onLadder);
    world.DestroyImmediate(player.Owner());
    Frames(2);
  }
}

TEST_F(LadderTest, JumpsOffOnlyWhenFacingAway) {
  PlayerController& player = SpawnPlayer(Vec3(0.0f, 8.0f, 1.2f));
  Frames(5);
  ASSERT_TRUE(player.onLadder);
  Press("Jump");
  Frames(5);
  EXPECT_TRUE(player.onLadder) << "facing the rungs, the jump button does nothing";
  // The button is released and a frame run facing away, so that the next press is a new one.
  Press("Jump", false);
  player.Owner().GetBehaviour<MouseLookNew>()->rotationX = 180.0f;
  Frames(1);
  Press("Jump");
  Frames(1);
  EXPECT_FALSE(player.onLadder);
  Press("Jump", false);
  Frames(10);
  EXPECT_LT(player.controller->Velocity().z, -4.0f) << "off and away from the wall";
}

}  // namespace
