#include "EnemyFixture.h"
#include "engine/nav/PathFollowing.h"
#include "engine/physics/CharacterController.h"
#include "game/enemies/BeastAI.h"
#include "game/enemies/BeastDamage.h"
#include "game/player/PlayerController.h"

namespace {

// Stands in for the player: a body the sight line meets, a stance to read, and a record of
// every bite. Its controller is switched off so the stance stays as the test sets it.
class BiteRecorder : public Behaviour {
 public:
  std::vector<float> bites;
  void ApplyDamage(float amount) { bites.push_back(amount); }
  static void Reflect(ClassBuilder<BiteRecorder>& c) {
    c.Operation<&BiteRecorder::ApplyDamage>("ApplyDamage");
  }
};

class BeastTest : public EnemyWorldTest {
 protected:
  static constexpr float kStandInHeight = 0.9f;
  BeastTest() {
    RegisterClass<BiteRecorder>("BiteRecorder");
    FloorWithNavMesh();
    SceneObject& player = world.CreateObject("PlayerController");
    player.tag = Tags::Player;
    player.transform.SetPosition(Vec3(0.0f, kStandInHeight, 0.0f));
    player.AddBehaviour<CharacterController>()->height = 1.8f;
    stance = player.AddBehaviour<PlayerController>();
    stance->SetEnabled(false);
    bites = player.AddBehaviour<BiteRecorder>();
    fallback = &world.CreateObject("Fallback");
    fallback->transform.SetPosition(Vec3(20.0f, 0.0f, 20.0f));
  }
  // A beast of `kind` this far south of the player, facing it, with its own attack set.
  AStarBeastAINew& Beast(const char* kind, float distance, int choice = -1) {
    SceneObject& body = Spawn(kind, Vec3(0.0f, 0.6f, -distance));
    auto* ai = body.GetBehaviour<AStarBeastAINew>();
    // The attack choice changes during a forced charge and must come back afterwards, so both
    // fields start out the same. A negative choice leaves the template's own values alone, which
    // the spitter test relies on.
    if (choice >= 0) ai->attackChoice = ai->tempAttackChoice = choice;
    ai->backUpPoints = fallback;
    return *ai;
  }
  // Runs frames until the beast reaches `event` (or the time runs out); the seconds it took.
  float Until(const AStarBeastAINew& beast, int event, float limit = 6.0f) {
    // Running out of time is not reported as a failure: the result is then about the limit, so a
    // caller that depends on the event must check it. If the event already matches, no frame runs.
    float waited = 0.0f;
    while (beast.event != event && waited < limit) {
      Frames(1);
      waited += kFrame;
    }
    return waited;
  }
  PlayerController* stance = nullptr;
  BiteRecorder* bites = nullptr;
  SceneObject* fallback = nullptr;
};

TEST_F(BeastTest, StandingPlayersGetTheBeastsOwnAttackCrouchingOrProneOnesTheCharge) {
  struct Case {
    int choice;
    int stance;
    int attack;
  };
  // Each case is choice, stance, expected attack. Stance 0 keeps the beast's own choice, while 1
  // and 2 turn it into attack 3.
  for (Case c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{3, 0, 3}, Case{1, 1, 3}, Case{2, 2, 3}}) {
    SCOPED_TRACE(testing::Message() << "choice " << c.choice << " stance " << c.stance);
    stance->state = c.stance;
    AStarBeastAINew& beast = Beast("Beast", 5.0f, c.choice);
    Until(beast, 1);
    ASSERT_EQ(beast.event, 1) << "a player in range and in sight is attacked";
    EXPECT_FALSE(beast.aipath->canMove) << "it stops to snarl";
    float snarl = Until(beast, 2);
    // Time is measured in whole frames, so the snarl may come out a frame or two off.
    EXPECT_NEAR(snarl, 0.7f, 2 * kFrame);
    EXPECT_EQ(beast.attackChoice, c.attack);
    // A beast whose own choice is 3 is left out, since its charge is not a forced one.
    if (c.attack == 3 && c.choice != 3) {
      EXPECT_FLOAT_EQ(beast.tempAttackTime, 1.3f) << "a forced charge runs 1.3 s";
    }
    Until(beast, 0);
    EXPECT_EQ(beast.attackChoice, c.choice) << "after the attack its own choice is back";
    // The next case spawns at the same spot, so this beast has to be gone first.
    world.Destroy(beast.Owner());
    Frames(1);
  }
}

TEST_F(BeastTest, AfterAnAttackItRunsToItsFallbackPointForTwoSeconds) {
  AStarBeastAINew& beast = Beast("Beast", 5.0f, 3);
  // Waiting for 2 first matters: the event is 0 before the attack as well, so waiting for 0 alone
  // would return at once.
  Until(beast, 2);
  Until(beast, 0);
  // Out of reach now, so no second attack cuts in.
  stance->Owner().transform.SetPosition(Vec3(0.0f, kStandInHeight, 30.0f));
  PathFollower& follower = *beast.aipath;
  EXPECT_EQ(follower.target.Get(), fallback);
  EXPECT_FLOAT_EQ(follower.speed, beast.runAwaySpeed);
  EXPECT_TRUE(follower.canMove);
  // 1.9 s and then 0.2 s more check both sides of the two second mark.
  Seconds(1.9f);
  EXPECT_EQ(follower.target.Get(), fallback);
  Seconds(0.2f);
  EXPECT_EQ(follower.target->name, "PlayerController") << "the hunt resumes";
  EXPECT_FLOAT_EQ(follower.speed, beast.normalSpeed);
}

TEST_F(BeastTest, AChargeBitesOnceWithinReachAndAShortOneFromAfarBitesNothing) {
  AStarBeastAINew& close = Beast("Beast", 3.0f, 3);
  // A long charge leaves time for several bites, so a single one shows the limit of one per
  // attack.
  close.attackTime = 2.0f;
  Until(close, 2);
  Until(close, 0);
  ASSERT_EQ(bites->bites.size(), 1u);
  EXPECT_GE(bites->bites[0], close.minDamage);
  EXPECT_LE(bites->bites[0], close.maxDamage);
  world.Destroy(close.Owner());
  Frames(1);

  AStarBeastAINew& far = Beast("Beast", 6.5f, 3);
  far.attackTime = 0.2f;  // 0.1 s at charging speed: two metres
  Until(far, 2);
  Until(far, 0);
  // The record still holds the first beast's bite, so a count of 1 means this one added none.
  EXPECT_EQ(bites->bites.size(), 1u) << "no second bite";
}

TEST_F(BeastTest, ASpitterLaunchesExactlyOneProjectilePerAttack) {
  AStarBeastAINew& spitter = Beast("Spitter", 8.0f);
  ASSERT_EQ(spitter.attackChoice, 2);
  auto spits = [&] { return int(world.FindAll<BeastSpit>().size()); };
  Until(spitter, 2);
  EXPECT_EQ(spits(), 0);
  Until(spitter, 0);
  EXPECT_EQ(spits(), 1);
  // Long enough for a launch on every frame to show up, yet checked before the spit has had a full
  // second to fly.
  Frames(10);
  EXPECT_EQ(spits(), 1) << "one per attack, not one per frame";
  Seconds(1.0f);
  EXPECT_FALSE(bites->bites.empty()) << "the spit flew to the player and hit";
}

TEST_F(BeastTest, APlayerBehindAWallIsFollowedNotAttacked) {
  Block("Wall", Vec3(0.0f, 1.5f, -2.0f), Vec3(6.0f, 3.0f, 0.4f));
  // The fixture cut its nav mesh before this wall existed, so it is built again to lead the path
  // around it.
  BuildNavMesh();
  AStarBeastAINew& beast = Beast("Beast", 5.0f, 1);
  Seconds(0.5f);
  EXPECT_EQ(beast.event, 0) << "in range but out of sight";
  EXPECT_TRUE(beast.aipath->canMove);
  EXPECT_EQ(beast.aipath->target->name, "PlayerController");
}

TEST_F(BeastTest, ABeastCutOffFromThePlayerKeepsWalkingRoundsAndStaysOnTheGround) {
  // The player stands on a roof no path leads up to.
  Block("House", Vec3(0.0f, 2.0f, 0.0f), Vec3(6.0f, 4.0f, 6.0f));
  BuildNavMesh();
  // The block is 4 high and centred at 2, so its roof is at 4.
  stance->Owner().transform.SetPosition(Vec3(0.0f, 4.0f + kStandInHeight, 0.0f));
  AStarBeastAINew& beast = Beast("Beast", 14.0f, 1);
  // With no reach the beast starts no attack, and only its walking is measured.
  beast.attackRange = 0.0f;
  Seconds(2.0f);
  Vec3 before = beast.GetTransform().Position();
  float travelled = 0.0f;
  for (int i = 0; i < 8; ++i) {
    Seconds(1.0f);
    Vec3 now = beast.GetTransform().Position();
    // Adding up the distance for each second counts walking in rounds, which a single measure from
    // start to end would miss.
    travelled += Math::Distance(before, now);
    before = now;
    EXPECT_GT(now.y, 0.3f) << "it never falls through the floor";
  }
  EXPECT_GT(travelled, 8.0f) << "it does not stand frozen";
  EXPECT_LT(Math::Distance(before, Vec3(0.0f, before.y, 0.0f)), 14.0f) << "it stays near";
}

}  // namespace
