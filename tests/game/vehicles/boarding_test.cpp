// Getting in and out of the cars: the sequences and their waits, leaving slow and fast, being
// thrown out, the key cars' run-over rule, and where a player leaving against a wall stands.
#include "VehiclesFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/vehicles/UseVehicle.h"

namespace {
// The player as the cars see it: an object named "PlayerController" that takes damage.
class DamageLog : public Behaviour {
 public:
  // A running sum, so an exact total also shows that the damage arrived once.
  float taken = 0.0f;
  void ApplyDamage(float damage) { taken += damage; }
  static void Reflect(ClassBuilder<DamageLog>& c) {
    c.Operation<&DamageLog::ApplyDamage>("ApplyDamage");
  }
};
// Takes the whole-number "Damage" message and counts the hits apart from the amount, so 500 dealt
// once can be told from 500 dealt twice.
class RunOverLog : public Behaviour {
 public:
  int hits = 0;
  int last = 0;
  void Damage(int amount) {
    ++hits;
    last = amount;
  }
  static void Reflect(ClassBuilder<RunOverLog>& c) { c.Operation<&RunOverLog::Damage>("Damage"); }
};
}  // namespace

// Sets a bare player object beside the place where the cars spawn. It has a tag and a damage log
// but no collider or movement of its own, so its position and active state change only through the
// boarding code.
class BoardingTest : public VehiclesTest {
 protected:
  BoardingTest() {
    RegisterClass<DamageLog>("BoardingDamageLog");
    RegisterClass<RunOverLog>("BoardingRunOverLog");
    Floor();
    player = &world.CreateObject("PlayerController");
    player->tag = Tags::Player;
    // 1.1 is also the height at which a player standing on the floor is expected after leaving.
    player->transform.SetPosition(Vec3(-3.0f, 1.1f, 0.0f));
    damage = player->AddBehaviour<DamageLog>();
  }
  // The pickup, parked along +z at the origin, with its boarding behaviour.
  UseVehicleNew& Pickup() {
    SceneObject& vehicle = Spawn("VehiclePickup");
    Frames(2);
    return *vehicle.GetBehaviour<UseVehicleNew>();
  }
  bool Kinematic(UseVehicleNew& use) { return use.Owner().GetBehaviour<Rigidbody>()->isKinematic; }
  SceneObject* player = nullptr;
  DamageLog* damage = nullptr;
};

TEST_F(BoardingTest, GettingInTurnsThePlayerIntoTheDriverAndTheControlsComeOnAfterTheWait) {
  UseVehicleNew& use = Pickup();
  CarController& car = Car(use.Owner());
  EXPECT_TRUE(Kinematic(use)) << "a parked car stands still";
  Board(use.Owner());
  Frames(1);
  EXPECT_TRUE(use.inCar);
  EXPECT_FALSE(player->ActiveSelf());
  EXPECT_EQ(player->transform.Parent(), &use.vehicle->transform);
  EXPECT_TRUE(use.vehicle->ActiveSelf());
  EXPECT_TRUE(use.hands->ActiveSelf());
  EXPECT_TRUE(car.driveActive);
  EXPECT_FALSE(Kinematic(use));
  // Brackets the wait: with the frame above, the controls are still off after 19 frames (0.32 s)
  // and on after 28 (0.47 s).
  Seconds(0.3f);
  EXPECT_FALSE(car.controlsEnabled);
  Seconds(0.15f);
  EXPECT_TRUE(car.controlsEnabled);
  EXPECT_FALSE(use.waitTime);
}

TEST_F(BoardingTest, LeavingWaitsForTheHandbrakeOnlyWhenSlowAndTheCarStopsAtOnceEitherWay) {
  struct Case {
    float speed;
    float outAfter;  // seconds from the key going down
  };
  // The two speeds lie on either side of the limit between slow and fast: at 0.4 the player waits
  // 0.7 s, at 0.6 the player is out within the frame of the key press.
  const Case cases[] = {{0.4f, 0.7f}, {0.6f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    UseVehicleNew& use = Pickup();
    CarController& car = Car(use.Owner());
    Board(use.Owner());
    Seconds(0.5f);
    ASSERT_TRUE(car.controlsEnabled);
    // The reading the sequence goes by, held where the test puts it.
    car.SetEnabled(false);
    car.speed = c.speed;
    Rigidbody& body = *use.Owner().GetBehaviour<Rigidbody>();
    // The body gets real motion, so the zero velocity checked below shows that leaving stopped it.
    body.velocity = use.Owner().transform.Forward() * c.speed;
    Press("E");
    Frames(1);
    Press("E", false);
    EXPECT_TRUE(Kinematic(use));
    EXPECT_EQ(body.velocity, Vec3(0.0f));
    EXPECT_FALSE(car.driveActive);
    EXPECT_EQ(player->ActiveSelf(), c.outAfter == 0.0f);
    if (c.outAfter > 0.0f) {
      // For the 0.7 s case the driver is still inside after 40 frames (0.67 s) and must be out
      // after 46 (0.77 s).
      Seconds(c.outAfter - 0.05f);
      EXPECT_FALSE(player->ActiveSelf());
      Seconds(0.1f);
    }
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_FALSE(use.inCar);
    EXPECT_FALSE(car.controlsEnabled);
    EXPECT_FALSE(use.vehicle->ActiveSelf());
    EXPECT_EQ(player->transform.Parent(), nullptr);
    EXPECT_LT(
        Math::Distance(player->transform.Position(), use.getOutPosition->transform.Position()),
        0.2f);
    // The next case spawns its pickup on the same spot, so this one has to be gone by then.
    world.Destroy(use.Owner());
    Seconds(0.5f);
  }
}

TEST_F(BoardingTest, HoldingTheUseKeyFromBoardingGetsOutOnlyOnceTheWaitIsOver) {
  UseVehicleNew& use = Pickup();
  Press("E");
  Board(use.Owner());
  Seconds(0.35f);
  EXPECT_TRUE(use.inCar) << "thrown straight out while boarding";
  Seconds(0.1f);
  EXPECT_TRUE(use.waitTime) << "the wait is over: the held key starts getting out";
  // The car is at rest, so this is the slow way out; one second covers its 0.7 s.
  Seconds(1.0f);
  Press("E", false);
  EXPECT_FALSE(use.inCar);
  EXPECT_TRUE(player->ActiveSelf());
}

TEST_F(BoardingTest, ThrownOutOfAWreckTheDriverLandsAtTheSeatDeadUnlessASequenceRuns) {
  UseVehicleNew& use = Pickup();
  Board(use.Owner());
  // Action(3) is the throwing out. StartRoutine runs a sequence up to its first wait at once, so
  // the results are checked without a frame in between. Here the boarding sequence still runs and
  // the call changes nothing.
  use.StartRoutine(use.Action(3));
  EXPECT_TRUE(use.inCar) << "the boarding sequence was running";
  EXPECT_EQ(damage->taken, 0.0f);
  Seconds(0.5f);
  use.StartRoutine(use.Action(3));
  EXPECT_FALSE(use.inCar);
  EXPECT_TRUE(player->ActiveSelf());
  EXPECT_EQ(damage->taken, 1000.0f);
  // A thrown driver appears at the seat, not at the exit point used for ordinary leaving.
  EXPECT_LT(Math::Distance(player->transform.Position(), use.seat->transform.Position()), 1e-3f);
  EXPECT_TRUE(use.waitTime) << "a wreck is not boarded again";
}

TEST_F(BoardingTest, KeyCarsRunOverWhatTheyHitButNeverThePlayer) {
  SceneObject& sedan = Spawn("VehicleSedan");
  auto* use = sedan.GetBehaviour<UseVehicleNew2>();
  ASSERT_NE(use, nullptr);
  Frames(2);
  Board(sedan);
  Seconds(0.5f);
  EXPECT_TRUE(use->inCar);
  EXPECT_TRUE(sedan.GetBehaviour<EngineStartCarController>()->engineRunning);
  EXPECT_TRUE(use->CarCamera->ActiveSelf());
  EXPECT_EQ(use->CarCamera->transform.Parent(), nullptr);

  SceneObject& soldier = world.CreateObject("Soldier");
  auto* log = soldier.AddBehaviour<RunOverLog>();
  // No throttle is given: the blocks are created 2 m ahead of and behind the car's origin, where
  // its trigger meets them.
  SceneObject& hitBox = Block("HitBox", Vec3(0.0f, 1.0f, 2.0f), Vec3(0.5f, 1.0f, 0.5f));
  // The log sits on the parent and the collider on the child, so the damage has to travel up from
  // the part that was struck.
  hitBox.transform.SetParent(&soldier.transform);
  SceneObject& walker = Block("Walker", Vec3(0.0f, 1.0f, -2.0f), Vec3(0.5f, 1.0f, 0.5f));
  walker.tag = Tags::Player;
  // The log is on the struck object itself, so only the Player tag can keep the count at zero.
  auto* walkerLog = walker.AddBehaviour<RunOverLog>();
  Frames(2);
  // Two frames of contact give one hit: the damage comes with the entry, not with each frame of
  // overlap.
  EXPECT_EQ(log->hits, 1);
  EXPECT_EQ(log->last, 500);
  EXPECT_EQ(walkerLog->hits, 0);

  Press("E");
  // One frame is enough here, with no handbrake wait like that of a slow pickup.
  Frames(1);
  Press("E", false);
  EXPECT_FALSE(use->inCar);
  EXPECT_TRUE(player->ActiveSelf());
  EXPECT_FALSE(use->CarCamera->ActiveSelf());
  EXPECT_EQ(use->CarCamera->transform.Parent(), &sedan.transform);
}

// An exit point in a wall, or under the ground, puts the player at the nearest spot where it
// stands free on the ground.
TEST_F(BoardingTest, LeavingAgainstAWallOrOverAHoleStandsThePlayerOnFreeGround) {
  UseVehicleNew& use = Pickup();
  // Read once before the loop, because each case moves the exit point and offsets it from this
  // original place.
  Vec3 exit = use.getOutPosition->transform.Position();
  struct Case {
    const char* name;
    Vec3 wallCentre, wallSize;
    Vec3 exitOffset;
  };
  // The first wall reaches from 1.1 m on one side of the exit to 0.5 m on the other along x. The
  // second case puts its block far below, out of the way, and sinks the exit itself by 3 m.
  const Case cases[] = {
      {"wall over the exit", exit + Vec3(-0.3f, 1.0f, 0.0f), Vec3(1.6f, 4.0f, 8.0f), Vec3(0.0f)},
      {"exit under the floor", Vec3(0.0f, -50.0f, 0.0f), Vec3(0.1f), Vec3(0.0f, -3.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& wall = Block("Wall", c.wallCentre, c.wallSize);
    use.getOutPosition->transform.SetPosition(exit + c.exitOffset);
    Board(use.Owner());
    Seconds(0.5f);
    Car(use.Owner()).SetEnabled(false);
    // With the controller off the speed stays at 1.0, above the slow limit, so the player is out
    // after a single frame.
    Car(use.Owner()).speed = 1.0f;
    Press("E");
    Frames(1);
    Press("E", false);
    ASSERT_TRUE(player->ActiveSelf());
    // The query below sees the colliders as the physics world last had them, so moved transforms
    // are passed on first.
    physics.SyncTransforms();
    Vec3 at = player->transform.Position();
    EXPECT_FALSE(
        Physics::CheckSphere(at, 0.39f, Physics::kDefaultRaycastLayers, QueryTriggers::Ignore))
        << "inside something at " << at.x << " " << at.y << " " << at.z;
    EXPECT_NEAR(at.y, 1.1f, 0.05f) << "not standing on the floor";
    // Measured flat, since the second case lowers the exit and height would distort the distance.
    EXPECT_LT(Math::Distance(Vec3(at.x, 0, at.z), Vec3(exit.x, 0, exit.z)), 4.0f)
        << "too far from the exit";
    // Lets the leaving sequence finish; a boarding request from the next case would otherwise meet
    // one still running.
    Seconds(0.5f);
    Car(use.Owner()).SetEnabled(true);
    world.Destroy(wall);
    Frames(1);
  }
}
