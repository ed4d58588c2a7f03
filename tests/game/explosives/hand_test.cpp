/*
 * Drives the player's throwing hands, fused grenades, the C4 gadget and claymore mines through
 * time, checking delays, counts and chain reactions. Most templates burst into a mark that counts
 * its copies and notes their places, so explosions can be counted without their force disturbing
 * the scene. Pulls and throws are routines started on the hands, and their effects appear only as
 * frames pass. The last tests use the shipped grenade instead, with its real explosion and sound.
 */
#include "ExplosivesFixture.h"
#include "engine/core/Messages.h"
#include "game/core/AllClasses.h"
#include "game/explosives/C4Gadget.h"
#include "game/explosives/HandExplosives.h"
#include "game/player/PlayerController.h"
#include "game/weapons/GameWeapons.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {

// Stands for an explosion template: counts the copies made of it.
class BlastMark : public Behaviour {
 public:
  // Static because a copy is created deep inside the code under test, where the test holds no
  // handle to it. The values outlive a test, so the fixture clears them on construction.
  static inline int made = 0;
  static inline std::vector<Vec3> where;
  void Awake() override {
    ++made;
    where.push_back(GetTransform().Position());
  }
};

class HandTest : public ExplosivesTest {
 protected:
  HandTest() {
    RegisterClass<BlastMark>("BlastMark");
    BlastMark::made = 0;
    BlastMark::where.clear();
    // Centred at y = -0.5 and 1 m thick, so the top is at y = 0, the height the claymore test
    // expects.
    Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(60.0f, 1.0f, 60.0f));
    mark = &Prototype("Mark");
    mark->AddBehaviour<BlastMark>();
  }

  // A grenade template: a falling body with a long fuse unless told otherwise.
  SceneObject& GrenadeTemplate(float fuse = 30.0f) {
    SceneObject& grenade = Prototype("Grenade");
    grenade.AddBehaviour<Rigidbody>()->mass = 0.4f;
    grenade.AddBehaviour<SphereCollider>()->radius = 0.08f;
    auto* fused = grenade.AddBehaviour<GrenadeNew>();
    // The default of 30 s outlasts the throwing tests, so a grenade that goes off there was set
    // off by something else.
    fused->explodeAfter = fuse;
    // Both slots hold the mark, so one exploding grenade adds two to the count.
    fused->explosion = fused->explosion2 = mark;
    return grenade;
  }

  // The player's hands with every kind's template, looking level along +z.
  ScriptExplosives& Hands() {
    SceneObject& rig = world.CreateObject("Explosives");
    rig.transform.SetPosition(Vec3(0.0f, 1.5f, 0.0f));
    rig.SetActive(false);
    auto* hands = rig.AddBehaviour<ScriptExplosives>();
    hands->grenade = &GrenadeTemplate();
    SceneObject& throwPoint = world.CreateObject("ThrowPoint", &rig.transform);
    throwPoint.transform.SetLocalPosition(Vec3(0.0f, 0.0f, 0.6f));
    hands->spawnPos = &throwPoint;
    SceneObject& plantPoint = world.CreateObject("PlantPoint", &rig.transform);
    // A child of the rig, so raising or turning the rig takes the planting spot along.
    plantPoint.transform.SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
    hands->spawner = &plantPoint;
    SceneObject& claymore = Prototype("Claymore");
    hands->claymore = &claymore;
    // The rig doubles as the camera, which lets a test set the looking direction by rotating the
    // rig.
    hands->mainCamera = &rig;
    hands->maxThrowForce = 10.0f;
    rig.SetActive(true);
    return *hands;
  }
  int Copies(const char* name) const {
    int count = 0;
    // Looking at root objects alone leaves out the templates of the same name, which sit under
    // their holder.
    for (const auto* root : world.RootObjects()) count += root->name == name && root->ActiveSelf();
    return count;
  }

  SceneObject* mark = nullptr;
};

TEST_F(HandTest, APullTakesItsTimeAndTheThrowComesAfterTheReleaseAndCountsOne) {
  ScriptExplosives& hands = Hands();
  hands.StartRoutine(hands.Pull(ScriptExplosives::kPull));
  // Checks at 0.75 s and 0.85 s bracket the 0.8 s the pull takes.
  Seconds(0.75f);
  EXPECT_TRUE(hands.pull);
  EXPECT_FALSE(hands.readyToThrow);
  Seconds(0.1f);
  EXPECT_TRUE(hands.readyToThrow) << "ready 0.8 s after the pull";
  EXPECT_FALSE(hands.pull);

  hands.StartRoutine(hands.Throw(ScriptExplosives::kThrow));
  hands.StartRoutine(hands.Throw(ScriptExplosives::kThrow));  // a second one is ignored
  // Again a bracket, 0.55 s and 0.65 s around the release at 0.6 s.
  Seconds(0.55f);
  EXPECT_EQ(Copies("Grenade"), 0);
  Seconds(0.1f);
  EXPECT_EQ(Copies("Grenade"), 1) << "out of the hand 0.6 s after the release";
  // Had the second throw counted too, one fewer would be left.
  EXPECT_EQ(hands.grenadeCount, 2);
  Seconds(0.3f);
  EXPECT_FALSE(hands.throwing);
  EXPECT_FALSE(hands.readyToThrow);
}

TEST_F(HandTest, TheOlderHandsDropASecondPullAndDrawWhatIsLeftAsIcons) {
  SceneObject& rig = world.CreateObject("OldHands");
  auto* hands = rig.AddBehaviour<Explosives>();
  hands->StartRoutine(hands->Pull(ScriptExplosives::kPull));
  // The first pull has to be under way before the second is tried.
  Frames(1);
  hands->StartRoutine(hands->Pull(ScriptExplosives::kPull));
  EXPECT_EQ(world.Routines().CountOf(*hands), 1) << "the second pull is dropped";

  struct Case {
    Exposives kind;
    int count;
    // Left edges on an 800 x 600 screen. Grenades and stickies step left by 20 from 580, claymores
    // by 30 from 530, and a count of 5 still draws three icons.
    std::vector<float> lefts;
    float size, top;
  };
  const Case cases[] = {
      {Exposives::GRENADES, 3, {580, 560, 540}, 55, 535},
      {Exposives::GRENADES, 5, {580, 560, 540}, 55, 535},
      {Exposives::STICKY, 2, {580, 560}, 50, 535},
      {Exposives::CLAYMORE, 1, {530}, 100, 505},
      {Exposives::CLAYMORE, 3, {530, 500, 470}, 100, 505},
      {Exposives::GRENADES, 0, {}, 0, 0},
      {Exposives::NONE, 3, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind) * 10 + c.count);
    Explosives::Icons icons = Explosives::IconsFor(c.kind, c.count, 800.0f, 600.0f);
    // An assertion that stops the test, because the loop below indexes both lists by this count.
    ASSERT_EQ(icons.count, int(c.lefts.size()));
    for (int i = 0; i < icons.count; ++i) {
      EXPECT_FLOAT_EQ(icons.rects[i].x, c.lefts[size_t(i)]);
      EXPECT_FLOAT_EQ(icons.rects[i].y, c.top);
      EXPECT_FLOAT_EQ(icons.rects[i].width, c.size);
    }
  }
}

TEST_F(HandTest, ThrowingSteeplyDownUsesAThirdOfTheForce) {
  struct Case {
    float pitch;  // degrees, positive looks down
    float force;
  };
  // Level and 30 degrees down keep the full 10, while 60 degrees down gives 10 / 3, about 3.33.
  for (Case c : {Case{0.0f, 10.0f}, Case{30.0f, 10.0f}, Case{60.0f, 10.0f / 3.0f}}) {
    SCOPED_TRACE(c.pitch);
    ScriptExplosives& hands = Hands();
    hands.GetTransform().SetRotation(Math::Euler(c.pitch, 0.0f, 0.0f));
    // Set by hand to skip the pull, since a throw needs it.
    hands.readyToThrow = true;
    hands.StartRoutine(hands.Throw(ScriptExplosives::kThrow));
    Frames(2);
    EXPECT_NEAR(hands.throwForce, c.force, 1e-4f);
    // Removed at once, taking the unfinished throw along, so the next pass starts with fresh
    // hands.
    world.DestroyImmediate(hands.Owner());
  }
}

TEST_F(HandTest, AClaymoreGoesToTheGroundOrFallsWhenThereIsNoneWithinFiveMetres) {
  // From 1.5 m the floor is within the 5 m looked for, from 8 m it is not.
  for (float height : {1.5f, 8.0f}) {
    SCOPED_TRACE(height);
    ScriptExplosives& hands = Hands();
    hands.explType = Exposives::CLAYMORE;
    hands.GetTransform().SetPosition(Vec3(0.0f, height, 0.0f));
    // Hands the new positions to physics before the search for the ground.
    physics.SyncTransforms();
    hands.readyToThrow = true;
    hands.StartRoutine(hands.Throw(ScriptExplosives::kThrow));
    Seconds(0.95f);
    SceneObject* mine = world.Find("Claymore");
    ASSERT_NE(mine, nullptr);
    if (height < 5.0f) {
      EXPECT_NEAR(mine->transform.Position().y, 0.0f, 1e-3f) << "on the floor at once";
      // Already lying on the floor, it gets no body; the falling one is given a body after its
      // hang.
      EXPECT_EQ(mine->GetBehaviour<Rigidbody>(), nullptr);
    } else {
      EXPECT_NEAR(mine->transform.Position().y, height, 1e-3f) << "hangs 0.3 s";
      Seconds(0.3f);
      EXPECT_NE(mine->GetBehaviour<Rigidbody>(), nullptr) << "then falls";
    }
    EXPECT_EQ(hands.grenadeCount, 2);
    world.DestroyImmediate(*mine);
    world.DestroyImmediate(hands.Owner());
  }
}

TEST_F(HandTest, GrenadesExplodeOnTheirFuseOrATenthOfASecondAfterDamage) {
  // The fuse runs from the moment a copy is made, so the three grenades below share the same 2 s.
  SceneObject& proto = GrenadeTemplate(2.0f);
  world.Instantiate(proto, Vec3(0.0f, 0.1f, 0.0f), Math::kIdentity);
  SceneObject& hit = world.Instantiate(proto, Vec3(5.0f, 0.1f, 0.0f), Math::kIdentity);
  SceneObject& hitTwice = world.Instantiate(proto, Vec3(-5.0f, 0.1f, 0.0f), Math::kIdentity);
  SendMessage(hit, Name("ApplyDamage"), 1);
  SendMessage(hitTwice, Name("ApplyDamage"), 1);
  SendMessage(hitTwice, Name("ApplyDamage"), 1);
  // The checks at 0.05 s and 0.15 s bracket the tenth of a second after damage.
  Seconds(0.05f);
  EXPECT_EQ(BlastMark::made, 0);
  Seconds(0.1f);
  // Each hit starts its own countdown, and two started in one frame end together before the
  // grenade is gone: 2 marks for the single hit and 2 x 2 for the double.
  EXPECT_EQ(BlastMark::made, 2 + 4) << "a pair each, two pairs for two hits in one frame";
  Seconds(2.0f);
  EXPECT_EQ(BlastMark::made, 8) << "the untouched one on its 2 s fuse";
  EXPECT_EQ(Copies("Grenade"), 0);
}

TEST_F(HandTest, ABlastSetsOffAGrenadeInItsReachSoBlastsChain) {
  SceneObject& proto = GrenadeTemplate();
  // Leaves one explosion per grenade, so the count equals the number of grenades gone off.
  proto.GetBehaviour<GrenadeNew>()->explosion = nullptr;
  SceneObject& blastProto = Prototype("Chained");
  // A real explosion and a mark on one object: it does harm and is counted.
  blastProto.AddBehaviour<ExplosionAdvancedNew>();
  blastProto.AddBehaviour<BlastMark>();
  proto.GetBehaviour<GrenadeNew>()->explosion2 = &blastProto;
  world.Instantiate(proto, Vec3(0.0f, 0.1f, 0.0f), Math::kIdentity);
  world.Instantiate(proto, Vec3(1.2f, 0.1f, 0.0f), Math::kIdentity);
  Frames(2);
  // The grenades are 1.0 m and 2.2 m from this blast, whose reach is about 1.67 m, so it sets off
  // just the nearer. That one's explosion is then 1.2 m from the other.
  Blast(Vec3(-1.0f, 0.1f, 0.0f));
  Seconds(0.1f);
  EXPECT_EQ(BlastMark::made, 1) << "the nearer grenade, 0.1 s later";
  Seconds(0.1f);
  EXPECT_EQ(BlastMark::made, 2) << "and its blast sets off the next";
}

// ---------------------------------------------------------------------------------------

class C4Test : public HandTest {
 protected:
  C4Test() {
    RegisterGameWeaponsClasses();
    player = &world.CreateObject("Player");
    controller = player->AddBehaviour<PlayerController>();
    // The controller and the inventory are there to be read by the gadget; disabled, they do no
    // work of their own.
    controller->SetEnabled(false);
    inventory = player->AddBehaviour<WeaponsPlayer>();
    inventory->SetEnabled(false);
    charge = &Prototype("Charge");
    // A charge has a single slot, so setting one off adds one mark, not two as with a grenade.
    charge->AddBehaviour<ScripotExplosion>()->expl = mark;
    SceneObject& gadgetObject = world.CreateObject("C4", &player->transform);
    gadgetObject.SetActive(false);
    gadget = gadgetObject.AddBehaviour<ExplosivesDrop>();
    gadget->explosive = charge;
    // The gadget's own object is the drop point, so moving one moves the other.
    gadget->spawn = &gadgetObject;
    gadget->pw = inventory;
    gadget->ccontroller = controller;
    gadgetObject.SetActive(true);
    gadget->ActivateGadget();
  }
  // The control is held for one frame. Let at least a frame pass before tapping it again, so that
  // the release is seen.
  void Tap(const char* control) {
    Press(control);
    Frames(1);
    Press(control, false);
  }
  // Counts the charges still lying about, so it falls again as they are set off.
  int Thrown() const { return Copies("Charge"); }

  SceneObject* player = nullptr;
  PlayerController* controller = nullptr;
  WeaponsPlayer* inventory = nullptr;
  SceneObject* charge = nullptr;
  ExplosivesDrop* gadget = nullptr;
};

TEST_F(C4Test, FiveChargesALevelAndOnePerCoolDown) {
  // Lets the cool-down that follows activation pass, or the first tap would be lost.
  Seconds(0.8f);
  Tap("Fire1");
  Seconds(0.3f);
  Tap("Fire1");  // within 0.7 s of the first
  Seconds(0.5f);
  EXPECT_EQ(Thrown(), 1);
  // Four of these six taps use up what is left, 1 + 4 = 5, and the others find the count at 0.
  for (int i = 0; i < 6; ++i) {
    Tap("Fire1");
    Seconds(0.8f);
  }
  EXPECT_EQ(Thrown(), 5) << "the sixth does nothing";
  EXPECT_EQ(gadget->count, 0);
}

TEST_F(C4Test, TheDetonatorSetsChargesOffInOrderATenthApartOnlyFromSlotZero) {
  Seconds(0.8f);
  for (float x : {1.0f, 2.0f, 3.0f}) {
    // A different x for each charge lets the marks' places show the order of the blasts.
    gadget->spawn->transform.SetPosition(Vec3(x, 0.0f, 0.0f));
    Tap("Fire1");
    Seconds(0.8f);
  }
  ASSERT_EQ(Thrown(), 3);
  // Slot 0's charge goes first: with it gone, the detonator sets nothing off.
  SceneObject* first = gadget->dropped[0].Get();
  ASSERT_NE(first, nullptr);
  world.DestroyImmediate(*first);
  Tap("Fire2");
  // Time enough for three charges a tenth of a second apart, so a count of 0 means none was
  // started.
  Seconds(0.6f);
  EXPECT_EQ(BlastMark::made, 0);
  EXPECT_EQ(Thrown(), 2);

  // Sends the next charge into the empty slot 0, while slots 1 and 2 keep those at x = 2 and 3.
  gadget->dropCount = 0;
  Tap("Fire1");
  Seconds(0.8f);
  Tap("Fire2");
  Seconds(0.09f);
  EXPECT_EQ(BlastMark::made, 0);
  Seconds(0.05f);
  EXPECT_EQ(BlastMark::made, 1);
  Seconds(0.2f);
  EXPECT_EQ(BlastMark::made, 3);
  ASSERT_EQ(BlastMark::where.size(), 3u);
  // Entry 0 is the replacement, dropped at x = 3 where the spawn was left; slots 1 and 2 follow in
  // order.
  EXPECT_FLOAT_EQ(BlastMark::where[1].x, 2.0f);
  EXPECT_FLOAT_EQ(BlastMark::where[2].x, 3.0f);
}

TEST_F(C4Test, WhileRunningNoKeyIsReadAndNoCoolDownRunsDown) {
  // Stops part way through the cool-down, so the timer has something left to lose if it were still
  // running.
  Seconds(0.3f);
  controller->running = true;
  float left = gadget->dropTimer;
  Tap("Fire1");
  Seconds(1.0f);
  EXPECT_EQ(Thrown(), 0);
  EXPECT_FLOAT_EQ(gadget->dropTimer, left);
}

TEST_F(C4Test, AChargeStopsOnConcreteAndRidesOnMetal) {
  SceneObject& plate = Block("Plate", Vec3(0.0f, 1.0f, 4.0f), Vec3(2.0f, 2.0f, 0.1f));
  plate.tag = Name("Metal");
  SceneObject& wall = Block("Wall", Vec3(0.0f, 1.0f, -4.0f), Vec3(2.0f, 2.0f, 0.1f));
  physics.SyncTransforms();
  SceneObject& proto = Prototype("Flyer");
  auto* flight = proto.AddBehaviour<c4RaycastNew>();
  flight->speed = 12.0f;
  // Without gravity the flight is a straight line, and at 12 m/s the 4 m to either block take
  // about a third of a second.
  flight->objectGravity = 0.0f;
  SceneObject& onMetal = world.Instantiate(proto, Vec3(0.0f, 1.0f, 0.0f), Math::kIdentity);
  SceneObject& onWall =
      world.Instantiate(proto, Vec3(0.0f, 1.0f, 0.0f), Math::Euler(0.0f, 180.0f, 0.0f));
  Seconds(1.0f);
  // The plate is 0.1 m thick, so its near face is half of that before its centre: 4 - 0.05 = 3.95.
  EXPECT_NEAR(onMetal.transform.Position().z, 4.0f - 0.05f, 0.01f) << "on the face, a little out";
  EXPECT_NEAR(onWall.transform.Position().z, -4.0f + 0.05f, 0.02f);
  // Both blocks move the same 3 m sideways, so the tag on the plate is what makes the charges
  // differ.
  plate.transform.SetPosition(plate.transform.Position() + Vec3(3.0f, 0.0f, 0.0f));
  wall.transform.SetPosition(wall.transform.Position() + Vec3(3.0f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_NEAR(onMetal.transform.Position().x, 3.0f, 1e-3f) << "rides along";
  EXPECT_NEAR(onWall.transform.Position().x, 0.0f, 1e-3f) << "stays where it landed";
}

TEST_F(C4Test, AClaymoreArmsOnEntryAndDamageStartsAnotherCountdown) {
  // The trigger and the mine sit on the root; a child takes the damage and passes it to the mine
  // it is linked to.
  auto mine = [&](const char* name, const Vec3& at) -> ClaymoreMineNew& {
    SceneObject& root = world.CreateObject(name);
    root.transform.SetPosition(at);
    auto* trigger = root.AddBehaviour<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = Vec3(1.0f);
    auto* claymore = root.AddBehaviour<ClaymoreMineNew>();
    claymore->explosionAfter = 0.5f;
    claymore->explosion = mark;
    SceneObject& body = world.CreateObject("Body", &root.transform);
    body.AddBehaviour<ClaymoreDamageNew>()->claymoremine = claymore;
    return *claymore;
  };
  ClaymoreMineNew& stepped = mine("Stepped", Vec3(0.0f, 0.5f, 0.0f));
  ClaymoreMineNew& shot = mine("Shot", Vec3(10.0f, 0.5f, 0.0f));
  ClaymoreMineNew& shotLate = mine("ShotLate", Vec3(-10.0f, 0.5f, 0.0f));
  // Something walks in.
  SceneObject& walker = world.CreateObject("Walker");
  walker.transform.SetPosition(Vec3(0.0f, 0.5f, -3.0f));
  walker.AddBehaviour<BoxCollider>()->size = Vec3(0.4f);
  walker.AddBehaviour<Rigidbody>()->isKinematic = true;
  // The walker spends two frames outside the trigger, so the move that follows is an entry.
  Frames(2);
  walker.transform.SetPosition(Vec3(0.0f, 0.5f, 0.0f));
  // Damage to an unarmed mine, and damage just before a mine's first blast.
  SendMessage(shot.GetTransform().Find("Body")->Owner(), Name("ApplyDamage"));
  // Started directly, so this countdown begins without a touch or damage.
  shotLate.StartRoutine(shotLate.Explosion());
  Frames(2);
  EXPECT_TRUE(stepped.touched);
  EXPECT_TRUE(shot.touched);
  // With the two frames before it this comes to about 0.48 s, just short of the 0.5 s delay, so
  // the damage below falls before the first blast.
  Seconds(0.45f);
  SendMessage(shotLate.GetTransform().Find("Body")->Owner(), Name("ApplyDamage"));
  Seconds(0.1f);
  EXPECT_EQ(BlastMark::made, 3) << "each mine once, after its delay";
  // The second countdown would end about 0.98 s in, and this wait carries on past it.
  Seconds(0.5f);
  EXPECT_EQ(BlastMark::made, 3) << "the second countdown dies with the mine, 0.1 s after";
  EXPECT_EQ(Copies("Stepped") + Copies("Shot") + Copies("ShotLate"), 0);
}

TEST_F(HandTest, ASoldiersLobFliesThroughTheThrowerAndHurtsByTheBlastRules) {
  RegisterAllClasses();
  const SceneObject* grenade = world.Template("Grenade");
  ASSERT_NE(grenade, nullptr);
  HealthControllerPlayer& player = Player(Vec3(6.0f, 0.0f, 0.0f));
  // The thrower stands where the grenade starts: without the pass it would bounce off him.
  SceneObject& soldier = Block("Soldier", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.6f, 2.0f, 0.6f));
  Frames(1);
  SceneObject& thrown = world.Instantiate(*grenade, Vec3(0.0f, 1.5f, 0.0f), Math::kIdentity);
  auto* lob = thrown.GetBehaviour<GrenadeNew>();
  ASSERT_NE(lob, nullptr);
  // The thrower is passed along so that the grenade ignores him; it starts inside his block.
  lob->Throw(Vec3(5.5f, 3.0f, 0.0f), soldier);
  Seconds(1.0f);
  // Undisturbed it would cover about 5.5 m in this second, so 3 m leaves room for slowing.
  EXPECT_GT(thrown.transform.Position().x, 3.0f) << "out past the thrower";
  Seconds(3.0f);
  EXPECT_LT(player.hitPoints, player.maximumHitPoints);
  EXPECT_GT(player.hitPoints, 0.0f) << "a grenade at the feet hurts but does not kill";
}

// ---------------------------------------------------------------------------------------

TEST_F(HandTest, AThousandShippedGrenadesLeaveNothingBehind) {
  RegisterAllClasses();
  const SceneObject* grenade = world.Template("Grenade");
  ASSERT_NE(grenade, nullptr);
  // Settles the world first, so the object and body counts are a fair baseline.
  Frames(2);
  int objects = world.ObjectCount();
  int bodies = physics.GetCounts().bodies;
  for (int batch = 0; batch < 10; ++batch) {
    for (int i = 0; i < 100; ++i) {
      // A 10 by 10 grid 4 m apart, from -18 to 18 both ways, which fits on the 60 m floor.
      Vec3 at(float(i % 10) * 4.0f - 18.0f, 0.5f, float(i / 10) * 4.0f - 18.0f);
      world.Instantiate(*grenade, at, Math::kIdentity);
    }
    // Shorter than the grenades last, so batches overlap and the load builds up.
    Seconds(0.5f);
  }
  // Shows that sounds were playing, without which the final count of zero voices would prove
  // nothing.
  EXPECT_GT(audio.VoicesInUse(), 0);
  Seconds(12.0f);
  EXPECT_EQ(world.ObjectCount(), objects);
  EXPECT_EQ(physics.GetCounts().bodies, bodies);
  EXPECT_EQ(audio.VoicesInUse(), 0);
}

}  // namespace
