#include "EnemyFixture.h"
#include "engine/nav/PathFollowing.h"
#include "engine/physics/CharacterController.h"
#include "game/enemies/EnemyDamage.h"
#include "game/enemies/ZombieAI.h"
#include "game/player/HealthControllerPlayer.h"

namespace {

// Stands in for the player where each blow must be seen on its own.
class BlowRecorder : public Behaviour {
 public:
  std::vector<float> blows;
  void ApplyDamage(float amount) { blows.push_back(amount); }
  static void Reflect(ClassBuilder<BlowRecorder>& c) {
    // Published by name because the blow arrives as a message; the recorder shares no type with
    // the real health controller.
    c.Operation<&BlowRecorder::ApplyDamage>("ApplyDamage");
  }
};

class ZombiePursuitTest : public EnemyWorldTest {
 protected:
  ZombiePursuitTest() {
    RegisterClass<BlowRecorder>("BlowRecorder");
    FloorWithNavMesh();
  }
  HealthControllerPlayer& Player(const Vec3& at = Vec3(0.0f, kPlayerHeight, 0.0f)) {
    return *Spawn("Player", at).GetBehaviour<HealthControllerPlayer>();
  }
  // Yaw 0 looks along +z, so a zombie placed at positive z needs 180 to face a player at the
  // origin.
  AstarZombieNew& Zombie(const Vec3& at, float yaw = 0.0f) {
    return *Spawn("Zombie", at, yaw).GetBehaviour<AstarZombieNew>();
  }
};

TEST_F(ZombiePursuitTest, FollowsThePlayerAlongItsPathAndStrikes) {
  HealthControllerPlayer& player = Player();
  AstarZombieNew& zombie = Zombie(Vec3(3.0f, kZombieHeight, 12.0f), 180.0f);
  // The start is about 12.4 m off, so this time covers both the walk and at least one blow.
  Seconds(9.0f);
  EXPECT_LT(Math::Distance(zombie.GetTransform().Position(), player.GetTransform().Position()),
            zombie.attackRange);
  EXPECT_LT(player.hitPoints, 200.0f);
  EXPECT_EQ(Log::CountAtLevel(LogLevel::Error), 0);
}

TEST_F(ZombiePursuitTest, ThePlayerExactlyAtAttackRangeIsNotAttacked) {
  struct Case {
    float distance;
    bool attacks;
  };
  // The comparison is strict: 2.0 m with a range of 2.0 is still out of reach, 1.99 m is within
  // it.
  for (Case c : {Case{2.0f, false}, Case{1.99f, true}}) {
    SCOPED_TRACE(c.distance);
    HealthControllerPlayer& player = Player(Vec3(c.distance * 10.0f, kPlayerHeight, 0.0f));
    // Level with the player, so the distance is all across.
    AstarZombieNew& zombie =
        Zombie(player.GetTransform().Position() + Vec3(0.0f, 0.0f, c.distance), 180.0f);
    zombie.attackRange = 2.0f;
    // One frame is enough to decide, and a longer run would let the zombie walk into range and
    // blur the boundary.
    Frames(1);
    EXPECT_EQ(zombie.inAttck, c.attacks);
    EXPECT_FLOAT_EQ(zombie.aipath->speed, c.attacks ? 0.0f : zombie.movementSpeed);
    world.Destroy(player.Owner());
    world.Destroy(zombie.Owner());
    // Lets the destruction finish, so the next pair does not meet this one.
    Frames(1);
  }
}

TEST_F(ZombiePursuitTest, AtZeroHealthItStaysAndStaresBelowZeroItWalksOff) {
  SceneObject& elsewhere = world.CreateObject("Elsewhere");
  elsewhere.transform.SetPosition(Vec3(15.0f, 0.0f, 15.0f));
  struct Case {
    float health;
    bool stays;
  };
  // Both cases switch the path to the other target and strike no blow. They differ in the feet: at
  // exactly 0 the speed drops to 0 and the zombie turns to the player, at -5 it keeps its movement
  // speed.
  for (Case c : {Case{0.0f, true}, Case{-5.0f, false}}) {
    SCOPED_TRACE(c.health);
    HealthControllerPlayer& player = Player();
    // Written straight to the field, so the player's own damage handling plays no part.
    player.hitPoints = c.health;
    // Close by and facing away.
    AstarZombieNew& zombie = Zombie(Vec3(0.0f, kZombieHeight, 1.4f));
    zombie.otherTarget = &elsewhere;
    Seconds(1.5f);
    EXPECT_EQ(zombie.aipath->target.Get(), &elsewhere);
    EXPECT_FALSE(zombie.inAttck) << "it never strikes";
    EXPECT_FLOAT_EQ(zombie.attackTime, 0.0f);
    EXPECT_FLOAT_EQ(zombie.aipath->speed, c.stays ? 0.0f : zombie.movementSpeed);
    Vec3 toPlayer =
        Math::Normalized(player.GetTransform().Position() - zombie.GetTransform().Position());
    toPlayer.y = 0.0f;
    if (c.stays) {
      // The vector is at most 1 long once its height is dropped, so a dot product above 0.9 means
      // within about 26 degrees.
      EXPECT_GT(Math::Dot(zombie.GetTransform().Forward(), toPlayer), 0.9f) << "it faces them";
    }
    world.Destroy(player.Owner());
    world.Destroy(zombie.Owner());
    Frames(1);
  }
}

TEST_F(ZombiePursuitTest, TwoZombiesStrikeIndependently) {
  SceneObject& target = world.CreateObject("Decoy");
  // The decoy has the player's tag and a recorder but no health controller, which is enough to be
  // chased and struck.
  target.tag = Tags::Player;
  target.transform.SetPosition(Vec3(0.0f, kZombieHeight, 0.0f));
  auto* recorder = target.AddBehaviour<BlowRecorder>();
  for (float side : {-1.0f, 1.0f}) {
    AstarZombieNew& zombie = Zombie(Vec3(1.2f * side, kZombieHeight, 0.0f));
    zombie.minDamage = 5.0f;
    zombie.maxDamage = 10.0f;
  }
  // Long enough for the first blow of both zombies and too short for a second, hence exactly two
  // entries.
  Seconds(0.45f);
  ASSERT_EQ(recorder->blows.size(), 2u);
  for (float blow : recorder->blows) {
    EXPECT_GE(blow, 5.0f);
    EXPECT_LE(blow, 10.0f);
  }
  EXPECT_NE(recorder->blows[0], recorder->blows[1]) << "each blow draws its own amount";
}

TEST_F(ZombiePursuitTest, AKilledZombieLandsNoBlow) {
  HealthControllerPlayer& player = Player();
  AstarZombieNew& zombie = Zombie(Vec3(0.0f, kZombieHeight, 1.4f), 180.0f);
  // By now the attack has begun but its blow has not landed; the kill has to fall in that gap.
  Frames(2);
  ASSERT_TRUE(zombie.inAttck);
  zombie.Owner().GetBehaviour<EnemyDamageNew>()->ApplyDamage(1000.0f);
  // Well past the 0.45 s within which a living zombie's blow lands in the test above.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(player.hitPoints, 200.0f);
}

// --- AstarAI ---

class AstarAITest : public ZombiePursuitTest {
 protected:
  AstarAI& Walker(const Vec3& target) {
    SceneObject& walker = world.CreateObject("Walker");
    walker.transform.SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    walker.SetActive(false);  // woken once its destination is set
    // Half of this, 0.9, is the height of the centre when standing on the floor, which the arrival
    // check relies on.
    walker.AddBehaviour<CharacterController>()->height = 1.8f;
    walker.AddBehaviour<Seeker>();
    auto* ai = walker.AddBehaviour<AstarAI>();
    ai->targetPosition = target;
    walker.SetActive(true);
    return *ai;
  }
};

TEST_F(AstarAITest, WalksItsOnePathToTheEnd) {
  AstarAI& ai = Walker(Vec3(0.0f, 0.0f, 8.0f));
  Seconds(6.0f);
  // The count of one shows a single path request; the word at the end of the line is the error
  // flag.
  EXPECT_EQ(LogCount("Yey, we got a path back. Did it have an error? False"), 1);
  EXPECT_TRUE(ai.hasPath);
  EXPECT_GT(LogCount("End Of Path Reached"), 0);
  // The walker stops once within its waypoint distance of the end, so that distance plus 0.2 m of
  // slack is allowed.
  EXPECT_LT(Math::Distance(ai.GetTransform().Position(), Vec3(0.0f, 0.9f, 8.0f)),
            ai.nextWaypointDistance + 0.2f);
}

TEST_F(AstarAITest, AnErroredPathLeavesItStill) {
  AstarAI& ai = Walker(Vec3(500.0f, 0.0f, 500.0f));
  Seconds(3.0f);
  EXPECT_EQ(LogCount("Yey, we got a path back. Did it have an error? True"), 1);
  EXPECT_FALSE(ai.hasPath);
  EXPECT_TRUE(ai.seeker->IsDone()) << "and it asks no more";
  Vec3 at = ai.GetTransform().Position();
  // Height is left out because the walker starts at y = 1 and may settle onto the floor.
  EXPECT_LT(glm::length(Vec2(at.x, at.z)), 1e-3f);
  EXPECT_EQ(LogCount("End Of Path Reached"), 0);
}

}  // namespace
