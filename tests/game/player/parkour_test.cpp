#include "game/player/Parkour.h"
#include "PlayerFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapons/ScriptWeapon.h"

namespace {

class ParkourTest : public PlayerTest {
 protected:
  ParkourTest() { Floor(); }

  // A solid obstacle standing on the floor with a mark volume over it, tall enough for the
  // probe at the player's middle to meet.
  SceneObject& Obstacle(float z, const Vec3& size, const Vec3& end, bool vault) {
    SceneObject& solid = Block("Obstacle", Vec3(0.0f, size.y * 0.5f, z), size);
    const float markHeight = std::max(size.y, 1.6f);
    SceneObject& mark = Block("ParkourMark", Vec3(0.0f, markHeight * 0.5f, z),
                              Vec3(size.x, markHeight, size.z), true);
    mark.layer = 11;
    mark.transform.SetParent(&solid.transform, true);
    auto* config = mark.AddBehaviour<ParkourConfigNew>();
    config->endPosition = end;
    config->climbOver = vault;
    return solid;
  }
  PlayerController& Player(float yaw = 0.0f) {
    // Turned as it is made: the look keeps the yaw it starts with.
    SceneObject& rig = world.Instantiate(*world.Template("Player"), Vec3(0.0f, kRestHeight, 0.0f),
                                         Math::Euler(0.0f, yaw, 0.0f));
    PlayerController& player = *rig.GetBehaviour<PlayerController>();
    SceneObject& gun = world.Instantiate(*world.Template("WeaponPistol"));
    gun.transform.SetParent(&Part(player, kWeaponRoll).transform, false);
    gun.GetBehaviourInChildren<ScriptWeapon>(true)->SelectWeapon();
    Frames(30);
    return player;
  }
  // Holds Space for a moment, then waits for the move and the landing crouch to be over.
  void HoldSpace() {
    Press("Space");
    Frames(5);
    Press("Space", false);
    Frames(120);
  }
  static constexpr const char* kWeaponRoll =
      "MouseControl/CameraKick/ShakePivot/CameraRun/CameraBob/WeaponCamera/WeaponKick/"
      "WeaponHolder/WeaponSway/WeaponRoll";
  // The arms come with the gun in hand.
  static constexpr const char* kHands = "Pistol/Sway/Kick/Gun/Weapon/Arms";
  static ParkourControllerNew& Parkour(PlayerController& player) {
    return *player.Owner().GetBehaviour<ParkourControllerNew>();
  }
};

TEST_F(ParkourTest, VaultAndClimbEndWhereTheMarkSaysFacingTheObstacle) {
  struct Case {
    const char* name;
    Vec3 size, end;
    bool vault;
    float yaw;
    Vec3 expected;  // where the player rests afterwards
  } cases[] = {
      {"vault over a low wall", {3, 1, 0.4f}, {0, 0, 2.0f}, true, 0, {0, kRestHeight, 2.0f}},
      {"vault taken at an angle turns square to it",
       {3, 1, 0.4f},
       {0, 0, 2.0f},
       true,
       25,
       {0, kRestHeight, 2.0f}},
      {"climb onto a box", {3, 1.5f, 2}, {0, 1.6f, 1.0f}, false, 0, {0, 1.5f + kRestHeight, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& obstacle = Obstacle(0.7f + c.size.z * 0.5f, c.size, c.end, c.vault);
    PlayerController& player = Player(c.yaw);
    HoldSpace();
    const Vec3 at = player.GetTransform().Position();
    EXPECT_NEAR(at.x, c.expected.x, 0.05f);
    EXPECT_NEAR(at.y, c.expected.y, 0.1f);
    EXPECT_NEAR(at.z, c.expected.z, 0.05f);
    EXPECT_NEAR(Math::Angle(player.GetTransform().Rotation(), Math::kIdentity), 0.0f, 0.5f);
    EXPECT_TRUE(player.IsEnabled());
    EXPECT_EQ(player.state, PlayerController::kStanding);
    EXPECT_FALSE(Parkour(player).climbing);
    // The legs, the shadow and the hands are shown again.
    for (const char* part : {"Body/Hips/LegL/ThighL", "ShadowBody/Hips/Spine/Torso"})
      EXPECT_TRUE(Part(player, part).GetBehaviour<MeshRenderer>()->IsEnabled()) << part;
    Transform* hands = Part(player, kWeaponRoll).transform.Find(kHands);
    ASSERT_NE(hands, nullptr);
    EXPECT_TRUE(hands->Owner().GetBehaviour<MeshRenderer>()->IsEnabled());
    world.DestroyImmediate(player.Owner());
    world.DestroyImmediate(obstacle);
  }
}

TEST_F(ParkourTest, JumpDoesNothingWithoutAMarkAheadWhileStanding) {
  struct Case {
    const char* name;
    bool marked;
    float yaw;
    int stance;
  } cases[] = {
      {"crouched", true, 0, PlayerController::kCrouched},
      {"a plain wall", false, 0, PlayerController::kStanding},
      {"the mark behind", true, 180, PlayerController::kStanding},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& obstacle = c.marked ? Obstacle(1.0f, Vec3(3, 1, 0.4f), Vec3(0, 0, 2), true)
                                     : Block("Wall", Vec3(0.0f, 0.5f, 1.0f), Vec3(3, 1, 0.4f));
    PlayerController& player = Player(c.yaw);
    player.state = c.stance;
    Frames(60);
    HoldSpace();
    EXPECT_NEAR(player.GetTransform().Position().z, 0.0f, 0.05f);
    EXPECT_FALSE(Parkour(player).climbing);
    world.DestroyImmediate(player.Owner());
    world.DestroyImmediate(obstacle);
  }
}

// A mark whose end is inside a wall, or past one standing behind the obstacle, is refused: the
// player stays where they were and the log says why, once.
TEST_F(ParkourTest, AMoveIntoOrPastAWallIsRefused) {
  struct Case {
    const char* name;
    float wallZ, wallDepth;
  } cases[] = {
      {"end inside a wall", 2.0f, 1.0f},
      {"end beyond a thin wall", 1.6f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    SceneObject& obstacle = Obstacle(1.0f, Vec3(3, 1, 0.4f), Vec3(0, 0, 2.2f), true);
    SceneObject& wall = Block("Wall", Vec3(0.0f, 2.0f, c.wallZ), Vec3(3, 4, c.wallDepth));
    PlayerController& player = Player();
    HoldSpace();
    EXPECT_NEAR(player.GetTransform().Position().z, 0.0f, 0.05f);
    EXPECT_TRUE(player.IsEnabled());
    int refusals = 0;
    for (const LogLine& line : Log::Lines())
      refusals += line.text.find("Parkour refused at Obstacle/ParkourMark") == 0;
    EXPECT_EQ(refusals, 1);
    world.DestroyImmediate(player.Owner());
    world.DestroyImmediate(obstacle);
    world.DestroyImmediate(wall);
  }
}

}  // namespace
