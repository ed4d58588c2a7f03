#pragma once
// A world with real physics, navigation, clips and (silent) audio over the game's assets: a
// floor with its nav mesh, the score object, and the game's templates (player, zombie, ragdoll
// enemy, soldier) to spawn.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Vocabulary.h"
#include "game/enemies/Locomotion.h"
#include "game/explosives/GameExplosives.h"
#include "game/flow/GameFlow.h"
#include "game/player/GamePlayer.h"
#include "game/soldiers/GameSoldiers.h"
#include "game/ui/ManagerScore.h"
#include "game/weapons/GameWeapons.h"
#include "game/world/GameWorld.h"

class EnemyWorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // The player's origin (its capsule's centre) over a floor whose top is at 0.
  static constexpr float kPlayerHeight = 1.05f;
  // A zombie's origin, likewise.
  static constexpr float kZombieHeight = 0.925f;

  EnemyWorldTest() {
    RegisterGamePlayerClasses();
    RegisterGameFlowClasses();
    RegisterGameSoldiersClasses();
    RegisterGameWeaponsClasses();     // the player carries the knife
    RegisterGameExplosivesClasses();  // the soldiers' grenade
    RegisterGameWorldClasses();       // the player's fall wind
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    Random::Seed(7);
    world.AddModule(&animation);
    world.AddModule(&audio);
  }

  SceneObject& Block(const char* name, const Vec3& center, const Vec3& size) {
    SceneObject& object = world.CreateObject(name);
    object.isStatic = true;
    object.transform.SetPosition(center);
    object.transform.SetLocalScale(size);
    object.AddBehaviour<BoxCollider>();
    return object;
  }
  // A floor whose top is at height 0, with the nav mesh cut from the static colliders made so
  // far.
  void FloorWithNavMesh() {
    Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(80.0f, 1.0f, 80.0f));
    BuildNavMesh();
  }
  void BuildNavMesh() {
    if (!world.Find("NavGeometry")) {
      SceneObject& source = world.CreateObject("NavGeometry");
      source.isStatic = true;
      source.AddBehaviour<StaticColliderNavGeometry>();
    }
    NavBuildSettings settings;
    settings.agentRadius = 0.35f;
    NavGeometry geometry;
    nav.CollectGeometry(geometry);
    ASSERT_TRUE(nav.Build(geometry, settings, NavBuildOptions{}));
  }
  ManagerScore& Score() {
    SceneObject& holder = world.CreateObject(ObjectNames::ScoreManager);
    holder.tag = Tags::ScoreManager;
    return *holder.AddBehaviour<ManagerScore>();
  }
  SceneObject& Spawn(const char* templateName, const Vec3& position, float yaw = 0.0f) {
    const SceneObject* original = world.Template(templateName);
    EXPECT_NE(original, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().back().text);
    return world.Instantiate(*original, position, Math::Euler(0.0f, yaw, 0.0f));
  }
  SceneObject& Part(SceneObject& body, const char* path) {
    Transform* found = body.transform.Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? found->Owner() : body;
  }
  // A part by name anywhere below `body`, whether it hangs in place or has fallen loose.
  static SceneObject* Bone(SceneObject& body, const std::string& name) {
    if (body.name == name) return &body;
    for (Transform* child : body.transform.Children())
      if (SceneObject* found = Bone(child->Owner(), name)) return found;
    return nullptr;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
  int LogCount(const std::string& text) const {
    int count = 0;
    for (const LogLine& line : Log::Lines()) count += line.text == text;
    return count;
  }

  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 64, .soundsFolder = {}}};
  NavSystem nav{world};
};
