#pragma once
// A world with real physics, input, clips and silent audio over the game's assets, with small
// builders for what explosions meet: a bare player, walls, loose bodies and a damage recorder.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/explosives/Blast.h"
#include "game/explosives/GameExplosives.h"
#include "game/player/GamePlayer.h"
#include "game/player/HealthControllerPlayer.h"

// Notes every "ApplyDamage" its object receives.
class DamageLog : public Behaviour {
 public:
  std::vector<double> amounts;
  void ApplyDamage(double amount) { amounts.push_back(amount); }
  static void Reflect(ClassBuilder<DamageLog>& c) {
    c.Operation<&DamageLog::ApplyDamage>("ApplyDamage");
  }
};

class ExplosivesTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  ExplosivesTest() {
    RegisterGamePlayerClasses();
    RegisterGameExplosivesClasses();
    RegisterClass<DamageLog>("DamageLog");
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    world.AddModule(&animation);
    world.AddModule(&audio);
    world.AddModule(&input);
  }
  ~ExplosivesTest() override { world.RemoveModule(&input); }

  // A template made in code: active itself below an inactive holder, so it never wakes while its
  // copies, made at the top of the scene, do.
  SceneObject& Prototype(const char* name) {
    if (!prototypes_) {
      prototypes_ = &world.CreateObject("Prototypes");
      prototypes_->SetActive(false);
    }
    return world.CreateObject(name, &prototypes_->transform);
  }

  SceneObject& Block(const char* name, const Vec3& center, const Vec3& size) {
    SceneObject& object = world.CreateObject(name);
    object.transform.SetPosition(center);
    object.transform.SetLocalScale(size);
    object.AddBehaviour<BoxCollider>();
    return object;
  }
  // A loose crate that notes its damage.
  SceneObject& Crate(const char* name, const Vec3& center) {
    SceneObject& crate = Block(name, center, Vec3(0.5f));
    crate.AddBehaviour<Rigidbody>()->useGravity = false;
    crate.AddBehaviour<DamageLog>();
    return crate;
  }
  // A standing player (feet at `feet`) with a shake pivot.
  HealthControllerPlayer& Player(const Vec3& feet) {
    SceneObject& player = world.CreateObject("Player");
    player.tag = Name("Player");
    player.transform.SetPosition(feet);
    auto* capsule = player.AddBehaviour<CapsuleCollider>();
    capsule->center = Vec3(0.0f, 1.0f, 0.0f);
    capsule->radius = 0.4f;
    capsule->height = 2.0f;
    SceneObject& pivot = world.CreateObject("ShakePivot", &player.transform);
    player.SetActive(false);
    auto* health = player.AddBehaviour<HealthControllerPlayer>();
    health->kickGO3 = &pivot;
    player.SetActive(true);
    return *health;
  }
  // An explosion with the default radius, damage and push, made as a template copy is.
  ExplosionAdvancedNew& Blast(const Vec3& centre, float timeout = 2.0f) {
    physics.SyncTransforms();
    SceneObject& proto = world.CreateObject("Explosion");
    proto.SetActive(false);
    auto* blast = proto.AddBehaviour<ExplosionAdvancedNew>();
    blast->explosionTimeout = timeout;
    proto.transform.SetPosition(centre);
    proto.SetActive(true);
    return *blast;
  }

  void Press(const char* control, bool held = true) { input.SetVirtual(Name(control), held); }
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
  int Named(const char* name) const {
    int count = 0;
    for (const auto* root : world.RootObjects()) count += root->name == name;
    return count;
  }

  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 64, .soundsFolder = {}}};
  InputSystem input;

 private:
  SceneObject* prototypes_ = nullptr;
};
