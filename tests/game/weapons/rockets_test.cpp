/*
 * Checks the lock-on sight, rockets, arrows and launcher grenades by running a small world for
 * simulated seconds and looking at what is left: object names, copies of one explosion template
 * and the hits noted by a DamageRecorder. The rocket and arrow helpers build a projectile, fill
 * its fields and then send it the SetUp message. A lock shows in a jet's name: the sight renames
 * the jet it holds, and the homing tests begin by giving a jet that name themselves. The arrow
 * fixture extends the rocket one and reuses its explosion template.
 */
#include "game/weapons/Rockets.h"

#include <string>

#include "WeaponsFixture.h"
#include "engine/core/Messages.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Vocabulary.h"
#include "game/enemies/Flyers.h"
#include "game/enemies/GameEnemies.h"

namespace {

class RocketsTest : public WeaponsTest {
 protected:
  RocketsTest() {
    RegisterGameEnemiesClasses();
    // Originals far below the range, as templates would be.
    boom = &world.CreateObject("Boom");
    boom->transform.SetPosition(Vec3(0.0f, -500.0f, 0.0f));
  }

  // A rocket at `at` flying along `facing`, set up as the launcher sends it.
  RocketNew& Rocket(const Vec3& at, const Vec3& facing, float speed, float gravity = 0.0f) {
    SceneObject& shot = world.CreateObject("Rocket");
    shot.transform.SetPositionAndRotation(at, Math::LookRotation(facing));
    auto* rocket = shot.AddBehaviour<RocketNew>();
    rocket->rocketGravity = gravity;
    rocket->destroyRocketAfter = 20.0f;
    rocket->explTemplate = boom;
    // Gravity, lifetime and explosion are filled in before the message goes out. It carries the
    // speed as its second value; the 10 in front is not what a direct hit deals, as the
    // straight-flight test expects 5000 on the wall.
    SendMessageUpwards(shot, Msg::SetUp, std::vector<float>{10.0f, speed});
    return *rocket;
  }
  // Copies of the explosion made so far (the original stays below the range).
  std::vector<Vec3> Explosions() const {
    std::vector<Vec3> at;
    // The original shares its name with the copies, so it is left out by address. Copies parented
    // to another object would not be counted, since the search covers root objects alone.
    for (const SceneObject* root : world.RootObjects())
      if (root != boom && root->name == "Boom") at.push_back(root->transform.Position());
    return at;
  }
  // With `solid` false the jet is a bare object holding nothing but the recorder, for tests where
  // the rocket should not run into the jet itself.
  SceneObject& Jet(const Vec3& at, bool solid = true) {
    SceneObject& jet = solid ? Block(ObjectNames::JetAI, at, Vec3(6.0f, 2.0f, 8.0f))
                             : world.CreateObject(ObjectNames::JetAI);
    // Places the bare jet, which is created without a position; for the solid one it repeats what
    // Block was given.
    jet.transform.SetPosition(at);
    jet.AddBehaviour<DamageRecorder>();
    return jet;
  }

  // A template made in code: active itself below an inactive holder, so its copies wake.
  SceneObject& Prototype(const char* name) {
    // The holder is made on first use and switched off before a child is created under it, so
    // behaviours added to a template afterwards do not wake there.
    if (!prototypes_) {
      prototypes_ = &world.CreateObject("Prototypes");
      prototypes_->SetActive(false);
    }
    return world.CreateObject(name, &prototypes_->transform);
  }

  SceneObject* boom = nullptr;

 private:
  SceneObject* prototypes_ = nullptr;
};

// --- lock-on ---------------------------------------------------------------------------------

struct Aim {
  int jet;        // index of the jet aimed at, -1 for the empty sky
  float seconds;  // how long
  int rocketsIn;  // rockets loaded meanwhile
};
// The aims of one case run back to back on the same sight with no reset between them, so the timer
// carries over from one to the next.
struct LockCase {
  const char* what;
  std::vector<Aim> aims;
  const char* names[2];  // of the two jets at the end
  int held;              // jet held as target at the end, -1 for none
};

TEST_F(RocketsTest, LockOnRenamesTheJetInTheSightsByHowLongItIsHeld) {
  const LockCase cases[] = {
      {"acquire: held for less, then more than the lock time", {{0, 0.5f, 1}}, {"Jet", "JetAI"}, 0},
      {"locked", {{0, 1.1f, 1}}, {"JetLock", "JetAI"}, 0},
      {"lost: the sky long enough for the timer to climb back",
       {{0, 1.1f, 1}, {-1, 1.2f, 1}},
       {"JetAI", "JetAI"},
       -1},
      {"briefly lost: the lock holds", {{0, 1.1f, 1}, {-1, 0.3f, 1}}, {"JetLock", "JetAI"}, 0},
      {"re-acquired after losing it",
       {{0, 1.1f, 1}, {-1, 1.2f, 1}, {0, 1.1f, 1}},
       {"JetLock", "JetAI"},
       0},
      {"two jets: the first one aimed at keeps locking",
       {{0, 0.5f, 1}, {1, 0.7f, 1}},
       {"JetLock", "JetAI"},
       0},
      {"empty tube: nothing locks", {{0, 1.5f, 0}}, {"JetAI", "JetAI"}, -1},
  };
  // Each case gets fresh jets and a fresh launcher, because the lock lives in the jets' names and
  // in the sight's timer.
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* jets[2] = {&Jet(Vec3(-30.0f, 0.0f, 100.0f)), &Jet(Vec3(30.0f, 0.0f, 100.0f))};
    ScriptWeapon& launcher = MakeWeapon("Launcher", [](ScriptWeapon& w) {
      w.typeOfFireMode = FireModeGun::Launcher;
      w.bulletsPerClip = 1;
    });
    Ready(launcher);
    launcher.SetEnabled(false);  // only its state is read
    auto* lock = launcher.Owner().AddBehaviour<CheckTargetNew>();
    // The timer starts full and runs down while a jet is in the sights, so a lock needs one second
    // of aiming. In the two-jet case 0.5 s on the first and 0.7 s on the second add up to 1.2 s,
    // and the lock goes to the first.
    lock->timeToSetTarget = lock->timer = 1.0f;
    physics.SyncTransforms();
    for (const Aim& aim : c.aims) {
      // A jet's position is used directly as a direction, which points at the jet as long as the
      // launcher sits at the origin. The sky direction is steep enough to pass far above both
      // jets.
      Vec3 toward = aim.jet < 0 ? Vec3(0.0f, 1.0f, 0.2f) : jets[aim.jet]->transform.Position();
      launcher.GetTransform().SetRotation(Math::LookRotation(toward));
      // Set before time runs, since a loaded rocket is a condition for locking: with 0 here even
      // 1.5 s of aiming leaves the names, the target and the timer untouched.
      launcher.bulletsLeft = aim.rocketsIn;
      Seconds(aim.seconds);
    }
    EXPECT_EQ(jets[0]->name, c.names[0]);
    EXPECT_EQ(jets[1]->name, c.names[1]);
    EXPECT_EQ(lock->target.Get(), c.held < 0 ? nullptr : jets[c.held]);
    if (c.aims.back().rocketsIn == 0) {
      EXPECT_FLOAT_EQ(lock->timer, 1.0f) << "neither down nor up";
    }
    // Jets left behind would still be in the sights of the next case, which puts its own at the
    // same places.
    for (SceneObject* jet : jets) world.DestroyImmediate(*jet);
    world.DestroyImmediate(launcher.Owner());
  }
}

// --- rockets ---------------------------------------------------------------------------------

TEST_F(RocketsTest, StraightRocketDropsWithItsSpeedAndStrikesForFiveThousand) {
  // The wall's near face is at z = 29.5, so at speed 20 the rocket arrives after about 1.48 s:
  // still flying at the first check, burst by the second. By then it has dropped some 22 m, hence
  // a wall 200 m high.
  SceneObject& wall = Block("Wall", Vec3(0.0f, 0.0f, 30.0f), Vec3(200.0f, 200.0f, 1.0f));
  auto* wallDamage = wall.AddBehaviour<DamageRecorder>();
  RocketNew& rocket = Rocket(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 20.0f, 1.0f);
  Seconds(1.0f);
  // Each frame falls by speed x the fall speed so far: about speed x g x t^2 / 2.
  EXPECT_NEAR(rocket.GetTransform().Position().y, -10.0f, 0.5f);
  EXPECT_TRUE(Explosions().empty());
  Seconds(1.0f);
  ASSERT_EQ(Explosions().size(), 1u);
  EXPECT_NEAR(Explosions()[0].z, 29.5f, 0.01f) << "on the wall's face";
  EXPECT_EQ(wallDamage->hits, 1);
  EXPECT_FLOAT_EQ(wallDamage->total, 5000.0f);
}

// The rocket looks for its target half a second into the flight, so the checks at 0.3 s and 0.6 s
// lie on either side of that. One second later the jet must have its plain name back and the
// rocket must be following a flare.
TEST_F(RocketsTest, LockedJetDrawsTheRocketUntilItsFlareLuresItAway) {
  // The jet flies away from the rocket; its flares shoot on ahead of it.
  SceneObject& jet = Jet(Vec3(0.0f, 0.0f, 120.0f), false);
  jet.name = ObjectNames::JetLock;
  SceneObject& flare = Prototype("Flare");
  flare.AddBehaviour<SphereCollider>()->isTrigger = true;
  auto* flareBody = flare.AddBehaviour<Rigidbody>();
  flareBody->useGravity = false;
  flareBody->mass = 1.0f;
  auto* flyer = jet.AddBehaviour<FollowWaypointsNew>();
  flyer->antiRocket = &flare;
  // Longer than the 7.6 s the test runs, so the flare cannot expire and the burst has to come from
  // the chase. The rocket's own 20 s lifetime leaves the same room.
  flyer->flareLifetime = 20.0f;

  // Fired at an angle to the jet, so holding a straight course would not take it there.
  RocketNew& rocket = Rocket(Vec3(0.0f), Vec3(0.3f, 0.0f, 1.0f), 60.0f);
  Seconds(0.3f);
  EXPECT_EQ(rocket.target.Get(), nullptr) << "the rocket looks for a lock after half a second";
  Seconds(0.3f);
  EXPECT_EQ(rocket.target.Get(), &jet);
  Seconds(1.0f);
  EXPECT_EQ(jet.name, ObjectNames::JetAI) << "flares drop the lock";
  ASSERT_NE(rocket.target.Get(), nullptr);
  EXPECT_EQ(rocket.target->name, ObjectNames::AntiRocket);
  Seconds(6.0f);
  ASSERT_EQ(Explosions().size(), 1u);
  // The burst must be well clear of the jet, which shows that the rocket followed the flare to the
  // end.
  EXPECT_GT(Math::Distance(Explosions()[0], jet.transform.Position()), 20.0f);
  EXPECT_EQ(jet.GetBehaviour<DamageRecorder>()->hits, 0) << "a homing burst sends no damage";
}

// At speed 40 the rocket is about 24 m out when its target disappears at 0.6 s, and reaches the
// wall's face at 59.5 m after about 1.5 s. The jet at 300 m is beyond its reach in the 2.6 s of
// the test.
TEST_F(RocketsTest, RocketWhoseTargetIsDestroyedFliesOnAndBurstsOnWhatItMeets) {
  SceneObject& jet = Jet(Vec3(0.0f, 0.0f, 300.0f), false);
  jet.name = ObjectNames::JetLock;
  SceneObject& wall = Block("Wall", Vec3(0.0f, 0.0f, 60.0f), Vec3(40.0f, 40.0f, 1.0f));
  auto* wallDamage = wall.AddBehaviour<DamageRecorder>();
  RocketNew& rocket = Rocket(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 40.0f);
  Seconds(0.6f);
  ASSERT_EQ(rocket.target.Get(), &jet);
  world.Destroy(jet);
  Seconds(2.0f);
  EXPECT_EQ(wallDamage->hits, 1);
  EXPECT_EQ(Explosions().size(), 1u);
}

// --- arrows ----------------------------------------------------------------------------------

class ArrowsTest : public RocketsTest {
 protected:
  ArrowNew& Arrow(const Vec3& at, const Vec3& facing) {
    SceneObject& shot = world.CreateObject("Arrow");
    shot.layer = Layers::kIgnoreRaycast;
    shot.transform.SetPositionAndRotation(at, Math::LookRotation(facing));
    shot.AddBehaviour<BoxCollider>()->size = Vec3(0.02f, 0.02f, 0.6f);
    auto* arrow = shot.AddBehaviour<ArrowNew>();
    // One template serves all four surfaces, so the tests can tell whether an effect was made but
    // not which kind.
    arrow->Concrete = arrow->Wood = arrow->Metal = arrow->Blood = boom;
    arrow->destroyArrowAfter = 20.0f;
    // The first value is the damage: the car test reads back exactly 25.
    SendMessageUpwards(shot, Msg::SetUp, std::vector<float>{25.0f, 10.0f, 0.0f, 50.0f});
    return *arrow;
  }
  static int Effects(const SceneObject& target) {
    // Effects hang below a "Bullet marks" child of the struck object. Without such a child nothing
    // has been marked, which counts as zero.
    Transform* anchor = target.transform.Find("Bullet marks");
    return anchor ? anchor->ChildCount() : 0;
  }
};

TEST_F(ArrowsTest, ArrowRidesTheMovingBodyItStrikesAndGoesWithIt) {
  SceneObject& car = Block("Car", Vec3(0.0f, 0.0f, 10.0f), Vec3(2.0f, 1.0f, 1.0f));
  car.tag = Tags::Metal;
  auto* body = car.AddBehaviour<Rigidbody>();
  body->useGravity = false;
  body->mass = 50.0f;
  car.AddBehaviour<DamageRecorder>();
  // The car spans x from -1 to 1 and drifts at 3 m/s, so the arrow flying along x = 0 has to
  // arrive within a third of a second to meet it.
  body->velocity = Vec3(3.0f, 0.0f, 0.0f);
  ArrowNew& arrow = Arrow(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
  Seconds(0.5f);
  ASSERT_TRUE(arrow.hasHit);
  EXPECT_EQ(car.GetBehaviour<DamageRecorder>()->total, 25.0f);
  EXPECT_EQ(Effects(car), 1);
  EXPECT_TRUE(arrow.Owner().GetBehaviour<Collider>()->isTrigger);
  // Measured in the car's own space, where the car's motion and turning drop out; an arrow that is
  // carried along keeps the same offset.
  Vec3 offset = car.transform.InverseTransformPoint(arrow.GetTransform().Position());
  Seconds(1.0f);
  EXPECT_GT(car.transform.Position().x, 3.0f) << "the car moved on";
  Vec3 now = car.transform.InverseTransformPoint(arrow.GetTransform().Position());
  EXPECT_NEAR(Math::Distance(offset, now), 0.0f, 1e-3f) << "the arrow stays where it struck";

  // The arrow goes with the car, so a plain reference would dangle after the next frames. The Ref
  // reads as null instead.
  Ref<ArrowNew> handle = &arrow;
  world.Destroy(car);
  Frames(3);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ArrowsTest, ArrowStaysInStaticSurfacesGlassGivesNoEffectButTakesTheDamage) {
  struct Case {
    const char* tag;
    int effects;
  };
  for (const Case& c : {Case{"Concrete", 1}, Case{"Glass", 0}}) {
    SCOPED_TRACE(c.tag);
    SceneObject& wall = Block("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, 4.0f, 0.2f));
    wall.tag = Name(c.tag);
    auto* damage = wall.AddBehaviour<DamageRecorder>();
    // Brings the new wall into the physics world before the arrow is fired at it.
    physics.SyncTransforms();
    ArrowNew& arrow = Arrow(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
    Seconds(0.3f);
    EXPECT_EQ(damage->hits, 1);
    EXPECT_EQ(Effects(wall), c.effects);
    EXPECT_FALSE(arrow.IsEnabled()) << "stuck where it struck";
    // The wall is 0.2 thick and centred at 5, so its near face is at 4.9.
    EXPECT_NEAR(arrow.GetTransform().Position().z, 4.9f, 0.01f);
    // The arrow goes first, while its reference is certain to be valid whatever the wall's removal
    // does to things stuck in it.
    world.DestroyImmediate(arrow.Owner());
    world.DestroyImmediate(wall);
  }
}

TEST_F(ArrowsTest, ExplosiveArrowBurstsWhereItStrikes) {
  SceneObject& wall = Block("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, 4.0f, 0.2f));
  auto* damage = wall.AddBehaviour<DamageRecorder>();
  ArrowNew& arrow = Arrow(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f));
  // Set after SetUp but before a frame has run, in time for the strike.
  arrow.exploadingArrow = true;
  arrow.explTemplate = boom;
  Ref<ArrowNew> handle = &arrow;
  Seconds(0.3f);
  EXPECT_EQ(damage->hits, 1);
  EXPECT_EQ(Explosions().size(), 1u);
  EXPECT_EQ(handle.Get(), nullptr);
}

// --- launcher grenades -----------------------------------------------------------------------

TEST_F(RocketsTest, LauncherGrenadeHurtsOnlyThePlayerAndGoesOnAnyTouch) {
  struct Case {
    const char* struck;
    bool hurt;
  };
  // The two targets differ in nothing but their name, so the name decides whether damage is sent.
  for (const Case& c : {Case{"PlayerController", true}, Case{"Ground", false}}) {
    SCOPED_TRACE(c.struck);
    SceneObject& target = Block(c.struck, Vec3(0.0f, 0.0f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
    auto* damage = target.AddBehaviour<DamageRecorder>();
    SceneObject& grenade = world.CreateObject("Launcher grenade");
    grenade.transform.SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    grenade.AddBehaviour<SphereCollider>()->radius = 0.1f;
    grenade.AddBehaviour<Rigidbody>();
    grenade.AddBehaviour<LauncherNew>();
    Ref<SceneObject> handle = &grenade;
    // The grenade falls 1.4 m, from y = 2 to the block's top at 0.5 less its own radius of 0.1.
    // That takes a little over half a second under normal gravity.
    Seconds(1.0f);
    EXPECT_EQ(handle.Get(), nullptr);
    ASSERT_EQ(damage->hits, c.hurt ? 1 : 0);
    if (c.hurt) {
      // The damage is not one fixed number, so the test accepts the range from 30 to 40.
      EXPECT_GE(damage->total, 30.0f);
      EXPECT_LE(damage->total, 40.0f);
    }
    world.DestroyImmediate(target);
  }
}

}  // namespace
