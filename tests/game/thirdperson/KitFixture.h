/*
 * Builds the world that the third-person tests run in, and gives them short ways to spawn things,
 * work the controls and let time pass. A test spawns what it needs, sets keys or axes, then steps
 * the world with Frames or Seconds and looks at the result. Controls stay as they were set until a
 * test changes them. The destructor turns an error left in the log into a failure, so a test that
 * provokes errors on purpose must clear the log before it ends.
 */
#pragma once
// A world with real physics, navigation, input, clips and (silent) audio over the game's
// assets, a floor with its nav mesh, a main camera, and the third-person kit's templates
// (character, zombie, car, horse, glider, door, jerrycan) to spawn.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/Vocabulary.h"
#include "game/enemies/Locomotion.h"
#include "game/thirdperson/CharacterControl.h"
#include "game/thirdperson/GameThirdPerson.h"

class KitWorldTest : public ::testing::Test {
 protected:
  // A fixed step ties simulated time to the number of frames run, not to the wall clock.
  static constexpr float kFrame = 1.0f / 60.0f;

  KitWorldTest() {
    RegisterGameThirdPersonClasses();
    // The log, time scale and random seed are static state that outlives a test, so each test
    // starts by resetting them.
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    Random::Seed(5);
    world.AddModule(&animation);
    world.AddModule(&audio);
    world.AddModule(&input);
    // The centre lies half the thickness below zero, so the top is at y = 0 and things spawned at
    // that height stand on it.
    Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(80.0f, 1.0f, 80.0f)).isStatic = true;
    SceneObject& source = world.CreateObject("NavGeometry");
    source.isStatic = true;
    source.AddBehaviour<StaticColliderNavGeometry>();
    NavBuildSettings settings;
    settings.agentRadius = 0.35f;
    NavGeometry geometry;
    // Collected once, before a test adds blocks of its own, so those are not part of this mesh.
    nav.CollectGeometry(geometry);
    EXPECT_TRUE(nav.Build(geometry, settings, NavBuildOptions{}));
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.tag = Tags::MainCamera;
    camera.AddBehaviour<Camera>();
    camera.transform.SetPosition(Vec3(0.0f, 1.6f, -3.0f));
  }
  ~KitWorldTest() override {
    for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    // Members die in reverse order, input before world, so the world must let go of its pointer to
    // input first.
    world.RemoveModule(&input);
  }

  SceneObject& Block(const char* name, const Vec3& center, const Vec3& size) {
    SceneObject& object = world.CreateObject(name);
    object.transform.SetPosition(center);
    object.transform.SetLocalScale(size);
    object.AddBehaviour<BoxCollider>();
    return object;
  }
  // Yaw is in degrees: at 180 a body placed at positive z faces back to the origin.
  SceneObject& Spawn(const char* templateName, const Vec3& position, float yaw = 0.0f) {
    const SceneObject* original = world.Template(templateName);
    EXPECT_NE(original, nullptr) << templateName;
    return world.Instantiate(*original, position, Math::Euler(0.0f, yaw, 0.0f));
  }
  // The character, facing +z (where the camera looks) at `at`, settled for a frame.
  CharacterControl& Character(const Vec3& at = Vec3(0.0f)) {
    SceneObject& body = Spawn("KitCharacter", at);
    Frames(1);
    return *body.GetBehaviour<CharacterControl>();
  }
  Animator& AnimatorOf(Behaviour& behaviour) { return *behaviour.Owner().GetBehaviour<Animator>(); }
  bool CapsuleOn(CharacterControl& character) {
    return character.Owner().GetBehaviour<CharacterController>()->IsEnabled();
  }
  // A key held for one frame and let go the next.
  void Tap(const char* key) {
    Press(key);
    Frames(1);
    // No frame runs after the release, so checks right after Tap see the world as the press left
    // it.
    Press(key, false);
  }
  void Press(const char* control, bool held = true) { input.SetVirtual(Name(control), held); }
  void Axis(const char* axis, float value) { input.SetAxisValue(Name(axis), value); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // Adding a half rounds to the nearest frame, where plain truncation could lose one: 0.2 s gives
  // 12.5, cut to 12 frames.
  void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }

  // Must stay the first member, because the systems below take a reference to it as they are
  // built.
  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 64, .soundsFolder = {}}};
  NavSystem nav{world};
  InputSystem input;
};
