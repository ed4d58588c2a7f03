/*
 * Sets off explosions at measured distances and checks who is hurt, by how much and what shields
 * them, then how explosions are started, refused at load and cleared away. With the default radius
 * of 5 m and damage of 100, harm reaches a third of the radius, about 1.67 m. Blast() wakes the
 * explosion and the damage is dealt inside that call, so tests read it at once, while pushes,
 * timeouts and delayed bursts need frames to pass.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "ExplosivesFixture.h"
#include "engine/core/Messages.h"
#include "game/core/AllClasses.h"

namespace {

using BlastTest = ExplosivesTest;

struct PlayerCase {
  const char* what;
  Vec3 centre;  // the player stands at the origin, 2 m tall
  // Half of 100 x (1 - distance / 5), with the fraction dropped before the halving, or 0 when the
  // ray falls short.
  float hitPointsLost;
};

TEST_F(BlastTest, PlayerIsShakenInsideTheRadiusAndHurtOnlyWithinAThirdOfIt) {
  const PlayerCase cases[] = {
      // The raised point (0, 1, 0) is 1 m away: (100 x 0.8) / 2.
      {"1 m from the raised point", Vec3(1.0f, 1.0f, 0.0f), 40.0f},
      // Whole points first, then halved toward zero: 100 x (1 - 1.3 / 5) = 74 -> 37.
      {"1.3 m away", Vec3(1.3f, 1.0f, 0.0f), 37.0f},
      // Inside R, but the R / 3 ray (1.67 m) runs out before the capsule.
      {"beyond the ray's reach", Vec3(3.0f, 1.0f, 0.0f), 0.0f},
  };
  for (const PlayerCase& c : cases) {
    SCOPED_TRACE(c.what);
    HealthControllerPlayer& player = Player(Vec3(0.0f));
    ExplosionAdvancedNew& blast = Blast(c.centre);
    EXPECT_FLOAT_EQ(player.maximumHitPoints - player.hitPoints, c.hitPointsLost);
    // Holds in the third case too, where no damage is done: the shake goes by the full radius.
    EXPECT_EQ(world.Routines().CountOf(blast), 1) << "the shake runs on the explosion";
    // The explosion stays for its 2 s, but it does its harm once on waking, so the next player
    // meets only the next blast.
    world.DestroyImmediate(player.Owner());
    Frames(1);
  }
}

TEST_F(BlastTest, AWallBetweenShieldsThePlayer) {
  HealthControllerPlayer& player = Player(Vec3(0.0f));
  // The wall spans x = 0.65 to 0.75, between the capsule's side at 0.4 and the blast at 1.2.
  // Without it the loss would be 100 x (1 - 1.2 / 5) = 76, halved to 38.
  Block("Wall", Vec3(0.7f, 1.0f, 0.0f), Vec3(0.1f, 3.0f, 3.0f));
  Blast(Vec3(1.2f, 1.0f, 0.0f));
  EXPECT_EQ(player.hitPoints, player.maximumHitPoints);
}

TEST_F(BlastTest, ReceiversBreakWhateverIsBetweenWhileBodiesNeedAClearLine) {
  // Centre at the origin; a wall along x = 0.5 hides the +x side.
  Block("Wall", Vec3(0.5f, 0.0f, 0.0f), Vec3(0.1f, 4.0f, 4.0f));
  // This block and the shielded crate are both 1.56 m away, inside the reach, so the wall alone
  // separates their results. The block is hit for its name and has no body.
  SceneObject& shieldedReceiver = Block("DamageReceiver", Vec3(1.2f, 0.0f, 1.0f), Vec3(0.3f));
  shieldedReceiver.AddBehaviour<DamageLog>();
  SceneObject& shieldedCrate = Crate("ShieldedCrate", Vec3(1.2f, 0.0f, -1.0f));
  // Has the name and a body, so both rules apply to it.
  SceneObject& both = Crate("DamageReceiver", Vec3(-1.0f, 0.0f, 0.0f));
  SceneObject& far = Crate("FarCrate", Vec3(-3.0f, 0.0f, 0.0f));  // past R / 3
  // A ragdoll part: the body above, its collider on a child.
  SceneObject& limb = world.CreateObject("Limb");
  limb.transform.SetPosition(Vec3(0.0f, 0.0f, -1.2f));
  limb.AddBehaviour<Rigidbody>()->isKinematic = true;
  limb.AddBehaviour<DamageLog>();
  SceneObject& limbHit = world.CreateObject("LimbHit", &limb.transform);
  limbHit.AddBehaviour<BoxCollider>()->size = Vec3(0.3f);

  Blast(Vec3(0.0f));
  auto amounts = [](SceneObject& object) { return object.GetBehaviour<DamageLog>()->amounts; };
  EXPECT_EQ(amounts(shieldedReceiver), std::vector<double>{10000.0});
  EXPECT_TRUE(amounts(shieldedCrate).empty());
  EXPECT_TRUE(amounts(far).empty());
  EXPECT_EQ(amounts(limb).size(), 1u) << "reached through its collider's body";
  // Both messages, the body's fallen off over the full radius: 1 m of 5 leaves 80.
  ASSERT_EQ(amounts(both).size(), 2u);
  // The message by name comes first and carries a flat 10000 whatever the distance.
  EXPECT_EQ(amounts(both)[0], 10000.0);
  EXPECT_NEAR(amounts(both)[1], 80.0, 1e-4);

  // The push shows in the velocity only after physics has stepped.
  Frames(2);
  EXPECT_LT(both.GetBehaviour<Rigidbody>()->velocity.x, -0.1f) << "pushed away from the centre";
  EXPECT_EQ(shieldedCrate.GetBehaviour<Rigidbody>()->velocity, Vec3(0.0f));
}

// A drum that bursts the moment it is hit, as a wreck or a fuel drum may.
class BurstingDrum : public Behaviour {
 public:
  Ref<SceneObject> burst;
  void ApplyDamage() {
    if (SceneObject* made = burst.Get()) {
      // Cleared before the copy is made, because the new explosion acts while it is being created
      // and a further hit must not make another.
      burst.Reset();
      // Fifty metres off, so neither explosion can reach the other's targets.
      Owner().GetWorld().Instantiate(*made, Vec3(50.0f, 0.0f, 0.0f), Math::kIdentity);
    }
  }
  static void Reflect(ClassBuilder<BurstingDrum>& c) {
    c.Operation<&BurstingDrum::ApplyDamage>("ApplyDamage");
  }
};

// The drum's explosion runs its own search while the first is still working through its targets.
// If both wrote to one shared result list, the first would lose those it had not reached yet.
TEST_F(BlastTest, ABlastSetOffByWhatItHitsLeavesTheFirstOneItsOtherTargets) {
  RegisterClass<BurstingDrum>("BurstingDrum");
  SceneObject& burst = Prototype("Burst");
  burst.AddBehaviour<ExplosionAdvancedNew>();
  // Crates before and after the drum, whatever order the overlap reports them in.
  std::vector<SceneObject*> near;
  for (Vec3 at : {Vec3(-1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.2f)})
    near.push_back(&Crate("Near", at));
  SceneObject& drum = Crate("DamageReceiver", Vec3(0.8f, 0.0f, 0.0f));
  drum.AddBehaviour<BurstingDrum>()->burst = &burst;
  for (Vec3 at : {Vec3(0.0f, 0.0f, -1.2f), Vec3(0.0f, 1.2f, 0.0f)})
    near.push_back(&Crate("Near", at));
  SceneObject& far = Crate("Far", Vec3(50.5f, 0.0f, 0.0f));
  Blast(Vec3(0.0f));
  for (SceneObject* crate : near) EXPECT_EQ(crate->GetBehaviour<DamageLog>()->amounts.size(), 1u);
  EXPECT_EQ(far.GetBehaviour<DamageLog>()->amounts.size(), 1u) << "the drum's own blast";
}

TEST_F(BlastTest, TheExplosionGoesAfterItsTimeout) {
  Blast(Vec3(0.0f), 0.5f);
  Seconds(0.4f);
  EXPECT_EQ(Named("Explosion"), 1);
  Seconds(0.2f);
  EXPECT_EQ(Named("Explosion"), 0);
}

TEST_F(BlastTest, AChargeBecomesItsExplosionAndAWreckBurstsTwice) {
  SceneObject& proto = Prototype("Burst");
  // Outlasts the whole test, about 1.2 s, so the bursts add up and can be counted.
  proto.AddBehaviour<ExplosionAdvancedNew>()->explosionTimeout = 5.0f;

  SceneObject& charge = world.CreateObject("Charge");
  charge.transform.SetPosition(Vec3(3.0f, 0.0f, 0.0f));
  auto* trigger = charge.AddBehaviour<ScripotExplosion>();
  trigger->expl = &proto;
  trigger->Activate();
  Frames(1);
  EXPECT_EQ(Named("Charge"), 0);
  ASSERT_EQ(Named("Burst"), 1);

  SceneObject& wreck = world.CreateObject("Wreck");
  auto* wreckBurst = wreck.AddBehaviour<EnabledExpoladNew>();
  // Both slots hold the same template, so one count by name covers the immediate burst and the
  // later one.
  wreckBurst->explosion = wreckBurst->explosion2 = &proto;
  wreckBurst->destryAfter = 1.0f;
  SceneObject& piece = world.CreateObject("Piece", &wreck.transform);
  piece.AddBehaviour<BoxCollider>();
  auto* body = piece.AddBehaviour<Rigidbody>();
  body->drag = 3.0f;
  wreckBurst->rigidb = {body};
  BroadcastMessage(wreck, Name("Enable"));
  // One left by the charge and the wreck's first, made inside the broadcast.
  EXPECT_EQ(Named("Burst"), 2);
  Seconds(0.1f);
  EXPECT_EQ(Named("Burst"), 3);
  // The listed bodies have their drag cut from 3 to 0.1, so the pieces fly freely.
  EXPECT_FLOAT_EQ(body->drag, 0.1f);
  Seconds(1.1f);
  EXPECT_EQ(Named("Wreck"), 0);
}

TEST_F(BlastTest, ANegativeOrNonNumericRadiusOrPowerIsRefusedAtLoad) {
  const char* bad[] = {R"("explosionRadius": -1)", R"("explosionPower": -0.5)",
                       R"("explosionPower": "strong")"};
  std::string path = ::testing::TempDir() + "bad_blast.json";
  for (const char* field : bad) {
    SCOPED_TRACE(field);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded, and opening it again replaces the previous case.
    std::ofstream(path) << R"({"objects": [{"name": "Bang", "behaviours": [)"
                        << R"({"class": "ExplosionAdvancedNew", )" << field << "}]}]}";
    std::string error = world.LoadSceneFile(path);
    EXPECT_NE(error.find("bad_blast.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"Bang\""), std::string::npos) << error;
    // Takes the text between the first two quotes: for the first entry the second quote is at
    // index 16, giving the 15 letters of explosionRadius.
    std::string name = std::string(field).substr(1, std::string(field).find('"', 1) - 1);
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_EQ(world.Find("Bang"), nullptr);
  }
  std::remove(path.c_str());
}

TEST_F(BlastTest, ShippedExplosionsLoadAndClearUpAfterThemselves) {
  RegisterAllClasses();
  for (const char* name : {"ExplosionGrenade", "ExplosionSticky", "ExplosionC4",
                           "ExplosionClaymore", "ExplosionSmoke"}) {
    SCOPED_TRACE(name);
    const SceneObject* blast = world.Template(name);
    ASSERT_NE(blast, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    // Counted after the template has been fetched, so objects made by loading it do not look like
    // leftovers.
    int before = world.ObjectCount();
    world.Instantiate(*blast, Vec3(0.0f), Math::kIdentity);
    Seconds(8.0f);
    EXPECT_EQ(world.ObjectCount(), before);
  }
}

}  // namespace
