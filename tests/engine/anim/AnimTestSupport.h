/*
 * Gives each test its own world holding a five-part body, with an EventLog on the root object. A
 * test puts an animation behaviour on the body, advances time with Frames, then reads the pose
 * through X or the calls that EventLog recorded.
 */
#pragma once
// A world with the animation layer, a small body to animate, and a behaviour that hears
// clip events.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

class EventLog : public Behaviour {
 public:
  std::vector<float> steps;
  std::vector<std::string> notes;
  std::vector<int> ikLayers;
  float blend = 0.0f;
  void Step(float at) { steps.push_back(at); }
  void OnAnimatorIK(int layer) { ikLayers.push_back(layer); }
  void Note(const std::string& text) { notes.push_back(text); }
  // Recipes reach these members by the strings given here: an event by an operation such as
  // "Step", a curve by the property "EventLog.blend". Changing a string breaks the recipes that
  // use it.
  static void Reflect(ClassBuilder<EventLog>& c) {
    c.Field<&EventLog::blend>("blend")
        .Operation<&EventLog::Step>("Step")
        .Operation<&EventLog::Note>("Note")
        .Operation<&EventLog::OnAnimatorIK>("OnAnimatorIK");
  }
};

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() : world(SALVO_SOURCE_DIR "/tests/engine/anim/assets"), system(world) {
    RegisterAnimClasses();
    RegisterClass<EventLog>("EventLog");
    world.AddModule(&system);
    Log::SetEcho(false);
    // Tests count log entries by level, so each one has to start from an empty log.
    Log::Clear();
    // Body ─ Hips ─ Spine ─ ArmR
    //            └ LegL
    body = &world.CreateObject("Body");
    hips = &world.CreateObject("Hips", &body->transform);
    spine = &world.CreateObject("Spine", &hips->transform);
    arm = &world.CreateObject("ArmR", &spine->transform);
    leg = &world.CreateObject("LegL", &hips->transform);
    events = body->AddBehaviour<EventLog>();
  }

  // A clip from recipe text; the test fails at once if it does not read.
  static std::shared_ptr<AnimationClip> Clip(const std::string& recipe, const char* name = "clip") {
    std::string error;
    auto clip = AnimationClip::Parse(recipe, name, error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
  }

  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  // Local x leaves out the parent's offset, so moving the hips does not disturb the arm's reading.
  static float X(SceneObject* part) { return part->transform.LocalPosition().x; }

  // Must stay declared before system, which is constructed from it. Members are built in this
  // order and destroyed in reverse.
  World world;
  AnimationSystem system;
  SceneObject* body;
  SceneObject* hips;
  SceneObject* spine;
  SceneObject* arm;
  SceneObject* leg;
  EventLog* events;
};
