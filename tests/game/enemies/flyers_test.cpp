/*
 * Flies waypoint jets, a bird and an orb drone through simulated time and checks routes, flares,
 * damage, the lock marker and the drone's fight clip. Most objects are put together in code:
 * waypoints, jets, and prototypes kept under an inactive holder for the behaviours to copy. Two
 * small recorders note the game time at which damage or a clip event reaches them, and the fight
 * test compares those times with the moments the clip should fire. A jet's state is partly carried
 * by its object name, so tests rename jets and search by name, and looped cases destroy their jet
 * before the next one.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "EnemyFixture.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/Flyers.h"
#include "game/enemies/GameEnemies.h"
#include "game/enemies/JetTarget.h"
#include "game/enemies/OrbDrone.h"

namespace {

// Notes when each "ApplyDamage" arrived and how much it was.
class HitTimes : public Behaviour {
 public:
  // Both lists grow in the same call, so entry k in one belongs to entry k in the other.
  std::vector<float> times;
  std::vector<float> amounts;
  void ApplyDamage(float amount) {
    times.push_back(Time::GameTime());
    amounts.push_back(amount);
  }
  static void Reflect(ClassBuilder<HitTimes>& c) {
    // Ties the method to the message's name, which is how a sent message finds it.
    c.Operation<&HitTimes::ApplyDamage>("ApplyDamage");
  }
};

// Beside a drone's controller, answers the fight clip's "Shoot" events too and notes when.
class ShotClock : public Behaviour {
 public:
  std::vector<float> times;
  void Shoot() { times.push_back(Time::GameTime()); }
  static void Reflect(ClassBuilder<ShotClock>& c) { c.Operation<&ShotClock::Shoot>("Shoot"); }
};

class FlyersTest : public EnemyWorldTest {
 protected:
  FlyersTest() {
    RegisterGameEnemiesClasses();
    // The recorders are test classes that the game's own registration doesn't cover, so they are
    // registered here before a test adds one.
    RegisterClass<HitTimes>("HitTimes");
    RegisterClass<ShotClock>("ShotClock");
  }
  SceneObject& Point(const Vec3& at) {
    SceneObject& point = world.CreateObject("Waypoint");
    point.transform.SetPosition(at);
    return point;
  }
  FollowWaypointsNew& Jet(std::vector<Vec3> route, float speed) {
    SceneObject& jet = world.CreateObject(ObjectNames::JetAI);
    auto* flyer = jet.AddBehaviour<FollowWaypointsNew>();
    for (const Vec3& at : route) flyer->waypoint.push_back(&Point(at));
    flyer->speed = speed;
    flyer->rotationSpeed = 0.0f;  // flies straight on: the route is counted, not steered
    return *flyer;
  }
  // A template made in code: active itself below an inactive holder, so its copies wake.
  SceneObject& Prototype(const char* name) {
    if (!prototypes_) {
      prototypes_ = &world.CreateObject("Prototypes");
      // Switched off before a child hangs below it, so behaviours added to a prototype don't start
      // running.
      prototypes_->SetActive(false);
    }
    return world.CreateObject(name, &prototypes_->transform);
  }
  int Named(const char* name) const {
    int count = 0;
    // Looks at root objects alone. A prototype shares its name with its copies but hangs below the
    // holder, so it isn't counted.
    for (const SceneObject* root : world.RootObjects()) count += root->name == name;
    return count;
  }

 private:
  SceneObject* prototypes_ = nullptr;
};

// --- routes ----------------------------------------------------------------------------------

TEST_F(FlyersTest, JetAfterItsLastWaypointGoesBackToTheFirstByReachOrByTheSkip) {
  struct Case {
    const char* what;
    Vec3 last;  // the second of two waypoints; the jet starts at the origin facing +z
    float seconds;
  };
  // The times are set shortly after the expected switch. At 50 m/s the first jet is 85 m out, 15 m
  // short of its point, after 1.7 s. The second starts 500 m from its point and, flying straight
  // along +z, just gets farther away, so nothing but the skip can move it on.
  const Case cases[] = {
      {"reached: 15 m short of a point 100 m on, at 50 m/s", Vec3(0.0f, 0.0f, 100.0f), 1.8f},
      {"skipped: a point off to the side it never comes near", Vec3(500.0f, 0.0f, 0.0f), 10.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first waypoint lies 1000 m behind the jet, so once the index has gone back to 0 it stays
    // there until it is checked.
    FollowWaypointsNew& jet = Jet({Vec3(0.0f, 0.0f, -1000.0f), c.last}, 50.0f);
    jet.currentWaypoint = 1;
    Seconds(c.seconds);
    EXPECT_EQ(jet.currentWaypoint, 0);
    // A small value shows that the timer restarted at the switch; left running, it would read
    // about 1.8 or 10.8.
    EXPECT_LT(jet.takeNextWPTimer, 0.5f);
    world.DestroyImmediate(jet.Owner());
  }
}

TEST_F(FlyersTest, JetTurnsTowardItsWaypointAndBanksIntoTheTurn) {
  // The first point is 45 degrees to the right of the jet's starting direction, +z.
  FollowWaypointsNew& jet = Jet({Vec3(300.0f, 0.0f, 300.0f), Vec3(0.0f, 0.0f, 600.0f)}, 40.0f);
  jet.rotationSpeed = 0.5f;
  jet.tiltSpeed = 2.0f;
  SceneObject& model = world.CreateObject("Model", &jet.GetTransform());
  // The turn is read from the jet's own transform and the bank from this child.
  jet.jetModel = &model;
  Seconds(1.0f);
  Vec3 forward = jet.GetTransform().Forward();
  EXPECT_GT(forward.x, 0.1f) << "turning right, toward the point";
  float roll = Math::EulerAngles(model.transform.LocalRotation()).z;
  // A slight bank to the right may be read as 350 rather than -10, so angles above 180 are brought
  // down by 360 before they are compared.
  EXPECT_LT(roll > 180.0f ? roll - 360.0f : roll, -5.0f) << "right wing down";
}

TEST_F(FlyersTest, WarnedJetDropsTwoFlaresAndLosesItsLockUnlessItHasNone) {
  for (bool flares : {true, false}) {
    SCOPED_TRACE(flares ? "with flares" : "without");
    // At speed 0 the jet stays in place facing +z, so any forward speed of a flare comes from the
    // throw.
    FollowWaypointsNew& jet = Jet({Vec3(0.0f, 0.0f, 500.0f), Vec3(0.0f, 0.0f, -500.0f)}, 0.0f);
    jet.Owner().name = ObjectNames::JetLock;
    jet.enabledAntiRocket = flares;
    SceneObject& flare = Prototype("Flare");
    flare.AddBehaviour<SphereCollider>()->isTrigger = true;
    // Without gravity, and as a trigger that pushes nothing, the flare keeps the motion it was
    // thrown with.
    flare.AddBehaviour<Rigidbody>()->useGravity = false;
    jet.antiRocket = &flare;
    SendMessageUpwards(jet.Owner(), Msg::ChangeTarget);
    Seconds(0.3f);
    EXPECT_EQ(Named(ObjectNames::AntiRocket), flares ? 2 : 0);
    EXPECT_EQ(jet.Owner().name, flares ? ObjectNames::JetAI : ObjectNames::JetLock);
    // Walks a copy of the root list, because DestroyImmediate changes the world's own list during
    // the loop.
    for (SceneObject* root : std::vector<SceneObject*>(world.RootObjects()))
      if (root->name == ObjectNames::AntiRocket) {
        EXPECT_GT(root->GetBehaviour<Rigidbody>()->velocity.z, 1.0f) << "thrown forward";
        world.DestroyImmediate(*root);
      }
    world.DestroyImmediate(jet.Owner());
  }
}

TEST_F(FlyersTest, RouteOfOneWaypointIsRefusedAtLoadNamingFileObjectAndField) {
  std::string path = testing::TempDir() + "one_waypoint.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the scene is loaded.
  std::ofstream(path) << R"({"objects": [
      {"name": "Point"},
      {"name": "JetAI", "behaviours": [{"class": "FollowWaypointsNew", "waypoint": ["Point"]}]}]})";
  std::string error = world.LoadSceneFile(path);
  EXPECT_NE(error.find("one_waypoint.json"), std::string::npos) << error;
  EXPECT_NE(error.find("JetAI"), std::string::npos) << error;
  EXPECT_NE(error.find("waypoint"), std::string::npos) << error;
  // The checks above are EXPECTs, which let the test go on after a failure, so the file is removed
  // in that case too.
  std::remove(path.c_str());
}

TEST_F(FlyersTest, BirdWithOnePointFliesThereAndStays) {
  SceneObject& bird = world.CreateObject("Eagle");
  auto* mover = bird.AddBehaviour<EagleMover>();
  mover->Targets = {&Point(Vec3(0.0f, 0.0f, 20.0f))};
  mover->speed = 10.0f;
  // 20 m at 10 m/s take 2 s; the extra second would reveal a bird that overshoots or flies off
  // again.
  Seconds(3.0f);
  EXPECT_NEAR(Math::Distance(bird.transform.Position(), Vec3(0.0f, 0.0f, 20.0f)), 0.0f, 1e-3f);
  EXPECT_EQ(mover->CurrentTargetNumber, 0);
}

// --- jet damage and the lock marker ----------------------------------------------------------

TEST_F(FlyersTest, JetDiesOnTheHitThatEmptiesItPaysOnceAndFallsAsAWreck) {
  ManagerScore& score = Score();
  SceneObject& wreck = Prototype("Wreck");
  wreck.AddBehaviour<SphereCollider>();
  wreck.AddBehaviour<Rigidbody>()->mass = 1000.0f;
  SceneObject& boom = Prototype("Boom");
  SceneObject& jet = world.CreateObject(ObjectNames::JetAI);
  // Turned 90 degrees to face +x, which is why the wreck's speed is checked along x.
  jet.transform.SetPositionAndRotation(Vec3(0.0f, 100.0f, 0.0f), Math::Euler(0.0f, 90.0f, 0.0f));
  auto* damage = jet.AddBehaviour<JetDamageNew>();
  damage->hitPoints = 100.0f;
  damage->rewardPoints = 700;
  damage->deadReplacement = &wreck;
  damage->explosion = &boom;

  SendMessageUpwards(jet, Msg::ApplyDamage, 60.0f);
  EXPECT_FLOAT_EQ(damage->hitPoints, 40.0f);
  EXPECT_GT(score.time, 0.0f) << "the hit marker";
  EXPECT_EQ(score.killedEnemies, 0);
  // This hit empties the remaining 40. The next one arrives before a frame has run, while the jet
  // still exists, and must neither pay nor count a second time.
  SendMessageUpwards(jet, Msg::ApplyDamage, 60.0f);
  SendMessageUpwards(jet, Msg::ApplyDamage, 60.0f);  // on the wreck's way out: nothing
  EXPECT_FLOAT_EQ(score.finalScore, 700.0f);
  EXPECT_EQ(score.killedEnemies, 1);
  Frames(2);
  EXPECT_EQ(world.Find(ObjectNames::JetAI), nullptr);
  EXPECT_EQ(Named("Boom"), 1);
  SceneObject* fallen = nullptr;
  // Goes through the roots, where the copy lies; the prototype of the same name hangs below its
  // holder.
  for (SceneObject* root : world.RootObjects())
    if (root->name == "Wreck") fallen = root;
  ASSERT_NE(fallen, nullptr);
  EXPECT_GT(fallen->GetBehaviour<Rigidbody>()->velocity.x, 4.0f) << "flies on along the jet's way";
  Seconds(1.0f);
  // The reward shows in finalScore right after the kill and is looked for here a second later. 700
  // rather than 1400 confirms that it was paid once.
  EXPECT_FLOAT_EQ(score.tempScore, 700.0f);
}

TEST_F(FlyersTest, LockMarkerKeepsItsScreenSizeAndShowsTheLockByTheJetsName) {
  SceneObject& view = world.CreateObject("MainCamera");
  view.tag = Tags::MainCamera;
  view.AddBehaviour<Camera>();
  SceneObject& jet = world.CreateObject(ObjectNames::JetAI);
  SceneObject& marker = world.CreateObject("LockMarker", &jet.transform);
  auto* renderer = marker.AddBehaviour<MeshRenderer>();
  renderer->mesh = "Quad";
  auto* keep = marker.AddBehaviour<KeepSizeNew>();
  keep->adjust = 0.05f;
  keep->col = &jet;
  keep->hitTexture = "Spark";
  keep->hitLockTexture = "Glow";

  float sizes[2];
  int i = 0;
  for (float distance : {40.0f, 400.0f}) {
    jet.transform.SetPosition(Vec3(10.0f, 5.0f, distance));
    Frames(1);
    // The camera was left at the origin, so the length of the jet's position is its distance,
    // about 41.5 and then 400.2. A scale that grows in step with it gives the same quotient both
    // times.
    sizes[i++] = marker.transform.LocalScale().x / Math::Magnitude(Vec3(10.0f, 5.0f, distance));
    EXPECT_GT(Math::Dot(marker.transform.Forward(), view.transform.Forward()), 0.999f);
  }
  EXPECT_NEAR(sizes[0], sizes[1], 1e-4f) << "the same size on screen";

  struct Look {
    const char* name;
    bool shown;
    const char* material;
  };
  // JetAI comes first and last, so the marker must also hide again after it has shown a lock.
  const Look looks[] = {{"JetAI", false, nullptr},
                        {"Jet", true, "Spark"},
                        {"JetLock", true, "Glow"},
                        {"JetAI", false, nullptr}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    jet.name = look.name;
    Frames(1);
    EXPECT_EQ(renderer->IsEnabled(), look.shown);
    // A hidden marker has no expected material, and comparing with the null pointer would be
    // invalid.
    if (look.material) {
      EXPECT_EQ(renderer->material, look.material);
    }
  }
}

// --- the orb drone ---------------------------------------------------------------------------

class DroneTest : public FlyersTest {
 protected:
  // The player's aiming point: a capsule standing over the floor.
  SceneObject& TargetPoint(const Vec3& at) {
    SceneObject& player = world.CreateObject("Player");
    player.transform.SetPosition(at);
    auto* capsule = player.AddBehaviour<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    capsule->center = Vec3(0.0f, 1.0f, 0.0f);
    player.AddBehaviour<HitTimes>();
    // Low on the body, as on the player: the gun aims here, the line of sight 1.4 m higher.
    SceneObject& point = world.CreateObject(ObjectNames::TargetPoint, &player.transform);
    // The capsule reaches from 0 to 2 m above the player's feet. The line of sight ends at 0.5 +
    // 1.4 = 1.9 m, still inside it, so the ray can meet the body.
    point.transform.SetLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
    return player;
  }
};

TEST_F(DroneTest, FightClipFiresTheGunAtItsEventTimes) {
  Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(80.0f, 1.0f, 80.0f));
  // Made before the drone, which already holds the aiming point when it is checked right after
  // spawning.
  SceneObject& player = TargetPoint(Vec3(0.0f));
  SceneObject& drone = Spawn("OrbDrone", Vec3(0.0f, 3.0f, 8.0f), 180.0f);
  auto* orb = drone.GetBehaviour<OrbController>();
  ASSERT_NE(orb, nullptr);
  auto* clock = drone.AddBehaviour<ShotClock>();
  EXPECT_EQ(orb->player.Get(), world.Find(ObjectNames::TargetPoint));
  Seconds(2.0f);
  EXPECT_FALSE(orb->unfolded);
  Seconds(0.3f);
  EXPECT_TRUE(orb->unfolded) << "out at 2.1 s";
  // Written as a difference so that the clock stands at 4.6 s, just after the fold at 4.5.
  Seconds(4.6f - 2.3f);
  EXPECT_FALSE(orb->unfolded) << "folded at 4.5 s";
  const std::vector<float>& times = clock->times;
  const float shots[] = {2.8f, 3.1f, 3.4f, 3.7f, 4.0f};
  // Asserted because the loop below indexes five entries.
  ASSERT_EQ(times.size(), 5u);
  // An event fires on a frame, not at its exact time, so one and a half frames (0.025 s) are
  // allowed. Shots are 0.3 s apart, so none can be taken for its neighbour.
  for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(times[k], shots[k], 1.5f / 60.0f) << k;
  // The gun turns at 50 degrees a second, so the first shots may go wide; the later ones hit.
  const std::vector<float>& hits = player.GetBehaviour<HitTimes>()->times;
  ASSERT_FALSE(hits.empty());
  for (float hit : hits)
    EXPECT_TRUE(std::any_of(std::begin(shots), std::end(shots),
                            [&](float shot) { return std::abs(hit - shot) < 1.5f / 60.0f; }));
  ASSERT_FALSE(player.GetBehaviour<HitTimes>()->amounts.empty()) << "the aimed shots hit";
  EXPECT_EQ(player.GetBehaviour<HitTimes>()->amounts[0], 20.0f);
  EXPECT_GT(orb->hitsThisRound, 0) << "the gun comes level before it folds";
  // The count outlasts the fold for a moment: still above zero at 4.6 s, it has to be cleared by
  // 5.8 s.
  Seconds(1.2f);
  EXPECT_EQ(orb->hitsThisRound, 0) << "reset as the gun folds";
  float distance = Math::Distance(drone.transform.Position(), player.transform.Position());
  EXPECT_GT(distance, 3.0f);
  EXPECT_LT(distance, 20.0f);
}

TEST_F(DroneTest, NoClearFlightPathKeepsTheDroneWhereItWasWithAWarning) {
  // The player stands inside a solid block: every target near it is blocked.
  Block("Bunker", Vec3(0.0f, 0.0f, 0.0f), Vec3(60.0f, 30.0f, 60.0f));
  TargetPoint(Vec3(0.0f));
  // The block reaches up to y = 15 and out to z = 30, so the drone starts clear of it and just its
  // targets near the player are blocked.
  SceneObject& drone = Spawn("OrbDrone", Vec3(0.0f, 20.0f, 40.0f));
  auto* orb = drone.GetBehaviour<OrbController>();
  Frames(12);
  EXPECT_EQ(orb->flyTarget, Vec3(0.0f, 20.0f, 40.0f));
  // Exactly one, so a search that keeps failing mustn't repeat the warning during these frames.
  EXPECT_EQ(LogCount("Couldn't find clear path"), 1);
}

TEST_F(DroneTest, DroneWithoutItsFightClipIsRefusedNamingObjectClassAndField) {
  TargetPoint(Vec3(0.0f));
  SceneObject& nest = world.CreateObject("DroneNest");
  SceneObject& drone = world.CreateObject("Drone", &nest.transform);
  // Kept inactive while it is put together, so the controller wakes with its clips already set and
  // finds just the unfold clip.
  drone.SetActive(false);
  drone.AddBehaviour<Rigidbody>()->useGravity = false;
  drone.AddBehaviour<Animation>()->clips = {"Take 001=drone_unfold"};
  auto* orb = drone.AddBehaviour<OrbController>();
  drone.SetActive(true);
  // A working drone is out at 2.1 s, so 3 s are enough to show that this one stays folded.
  Seconds(3.0f);
  bool named = false;
  // The three finds must succeed in the same error line, and the first one at position 0: the
  // message opens with the object's path, parent included.
  for (const LogLine& line : Log::Lines())
    named |= line.level == LogLevel::Error && line.text.find("DroneNest/Drone") == 0 &&
             line.text.find("OrbController") != std::string::npos &&
             line.text.find("clips") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_FALSE(orb->IsEnabled());
  EXPECT_FALSE(orb->unfolded);
}

TEST_F(DroneTest, TurnTowardsTakesTheShortWayAndStopsOnTheTarget) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  // From 350 to 10 the short way is up through 360, so a step of 5 gives 355. A target within
  // reach is hit exactly: 0 to 3 gives 3. At 180 degrees apart both ways are equal and it goes
  // down, giving -5, which is not wrapped to 355.
  const Case cases[] = {
      {350, 10, 5, 355}, {0, 3, 5, 3}, {10, 350, 5, 5}, {0, 180, 5, -5}, {20, 20, 5, 20}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(OrbController::TurnTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target;
}

TEST_F(DroneTest, HealthShrinksItsMaximumWithEachHitAndRegrowsOnlyToIt) {
  SceneObject& holder = world.CreateObject("Orb");
  auto* health = holder.AddBehaviour<HealthController>();
  health->damage = 10.0f;
  // The health's own damage of 10 counts, not the 25 sent: three hits lower both the maximum and
  // the hit points by 30, to 70.
  for (int hit = 0; hit < 3; ++hit) SendMessageUpwards(holder, Msg::ApplyDamage, 25.0f);
  EXPECT_FLOAT_EQ(health->maxHitPoints, 70.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 70.0f);
  health->hitPoints = 60.0f;
  Seconds(10.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 70.0f);
  // Measured against the shrunken maximum, 70 of 70 is full health.
  EXPECT_NEAR(health->normalizedHealth(), 1.0f, 1e-6f);
  // Seven more hits of 10 use up the remaining 70.
  for (int hit = 0; hit < 7; ++hit) SendMessageUpwards(holder, Msg::ApplyDamage, 25.0f);
  Frames(1);
  EXPECT_EQ(world.Find("Orb"), nullptr) << "nothing left: the drone falls apart";
}

}  // namespace
