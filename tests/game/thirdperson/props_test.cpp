/*
 * Checks the things that the character uses or meets in the world, from cars and cans to trees,
 * the glider and the pond. Many tests skip the long way through keys and animations and set fields
 * or call a handler directly, so that one rule is tested at a time. Rates are checked by running a
 * known number of seconds. Where thirst or fuel keeps falling during the frames run, the compare
 * allows a small tolerance.
 */
#include "KitFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"
#include "game/thirdperson/KitProps.h"
#include "game/thirdperson/KitSurvival.h"
#include "game/thirdperson/KitVehicles.h"

namespace {

class PropsTest : public KitWorldTest {
 protected:
  // The character seated in the car without the boarding animation.
  CarControl& DrivenCar(CharacterControl& character, float fuel) {
    SceneObject& car = Spawn("KitCar", Vec3(6.0f, 0.0f, 6.0f));
    Frames(1);
    auto* control = car.GetBehaviour<CarControl>();
    control->fuel = fuel;
    // Only these two fields tie the character to the car; its body stays where it was spawned.
    // Tests park the car again by clearing driving.
    character.currCar = &car;
    character.driving = true;
    return *control;
  }
};

TEST_F(PropsTest, DrivingBurnsATenthOfAUnitASecondAndNeverBelowEmpty) {
  struct Case {
    float fuel, after2s;
  };
  // Two seconds burn 0.2: a tank of 1.0 is left with 0.8, while 0.15 would come to -0.05 and has
  // to stop at 0.
  for (Case c : {Case{1.0f, 0.8f}, Case{0.15f, 0.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.fuel);
    CharacterControl& character = Character();
    CarControl& car = DrivenCar(character, c.fuel);
    Seconds(2.0f);
    EXPECT_NEAR(car.fuel, c.after2s, 0.002f);
    // Parked, the tank keeps what it has.
    character.driving = false;
    float parked = car.fuel;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(car.fuel, parked);
    world.Destroy(car.Owner());
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(PropsTest, TheEngineStartsSilentlyOnFumesButStartsAllTheSame) {
  struct Case {
    float fuel;
    bool heard;
  };
  // The start sound needs a level somewhere between these two, but engineStarted must be set on
  // both sides of it.
  for (Case c : {Case{0.4f, false}, Case{0.6f, true}}) {
    SCOPED_TRACE(c.fuel);
    CharacterControl& character = Character();
    CarControl& car = DrivenCar(character, c.fuel);
    Frames(2);
    EXPECT_TRUE(car.engineStarted);
    EXPECT_EQ(car.startStopEng->IsPlaying(), c.heard);
    character.driving = false;
    Frames(2);
    EXPECT_FALSE(car.engineStarted);
    EXPECT_TRUE(car.engineStopped);
    world.Destroy(car.Owner());
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(PropsTest, PouringAJerrycanFillsTheTankAndEmptiesTheCan) {
  CharacterControl& character = Character();
  CarControl& car = DrivenCar(character, 0.0f);
  // The character is on foot now, yet currCar still points at the car, whose tank is the one
  // filled below.
  character.driving = false;
  SceneObject& can = Spawn("KitJerrycan", Vec3(0.5f, 0.3f, 0.5f));
  Frames(1);
  character.curJerrycan = &can;
  character.jerrycanPick();
  EXPECT_TRUE(character.holdingJerry);
  // A held can is kinematic, so physics can't pull it out of the hand; putting it down has to undo
  // this.
  EXPECT_TRUE(can.GetBehaviour<Rigidbody>()->isKinematic);
  EXPECT_EQ(can.transform.Parent(), &character.jerrycanPosition->transform);
  // No frame has run since the pick-up, so this tests the result of pouring without its animation.
  character.finishFuelling();
  EXPECT_FLOAT_EQ(car.fuel, 100.0f);
  EXPECT_FALSE(can.GetBehaviour<Jerrycan>()->hasGas);
  EXPECT_FALSE(character.holdingJerry);
  EXPECT_EQ(can.transform.Parent(), nullptr);
  EXPECT_FALSE(can.GetBehaviour<Rigidbody>()->isKinematic);
  // An empty can is not picked up again.
  Tap("E");
  EXPECT_FALSE(AnimatorOf(character).GetBool("PickJerry"));
}

TEST_F(PropsTest, APaneSurvivesFiveBlowsAndBreaksOnTheSixth) {
  SceneObject& pane = world.CreateObject("Pane");
  pane.transform.SetPosition(Vec3(0.0f, 1.5f, 10.0f));
  pane.AddBehaviour<BoxCollider>();
  auto* glass = pane.AddBehaviour<glassBreaker>();
  Frames(1);
  // The fifth blow brings health to exactly 0 and the pane still holds; it takes one more blow at
  // zero to break it.
  for (int blow = 1; blow <= 5; ++blow) glass->Call(Name("ApplyDamage"));
  EXPECT_FALSE(glass->broken);
  EXPECT_EQ(glass->health, 0);
  glass->Call(Name("ApplyDamage"));
  EXPECT_TRUE(glass->broken);
  // A broken pane must no longer block the way.
  EXPECT_FALSE(pane.GetBehaviour<BoxCollider>()->IsEnabled());
}

TEST_F(PropsTest, ChoppingNeedsTheAxeInHandAndFellsTheTreeAfterFourSeconds) {
  struct Case {
    bool axe;
    int felled;
  };
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.axe);
    SceneObject& tree = Spawn("KitTree", Vec3(0.0f, 0.0f, 1.0f));
    CharacterControl& character = Character();
    auto* chop = character.Owner().GetBehaviour<treeChop>();
    chop->TreeInstances = {&tree};
    character.usingAxe = c.axe;
    // One of the two is in hand in both cases, so the failing case tests the wrong tool and not an
    // empty hand.
    character.usingRifle = !c.axe;
    Tap("E");
    EXPECT_EQ(character.chopTree, c.axe);
    // A little over the four seconds, so the result doesn't hang on a single frame.
    Seconds(4.2f);
    EXPECT_EQ(chop->treesChopped, c.felled);
    EXPECT_EQ(chop->TreeInstances.size(), size_t(1 - c.felled));
    // Without the axe the tree is still standing and would be in the way of the next case.
    if (!c.felled) world.Destroy(tree);
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(PropsTest, AHorseWithoutARiderStillFallsUnderGravity) {
  SceneObject& horse = Spawn("KitHorse", Vec3(0.0f, 3.0f, 5.0f));
  // Falling 3 m takes about 0.8 s under normal gravity, which leaves time to settle before the
  // checks.
  Seconds(1.5f);
  EXPECT_LT(horse.transform.Position().y, 0.1f);
  EXPECT_GT(horse.transform.Position().y, -0.1f);  // and stands on the floor
}

TEST_F(PropsTest, AGliderTouchingGroundAtCruisingSpeedStaysWhole) {
  struct Case {
    float moveSpeed;
    bool breaks;
  };
  // Only a speed of exactly 10 spares the glider: a little more breaks it, and so does going much
  // slower.
  for (Case c : {Case{10.0f, false}, Case{10.5f, true}, Case{3.0f, true}}) {
    SCOPED_TRACE(c.moveSpeed);
    SceneObject& glider = Spawn("KitGlider", Vec3(0.0f, 0.5f, 8.0f));
    Frames(1);
    auto* flight = glider.GetBehaviour<FlightScript>();
    flight->moveSpeed = c.moveSpeed;
    // The contact is made by hand with just the collider filled in. No frame runs after moveSpeed
    // is set, so the handler sees exactly that value.
    Collision touch;
    touch.collider = world.Find("Floor")->GetBehaviour<Collider>();
    flight->OnCollisionEnter(touch);
    EXPECT_EQ(flight->gliderBroken, c.breaks);
    world.Destroy(glider);
    Frames(1);
  }
}

TEST_F(PropsTest, TheStatusBarsFollowHealthThirstAndTheFuelOfTheCarDriven) {
  const SceneObject* bars = world.Template("KitHud");
  ASSERT_NE(bars, nullptr);
  SceneObject& hud = world.Instantiate(*bars);
  CharacterControl& character = Character();
  character.health = 40.0f;
  character.hydratation = 75.0f;
  Frames(1);
  auto fill = [&](const char* path) {
    return hud.transform.Find(path)->Owner().GetBehaviourInChildren<Image>(true)->fillAmount;
  };
  EXPECT_FLOAT_EQ(fill("HealthBar/Fill"), 0.4f);
  // Thirst drains during the frame, so this bar gets a tolerance, while health stays put and is
  // compared exactly.
  EXPECT_NEAR(fill("ThirstBar/Fill"), 0.75f, 0.01f);
  SceneObject& fuelPanel = hud.transform.Find("FuelUI")->Owner();
  EXPECT_FALSE(fuelPanel.ActiveSelf());
  DrivenCar(character, 30.0f);
  // The panel is switched on by a frame that finds the character driving; 30 of 100 units then
  // fill 0.3 of the bar.
  Frames(1);
  EXPECT_TRUE(fuelPanel.ActiveSelf());
  EXPECT_NEAR(fill("FuelUI/FuelBar/Fill"), 0.3f, 0.01f);
  character.driving = false;
  Frames(1);
  EXPECT_FALSE(fuelPanel.ActiveSelf());
}

}  // namespace

namespace {

TEST_F(PropsTest, EAtThePondQuenchesThirstAndOnlyThere) {
  SceneObject& pond = Block("Water", Vec3(0.0f, 0.5f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
  pond.layer = Layers::kIgnoreRaycast;
  pond.GetBehaviour<BoxCollider>()->isTrigger = true;
  auto* water = pond.AddBehaviour<DrinkingWater>();
  // Spawned inside the pond's box, which reaches 2 m from the origin along x and z.
  CharacterControl& character = Character(Vec3(0.0f));
  character.hydratation = 40.0f;
  Frames(2);
  Tap("E");
  EXPECT_NEAR(character.hydratation, 100.0f, 0.01f);
  character.GetTransform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  character.hydratation = 40.0f;
  // The new place is 8 m outside the box, and these frames give the trigger time to notice that
  // the character has left.
  Frames(3);
  Tap("E");
  // Thirst goes on draining, so the check is that nothing was added, not that the value stayed at
  // 40.
  EXPECT_LT(character.hydratation, 41.0f);
  EXPECT_EQ(water->drinks, 1);
}

}  // namespace
