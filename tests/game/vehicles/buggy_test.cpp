// The buggy's crashes: what a trigger entry costs at which speed, what it deals, the view kick
// and overlay, and the blow-apart that throws the driver out dead.
#include "game/vehicles/Buggy.h"
#include "VehiclesFixture.h"
#include "game/enemies/EnemyDamage.h"
#include "game/soldiers/SoldierHealth.h"
#include "game/vehicles/UseVehicle.h"

namespace {
class Hits : public Behaviour {
 public:
  float applied = 0.0f;
  int damaged = 0;
  void ApplyDamage(float damage) { applied += damage; }
  void Damage(int amount) { damaged += amount; }
  static void Reflect(ClassBuilder<Hits>& c) {
    c.Operation<&Hits::ApplyDamage>("ApplyDamage").Operation<&Hits::Damage>("Damage");
  }
};
}  // namespace

class BuggyTest : public VehiclesTest {
 protected:
  BuggyTest() {
    RegisterClass<Hits>("BuggyTestHits");
    Floor();
    player = &world.CreateObject("PlayerController");
    player->tag = Tags::Player;
    playerHits = player->AddBehaviour<Hits>();
    root = &Spawn("VehicleBuggy");
    buggy = &root->transform.Find("Buggy")->Owner();
    Frames(2);
    speed = buggy->GetBehaviour<ObjectSpeedNew>();
    damage = buggy->GetBehaviourInChildren<BuggyDamageNew>();
    view = buggy->GetBehaviourInChildren<BuggyAdjustRotationNew>(true);
    use = buggy->GetBehaviour<UseVehicleNew>();
  }
  // Something the buggy's trigger meets: `name` on a collider tagged `tag`, under a parent that
  // takes the damage.
  Collider& Target(const char* name, const char* tag = "Untagged", bool trigger = false) {
    SceneObject& parent = world.CreateObject("Target");
    parent.transform.SetPosition(Vec3(0.0f, -20.0f, 0.0f));
    targetHits = parent.AddBehaviour<Hits>();
    SceneObject& part = Block(name, Vec3(0.0f, -20.0f, 0.0f), Vec3(0.5f), trigger);
    part.tag = Name(tag);
    part.transform.SetParent(&parent.transform);
    return *part.GetBehaviour<Collider>();
  }
  // A trigger entry at a given speed, the measurement held there.
  void Enter(Collider& other, float metresPerSecond) {
    speed->SetEnabled(false);
    speed->speed = metresPerSecond;
    speed->OnTriggerEnter(other);
  }
  SceneObject* player = nullptr;
  Hits* playerHits = nullptr;
  Hits* targetHits = nullptr;
  SceneObject* root = nullptr;  // holds the buggy, and goes with it
  SceneObject* buggy = nullptr;
  ObjectSpeedNew* speed = nullptr;
  BuggyDamageNew* damage = nullptr;
  BuggyAdjustRotationNew* view = nullptr;
  UseVehicleNew* use = nullptr;
};

TEST_F(BuggyTest, CrashesIntoSolidsAboveFiveCostTwiceTheSpeedAndRamReceiversButEveryEntryRunsOver) {
  ASSERT_TRUE(speed && damage && view && use);
  Board(*buggy);
  Seconds(0.5f);
  damage->hitPoints = 100;
  Car(*buggy).hitPoints = 100.0f;
  struct Case {
    const char* name;
    const char* tag;
    bool trigger;
    float speed;
    int hitPointsLost;
    float rammed;  // "ApplyDamage" reaching the target's parent
    bool kicked;
  };
  const Case cases[] = {
      {"DamageReceiver", "Untagged", false, 5.0f, 0, 0.0f, false},
      {"DamageReceiver", "Untagged", false, 6.0f, 12, 18000.0f, true},
      {"DamageReceiver", "Player", false, 6.0f, 12, 0.0f, true},
      {"DamageReceiver", "Untagged", true, 10.0f, 0, 30000.0f, false},  // a hit box
      {"Crate", "Untagged", false, 10.0f, 20, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.tag << " " << c.speed);
    Collider& other = Target(c.name, c.tag, c.trigger);
    int before = damage->hitPoints;
    view->alpha = 0.0f;
    Seconds(0.5f);  // apart from the last crash
    Enter(other, c.speed);
    EXPECT_EQ(before - damage->hitPoints, c.hitPointsLost);
    EXPECT_EQ(float(Car(*buggy).hitPoints), float(damage->hitPoints));
    EXPECT_EQ(targetHits->applied, c.rammed);
    EXPECT_EQ(targetHits->damaged, 500) << "what the buggy drives into is run over";
    EXPECT_EQ(view->alpha, c.kicked ? 1.0f : 0.0f);
    EXPECT_EQ(buggy->GetBehaviour<AudioSource>()->IsPlaying(), c.kicked);
    buggy->GetBehaviour<AudioSource>()->Stop();
  }
  // The same impact met again at once (a rebound, the next part of a body) is no new crash.
  int before = damage->hitPoints;
  Enter(Target("Crate"), 10.0f);
  EXPECT_EQ(damage->hitPoints, before);
  // The overlay fades out over 4 s.
  Seconds(2.0f);
  EXPECT_NEAR(view->alpha, 0.5f, 0.02f);
  Seconds(2.1f);
  EXPECT_EQ(view->alpha, 0.0f);
}

TEST_F(BuggyTest, ShotsOnTheBodyLoseTheirFractionAndTheSpeedIsMetresPerSecond) {
  ASSERT_TRUE(speed && damage);
  damage->hitPoints = 100;
  // What a bullet sends up from the collider it struck.
  SendMessageUpwards(*buggy, Msg::ApplyDamage, MessageArg(9.9f));
  EXPECT_EQ(damage->hitPoints, 91);
  damage->ApplyDamage(0.9f);
  EXPECT_EQ(damage->hitPoints, 91);

  // Driven, the buggy's own measurement agrees with its speed; rammed into a wall at it, it
  // pays twice that.
  Block("Wall", Vec3(0.0f, 1.5f, 60.0f), Vec3(20.0f, 3.0f, 1.0f));
  Board(*buggy);
  Seconds(0.5f);
  Axis("Vertical", 1.0f);
  CarController& car = Car(*buggy);
  while (car.speed < 12.0f && buggy->transform.Position().z < 40.0f) Frames(1);
  Axis("Vertical", 0.0f);
  EXPECT_NEAR(speed->speed, car.speed, 0.3f);
  float atImpact = 0.0f;
  int before = damage->hitPoints;
  for (int i = 0; i < 300 && damage->hitPoints == before; ++i) {
    atImpact = speed->speed;
    Frames(1);
  }
  EXPECT_GT(atImpact, 10.0f);
  EXPECT_NEAR(float(before - damage->hitPoints), atImpact * 2.0f, 2.5f);
}

TEST_F(BuggyTest, AtZeroTheDriverIsKilledFirstAndTheBuggyBlowsApartATenthLater) {
  ASSERT_TRUE(damage);
  Board(*buggy);
  Seconds(0.5f);
  SceneObject* wreck = damage->deadReplacement.Get();
  ASSERT_NE(wreck, nullptr);
  std::vector<SceneObject*> wheels;
  for (const Ref<SceneObject>& wheel : damage->unparentWheels) wheels.push_back(wheel.Get());
  ASSERT_EQ(wheels.size(), 4u);
  Vec3 wheelBefore = wheels[0]->transform.Position();

  damage->ApplyDamage(float(damage->hitPoints));
  EXPECT_EQ(playerHits->applied, 1000.0f);
  EXPECT_TRUE(player->ActiveSelf());
  EXPECT_FALSE(wreck->ActiveSelf());
  damage->ApplyDamage(50.0f);  // a wreck takes no more
  EXPECT_EQ(playerHits->applied, 1000.0f);
  Seconds(0.12f);
  EXPECT_TRUE(wreck->ActiveSelf());
  EXPECT_EQ(wreck->transform.Parent(), nullptr);
  for (SceneObject* wheel : wheels) {
    EXPECT_EQ(wheel->transform.Parent(), nullptr);
    auto* body = wheel->GetBehaviour<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, 40.0f);
  }
  Frames(1);
  EXPECT_EQ(world.Find("VehicleBuggy"), nullptr);
  EXPECT_EQ(world.Find("Buggy"), nullptr);
  EXPECT_NE(world.Find("ExplosionGrenade"), nullptr);
  Seconds(0.5f);
  EXPECT_GT(wheels[0]->transform.Position().y, wheelBefore.y + 1.0f) << "the wheels fly off";
}

// Driven into them at speed, the buggy kills a zombie through the receiver on its body
// ("ApplyDamage" of the speed times 3000) and a soldier through "Damage" 500; at a crawl a zombie
// only gets pushed.
TEST_F(BuggyTest, RammingKillsZombiesAndSoldiersButACrawlOnlyPushesAZombie) {
  struct Case {
    const char* target;
    bool fast;
    bool killed;
  };
  const Case cases[] = {{"Zombie", true, true}, {"Soldier", true, true}, {"Zombie", false, false}};
  float lane = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << (c.fast ? " rammed" : " nudged"));
    // Each run on a lane of its own: the buggy is parked at its start, the target 30 m ahead.
    lane += 40.0f;
    SceneObject& buggyRoot = Spawn("VehicleBuggy", Vec3(lane, 0.0f, 0.0f));
    SceneObject& body = buggyRoot.transform.Find("Buggy")->Owner();
    SceneObject& target = Spawn(c.target, Vec3(lane, 1.0f, 30.0f), 180.0f);
    // Behind the buggy: a zombie comes down the lane at it.
    player->transform.SetPosition(Vec3(lane, 1.0f, -20.0f));
    Frames(2);
    auto dead = [&] {
      if (auto* zombie = target.GetBehaviour<EnemyDamageNew>()) return zombie->hitPoints <= 0.0f;
      return target.GetBehaviour<SoldierHealth>()->IsDead();
    };
    Board(body);
    Seconds(0.5f);
    CarController& car = Car(body);
    float wanted = c.fast ? 12.0f : 2.0f;
    bool met = false;
    for (int i = 0; i < 900 && !met; ++i) {
      Axis("Vertical", car.speed < wanted ? 1.0f : 0.0f);
      Frames(1);
      met = dead() || glm::distance(body.transform.Position(), target.transform.Position()) < 2.5f;
    }
    Axis("Vertical", 0.0f);
    Seconds(1.0f);
    EXPECT_TRUE(met) << "the buggy never reached the " << c.target;
    EXPECT_EQ(dead(), c.killed);
    // Out again, for the next lane's buggy.
    BuggyDamageNew* own = body.GetBehaviourInChildren<BuggyDamageNew>();
    UseVehicleNew* boarding = body.GetBehaviour<UseVehicleNew>();
    boarding->StartRoutine(boarding->Action(2));
    Seconds(1.5f);
    EXPECT_FALSE(boarding->inCar);
    EXPECT_GT(own->hitPoints, 0) << "a body is no wall";
  }
}
