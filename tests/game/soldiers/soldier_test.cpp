#include "../enemies/EnemyFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TargetIndicator.h"
#include "game/flow/LevelManager.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/soldiers/SoldierAI.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHealth.h"
#include "game/soldiers/SoldierSenses.h"

namespace {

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
  SoldierAI& soldier = Soldier(Vec3(0.0f));
  SceneObject& marker = world.CreateObject("OffScreenMarker");
  auto* indicator = marker.AddBehaviour<TargetIndicator>();
  indicator->AddIndicator(soldier.Owner(), 0);
  Frames(2);

  SceneObject& head = Part(soldier.Owner(), "Hips/Spine/Head");
  SendMessageUpwards(head, Msg::ApplyDamage, 500.0f, Receiver::NotRequired);
  SendMessageUpwards(head, Msg::ApplyDamage, 500.0f, Receiver::NotRequired);
  SendMessageUpwards(*Bone(soldier.Owner(), "Spine"), Msg::Damage, 500, Receiver::NotRequired);
  soldier.Owner().GetBehaviour<SoldierHealth>()->Die();
  EXPECT_EQ(level.m_EnemiesKilled, 1);
  EXPECT_EQ(indicator->Count(), 0);
  EXPECT_FALSE(soldier.Owner().GetBehaviour<SoldierHealth>()->IsEnabled());
  EXPECT_FALSE(soldier.IsEnabled());
  EXPECT_FALSE(soldier.Owner().GetBehaviour<SoldierAim>()->IsEnabled());
  EXPECT_FALSE(soldier.Owner().GetBehaviour<Animator>()->IsEnabled());
  EXPECT_FALSE(Gun(soldier).IsEnabled());
  auto& spine = Part(soldier.Owner(), "Spine");  // fallen: the parts hang off the root
  EXPECT_FALSE(spine.GetBehaviour<Rigidbody>()->isKinematic);
  EXPECT_FALSE(spine.GetBehaviour<Collider>()->isTrigger);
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

TEST_F(SoldierTest, BehindAWallItDoesNotSeeThePlayer) {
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
    hid |= fromCover < 0.8f && !soldier.canSeeTarget;
    fired |= Gun(soldier).shotsFired > 0;
  }
  EXPECT_TRUE(hid) << "it reached its cover, out of view";
  EXPECT_TRUE(fired) << "and leaned out to fire";
}

TEST_F(SoldierTest, AShotHeardNearbyBringsItToLook) {
  FloorWithNavMesh();
  SoldierAI& near = Soldier(Vec3(0.0f));
  SoldierAI& far = Soldier(Vec3(30.0f, 0.0f, 0.0f));
  Frames(2);
  SoldierSenses::ReportNoise(Vec3(-10.0f, 1.0f, -10.0f), 25.0f);
  EXPECT_EQ(near.state, SoldierState::Alert);
  EXPECT_EQ(far.state, SoldierState::Patrol);
  Vec3 before = near.GetTransform().Position();
  Seconds(2.0f);
  EXPECT_LT(Math::Distance(near.GetTransform().Position(), Vec3(-10.0f, 0.0f, -10.0f)),
            Math::Distance(before, Vec3(-10.0f, 0.0f, -10.0f)) - 3.0f);
}

TEST_F(SoldierTest, LaterLevelsFieldSharperSoldiers) {
  SoldierAI& first = Soldier(Vec3(0.0f));
  SoldierAI& last = Soldier(Vec3(5.0f, 0.0f, 0.0f));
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
