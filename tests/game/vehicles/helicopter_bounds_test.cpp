// The helicopter flown badly over the open map's real terrain and walls: into an invisible
// wall, over it, into the ground at full speed and into the lake. Neither it nor its pilot may
// leave the map or end up under the ground; a pilot who gets out in the air falls and can open
// the parachute.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AnimationSystem.h"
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
#include "game/player/PlayerController.h"
#include "game/vehicles/Helicopter.h"

namespace {

// The map's walls stand 14 m inside its 512 m half width.
constexpr float kWallInside = 512.0f - 14.0f - 1.0f;

enum class Flight { AheadAtFullCyclic, ClimbingAhead, DiveAtFullSpeed, SinkOnS };

struct BadFlight {
  const char* name;
  Vec3 start;
  float yaw;
  Flight flight;
  float seconds;
};
std::ostream& operator<<(std::ostream& out, const BadFlight& c) {
  return out << c.name;
}

class HelicopterBoundsTest : public ::testing::TestWithParam<BadFlight> {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  HelicopterBoundsTest() {
    RegisterAllClasses();
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    Random::Seed(5);
    world.AddModule(&animation);
    world.AddModule(&audio);
    world.AddModule(&input);
    const SceneObject& map = *world.Template("WorldTerrain");
    terrainObject = &world.Instantiate(map, map.transform.Position(), map.transform.Rotation());
    terrain = terrainObject->GetBehaviour<TerrainCollider>();
    EXPECT_NE(terrain, nullptr);
  }
  ~HelicopterBoundsTest() override {
    world.RemoveModule(&input);
    world.RemoveModule(&audio);
    world.RemoveModule(&animation);
  }

  // The helicopter at `start`, its pilot aboard with the rotor up to speed.
  void Launch(Vec3 start, float yaw) {
    player = &world.Instantiate(*world.Template("Player"), start + Vec3(4.0f, 0.0f, 0.0f),
                                Math::kIdentity);
    player->name = "PlayerController";
    root = &world.Instantiate(*world.Template("Helicopter"), start, Math::Euler(0.0f, yaw, 0.0f));
    body = &root->transform.Find("Body")->Owner();
    heli = body->GetBehaviour<HelicopterControllerNew>();
    use = root->transform.Find("Body/Cabin")->Owner().GetBehaviour<UseHelicopterScript>();
    use->controller = player;
    rigidbody = body->GetBehaviour<Rigidbody>();
    use->StartRoutine(use->Action(1));
    heli->rotor_Velocity = heli->HoverRotorVelocity();
    Seconds(0.5f);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.Frame(kFrame);
      CheckInside("helicopter", body->transform.Position());
      if (player->ActiveInHierarchy()) CheckInside("player", player->transform.Position());
    }
  }
  void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
  void Key(const char* key, bool held) { input.SetKey(Name(key), held); }
  void Axis(const char* axis, float value) { input.SetAxisValue(Name(axis), value); }

  float Ground(Vec3 at) const {
    Vec3 local = at - terrainObject->transform.Position();
    return terrainObject->transform.Position().y + terrain->HeightAt(local.x, local.z);
  }
  // Records the worst escape seen, so a failure names the first frame's place only once.
  void CheckInside(const char* who, Vec3 at) {
    if (!escaped.empty()) return;
    if (std::fabs(at.x) > kWallInside || std::fabs(at.z) > kWallInside)
      escaped = std::string(who) + " left the map at x " + std::to_string(at.x) + ", z " +
                std::to_string(at.z) + ", y " + std::to_string(at.y);
    else if (at.y < Ground(at) - 0.5f)
      escaped = std::string(who) + " went " + std::to_string(Ground(at) - at.y) +
                " m under the ground at x " + std::to_string(at.x) + ", z " + std::to_string(at.z);
  }

  void Fly(Flight flight, float seconds) {
    switch (flight) {
      case Flight::AheadAtFullCyclic:
        Axis("Mouse Y", 1.0f);
        break;
      case Flight::ClimbingAhead:
        Key("W", true);
        Seconds(seconds);  // as high as it goes, then on into the wall
        Axis("Mouse Y", 1.0f);
        break;
      case Flight::DiveAtFullSpeed:
        // Cyclic and collective full down, and it already falls at 50 m/s and flies at 50.
        Axis("Mouse Y", 1.0f);
        Key("S", true);
        rigidbody->velocity = Vec3(0.0f, -50.0f, 50.0f);
        break;
      case Flight::SinkOnS:
        Key("S", true);
        break;
    }
    Seconds(seconds);
    Axis("Mouse Y", 0.0f);
    Key("W", false);
    Key("S", false);
  }

  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 16, .soundsFolder = {}}};
  InputSystem input;
  SceneObject* terrainObject = nullptr;
  TerrainCollider* terrain = nullptr;
  SceneObject* player = nullptr;
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  HelicopterControllerNew* heli = nullptr;
  UseHelicopterScript* use = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::string escaped;
};

TEST_P(HelicopterBoundsTest, NeitherTheHelicopterNorItsPilotLeaveTheMapOrSinkUnderTheGround) {
  const BadFlight& c = GetParam();
  Launch(c.start, c.yaw);
  Fly(c.flight, c.seconds);
  EXPECT_EQ(escaped, "") << "flying";
  // The pilot gets out wherever it ended: on the ground, on the water or against the wall.
  use->StartRoutine(use->Action(2));
  Seconds(4.0f);
  EXPECT_TRUE(player->ActiveSelf());
  EXPECT_EQ(escaped, "") << "after getting out";
}

INSTANTIATE_TEST_SUITE_P(
    Map, HelicopterBoundsTest,
    ::testing::Values(
        // East over the farmland into the invisible wall, low and fast.
        BadFlight{"IntoTheEastWall", Vec3(400.0f, 95.0f, 40.0f), 90.0f, Flight::AheadAtFullCyclic,
                  12.0f},
        // Climbing as high as it will, then north into the wall: the wall is only so tall.
        BadFlight{"OverTheNorthWall", Vec3(-60.0f, 80.0f, 380.0f), 0.0f, Flight::ClimbingAhead,
                  40.0f},
        // Nose down at full speed into the flat ground south of the city.
        BadFlight{"IntoTheGround", Vec3(0.0f, 45.0f, -200.0f), 0.0f, Flight::DiveAtFullSpeed, 4.0f},
        // Down into the lake, under its water.
        BadFlight{"IntoTheLake", Vec3(232.0f, 20.0f, -296.0f), 0.0f, Flight::SinkOnS, 10.0f}),
    [](const ::testing::TestParamInfo<BadFlight>& info) { return std::string(info.param.name); });

// Out of the door 60 m up: the pilot falls, and after a moment the parachute opens on Space.
class HelicopterExitTest : public HelicopterBoundsTest {};

TEST_F(HelicopterExitTest, LeavingInTheAirDropsThePilotWhoCanOpenTheParachute) {
  Launch(Vec3(0.0f, 70.0f, -200.0f), 0.0f);
  float height = player->transform.Position().y;
  use->StartRoutine(use->Action(2));
  Seconds(1.5f);
  auto* mover = player->GetBehaviour<PlayerController>();
  ASSERT_NE(mover, nullptr);
  EXPECT_LT(player->transform.Position().y, height - 5.0f) << "falling";
  Key("Space", true);
  Frames(1);
  Key("Space", false);
  Seconds(0.5f);
  EXPECT_TRUE(mover->parachute);
  Seconds(20.0f);
  EXPECT_TRUE(mover->grounded);
  EXPECT_EQ(escaped, "");
}

}  // namespace
