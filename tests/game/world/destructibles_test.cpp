/*
 * Checks what happens to props when they are damaged or bumped: a wreck takes their place, a
 * broken child is shown, glass falls to shards, a fence starts to tumble, debris is cleared away.
 * Damage is sent as a message that climbs from the struck object to its parents, so a hit on a
 * child model reaches the prop above it. Each test builds its prop, runs a frame so it is started,
 * strikes it and then steps through the delays. Where points matter, a ManagerScore is created
 * first and read afterwards.
 */
#include "game/world/Destructibles.h"
#include "WorldFixture.h"
#include "engine/core/Messages.h"
#include "game/core/Vocabulary.h"

namespace {

using DestructiblesTest = WorldPropsTest;

TEST_F(DestructiblesTest, AScoringPropIsSwappedForItsWreckOnceAndPaysOneAward) {
  struct Case {
    const char* what;
    bool earlierKill;  // an award less than a second before
    int awards;
  };
  // In the second case an award of 100 comes just before the prop's 50, so the total must be 150
  // with two kills: neither award may swallow the other.
  const Case cases[] = {{"alone", false, 1}, {"right after a kill", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerScore& score = Score();
    SceneObject& wreck = Prototype("BarrelWreck");
    wreck.AddBehaviour<Rigidbody>()->useGravity = false;
    SceneObject& barrel = world.CreateObject("Barrel");
    barrel.transform.SetPosition(Vec3(3.0f, 0.0f, 1.0f));
    barrel.AddBehaviour<BoxCollider>();
    auto* body = barrel.AddBehaviour<Rigidbody>();
    body->useGravity = false;
    auto* prop = barrel.AddBehaviour<ObjectDamageNew>();
    prop->hitPoints = 10.0f;
    prop->pointsToAdd = 50;
    prop->deadReplacement = &wreck;
    Frames(1);
    // No frame runs between this and the hits, so the wreck must appear with exactly this velocity
    // and at exactly (3, 0, 1).
    body->velocity = Vec3(0.0f, 2.0f, 0.0f);
    if (c.earlierKill) score.addScore(100);

    // Two lethal hits in one frame: the second finds no hit points left.
    SendMessageUpwards(barrel, Msg::ApplyDamage, 25.0, Receiver::Required);
    SendMessageUpwards(barrel, Msg::ApplyDamage, 25.0, Receiver::Required);
    EXPECT_EQ(Named("BarrelWreck"), 1);
    EXPECT_EQ(score.killedEnemies, c.awards);
    EXPECT_FLOAT_EQ(score.finalScore, c.earlierKill ? 150.0f : 50.0f);
    EXPECT_GT(score.time, 0.0f) << "the hit marker flashes";
    SceneObject* copy = nullptr;
    for (SceneObject* root : world.RootObjects())
      if (root->name == "BarrelWreck") copy = root;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform.Position(), Vec3(3.0f, 0.0f, 1.0f));
    EXPECT_EQ(copy->GetBehaviour<Rigidbody>()->velocity, Vec3(0.0f, 2.0f, 0.0f));
    EXPECT_FALSE(barrel.GetBehaviour<BoxCollider>()->IsEnabled()) << "the wreck stands there";

    // The two waits end at 0.2 s and 0.4 s, on either side of the 0.3 s after which the old barrel
    // is removed.
    Seconds(0.2f);
    EXPECT_EQ(Named("Barrel"), 1);
    Seconds(0.2f);
    EXPECT_EQ(Named("Barrel"), 0) << "gone 0.3 s after the swap";
    // The wreck and the score are removed so that the next case again counts one wreck and starts
    // from zero points.
    world.DestroyImmediate(*copy);
    world.DestroyImmediate(score.Owner());
    Frames(1);
  }
}

TEST_F(DestructiblesTest, AnExplosiveBarrelsBlastSetsOffItsNeighbourButNotAFarOne) {
  ManagerScore& score = Score();
  SceneObject& floor = world.CreateObject("Floor");
  // The floor is 1 m thick, so its top lies at y = 0, where the barrels are placed.
  floor.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
  floor.AddBehaviour<BoxCollider>()->size = Vec3(40.0f, 1.0f, 40.0f);
  const SceneObject* barrel = world.Template("WorldPropBarrelRed");
  // The barrel comes from the game's assets; without it there is nothing to instantiate, so the
  // test stops here.
  ASSERT_NE(barrel, nullptr);
  SceneObject& shot = world.Instantiate(*barrel, Vec3(0.0f), Quat(1, 0, 0, 0));
  world.Instantiate(*barrel, Vec3(1.5f, 0.0f, 0.0f), Quat(1, 0, 0, 0));
  world.Instantiate(*barrel, Vec3(12.0f, 0.0f, 0.0f), Quat(1, 0, 0, 0));
  physics.SyncTransforms();
  Frames(2);
  SendMessageUpwards(shot, Msg::ApplyDamage, 50.0, Receiver::Required);
  Seconds(1.0f);
  // Three barrels were placed and one was shot. The one 1.5 m away goes up with it and the one at
  // 12 m stays, which leaves one barrel and two wrecks.
  EXPECT_EQ(Named("WorldPropBarrelRed"), 1) << "the far barrel stands";
  EXPECT_EQ(Named("WorldPropBarrelWreck"), 2);
  // The three fields are added up so that the check does not depend on which of them holds the
  // points after a second.
  EXPECT_GT(score.currentScore + score.tempScore + score.finalScore, 0.0f);
}

TEST_F(DestructiblesTest, APropShowsItsBrokenVersionWithoutScoring) {
  ManagerScore& score = Score();
  SceneObject& crate = world.CreateObject("Crate");
  SceneObject& intact = world.CreateObject("Intact", &crate.transform);
  SceneObject& broken = world.CreateObject("Broken", &crate.transform);
  broken.SetActive(false);
  auto* prop = crate.AddBehaviour<DestructionDamageNew>();
  prop->hitPoints = 30.0f;
  prop->replacement = &broken;
  prop->hide = &intact;
  Frames(1);
  // Damage reaching the prop from a hit on its model's collider.
  SendMessageUpwards(intact, Msg::ApplyDamage, 20.0, Receiver::Required);
  EXPECT_TRUE(intact.ActiveSelf());
  // The first 20 left 10 of the 30 hit points, so this second hit breaks the crate.
  SendMessageUpwards(intact, Msg::ApplyDamage, 20.0, Receiver::Required);
  EXPECT_FALSE(intact.ActiveSelf());
  EXPECT_TRUE(broken.ActiveSelf());
  EXPECT_FALSE(prop->IsEnabled());
  EXPECT_EQ(score.killedEnemies, 0);
}

// The pointers do not own anything. `glass` must not be followed once the pane has broken, because
// the object is gone by then; the tests look it up by path instead.
struct Pane {
  SceneObject* root;
  SceneObject* glass;
  SceneObject* shards;
  GlassScriptNew* script;
};

class GlassTest : public WorldPropsTest {
 protected:
  Pane MakePane(float hitPoints, float removeAfter) {
    SceneObject& root = world.CreateObject("Window");
    SceneObject& glass = world.CreateObject("Pane", &root.transform);
    SceneObject& shards = world.CreateObject("Shards", &root.transform);
    shards.SetActive(false);
    auto* script = root.AddBehaviour<GlassScriptNew>();
    script->hitPoints = hitPoints;
    script->normalGlass = &glass;
    script->statteredGlass = &shards;
    script->removeGlassAfter = removeAfter;
    // Lets the script start before a test strikes the pane.
    Frames(1);
    return {&root, &glass, &shards, script};
  }
};

TEST_F(GlassTest, AFloatHitIsTruncatedBeforeItCounts) {
  Pane pane = MakePane(10.0f, 1.0f);
  SendMessageUpwards(*pane.glass, Msg::ApplyDamage, 3.9, Receiver::Required);
  // 3.9 counts as 3, and 10 less 3 leaves 7; without the truncation it would be 6.1.
  EXPECT_FLOAT_EQ(pane.script->hitPoints, 7.0f);
}

// The shards appear 0.1 s after the hit and stay for 2 s more, so they go at about 2.1 s. The
// checks fall at 0.15 s, 1.95 s and 2.25 s.
TEST_F(GlassTest, ShardsShowAfterATenthAndAreClearedAfterTheirTime) {
  Pane pane = MakePane(5.0f, 2.0f);
  SendMessageUpwards(*pane.glass, Msg::ApplyDamage, 8.0, Receiver::Required);
  EXPECT_FALSE(pane.shards->ActiveSelf());
  Seconds(0.15f);
  EXPECT_TRUE(pane.shards->ActiveSelf());
  EXPECT_EQ(world.Find("Window/Pane"), nullptr) << "the intact pane is gone";
  Seconds(1.8f);
  EXPECT_NE(world.Find("Window/Shards"), nullptr);
  Seconds(0.3f);
  EXPECT_EQ(world.Find("Window/Shards"), nullptr);
  EXPECT_FALSE(pane.script->IsEnabled());
}

TEST_F(GlassTest, AShatteredPaneOnlyWaitsToClearItsShards) {
  Pane pane = MakePane(5.0f, 1.0f);
  pane.script->ShatterGlassHit();
  Frames(1);
  EXPECT_TRUE(pane.script->shatter);
  EXPECT_TRUE(pane.shards->ActiveSelf());
  EXPECT_EQ(world.Find("Window/Pane"), nullptr);
  // Enough to break a whole pane with 5 hit points; on one already shattered it must not start the
  // breaking again or prolong the wait.
  SendMessageUpwards(*pane.root, Msg::ApplyDamage, 9.0, Receiver::Required);
  Seconds(0.9f);
  EXPECT_NE(world.Find("Window/Shards"), nullptr) << "no 0.1 s delay before the wait";
  Seconds(0.2f);
  EXPECT_EQ(world.Find("Window/Shards"), nullptr);
}

TEST_F(DestructiblesTest, ABumpedPropTumblesOnlyFromAHardEnoughContact) {
  SceneObject& fence = world.CreateObject("Fence");
  fence.AddBehaviour<BoxCollider>();
  auto* bump = fence.AddBehaviour<collidePhysics>();
  Frames(1);
  Collision soft;
  soft.relativeVelocity = Vec3(0.9f, 0.0f, 0.0f);
  // The contact is handed over directly, so its speed is exact: 0.9 is too gentle and 6 is hard
  // enough. The body is added by the hard contact, and until then the fence has none.
  bump->OnCollisionEnter(soft);
  EXPECT_FALSE(bump->collided);
  EXPECT_EQ(fence.GetBehaviour<Rigidbody>(), nullptr);
  Collision hard;
  hard.relativeVelocity = Vec3(0.0f, 0.0f, -6.0f);
  bump->OnCollisionEnter(hard);
  EXPECT_TRUE(bump->collided);
  ASSERT_NE(fence.GetBehaviour<Rigidbody>(), nullptr);
  physics.SyncTransforms();
  Seconds(0.5f);
  // Half a second of free fall is more than a metre, so this loose limit only asks that it fell at
  // all.
  EXPECT_LT(fence.transform.Position().y, -0.1f) << "it falls under gravity";

  // A hedge breaks into its broken version instead.
  SceneObject& brokenHedge = Prototype("HedgeBroken");
  SceneObject& hedge = world.CreateObject("Hedge");
  hedge.transform.SetPosition(Vec3(5.0f, 0.0f, 0.0f));
  auto* hedgeBump = hedge.AddBehaviour<collidePhysics>();
  hedgeBump->thisIsHedgeHigh = true;
  hedgeBump->HedgeHighpBrokPref = &brokenHedge;
  Frames(1);
  // The same hard contact as for the fence, but the hedge is replaced by a copy of its broken
  // version; the frame after it lets the old one disappear.
  hedgeBump->OnCollisionEnter(hard);
  Frames(1);
  EXPECT_EQ(Named("Hedge"), 0);
  EXPECT_EQ(Named("HedgeBroken"), 1);
}

// Here the contact comes from the physics itself. The car's nose starts at z = -1 and the fence's
// face is at -0.075, so at 8 m/s they meet after about 0.12 s, well within the half second.
TEST_F(DestructiblesTest, ACarRunningIntoAStandingFenceKnocksItOver) {
  SceneObject& fence = world.CreateObject("Fence");
  fence.transform.SetPosition(Vec3(0.0f, 0.6f, 0.0f));
  fence.AddBehaviour<BoxCollider>()->size = Vec3(3.0f, 1.2f, 0.15f);
  auto* bump = fence.AddBehaviour<collidePhysics>();
  SceneObject& car = world.CreateObject("Car");
  car.transform.SetPosition(Vec3(0.0f, 0.6f, -3.0f));
  car.AddBehaviour<BoxCollider>()->size = Vec3(1.8f, 1.0f, 4.0f);
  auto* body = car.AddBehaviour<Rigidbody>();
  body->useGravity = false;
  body->mass = 1200.0f;
  physics.SyncTransforms();
  Frames(1);
  body->velocity = Vec3(0.0f, 0.0f, 8.0f);
  Seconds(0.5f);
  EXPECT_TRUE(bump->collided);
  EXPECT_NE(fence.GetBehaviour<Rigidbody>(), nullptr);
}

TEST_F(DestructiblesTest, DebrisGoesAfterItsTime) {
  SceneObject& plank = world.CreateObject("Plank");
  plank.AddBehaviour<DestryAfterNew>()->destroyAfter = 2.0f;
  SceneObject& wreck = world.CreateObject("Wreck");
  wreck.AddBehaviour<SelfDestroy>()->crashsound = {"impact_metal"};
  Seconds(1.9f);
  EXPECT_EQ(Named("Plank"), 1);
  Seconds(0.2f);
  EXPECT_EQ(Named("Plank"), 0);
  // Brings the time to 10.1 s; the wreck is given no lifetime here and goes by its own default.
  Seconds(8.0f);
  EXPECT_EQ(Named("Wreck"), 0);
}

}  // namespace
