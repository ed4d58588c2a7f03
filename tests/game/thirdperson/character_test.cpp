/*
 * Plays the character through its moves: dying, running, cover, vaulting, car, horse and shooting.
 * Tests press keys or set fields, run frames, then check the character's flags, its capsule and
 * its parent in the hierarchy. The flags often change at the key press while the capsule comes
 * back only when the move is over, so the waits between checks matter. Loops over cases destroy
 * what they spawned and run a frame, so that one case does not meet the objects of the last. The
 * final fixture loads a scene from a written file to see which animator controllers are refused.
 */
#include <fstream>

#include "KitFixture.h"
#include "game/thirdperson/KitVehicles.h"
#include "game/thirdperson/KitZombie.h"

namespace {

class CharacterTest : public KitWorldTest {
 protected:
  // A low wall the character can vault and take cover at; its trigger reaches the character.
  SceneObject& CoverWall(const Vec3& at, bool withTrigger) {
    SceneObject& wall = Block("wall", at, Vec3(3.0f, 1.2f, 0.4f));
    wall.tag = Tags::Wall;
    wall.isStatic = true;
    if (withTrigger) {
      // The zone is a child, so its numbers are multiplied by the wall's scale. Its depth is 10 *
      // 0.4 = 4 m and its centre is 2 * 0.4 = 0.8 m in front. For a wall at z = 1.2 it runs from
      // -1.6 to 2.4, which takes in a character at the origin.
      SceneObject& zone = world.CreateObject("wall", &wall.transform);
      zone.layer = Layers::kIgnoreRaycast;
      zone.transform.SetLocalPosition(Vec3(0.0f, 0.0f, -2.0f));
      zone.transform.SetLocalScale(Vec3(1.0f, 3.0f, 10.0f));
      zone.AddBehaviour<BoxCollider>()->isTrigger = true;
    }
    return wall;
  }
};

TEST_F(CharacterTest, WoundsOrThirstAtZeroKill) {
  struct Case {
    float health, hydratation;
    bool alive;
  };
  // The last case starts just above zero: thirst takes about 0.1 / 60 = 0.0017 a frame, so 0.001
  // is gone after the first one.
  for (Case c : {Case{100.0f, 100.0f, true}, Case{0.0f, 100.0f, false}, Case{-5.0f, 50.0f, false},
                 Case{100.0f, 0.001f, false}}) {
    SCOPED_TRACE(testing::Message() << c.health << " " << c.hydratation);
    CharacterControl& character = Character();
    character.health = c.health;
    character.hydratation = c.hydratation;
    Frames(2);
    EXPECT_EQ(character.alive, c.alive);
    // The capsule must follow alive both ways: on for the living, off for the dead.
    EXPECT_EQ(CapsuleOn(character), c.alive);
    if (!c.alive) {
      EXPECT_FLOAT_EQ(AnimatorOf(character).GetLayerWeight(1), 0.0f);
    }
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(CharacterTest, ThirstDrainsATenthASecondSoItKillsAfterAThousand) {
  CharacterControl& character = Character();
  float before = character.hydratation;
  Seconds(10.0f);
  EXPECT_NEAR(before - character.hydratation, 1.0f, 0.02f);
  // What is left of the thousand seconds runs out the same way.
  character.hydratation = 0.05f;
  // At a tenth a second 0.05 lasts half a second, so the checks at 0.4 s and 0.6 s fall on either
  // side of the death.
  Seconds(0.4f);
  EXPECT_TRUE(character.alive);
  Seconds(0.2f);
  EXPECT_FALSE(character.alive);
}

TEST_F(CharacterTest, RunningBlendsSpeedFromOneToTwoAndLettingGoStops) {
  CharacterControl& character = Character();
  Axis("Vertical", 1.0f);
  Frames(2);
  EXPECT_NEAR(character._speed, 1.0f, 0.05f);
  Press("LeftShift");
  Seconds(1.05f);
  // The exact compare holds only if the rise is capped at 2; a slight overshoot would fail here.
  EXPECT_FLOAT_EQ(character._speed, 2.0f);
  EXPECT_FALSE(character._stop);
  // The Vertical axis is still held, so the character drops from running towards walking speed and
  // not to a standstill. That is why the last speed check asks for less than 1.5 and not for zero.
  Press("LeftShift", false);
  Frames(1);
  EXPECT_TRUE(character._stop);
  Seconds(0.6f);
  EXPECT_FALSE(character._stop);
  EXPECT_LT(character._speed, 1.5f);
  // The animation carried the body forward.
  EXPECT_GT(character.GetTransform().Position().z, 2.0f);
}

TEST_F(CharacterTest, CoverIsTakenByEAtTheWallAndLeftByH) {
  SceneObject& wall = CoverWall(Vec3(0.0f, 0.6f, 1.2f), true);
  // The turn gives the wall a yaw that differs from the character's own 0, so the 20 degrees found
  // below can only have come from the wall.
  wall.transform.SetRotation(Math::Euler(0.0f, 20.0f, 0.0f));
  CharacterControl& character = Character();
  // The overlap with the zone has to be noticed before E is pressed, since currentWall is what the
  // test needs to go on.
  Frames(2);
  ASSERT_TRUE(character.currentWall);
  Tap("E");
  EXPECT_TRUE(character.atWall);
  EXPECT_NEAR(character.currentWallAngleY, 20.0f, 0.01f);
  EXPECT_NEAR(character.GetTransform().EulerAngles().y, 20.0f, 0.01f);
  Frames(10);
  EXPECT_NEAR(character.GetTransform().EulerAngles().y, 20.0f, 0.01f);  // the camera can't turn it
  Tap("H");
  EXPECT_FALSE(character.atWall);
}

TEST_F(CharacterTest, ASlideToCoverNeedsAWallFartherThanFiveMetres) {
  struct Case {
    float distance;
    bool slides;
  };
  for (Case c : {Case{4.0f, false}, Case{8.0f, true}}) {
    SCOPED_TRACE(c.distance);
    // Built without the zone, so the key press is tested on distance alone and not on a trigger
    // overlap.
    SceneObject& wall = CoverWall(Vec3(0.0f, 0.6f, c.distance), false);
    CharacterControl& character = Character();
    Tap("E");
    // The flag lasts for a single frame, so it has to be read straight after the tap; one frame
    // later it is down again.
    EXPECT_EQ(character._canSlideToCover, c.slides);
    Frames(1);
    EXPECT_FALSE(character._canSlideToCover);
    Frames(5);
    AnimatorStateInfo now = AnimatorOf(character).GetCurrentAnimatorStateInfo(0);
    AnimatorStateInfo next = AnimatorOf(character).GetNextAnimatorStateInfo(0);
    // After so few frames the animator may still be blending into the slide, so it counts as
    // either the current or the next state. In the near case it must be neither.
    EXPECT_EQ(now.fullPathHash == CharacterControl::SlideToCoverState() ||
                  next.fullPathHash == CharacterControl::SlideToCoverState(),
              c.slides);
    world.Destroy(wall);
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(CharacterTest, JumpAtALowWallVaultsOverItAndLandsOnTheCapsuleAgain) {
  CoverWall(Vec3(0.0f, 0.6f, 0.8f), false);
  CharacterControl& character = Character();
  Press("Jump");
  Frames(2);
  Press("Jump", false);
  // The flag goes up at the key press, while the capsule is checked only ten frames later, once
  // the vault is under way.
  EXPECT_TRUE(character._jumpOverObstcle);
  Frames(10);
  // With the capsule off the wall can't hold the body back, and landing has to switch it on again.
  EXPECT_FALSE(CapsuleOn(character));
  Seconds(1.4f);
  EXPECT_TRUE(CapsuleOn(character));
  EXPECT_FALSE(character._jumpOverObstcle);
  // The wall is 0.4 thick and centred at 0.8, so its far face is at 1.0.
  EXPECT_GT(character.GetTransform().Position().z, 1.2f);  // beyond the wall
}

TEST_F(CharacterTest, BoardsDrivesAndLeavesTheCar) {
  SceneObject& car = Spawn("KitCar", Vec3(0.0f, 0.0f, 2.5f));
  CharacterControl& character = Character();
  Tap("E");
  EXPECT_TRUE(character._getInCar);
  EXPECT_FALSE(CapsuleOn(character));
  EXPECT_FALSE(character.canRotate);
  // Boarding runs in steps: the capsule and turning go off at once, the door is open after one
  // second, and by 4.8 s the character is parented to the seat with the door shut.
  Seconds(1.0f);
  EXPECT_TRUE(car.GetBehaviour<CarControl>()->openDoor);
  Seconds(3.8f);
  EXPECT_TRUE(character.driving);
  EXPECT_FALSE(car.GetBehaviour<CarControl>()->openDoor);
  EXPECT_EQ(&character.GetTransform().Parent()->Owner(), &car.transform.Find("seat")->Owner());
  // Leaving clears the driving flags and the parent at once, but the capsule and turning come back
  // only when the climb out has ended.
  Tap("E");
  EXPECT_FALSE(character.driving);
  EXPECT_FALSE(character._getInCar);
  EXPECT_EQ(character.GetTransform().Parent(), nullptr);
  Seconds(1.0f);
  EXPECT_FALSE(CapsuleOn(character));  // still climbing out
  Seconds(4.5f);
  EXPECT_TRUE(CapsuleOn(character));
  EXPECT_TRUE(character.canRotate);
  EXPECT_TRUE(car.GetBehaviour<CarControl>()->engineStopped);
}

TEST_F(CharacterTest, MountsTheHorseWithEAndClimbsDownWithF) {
  SceneObject& horse = Spawn("KitHorse", Vec3(0.0f, 0.0f, 1.3f));
  CharacterControl& character = Character();
  Press("E");
  Frames(1);
  Press("E", false);
  EXPECT_TRUE(character._getOnHorse);
  EXPECT_TRUE(character._ridingHorse);
  EXPECT_FALSE(CapsuleOn(character));
  auto* control = horse.GetBehaviour<HorseControl>();
  // The horse must not obey before the rider is up, so control is given only at the end of the
  // mounting, together with the parent change to backBone.
  EXPECT_FALSE(control->canControll);
  Seconds(1.7f);
  EXPECT_TRUE(control->canControll);
  EXPECT_EQ(character.GetTransform().Parent(), &control->backBone->transform);
  Press("F");
  Frames(1);
  Press("F", false);
  // The two flags part here. _getOnHorse drops with the key, while _ridingHorse stays up until the
  // climb down is over, and the capsule returns with that.
  EXPECT_FALSE(character._getOnHorse);
  EXPECT_FALSE(control->canControll);
  EXPECT_EQ(character.GetTransform().Parent(), nullptr);
  Seconds(1.7f);
  EXPECT_FALSE(character._ridingHorse);
  EXPECT_TRUE(CapsuleOn(character));
}

class ShotTest : public CharacterTest {
 protected:
  CharacterControl& Gunner() {
    CharacterControl& character = Character();
    // Sets the weapon by hand, without the keys for switching. Index 1 is the WeaponList entry
    // that the magazine test below changes.
    character.currentWeapon = 1;
    character.usingRifle = true;
    return character;
  }
  // A shot is aimed by turning the camera; the character itself is left as it stands.
  void AimAt(const Vec3& point) { world.Find("Main Camera")->transform.LookAt(point); }
};

TEST_F(ShotTest, AHeadHitDeals100AndAnyOtherZombieCollider20) {
  struct Case {
    const char* part;
    float damage;
  };
  for (Case c : {Case{"Hips/Spine/Head/Bip001 Head", 100.0f}, Case{"Hips/Spine/SpineHit", 20.0f},
                 Case{"Hips/LegL/LegLHit", 20.0f}}) {
    SCOPED_TRACE(c.part);
    SceneObject& body = Spawn("KitZombie", Vec3(0.0f, 0.0f, 6.0f), 180.0f);
    CharacterControl& character = Gunner();
    Frames(1);
    auto* zombie = body.GetBehaviour<Enemy>();
    float before = zombie->health;
    Transform* part = body.transform.Find(c.part);
    ASSERT_NE(part, nullptr);
    // Aims at the middle of the collider and shoots with no frame in between, so the animation
    // can't move the part out of the line.
    AimAt(part->Owner().GetBehaviour<Collider>()->GetBounds().Center());
    character.Shoot();
    // Health must be free to go below zero: a zombie starts with 60, so a head hit leaves -40, and
    // a clamp at zero would show a loss of 60 only.
    EXPECT_FLOAT_EQ(before - zombie->health, c.damage);
    EXPECT_EQ(zombie->state, State::Attack);
    world.Destroy(body);
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(ShotTest, AnEmptyMagazineAsksForAReloadOnceAndFiresNoMore) {
  CharacterControl& character = Gunner();
  WeaponInfo& shotgun = character.WeaponList[1];
  shotgun.magazine = 1;
  shotgun.totalAmmo = 5;
  AimAt(Vec3(0.0f, 1.5f, 20.0f));
  Press("Mouse1");
  // Both buttons stay down to the end, so the trigger is still pulled during the three seconds in
  // which no shot may follow.
  Press("Mouse0");
  Frames(2);
  EXPECT_TRUE(character.rifleAiming);
  EXPECT_EQ(shotgun.magazine, 0);
  // A further shot would move shootTime, so an unchanged value shows that none was fired.
  float lastShot = character.shootTime;
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(character.shootTime, lastShot);
  EXPECT_FALSE(character.shooting);
  EXPECT_EQ(shotgun.magazine, 0);
  EXPECT_EQ(shotgun.totalAmmo, 5);  // nothing refills the magazine
}

}  // namespace

namespace {

class KitSceneLoadTest : public KitWorldTest {
 protected:
  // Loads a one-object scene: the character with its Animator's controller replaced.
  std::string LoadWithController(const std::string& controller) {
    std::string path = testing::TempDir() + "kit_scene_check.json";
    std::string recipe;
    // The recipe is JSON inside a JSON string, so its quotes need a backslash, and its line breaks
    // are dropped because a JSON string can't hold them raw. The text {"name" is written as
    // {\"name\".
    for (char c : controller) {
      if (c == '"')
        recipe += "\\\"";
      else if (c != '\n')
        recipe += c;
    }
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the load reads it.
    std::ofstream(path) << R"({"objects": [{"name": "Player", "template": "KitCharacter",
        "behaviours": [{"class": "Animator", "controller": ")"
                        << recipe << R"("}]}]})";
    // Gives back the error text; an empty string means that the scene loaded.
    return world.LoadSceneFile(path);
  }
};

TEST_F(KitSceneLoadTest, ACharacterWhoseControllerLacksWhatItDrivesIsRefused) {
  struct Case {
    const char* controller;
    const char* named;
  };
  // The field takes either a recipe written in place, as in the first two cases, or the name of
  // one, as in the third and in the load that ends the test.
  const Case cases[] = {
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
           "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})",
       "no parameter \"OnHorse\""},
      {R"({"parameters": [{"name": "Speed", "type": "float"}],
           "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "tp_no_such_clip"}]}]})",
       "tp_no_such_clip"},
      {"tp_no_such_controller", "does not load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    std::string error = LoadWithController(c.controller);
    // The message has to lead from the file to the object, then to the class and field, and last
    // to the missing thing itself.
    EXPECT_NE(error.find("kit_scene_check.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object \"Player\""), std::string::npos) << error;
    EXPECT_NE(error.find("class CharacterControl, field \"Animator.controller\""),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(world.Find("Player"), nullptr);  // nothing of the scene is left
  }
  Log::Clear();  // the missing recipes were reported as they were looked for
  EXPECT_EQ(LoadWithController("tp_character_controller"), "");
}

}  // namespace
