/*
 * Lets tests see what the engine does to behaviours by having them write to one journal or keep
 * the values they receive. Since the journal is shared, entries from different objects stand in
 * the order the calls were made. Linker and Row do no work of their own and offer reflected fields
 * of many kinds, references and nested lists among them. WorldTest registers all of these, empties
 * the journal and the log, and gives each test a new World.
 */
#pragma once
// Small behaviours the core tests build scenes from.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

// Every hook appends "<name>.<Hook>" to one shared journal.
inline std::vector<std::string>& Journal() {
  // A static inside an inline function, so all source files including this header share one list.
  // It outlives a single test and has to be cleared between them.
  static std::vector<std::string> lines;
  return lines;
}

class Recorder : public Behaviour {
 public:
  // On an active object Awake and OnEnable run during the attach, before a caller can change this,
  // so they are journalled as "r.Awake" and "r.OnEnable".
  std::string label = "r";
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
  static void Reflect(ClassBuilder<Recorder>& c) { c.Field<&Recorder::label>("label"); }
};

// Answers the damage messages in every argument shape.
class Damageable : public Behaviour {
 public:
  float health = 100.0f;
  int wholeHits = 0;
  int pings = 0;
  std::vector<float> setUp;
  std::string lastText;
  void ApplyDamage(float amount) {
    health -= amount;
    Journal().push_back(Owner().name + ".ApplyDamage");
  }
  // Sums the amounts and does not count calls: hits of 3 and 4 leave 7.
  void Damage(int amount) { wholeHits += amount; }
  void Ping() { ++pings; }
  void SetUp(const std::vector<float>& info) { setUp = info; }
  void Say(const std::string& text) { lastText = text; }
  // A coroutine that suspends for 0.1 s between its two entries, so a test can look at the journal
  // while it waits.
  Routine Explode() {
    Journal().push_back("explode:begin");
    co_await Wait(0.1f);
    Journal().push_back("explode:end");
  }
  static void Reflect(ClassBuilder<Damageable>& c) {
    c.Field<&Damageable::health>("health")
        .Operation<&Damageable::ApplyDamage>("ApplyDamage")
        .Operation<&Damageable::Damage>("Damage")
        .Operation<&Damageable::Ping>("Ping")
        .Operation<&Damageable::SetUp>("SetUp")
        .Operation<&Damageable::Say>("Say")
        .Operation<&Damageable::Explode>("Explode");
  }
};

// Marks the next hit of its enemy as a head shot (the upward order matters).
class HeadMarker : public Behaviour {
 public:
  // Shares its operation name with Damageable::ApplyDamage but takes no argument. The owner's name
  // leads the entry, so the order along a hierarchy can be read from the journal.
  void ApplyDamage() { Journal().push_back(Owner().name + ".HeadMarker"); }
  static void Reflect(ClassBuilder<HeadMarker>& c) {
    c.Operation<&HeadMarker::ApplyDamage>("ApplyDamage");
  }
};

// The values 0, 1 and 2 are repeated by hand in RegisterTestClasses; reordering these without
// changing that table would mix up the names.
enum class Mode : int { Semi, Auto, Burst };

struct Row {
  int index = 0;
  std::string text;
  std::vector<int> values;
  static void Reflect(StructBuilder<Row>& c) {
    c.Field<&Row::index>("index").Field<&Row::text>("text").Field<&Row::values>("values");
  }
};

class Linker : public Behaviour {
 public:
  Ref<SceneObject> target;
  Ref<Damageable> victim;
  std::vector<Ref<SceneObject>> others;
  Ref<SceneObject> prefab;
  Mode mode = Mode::Semi;
  Vec3 offset{0.0f};
  Color tint{1.0f};
  // The first number is w, so this is no rotation.
  Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<Row> rows;
  static void Reflect(ClassBuilder<Linker>& c) {
    c.Field<&Linker::target>("target")
        .Field<&Linker::victim>("victim")
        .Field<&Linker::others>("others")
        .Field<&Linker::prefab>("prefab")
        .Field<&Linker::mode>("mode")
        .Field<&Linker::offset>("offset")
        .Field<&Linker::tint>("tint")
        .Field<&Linker::turn>("turn")
        .Field<&Linker::rows>("rows");
  }
};

// Runs once for each test, from the fixture's constructor, so registering the same class again has
// to be harmless.
inline void RegisterTestClasses() {
  RegisterEnum<Mode>("Mode", {{"SEMI", 0}, {"AUTO", 1}, {"BURST", 2}});
  RegisterStruct<Row>("Row");
  RegisterClass<Recorder>("Recorder");
  RegisterClass<Damageable>("Damageable");
  RegisterClass<HeadMarker>("HeadMarker");
  RegisterClass<Linker>("Linker");
}

// A world over the core tests' own assets, with the log kept quiet but captured.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : world(SALVO_SOURCE_DIR "/tests/engine/core/assets") {
    RegisterTestClasses();
    Journal().clear();
    Log::SetEcho(false);
    Log::Clear();
  }
  // At the default step 60 frames make one second.
  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  World world;
};
