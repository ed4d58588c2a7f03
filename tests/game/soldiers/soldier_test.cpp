/*
 * Runs enemy soldiers in a test world and checks what they see, hear, shoot and throw, and how
 * they die. The usual path is sight, sound or a hit changing the soldier's state, with the combat
 * state then leading to shots, cover or a grenade at the last known position. Tests with walls
 * place them before the floor and navigation mesh, then add the player and soldiers, and then let
 * time run. Outcomes that come and go are collected frame by frame, since a soldier hides and
 * fires in turn.
 */
#include "../enemies/EnemyFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TargetIndicator.h"
#include "game/explosives/HandExplosives.h"
#include "game/flow/LevelManager.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/soldiers/SoldierAI.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHealth.h"
#include "game/soldiers/SoldierSenses.h"
#include "game/ui/ManagerScore.h"
#include "game/weapons/Rockets.h"

namespace {

// Stands in for the explosives' grenade: remembers how it was thrown.
class ThrownProbe : public Behaviour, public ThrowableExplosive {
 public:
  bool thrown = false;
  Vec3 velocity{0.0f};
  // Only records the launch and leaves the object where it is, so a test can work out the flight
  // from that position.
  void Throw(const Vec3& launch, SceneObject&) override {
    thrown = true;
    velocity = launch;
  }
};

class SoldierTest : public EnemyWorldTest {
 protected:
  LevelManager& Level(int killTarget) {
    SceneObject& holder = world.CreateObject("LevelManager");
    holder.SetActive(false);  // woken once its level table is filled
    auto* level = holder.AddBehaviour<LevelManager>();
    Levels row;
    row.EnemyKills = killTarget;
    row.MissionStatements = {"Clear the camp."};
    level->m_levels = {row};
    holder.SetActive(true);
    return *level;
  }
  SoldierAI& Soldier(const Vec3& at, float yaw = 0.0f) {
    return *Spawn("Soldier", at, yaw).GetBehaviour<SoldierAI>();
  }
  HealthControllerPlayer& Player(const Vec3& at) {
    return *Spawn("Player", at + Vec3(0.0f, kPlayerHeight, 0.0f))
                .GetBehaviour<HealthControllerPlayer>();
  }
  static SoldierGun& Gun(SoldierAI& soldier) {
    return *soldier.Owner().GetBehaviourInChildren<SoldierGun>();
  }
};

TEST_F(SoldierTest, KilledTwiceInOneFrameCountsOneKillInTheLevelsOrder) {
  FloorWithNavMesh();
  LevelManager& level = Level(5);
  auto* score = world.CreateObject("ScoreManager").AddBehaviour<ManagerScore>();
  SoldierAI& soldier = Soldier(Vec3(0.0f));
  SceneObject& marker = world.CreateObject("OffScreenMarker");
  auto* indicator = marker.AddBehaviour<TargetIndicator>();
  indicator->AddIndicator(soldier.Owner(), 0);
  Frames(2);

  SceneObject& head = *Bone(soldier.Owner(), "HeadHit");
  // Four deadly calls reach the soldier with no frame between them: two head hits, a hit through
  // the other damage message and a direct Die. Only the first may count, so death has to be
  // recorded at once and not on the next frame.
  SendMessageUpwards(head, Msg::ApplyDamage, 500.0f, Receiver::NotRequired);
  SendMessageUpwards(head, Msg::ApplyDamage, 500.0f, Receiver::NotRequired);
  SendMessageUpwards(*Bone(soldier.Owner(), "SpineHit"), Msg::Damage, 500, Receiver::NotRequired);
  soldier.Owner().GetBehaviour<SoldierHealth>()->Die();
  EXPECT_EQ(level.m_EnemiesKilled, 1);
  EXPECT_EQ(score->finalScore, float(soldier.Owner().GetBehaviour<SoldierHealth>()->killScore))
      << "the kill pays once";
  EXPECT_EQ(indicator->Count(), 0);
  EXPECT_FALSE(soldier.Owner().GetBehaviour<SoldierHealth>()->IsEnabled());
  EXPECT_FALSE(soldier.IsEnabled());
  EXPECT_FALSE(soldier.Owner().GetBehaviour<SoldierAim>()->IsEnabled());
  EXPECT_FALSE(soldier.Owner().GetBehaviour<Animator>()->IsEnabled());
  EXPECT_FALSE(Gun(soldier).IsEnabled());
  auto& spine = Part(soldier.Owner(), "Spine");  // fallen: the parts hang off the root
  // The dead body is handed to physics: the spine stops being kinematic and its hit volume turns
  // from a trigger into a solid collider.
  EXPECT_FALSE(spine.GetBehaviour<Rigidbody>()->isKinematic);
  EXPECT_FALSE(Bone(spine, "SpineHit")->GetBehaviour<Collider>()->isTrigger);
  // Another second shows that no delayed kill is added.
  Seconds(1.0f);
  EXPECT_EQ(level.m_EnemiesKilled, 1);
}

TEST_F(SoldierTest, InTheOpenItSeesThePlayerAndFires) {
  FloorWithNavMesh();
  HealthControllerPlayer& player = Player(Vec3(0.0f, 0.0f, 15.0f));
  SoldierAI& soldier = Soldier(Vec3(0.0f));
  Seconds(5.0f);
  EXPECT_TRUE(soldier.canSeeTarget);
  EXPECT_EQ(soldier.state, SoldierState::Combat);
  EXPECT_GT(Gun(soldier).shotsFired, 3);
  EXPECT_LT(player.hitPoints, 200.0f) << "some of its shots found the player";
  EXPECT_LT(soldier.spread, soldier.spreadStart) << "its aim steadied";
}

TEST_F(SoldierTest, AGrenadierLobsLauncherGrenadesOntoThePlayer) {
  FloorWithNavMesh();
  HealthControllerPlayer& player = Player(Vec3(3.0f, 0.0f, 20.0f));
  SoldierAI& grenadier = *Spawn("SoldierGrenadier", Vec3(0.0f)).GetBehaviour<SoldierAI>();
  SoldierGun& launcher = Gun(grenadier);
  ASSERT_NE(launcher.projectile.Get(), nullptr) << "the launcher, not the rifle, is its gun";
  std::vector<float> blows;
  float before = player.hitPoints;
  for (int i = 0; i < 10 * 60; ++i) {
    Frames(1);
    // Damage is read as the drop in hit points since the last frame, which lets the blows be
    // checked against the range 30 to 40 one by one.
    if (player.hitPoints < before) blows.push_back(before - player.hitPoints);
    before = player.hitPoints;
  }
  EXPECT_GE(launcher.shotsFired, 3);
  ASSERT_FALSE(blows.empty()) << "none of " << launcher.shotsFired << " grenades hit the player";
  for (float blow : blows) {
    EXPECT_GE(blow, 30.0f);
    EXPECT_LE(blow, 40.0f);
  }
  int flying = 0;
  for (LauncherNew* grenade : world.FindAll<LauncherNew>()) flying += grenade->IsActiveAndEnabled();
  EXPECT_LE(flying, 1) << "each grenade is gone once it has hit something";
}

TEST_F(SoldierTest, BehindAWallItDoesNotSeeThePlayer) {
  // The wall stands across the straight line between them, at z 7 and 3 m high, and is in place
  // before the navigation mesh is built.
  Block("Wall", Vec3(0.0f, 1.5f, 7.0f), Vec3(6.0f, 3.0f, 0.5f));
  FloorWithNavMesh();
  HealthControllerPlayer& player = Player(Vec3(0.0f, 0.0f, 15.0f));
  SoldierAI& soldier = Soldier(Vec3(0.0f));
  Seconds(5.0f);
  EXPECT_FALSE(soldier.canSeeTarget);
  EXPECT_EQ(soldier.state, SoldierState::Patrol);
  EXPECT_EQ(Gun(soldier).shotsFired, 0);
  EXPECT_FLOAT_EQ(player.hitPoints, 200.0f);
}

TEST_F(SoldierTest, UnderFireItTakesCoverOutOfThePlayersView) {
  // A wall to hide behind, a cover point on the soldier's side of it.
  Block("Wall", Vec3(4.0f, 1.1f, 11.0f), Vec3(2.0f, 2.2f, 0.4f));
  FloorWithNavMesh();
  SceneObject& spot = world.CreateObject("Cover");
  spot.transform.SetPosition(Vec3(4.0f, 0.0f, 10.2f));
  auto* cover = spot.AddBehaviour<CoverPoint>();
  // The wall reaches 1 m to either side of the cover point, so a 1.6 m step aside clears its end.
  cover->peekDistance = 1.6f;
  Player(Vec3(0.0f, 0.0f, 22.0f));
  SoldierAI& soldier = Soldier(Vec3(0.0f, 0.0f, 6.0f));
  Seconds(1.5f);
  ASSERT_EQ(soldier.state, SoldierState::Combat);
  EXPECT_EQ(cover->occupant.Get(), &soldier);
  bool hid = false, fired = false;
  for (int i = 0; i < 8 * 60; ++i) {
    Frames(1);
    Vec3 at = soldier.GetTransform().Position();
    float fromCover = glm::length(Vec2(at.x - 4.0f, at.z - 10.2f));
    // Being near the point is not enough; the player must be out of sight at the same moment. Both
    // flags stay set, since hiding and firing happen at different times.
    hid |= fromCover < 0.8f && !soldier.canSeeTarget;
    fired |= Gun(soldier).shotsFired > 0;
  }
  EXPECT_TRUE(hid) << "it reached its cover, out of view";
  EXPECT_TRUE(fired) << "and leaned out to fire";
}

TEST_F(SoldierTest, AShotHeardNearbyBringsItToLookAndAHitBringsItToFight) {
  FloorWithNavMesh();
  Player(Vec3(38.0f, 0.0f, -15.0f));  // behind them all
  SoldierAI& near = Soldier(Vec3(0.0f));
  SoldierAI& far = Soldier(Vec3(30.0f, 0.0f, 0.0f));
  Frames(2);
  {
    // Making a second world changes the current one, so this noise belongs to it although its
    // point is right beside the near soldier; leaving the block brings the first world back.
    World elsewhere(world.AssetsRoot());  // the current world while it lives
    SoldierSenses::ReportNoise(Vec3(0.0f, 1.0f, 0.0f), 25.0f);
  }
  EXPECT_EQ(near.state, SoldierState::Patrol) << "a shot in another world is not heard here";
  // The near soldier is about 14 m from the noise, inside its 25 m reach, the far one about 41 m.
  SoldierSenses::ReportNoise(Vec3(-10.0f, 1.0f, -10.0f), 25.0f);
  EXPECT_EQ(near.state, SoldierState::Alert);
  EXPECT_EQ(far.state, SoldierState::Patrol);
  Vec3 before = near.GetTransform().Position();
  Seconds(2.0f);
  EXPECT_LT(Math::Distance(near.GetTransform().Position(), Vec3(-10.0f, 0.0f, -10.0f)),
            Math::Distance(before, Vec3(-10.0f, 0.0f, -10.0f)) - 3.0f);

  SendMessageUpwards(*Bone(far.Owner(), "HeadHit"), Msg::ApplyDamage, 10.0f, Receiver::NotRequired);
  EXPECT_EQ(far.state, SoldierState::Combat) << "the shot gives the shooter away";
  EXPECT_LT(Math::Distance(far.lastKnownPosition, Vec3(38.0f, kPlayerHeight, -15.0f)), 0.1f);
  // 10 damage times 4 takes 40 from a full 100. The message climbs the hierarchy from the head,
  // and counting it a second time would leave 20.
  EXPECT_FLOAT_EQ(far.Owner().GetBehaviour<SoldierHealth>()->hitPoints, 60.0f)
      << "a head hit counts four times, and only once";
}

TEST_F(SoldierTest, APlayerWhoHidesGetsAGrenadeAtTheirFeet) {
  RegisterClass<ThrownProbe>("ThrownProbe");
  Block("Wall", Vec3(0.0f, 1.5f, 12.5f), Vec3(4.0f, 3.0f, 0.4f));
  FloorWithNavMesh();
  SceneObject& grenade = world.CreateObject("Grenade");
  grenade.AddBehaviour<ThrownProbe>();
  // Seen from the soldier's start, the line to x 2.6 crosses the wall's z of 12.5 at about x 2.3,
  // beyond the wall's end at 2. The line to x 0.8 crosses at about 0.7 and is blocked.
  HealthControllerPlayer& player = Player(Vec3(2.6f, 0.0f, 14.0f));  // past the wall's end
  SoldierAI& soldier = Soldier(Vec3(0.0f));
  soldier.grenadeTemplate = &grenade;
  soldier.grenadeChance = 1.0f;
  soldier.ApplyDifficulty(0);
  Seconds(2.0f);
  ASSERT_EQ(soldier.state, SoldierState::Combat);
  Vec3 seen = player.Owner().transform.Position();
  player.Owner().transform.SetPosition(Vec3(0.8f, kPlayerHeight, 14.0f));  // a step into hiding
  Vec3 hidden = player.Owner().transform.Position();
  ThrownProbe* thrown = nullptr;
  for (int i = 0; i < 8 * 60 && !thrown; ++i) {
    Frames(1);
    // The template carries a probe as well, but its flag stays false, so only a thrown copy is
    // taken.
    for (ThrownProbe* probe : world.FindAll<ThrownProbe>())
      if (probe->thrown) thrown = probe;
  }
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(soldier.grenades, 1);
  EXPECT_LT(Math::Distance(soldier.lastKnownPosition, seen), 0.5f);
  // Its flight comes down where the player was last seen, a step from where they hide.
  Vec3 at = thrown->GetTransform().Position();
  Vec3 velocity = thrown->velocity;
  Vec3 gravity = Physics::Gravity();
  // Far away on purpose: if the loop finds no landing, the distance checks fail.
  Vec3 landed(1e9f);
  for (float t = 0.0f; t < 4.0f; t += 0.01f) {
    Vec3 p = at + velocity * t + 0.5f * gravity * t * t;
    // Low height alone could match on the way up, so the vertical speed must be downward too.
    if (p.y < 0.3f && velocity.y + gravity.y * t < 0.0f) {
      landed = p;
      break;
    }
  }
  EXPECT_LT(glm::length(Vec2(landed.x - seen.x, landed.z - seen.z)), 1.0f);
  EXPECT_LT(glm::length(Vec2(landed.x - hidden.x, landed.z - hidden.z)), 2.5f);
}

// The shipped grenade is slowed by drag in flight; the soldier's lob allows for it, so at every
// range it throws from, the grenade comes down at the feet of the player it last saw.
class SoldierGrenadeRangeTest : public SoldierTest, public ::testing::WithParamInterface<float> {};

TEST_P(SoldierGrenadeRangeTest, TheShippedGrenadeLandsWhereThePlayerWasSeen) {
  float range = GetParam();
  // The wall moves with the range, always 1.5 m short of the player, so the step from x 2.6 to 0.8
  // hides them at each distance.
  Block("Wall", Vec3(0.0f, 1.5f, range - 1.5f), Vec3(4.0f, 3.0f, 0.4f));
  FloorWithNavMesh();
  HealthControllerPlayer& player = Player(Vec3(2.6f, 0.0f, range));  // past the wall's end
  SoldierAI& soldier = Soldier(Vec3(0.0f));
  ASSERT_NE(soldier.grenadeTemplate.Get(), nullptr);
  soldier.grenadeChance = 1.0f;
  soldier.ApplyDifficulty(0);
  Seconds(2.0f);
  ASSERT_EQ(soldier.state, SoldierState::Combat);
  Vec3 seen = player.Owner().transform.Position();
  player.Owner().transform.SetPosition(Vec3(0.8f, kPlayerHeight, range));  // a step into hiding
  GrenadeNew* grenade = nullptr;
  for (int i = 0; i < 8 * 60 && !grenade; ++i) {
    Frames(1);
    grenade = world.FindFirst<GrenadeNew>();
  }
  ASSERT_NE(grenade, nullptr) << "no grenade thrown";
  Vec3 landed(1e9f);
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    Vec3 at = grenade->GetTransform().Position();
    // The first touch near the floor is taken, so bouncing or rolling on afterwards does not
    // change the measured point.
    if (at.y < 0.12f) {
      landed = at;
      break;
    }
  }
  EXPECT_LT(glm::length(Vec2(landed.x - seen.x, landed.z - seen.z)), 0.5f)
      << "thrown " << range << " m, landed at " << landed.x << ", " << landed.z;
}

INSTANTIATE_TEST_SUITE_P(Ranges, SoldierGrenadeRangeTest,
                         ::testing::Values(9.0f, 15.0f, 21.0f, 27.0f));

TEST_F(SoldierTest, LaterLevelsFieldSharperSoldiers) {
  SoldierAI& first = Soldier(Vec3(0.0f));
  SoldierAI& last = Soldier(Vec3(5.0f, 0.0f, 0.0f));
  // Only the order of the values is compared, straight after ApplyDifficulty and without running a
  // frame, so the figures can be retuned as long as level 10 stays sharper than level 0.
  first.ApplyDifficulty(0);
  last.ApplyDifficulty(10);
  EXPECT_LT(last.reactionTime, first.reactionTime);
  EXPECT_LT(last.spreadStart, first.spreadStart);
  EXPECT_LT(last.aimTime, first.aimTime);
  EXPECT_GT(last.sightRange, first.sightRange);
  EXPECT_GT(Gun(last).damage, Gun(first).damage);
  EXPECT_GT(last.Owner().GetBehaviour<SoldierHealth>()->hitPoints,
            first.Owner().GetBehaviour<SoldierHealth>()->hitPoints);
}

}  // namespace
