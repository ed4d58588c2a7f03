/*
 * Flies the game's own helicopter template over a flat floor in a real physics world and checks
 * boarding, flight, landing, damage and destruction. Every test gets a fresh world from the
 * fixture, feeds keys and axes into the input module, steps frames of 1/60 s and then reads the
 * controller, health and transform. Boarding and leaving are routines started with Action(1) and
 * Action(2), so frames must run before their full result can be checked. Flight tests go through
 * TakeOff, because the controls work only with a pilot aboard and the rotor up to speed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AllClasses.h"
#include "game/vehicles/Helicopter.h"

namespace {

// The game's helicopter on a wide floor, with a player standing beside it.
class HelicopterTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  HelicopterTest() {
    RegisterAllClasses();
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    Random::Seed(3);
    world.AddModule(&audio);
    world.AddModule(&input);
    SceneObject& floor = world.CreateObject("Floor");
    floor.isStatic = true;
    floor.transform.SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    // One unit thick and centred at y -0.5, the floor has its top at y 0, so the heights in the
    // tests are heights above it.
    floor.transform.SetLocalScale(Vec3(400.0f, 1.0f, 400.0f));
    floor.AddBehaviour<BoxCollider>();
    player = &world.CreateObject("PlayerController");
    player->transform.SetPosition(Vec3(4.0f, 1.0f, 0.0f));
    const SceneObject* original = world.Template("Helicopter");
    EXPECT_NE(original, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    root = &world.Instantiate(*original, Vec3(0.0f), Math::Euler(0.0f, 0.0f, 0.0f));
    body = &root->transform.Find("Body")->Owner();
    heli = body->GetBehaviour<HelicopterControllerNew>();
    health = body->GetBehaviour<HelicopterHealthNew>();
    use = root->transform.Find("Body/Cabin")->Owner().GetBehaviour<UseHelicopterScript>();
    Seconds(0.5f);
  }
  // The input module is declared after the world and so is destroyed before it; it must be taken
  // out first or the world would keep a pointer to a dead module.
  ~HelicopterTest() override { world.RemoveModule(&input); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // Rounds to the nearest frame: 0.5 s is 30 frames, even if the division lands just under 30.
  void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
  void Key(const char* key, bool held) { input.SetKey(Name(key), held); }
  void Axis(const char* axis, float value) { input.SetAxisValue(Name(axis), value); }
  void Board() {
    use->StartRoutine(use->Action(1));
    Seconds(0.5f);
  }
  // Boards, climbs on W for `climb` seconds and lets go.
  void TakeOff(float climb) {
    // The whole call takes climb + 2.5 s of game time, the last half second letting the climb die
    // away.
    Board();
    Seconds(1.5f);  // the rotor comes up to speed
    Key("W", true);
    Seconds(climb);
    Key("W", false);
    Seconds(0.5f);
  }
  Vec3 Position() const { return body->transform.Position(); }
  // Yaw does not count: it is zero when upright, whatever the heading.
  float Tilt() const { return Math::Angle(body->transform.Up(), Math::kUp); }

  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 16, .soundsFolder = {}}};
  InputSystem input;
  SceneObject* player = nullptr;
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  HelicopterControllerNew* heli = nullptr;
  HelicopterHealthNew* health = nullptr;
  UseHelicopterScript* use = nullptr;
};

TEST_F(HelicopterTest, BoardingHidesThePlayerAndHandsOverTheControlsAfterAMoment) {
  use->StartRoutine(use->Action(1));
  Frames(1);
  EXPECT_FALSE(player->ActiveSelf());
  EXPECT_TRUE(use->inCar);
  EXPECT_FALSE(heli->controlsEnabled);
  // Were this request accepted, the player would be getting out again and the checks after the
  // wait would fail.
  use->StartRoutine(use->Action(2));  // a second request while boarding is refused
  Seconds(0.5f);
  EXPECT_TRUE(heli->controlsEnabled);
  EXPECT_TRUE(heli->playerInside);
  EXPECT_TRUE(use->inCar);
}

TEST_F(HelicopterTest, LetGoItHoldsItsHeightAndWAndSClimbAndSink) {
  TakeOff(3.0f);
  float start = Position().y;
  // A helicopter still on the floor would pass the hover checks too, so the test stops here if it
  // never rose.
  ASSERT_GT(start, 3.0f);
  Seconds(3.0f);
  EXPECT_NEAR(Position().y, start, 1.5f) << "let go, it hovers";
  EXPECT_LT(Tilt(), 5.0f);
  float hover = Position().y;
  Key("S", true);
  Seconds(2.0f);
  Key("S", false);
  EXPECT_LT(Position().y, hover - 2.0f);
}

TEST_F(HelicopterTest, ItSettlesUprightOnItsSkidsAndStaysOnTheGround) {
  TakeOff(2.0f);
  Key("S", true);
  Seconds(8.0f);
  EXPECT_LT(Position().y, 0.4f);
  EXPECT_GT(Position().y, -0.2f) << "not through the floor";
  EXPECT_LT(Tilt(), 6.0f);
  EXPECT_TRUE(heli->grounded);
  Key("S", false);
  use->StartRoutine(use->Action(2));
  Seconds(5.0f);
  EXPECT_LT(Position().y, 0.4f) << "parked, it stays down";
  EXPECT_LT(Tilt(), 6.0f);
}

TEST_F(HelicopterTest, TheCyclicStaysWhereTheMouseLeftItAndTiltsItIntoFlight) {
  TakeOff(3.0f);
  Vec3 start = Position();
  Axis("Mouse Y", 1.0f);
  Seconds(0.3f);
  Axis("Mouse Y", 0.0f);
  // Read after the axis is back at zero; the exact comparison 180 frames later catches any drift
  // or self-centring.
  float pushed = heli->forwardAccel;
  EXPECT_GT(pushed, 0.2f);
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(heli->forwardAccel, pushed) << "the stick stays where it was left";
  Vec3 travelled = Position() - start;
  EXPECT_GT(travelled.z, 15.0f) << "flies ahead";
  // A forward y of -0.8 is a nose about 53 degrees below the horizon.
  EXPECT_GT(body->transform.Forward().y, -0.8f) << "nose down, not flipped";
}

TEST_F(HelicopterTest, TheCyclicIsCentredAndDeafWhileTheRotorIsSlow) {
  // Nobody has boarded, so the rotor is not turning; starting off centre proves the stick is
  // reset, not merely left alone.
  heli->forwardAccel = 0.5f;
  Axis("Mouse Y", 1.0f);
  Axis("Mouse X", 1.0f);
  Seconds(0.2f);
  EXPECT_EQ(heli->forwardAccel, 0.0f);
  EXPECT_EQ(heli->sidewaysAccel, 0.0f);
}

TEST_F(HelicopterTest, TheTailRotorYawsItOnAAndD) {
  TakeOff(2.0f);
  float before = Math::EulerAngles(body->transform.Rotation()).y;
  Axis("Horizontal", 1.0f);
  Seconds(1.5f);
  Axis("Horizontal", 0.0f);
  // The signed shortest difference survives the wrap at 360: from 350 to 10 degrees is a turn of
  // 20, not -340.
  float turned = Math::DeltaAngle(before, Math::EulerAngles(body->transform.Rotation()).y);
  EXPECT_GT(turned, 15.0f) << "D turns right";
}

TEST_F(HelicopterTest, LeftAloneTheRotorWindsDownAndItSinksBack) {
  TakeOff(3.0f);
  use->StartRoutine(use->Action(2));
  Seconds(0.5f);
  EXPECT_TRUE(player->ActiveSelf()) << "out, on foot";
  EXPECT_FALSE(heli->controlsEnabled);
  Seconds(20.0f);
  EXPECT_LT(heli->rotor_Velocity, 0.2f);
  EXPECT_LT(Position().y, 0.5f);
}

TEST_F(HelicopterTest, BadlyHitItBurnsLosesControlAndBurstsIntoItsWreckOnce) {
  Board();
  // Looked up now because the burst detaches the wreck and destroys the root it is found through.
  SceneObject& wreck = root->transform.Find("Body/Wreck")->Owner();
  Ref<SceneObject> helicopter = root;  // reads empty once it is gone
  health->ApplyDamage(health->hitPoints - 150.0f);
  Frames(2);
  EXPECT_TRUE(heli->damaged);
  EXPECT_FALSE(heli->controlsEnabled);
  // At 20 hit points a second about 50 of the 150 are left here, so it must still exist.
  Seconds(5.0f);
  EXPECT_NE(helicopter.Get(), nullptr);
  Seconds(5.0f);  // 150 hit points burn away in 7.5 s
  EXPECT_EQ(helicopter.Get(), nullptr);
  EXPECT_TRUE(wreck.ActiveSelf());
  EXPECT_EQ(wreck.transform.Parent(), nullptr);
  EXPECT_TRUE(player->ActiveSelf()) << "the pilot is thrown out";
}

TEST_F(HelicopterTest, TwoKillingHitsInOneFrameDestroyItOnce) {
  // No frame runs between the hits. From 1000 hit points the second leaves -200, while a counted
  // third would leave -800, below the limit checked.
  health->ApplyDamage(600.0f);
  health->ApplyDamage(600.0f);
  health->ApplyDamage(600.0f);
  EXPECT_TRUE(health->callFunction);
  EXPECT_LT(health->hitPoints, 0.0f);
  EXPECT_GT(health->hitPoints, -400.0f) << "the third hit was ignored";
}

TEST_F(HelicopterTest, ARotorStrikeCostsAHundredUntilOnlyAHundredIsLeft) {
  auto* strike =
      root->transform.Find("Body/MainRotor/RotorStrike")->Owner().GetBehaviour<RotorHitNew>();
  ASSERT_NE(strike, nullptr);
  Collider& pole = *world.Find("Floor")->GetBehaviour<BoxCollider>();
  struct Case {
    float before, after;
  };
  // 150 falls to 50, so the loss is not clamped at 100; exactly 100 is already spared. No frame
  // runs in the loop, so burning cannot change the numbers.
  for (Case c : {Case{1000.0f, 900.0f}, Case{150.0f, 50.0f}, Case{100.0f, 100.0f}}) {
    health->hitPoints = c.before;
    strike->OnTriggerEnter(pole);
    EXPECT_FLOAT_EQ(health->hitPoints, c.after) << c.before;
  }
}

}  // namespace
