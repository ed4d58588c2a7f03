/*
 * Lets a test drive the player as someone at the controls would: spawn the rig, set controls and
 * axes, run whole frames of a sixtieth of a second, then read the state of the behaviours. Press
 * and Axis set values that stay until changed and are acted on once Frames steps the world. The
 * log and the time scale are static and shared between tests, so the constructor resets both. The
 * destructor turns every logged error into a test failure, so a test must leave the log free of
 * errors.
 */
#pragma once
// A world with real physics, input, clips and (silent) audio over the game's assets, and the
// player rig from its template. No level runs unless a test makes one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/GameFlow.h"
#include "game/player/GamePlayer.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/player/PlayerController.h"
#include "game/player/ViewControl.h"
#include "game/ui/HUDManager.h"
#include "game/weapons/GameWeapons.h"
#include "game/world/GameWorld.h"

class PlayerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Where the capsule rests on a floor whose top is at 0.
  static constexpr float kRestHeight = 1.05f;

  // The members are already built when this body runs, so the modules can join the world here. The
  // classes are registered before a test instantiates the player's template.
  PlayerTest() {
    RegisterGamePlayerClasses();
    RegisterGameUiClasses();
    RegisterGameFlowClasses();
    RegisterGameWeaponsClasses();  // the player carries the knife
    RegisterGameWorldClasses();    // the player's fall wind
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    world.AddModule(&animation);
    world.AddModule(&audio);
    world.AddModule(&input);
  }
  ~PlayerTest() override {
    for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    // The input system is declared last and so destroyed first; without this the world would
    // outlive a module it still lists.
    world.RemoveModule(&input);
    Time::SetTimeScale(1.0f);
  }

  // The object's scale gives the collider its size, and the position is its middle: the floor
  // below, 1 high and centred at -0.5, has its top at 0.
  SceneObject& Block(const char* name, const Vec3& center, const Vec3& size, bool trigger = false) {
    SceneObject& object = world.CreateObject(name);
    object.transform.SetPosition(center);
    object.transform.SetLocalScale(size);
    object.AddBehaviour<BoxCollider>()->isTrigger = trigger;
    return object;
  }
  // A floor whose top is at height 0.
  void Floor() { Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f)); }

  // The function returns a reference, so it cannot use a fatal assertion. If the template is
  // missing, the last log line is printed with the failure.
  PlayerController& SpawnPlayer(const Vec3& position) {
    const SceneObject* rig = world.Template("Player");
    EXPECT_NE(rig, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    SceneObject& player = world.Instantiate(*rig, position, Math::kIdentity);
    return *player.GetBehaviour<PlayerController>();
  }
  static HealthControllerPlayer& Health(PlayerController& player) {
    return *player.Owner().GetBehaviour<HealthControllerPlayer>();
  }
  static SceneObject& Part(PlayerController& player, const char* path) {
    Transform* found = player.GetTransform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->Owner();
  }
  static MouseLookNew& CameraLook(PlayerController& player) {
    return *Part(player, kMainCamera).GetBehaviour<MouseLookNew>();
  }
  // Degrees the camera kick pivot is turned away from rest.
  static float CameraKickAngle(PlayerController& player) {
    return Math::Angle(Part(player, "MouseControl/CameraKick").transform.LocalRotation(),
                       Math::kIdentity);
  }

  void Press(const char* control, bool held = true) { input.SetVirtual(Name(control), held); }
  void Axis(const char* axis, float value) { input.SetAxisValue(Name(axis), value); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // One frame with the control down, then released.
  void Tap(const char* control) {
    // No frame runs after the release, so the world learns of it in the next Frames call. Two taps
    // in a row need a frame between them to count as separate presses.
    Press(control);
    Frames(1);
    Press(control, false);
  }
  int OneShotSounds() const {
    // Counts the sound objects that exist at this moment, not all that were ever played.
    int count = 0;
    for (SceneObject* object : world.FindAllWithTag(Name("Untagged")))
      count += object->name == "One shot audio";
    return count;
  }

  static constexpr const char* kMainCamera =
      "MouseControl/CameraKick/ShakePivot/CameraRun/CameraBob/MainCamera";

  // Declared first because the systems below take it by reference; they are destroyed before it.
  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 64, .soundsFolder = {}}};
  InputSystem input;
};
