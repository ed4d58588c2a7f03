/*
 * Checks which trigger and contact callbacks objects receive, and in which step. ContactLog turns
 * each callback into a line of text, and the tests move or remove objects, run steps and compare
 * the lines gathered since the last Take. TriggerTest sets up a cart and a zone that the removal
 * cases share, while the other tests build their own scenes. Step counts matter: the step in which
 * two colliders meet gives an enter or hit, and each later one in which they stay together gives a
 * stay or touch.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/core/SceneObject.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes every trigger and contact callback as "<hook> <other object>".
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> lines;
  // Kept from the latest OnCollisionEnter, so that a test can look at the contact's details after
  // the step has ended.
  Collision lastHit;
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("hit", *c.collider);
    lastHit = c;
  }
  void OnCollisionStay(const Collision& c) override { Note("touch", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Note("part", *c.collider); }
  void Note(const char* hook, const Collider& other) {
    lines.push_back(std::string(hook) + " " + other.Owner().name);
  }
  // Hands over the lines and leaves the log empty, so the next check sees only what was heard
  // after this call.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class ContactTest : public PhysicsTest {
 protected:
  // A base constructor runs before the derived class's member initialisers, so the class is
  // registered by the time TriggerTest adds its logs.
  ContactTest() { RegisterClass<ContactLog>("ContactLog"); }
  static ContactLog& LogOn(SceneObject& object) { return *object.AddBehaviour<ContactLog>(); }
};

// A cart (kinematic body) whose bumper, a child collider, is pushed through a trigger zone.
class TriggerTest : public ContactTest {
 public:
  // Members are initialised in the order they are declared: the cart has to exist before the
  // bumper is parented to it, and all three objects before their logs.
  TriggerTest()
      : zone(Box("Zone", Vec3(0), Vec3(2))),
        cart(world.CreateObject("Cart")),
        bumper(world.CreateObject("Bumper", &cart.transform)),
        zoneLog(LogOn(zone.Owner())),
        cartLog(LogOn(cart)),
        bumperLog(LogOn(bumper)) {
    zone.isTrigger = true;
    // The zone reaches from -1 to 1 on each axis, so at x = -5 the bumper starts well outside. It
    // sits at the cart's origin and follows whenever the cart is placed.
    cart.transform.SetPosition(Vec3(-5, 0, 0));
    cart.AddBehaviour<Rigidbody>()->isKinematic = true;
    bumper.AddBehaviour<SphereCollider>();
  }
  void DriveIn() {
    cart.transform.SetPosition(Vec3(0));
    Steps(1);
  }
  // Public because the functions in kRemovals are not members, yet reach the zone and bumper
  // through a TriggerTest reference.
  BoxCollider& zone;
  SceneObject& cart;
  SceneObject& bumper;
  ContactLog& zoneLog;
  ContactLog& cartLog;
  ContactLog& bumperLog;
};

TEST_F(TriggerTest, EnterStayAndExitOncePerStepToEveryObjectInvolved) {
  Steps(2);
  EXPECT_THAT(zoneLog.Take(), IsEmpty());
  DriveIn();
  EXPECT_THAT(zoneLog.Take(), ElementsAre("enter Bumper"));
  EXPECT_THAT(bumperLog.Take(), ElementsAre("enter Zone"));
  EXPECT_THAT(cartLog.Take(), ElementsAre("enter Zone")) << "the body's object hears too";
  Steps(2);
  EXPECT_THAT(zoneLog.Take(), ElementsAre("stay Bumper", "stay Bumper"));
  EXPECT_THAT(bumperLog.Take(), ElementsAre("stay Zone", "stay Zone"));
  EXPECT_THAT(cartLog.Take(), ElementsAre("stay Zone", "stay Zone"));
  // Leaving takes one step and gives only the exit, with no last stay before it.
  cart.transform.SetPosition(Vec3(5, 0, 0));
  Steps(1);
  EXPECT_THAT(zoneLog.Take(), ElementsAre("exit Bumper"));
  EXPECT_THAT(bumperLog.Take(), ElementsAre("exit Zone"));
  Steps(1);
  EXPECT_THAT(zoneLog.Take(), IsEmpty());
}

struct RemovalCase {
  const char* label;
  // A plain function pointer, so the lambdas in the table cannot capture and get all they need
  // from the fixture passed in.
  void (*remove)(TriggerTest&);
  std::vector<std::string> zoneHears;
  std::vector<std::string> bumperHears;
  bool zoneRemains;  // else the bumper does
};

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TriggerRemovalTest, LeavingTheWorldWhileInsideSendsExit) {
  const RemovalCase& c = GetParam();
  DriveIn();
  // Clears the enter lines, so what is compared next comes from the removal alone. No step runs
  // between the removal and the comparison: the exit has to be sent during the call itself.
  zoneLog.Take();
  bumperLog.Take();
  c.remove(*this);
  EXPECT_EQ(zoneLog.Take(), c.zoneHears);
  EXPECT_EQ(bumperLog.Take(), c.bumperHears);
  // A pair left behind by the removal would show up here as two stay lines.
  Steps(2);
  ContactLog& survivor = c.zoneRemains ? zoneLog : bumperLog;
  EXPECT_THAT(survivor.Take(), IsEmpty()) << "no stay or second exit afterwards";
}

// Disabling a collider leaves its object's log listening, so both sides hear the exit.
// Deactivating or destroying the object silences its own log, and only the other side hears.
const RemovalCase kRemovals[] = {
    {"VisitorDisabled",
     [](TriggerTest& t) { t.bumper.GetBehaviour<Collider>()->SetEnabled(false); },
     {"exit Bumper"},
     {"exit Zone"},
     true},
    {"VisitorDeactivated",
     [](TriggerTest& t) { t.bumper.SetActive(false); },
     {"exit Bumper"},
     {},
     true},
    {"VisitorDestroyed",
     [](TriggerTest& t) { t.bumper.GetWorld().DestroyImmediate(t.bumper); },
     {"exit Bumper"},
     {},
     true},
    {"TriggerDisabled",
     [](TriggerTest& t) { t.zone.SetEnabled(false); },
     {"exit Bumper"},
     {"exit Zone"},
     true},
    {"TriggerDestroyed",
     [](TriggerTest& t) { t.zone.Owner().GetWorld().DestroyImmediate(t.zone.Owner()); },
     {},
     {"exit Zone"},
     false},
};
// The label becomes the end of the test's name, so it must be unique in the table and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Removals, TriggerRemovalTest, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ContactTest, TriggersNeedSomethingThatMovesAndSeeTheMover) {
  BoxCollider& zone = Box("Zone", Vec3(0, 1, 0), Vec3(2));
  zone.isTrigger = true;
  ContactLog& zoneLog = LogOn(zone.Owner());
  Box("Crate", Vec3(0, 1, 0), Vec3(0.5f));  // static scenery inside: no pair
  Floor();
  SceneObject& player = world.CreateObject("Player");
  player.transform.SetPosition(Vec3(-4, 1.1f, 0));
  auto* mover = player.AddBehaviour<CharacterController>();
  ContactLog& playerLog = LogOn(player);
  Steps(2);
  EXPECT_THAT(zoneLog.Take(), IsEmpty());
  // Each move is 0.2 m, so 30 moves cover up to 6 m, enough from x = -4 to the zone's side at -1.
  // Stopping at the first line keeps stay lines out of the log.
  for (int i = 0; i < 30 && playerLog.lines.empty(); ++i) {
    mover->Move(Vec3(0.2f, -0.1f, 0));
    Steps(1);
  }
  EXPECT_THAT(playerLog.Take(), ElementsAre("enter Zone"));
  EXPECT_THAT(zoneLog.Take(), ElementsAre("enter Player"));
}

// Hit boxes: triggers on a kinematic body, as on a live zombie, lying on the floor and in
// each other. Nobody listens, so no pair is made; rays still find them; a listener enabled later
// hears them at once, though nothing has moved.
TEST_F(ContactTest, TriggersNobodyHearsMakeNoPairsUntilSomeoneListens) {
  Floor();
  SceneObject& zombie = world.CreateObject("Zombie");
  zombie.transform.SetPosition(Vec3(0, 0.4f, 0));
  zombie.AddBehaviour<Rigidbody>()->isKinematic = true;
  for (const char* name : {"HipsHit", "SpineHit"}) {
    SceneObject& part = world.CreateObject(name, &zombie.transform);
    // The hips box spans y from -0.1 to 0.9, dipping into the floor, and the spine box 0.5 to 1.5,
    // overlapping the hips. A ray from above therefore meets the spine first.
    part.transform.SetLocalPosition(Vec3(0, name[0] == 'S' ? 0.6f : 0.0f, 0));
    auto* box = part.AddBehaviour<BoxCollider>();
    box->size = Vec3(1.0f);
    box->isTrigger = true;
  }
  Steps(2);
  EXPECT_EQ(physics.GetCounts().triggerPairs, 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.object->name, "SpineHit");

  // Only the floor is reported: the spine box overlaps the hips too, but belongs to the same body.
  ContactLog& log = LogOn(*world.Find("Zombie/HipsHit"));
  Steps(1);
  EXPECT_THAT(log.Take(), ElementsAre("enter Floor"));
}

// A hit box walked through a zone that listens: the zone hears it come, stay and go, and rays
// and overlaps find the hit box inside the zone.
TEST_F(ContactTest, AListeningZoneHearsTriggersThatNothingElseHears) {
  BoxCollider& zone = Box("Zone", Vec3(5, 1, 0), Vec3(2));
  zone.isTrigger = true;
  ContactLog& zoneLog = LogOn(zone.Owner());
  SceneObject& zombie = world.CreateObject("Zombie");
  zombie.transform.SetPosition(Vec3(0, 1, 0));
  zombie.AddBehaviour<Rigidbody>()->isKinematic = true;
  auto* hitBox = world.CreateObject("HipsHit", &zombie.transform).AddBehaviour<BoxCollider>();
  hitBox->size = Vec3(0.5f);
  hitBox->isTrigger = true;
  Steps(2);
  EXPECT_THAT(zoneLog.Take(), IsEmpty());
  zombie.transform.SetPosition(Vec3(5, 1, 0));
  Steps(2);
  EXPECT_THAT(zoneLog.Take(), ElementsAre("enter HipsHit", "stay HipsHit"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.object->name, "Zone");
  // The ray meets the zone's top at y = 2 and then the hit box's at 1.25, so the hits are expected
  // nearest first. Both are triggers and there is no floor, which is why ignoring triggers finds
  // nothing.
  ASSERT_EQ(Physics::RaycastAll(Vec3(5, 5, 0), Vec3(0, -1, 0)).size(), 2u);
  EXPECT_EQ(Physics::RaycastAll(Vec3(5, 5, 0), Vec3(0, -1, 0))[1].object->name, "HipsHit");
  EXPECT_FALSE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), 10.0f, Physics::kAllLayers,
                                QueryTriggers::Ignore));
  EXPECT_EQ(Physics::OverlapSphere(Vec3(5, 1, 0), 0.1f).size(), 2u) << "the zone and the hit box";
  zombie.transform.SetPosition(Vec3(0, 1, 0));
  Steps(1);
  EXPECT_THAT(zoneLog.Take(), ElementsAre("exit HipsHit"));
}

TEST_F(ContactTest, ABodyLandingOnTheFloorTouchesUntilLifted) {
  ContactLog& floorLog = LogOn(Floor().Owner());
  Rigidbody& crate = Crate("Crate", Vec3(0, 2, 0), Vec3(1));
  ContactLog& crateLog = LogOn(crate.Owner());
  // The crate's underside falls 1.5 m, about 0.55 s or 28 steps, and arrives at roughly 5.4 m/s.
  // Stopping at the first line leaves only the hit in the log.
  for (int i = 0; i < 100 && crateLog.lines.empty(); ++i) Steps(1);
  ASSERT_THAT(crateLog.Take(), ElementsAre("hit Floor"));
  EXPECT_THAT(floorLog.Take(), ElementsAre("hit Crate"));
  const Collision& hit = crateLog.lastHit;
  EXPECT_EQ(hit.thisCollider, crate.Owner().GetBehaviour<Collider>());
  // This is the other side's body, and the floor has none.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GT(hit.contactCount, 0);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f) << "out of the floor, towards the crate";
  EXPECT_LT(hit.contacts[0].separation, 0.0f);
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.07f) << "within a step's sinking";
  EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "the floor comes up at the falling crate";
  EXPECT_GT(hit.impulse.y, 0.0f);

  Steps(3);
  EXPECT_THAT(crateLog.Take(), ElementsAre("touch Floor", "touch Floor", "touch Floor"));
  crate.GetTransform().SetPosition(Vec3(0, 5, 0));
  Steps(1);
  EXPECT_THAT(crateLog.Take(), ElementsAre("part Floor"));
  // The floor's log was not emptied after the hit, so touch lines may come before this one.
  EXPECT_THAT(floorLog.Take(), ::testing::Contains("part Crate"));
}

TEST_F(PhysicsTest, IgnoredCollidersPassThroughEachOther) {
  BoxCollider& floor = Floor();
  Rigidbody& crate = Crate("Crate", Vec3(0, 1, 0), Vec3(1));
  Steps(30);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
  // The crate already rests on the floor, so the call has to end a contact in progress. In the 0.6
  // s that follow, free fall covers about 1.8 m, from 0.5 to below -1.
  Physics::IgnoreCollision(floor, *crate.Owner().GetBehaviour<Collider>());
  Steps(30);
  EXPECT_LT(crate.GetTransform().Position().y, -1.0f);
}

}  // namespace
