#pragma once
// A world with real physics, input and (silent) audio over the game's assets, a flat floor,
// and the cars from their templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CarController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AllClasses.h"
#include "game/core/Vocabulary.h"

class VehiclesTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  VehiclesTest() {
    RegisterAllClasses();
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    world.AddModule(&audio);
    world.AddModule(&input);
  }
  ~VehiclesTest() override {
    for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    world.RemoveModule(&input);
  }

  SceneObject& Block(const char* name, const Vec3& center, const Vec3& size, bool trigger = false) {
    SceneObject& object = world.CreateObject(name);
    object.transform.SetPosition(center);
    object.transform.SetLocalScale(size);
    object.AddBehaviour<BoxCollider>()->isTrigger = trigger;
    return object;
  }
  // A floor whose top is at height 0, `tag` its surface.
  SceneObject& Floor(const char* tag = "Concrete") {
    SceneObject& floor = Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(3000.0f, 1.0f, 3000.0f));
    floor.tag = Name(tag);
    return floor;
  }
  SceneObject& Spawn(const char* templateName, const Vec3& position = Vec3(0.0f),
                     float yaw = 0.0f) {
    const SceneObject* original = world.Template(templateName);
    EXPECT_NE(original, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    return world.Instantiate(*original, position, Math::Euler(0.0f, yaw, 0.0f));
  }
  // The car controller on the vehicle's body (the buggy's body is a child of its root).
  static CarController& Car(SceneObject& vehicle) {
    return *vehicle.GetBehaviourInChildren<CarController>(true);
  }
  // The boarding request the player's use ray sends.
  void Board(SceneObject& vehicle) {
    BroadcastMessage(vehicle, Msg::Action, MessageArg(1), Receiver::NotRequired);
  }

  void Press(const char* control, bool held = true) { input.SetVirtual(Name(control), held); }
  void Axis(const char* axis, float value) { input.SetAxisValue(Name(axis), value); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  void Seconds(float seconds) { Frames(int(std::lround(seconds / kFrame))); }

  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 64, .soundsFolder = {}}};
  InputSystem input;
};
