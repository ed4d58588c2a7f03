/*
 * Runs a sentry gun in a small physics world and checks it mostly through its numeric state: 3
 * while deploying, 1 while firing, 0 with no target, 2 when wrecked. The fixture builds a gun and
 * something to shoot at; the tests then step time and read the gun's fields. The cases of a test
 * share one world and one score, so a case's gun has to be gone before the next case starts. The
 * last test drives the placing tool instead, through a virtual fire button.
 */
#include "../enemies/EnemyFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/BeastDamage.h"
#include "game/explosives/SentryGun.h"
#include "game/weapons/GameWeapons.h"

namespace {

// Counts the wreck effects a gun leaves.
class WreckProbe : public Behaviour {
 public:
  static inline int made = 0;
  void Awake() override { ++made; }
  static void Reflect(ClassBuilder<WreckProbe>&) {}
};

class SentryTest : public EnemyWorldTest {
 protected:
  SentryTest() : score(Score()) {
    RegisterGameWeaponsClasses();
    RegisterSentryGunClasses();
    RegisterClass<WreckProbe>("WreckProbe");
    // The count is static and outlives a test, so each test starts it again from zero.
    WreckProbe::made = 0;
    world.AddModule(&input);
    // The floor is 1 thick and centred at -0.5, which puts its top at y = 0, where guns and
    // targets stand.
    Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(80.0f, 1.0f, 80.0f));
  }
  // The world belongs to the base class and outlives `input`, so the module has to be taken out
  // before this member is destroyed.
  ~SentryTest() override { world.RemoveModule(&input); }

  // A gun at the origin facing +Z, deployed unless asked otherwise.
  SentryGunAILogicsNew& Gun(bool deployed = true) {
    SceneObject& gun = Spawn("SentryGun", Vec3(0.0f));
    // Both pointers are overwritten by each call and refer to the newest gun.
    health = gun.GetBehaviour<SentryGunHealthNew>();
    brain = health->sentryGunAI.Get();
    if (deployed) Seconds(5.6f);
    return *brain;
  }
  // Something the gun attacks: a crate-sized body named as a beast, with or without health.
  SceneObject& Target(const Vec3& at, float hitPoints = -1.0f) {
    SceneObject& target = world.CreateObject("Beast");
    target.transform.SetPosition(at);
    auto* box = target.AddBehaviour<BoxCollider>();
    box->size = Vec3(1.0f, 1.2f, 1.0f);
    // Half the box's height, so it spans 0 to 1.2 above the object's origin; the target point
    // below sits at its middle.
    box->center = Vec3(0.0f, 0.6f, 0.0f);
    SceneObject& point = world.CreateObject(ObjectNames::TargetPoint, &target.transform);
    point.transform.SetLocalPosition(Vec3(0.0f, 0.6f, 0.0f));
    // A negative value leaves the behaviour out, so a test that later reads or sets hit points
    // must pass some.
    if (hitPoints >= 0.0f) target.AddBehaviour<BeastDamageNew>()->hitPoints = hitPoints;
    return target;
  }
  // Runs until the gun is engaging and its barrel is up to speed.
  void UntilFiring(SentryGunAILogicsNew& gun) {
    // Ends on the first frame where both conditions hold, and gives up after 240 frames.
    for (int i = 0; i < 240 && !(gun.state == 1 && gun.rotSpeed > 30.0f); ++i) Frames(1);
    ASSERT_EQ(gun.state, 1);
  }
  ManagerScore& score;
  InputSystem input;
  SentryGunHealthNew* health = nullptr;
  SentryGunAILogicsNew* brain = nullptr;
};

TEST_F(SentryTest, ItDeploysForFiveAndAHalfSecondsThenLocksOnAndFires) {
  SentryGunAILogicsNew& gun = Gun(false);
  // So many hit points that the beast is still alive when the damage is read.
  SceneObject& beast = Target(Vec3(0.0f, 0.0f, 10.0f), 100000.0f);
  // 5.4 s falls just short of the 5.5 s deployment, and the further 0.2 s below goes just past it.
  Seconds(5.4f);
  EXPECT_EQ(gun.state, 3);
  EXPECT_FLOAT_EQ(gun.rotSpeed, 0.0f) << "no spin while deploying";
  Seconds(0.2f);
  EXPECT_NE(gun.state, 3);
  UntilFiring(gun);
  EXPECT_EQ(gun.target.Get(), &beast);
  Seconds(1.0f);
  EXPECT_LT(beast.GetBehaviour<BeastDamageNew>()->hitPoints, 100000.0f) << "its bullets land";
}

TEST_F(SentryTest, ItLetsGoOfATargetThatLeavesTheArcOrDies) {
  struct Case {
    const char* what;
    Vec3 moveTo;  // where the target goes once the gun fires at it
    bool dies;
    bool keepsFiring;
  };
  // Both moves keep the target about 10 away, so only the angle differs: (6.4, 7.7) is about 40
  // degrees off +Z and (10, 0) is 90.
  for (Case c : {Case{"moves to 40 degrees", Vec3(6.4f, 0.0f, 7.7f), false, true},
                 Case{"moves to 90 degrees", Vec3(10.0f, 0.0f, 0.0f), false, false},
                 Case{"dies", Vec3(0.0f, 0.0f, 10.0f), true, false}}) {
    SCOPED_TRACE(c.what);
    SentryGunAILogicsNew& gun = Gun();
    SceneObject& beast = Target(Vec3(0.0f, 0.0f, 10.0f), 100000.0f);
    UntilFiring(gun);
    beast.transform.SetPosition(c.moveTo);
    if (c.dies) beast.GetBehaviour<BeastDamageNew>()->hitPoints = 0.0f;
    bool stopped = false;
    // A gun that keeps firing uses up all 90 frames; one that lets go ends the loop at once.
    for (int i = 0; i < 90 && !stopped; ++i) {
      Frames(1);
      stopped = gun.state == 0;
    }
    EXPECT_EQ(stopped, !c.keepsFiring);
    if (c.dies) {
      EXPECT_LE(gun.targetHealth, 0.0f);
    }
    world.Destroy(gun.Owner().transform.Root().Owner());
    world.Destroy(beast);
    Frames(1);
  }
}

TEST_F(SentryTest, ATargetOutOfSightForMoreThanTenChecksIsDropped) {
  struct Case {
    float hidden;
    bool dropped;
  };
  // The two times lie on either side of the limit: 1.6 s is too short for the gun to give up, 3.0
  // s is long enough.
  for (Case c : {Case{1.6f, false}, Case{3.0f, true}}) {
    SCOPED_TRACE(c.hidden);
    SentryGunAILogicsNew& gun = Gun();
    SceneObject& beast = Target(Vec3(0.0f, 0.0f, 12.0f));
    UntilFiring(gun);
    // Stands halfway to the target and reaches from the floor to a height of 3, well above the 1.2
    // high box.
    SceneObject& wall = Block("Wall", Vec3(0.0f, 1.5f, 6.0f), Vec3(4.0f, 3.0f, 0.3f));
    bool stopped = false;
    for (int i = 0; i < int(c.hidden / kFrame); ++i) {
      Frames(1);
      // Collected over all frames, because the gun could let go and lock on again before the loop
      // ends.
      stopped |= gun.state == 0;
    }
    world.Destroy(wall);
    Seconds(1.0f);
    stopped |= gun.state == 0;
    EXPECT_EQ(stopped, c.dropped);
    world.Destroy(gun.Owner().transform.Root().Owner());
    world.Destroy(beast);
    Frames(1);
  }
}

TEST_F(SentryTest, DestroyedGunsStayWreckedAndPayOnlyWhenShot) {
  SceneObject& wreck = world.CreateObject("Wreck");
  wreck.AddBehaviour<WreckProbe>();
  // Read after the template exists, so that its own waking is not counted as a wreck.
  int before = WreckProbe::made;
  struct Case {
    float damage;  // during deployment; the gun has 250 hit points
    int wrecks;    // by the end of its life time
    float points;
  };
  // At exactly 0 the end of its life wrecks it once more, without pay; below 0 it does not.
  for (Case c : {Case{250.0f, 2, 200.0f}, Case{260.0f, 1, 200.0f}, Case{0.0f, 1, 0.0f}}) {
    SCOPED_TRACE(c.damage);
    SentryGunAILogicsNew& gun = Gun(false);
    health->destroyParticles = &wreck;
    health->pointsToAdd = 200;
    WreckProbe::made = before;
    // The two fields are added up, so it does not matter which of them holds the points when they
    // are compared.
    float paidBefore = score.finalScore + score.tempScore;
    Seconds(1.0f);
    // 250 of 250 leaves exactly 0 hit points and 260 leaves -10, the two sides of the rule above
    // the loop.
    if (c.damage > 0.0f) health->ApplyDamage(c.damage);
    Seconds(5.0f);
    EXPECT_EQ(gun.state, c.damage >= 250.0f ? 2 : 0) << "a gun destroyed while deploying stays so";
    health->selfDestryAfter = 0.0f;  // its life was set on creation; end it at once instead
    // Drops the life timer started on creation, so that only the one started next can end the gun.
    health->StopAllRoutines();
    health->StartRoutine(health->LifeTime());
    Frames(1);
    EXPECT_EQ(gun.state, 2);
    EXPECT_EQ(WreckProbe::made - before, c.wrecks);
    EXPECT_FLOAT_EQ(score.finalScore + score.tempScore - paidBefore, c.points);
    Seconds(15.1f);
    EXPECT_FALSE(world.Find("SentryGun")) << "the wreck is cleared after 15 s";
    Frames(1);
  }
}

TEST_F(SentryTest, ThePreviewPlacesAGunOnlyWhereTheGroundIsNearBelow) {
  struct Case {
    float ledge;  // how far below the spawn spot the ground lies
    bool plants;
  };
  for (Case c : {Case{0.2f, true}, Case{3.0f, false}}) {
    SCOPED_TRACE(c.ledge);
    SceneObject& tool = world.CreateObject("SentryPreview");
    SceneObject& spot = world.CreateObject("SpawnPos", &tool.transform);
    // The floor's top is at 0, so the tool's height is the distance to the ground: 0.2 is within
    // the ray's length of 1, 3.0 is beyond it.
    tool.transform.SetPosition(Vec3(0.0f, c.ledge, 0.0f));
    SceneObject& ghost = world.CreateObject("Ghost", &tool.transform);
    ghost.AddBehaviour<MeshRenderer>()->mesh = "Box";
    auto* preview = tool.AddBehaviour<SpawnSentryGunNew>();
    preview->sentryGun = const_cast<SceneObject*>(world.Template("SentryGun"));
    preview->sentrySpawnPos = &spot;
    preview->rayDistance = 1.0f;
    Frames(1);
    EXPECT_EQ(preview->canPlant, c.plants);
    Color tint = ghost.GetBehaviour<MeshRenderer>()->GetMaterial().color;
    EXPECT_EQ(tint, c.plants ? Color(0.3f, 0.8f, 0.3f, 0.5f) : Color(1.0f, 0.0f, 0.0f, 0.5f));
    // The press is held for one frame in both cases; over the deep drop it must place nothing.
    input.SetVirtual(Name("Fire1"), true);
    Frames(1);
    input.SetVirtual(Name("Fire1"), false);
    EXPECT_EQ(world.FindAll<SentryGunHealthNew>().size(), c.plants ? 1u : 0u);
    EXPECT_EQ(tool.ActiveSelf(), !c.plants) << "the tool is put away once a gun stands";
    for (SentryGunHealthNew* gun : world.FindAll<SentryGunHealthNew>()) world.Destroy(gun->Owner());
    world.Destroy(tool);
    Frames(1);
  }
}

}  // namespace
