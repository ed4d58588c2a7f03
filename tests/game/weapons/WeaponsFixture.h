#pragma once
// A world with real physics, input, clips and silent audio over the game's assets, a bare
// player (its controller switched off, so tests set its flags) and small stand-ins: a shot
// recorder that stands for a projectile template, a damage recorder for targets, and the
// receivers of the knife and gadget messages, which belong to later parts of the game.
#include <gtest/gtest.h>

#include <functional>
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
#include "game/player/GamePlayer.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUDManager.h"
#include "game/weapons/GameWeapons.h"
#include "game/weapons/ScriptWeapon.h"
#include "game/weapons/WeaponsPlayer.h"

// One shot as the projectile saw it.
struct RecordedShot {
  std::vector<float> setUp;
  float gameTime;
};

inline std::vector<RecordedShot>& Shots() {
  static std::vector<RecordedShot> shots;
  return shots;
}

// Stands for a projectile: notes its "SetUp" and goes.
class ShotRecorder : public Behaviour {
 public:
  void SetUp(const std::vector<float>& info) {
    Shots().push_back({info, Time::GameTime()});
    Owner().GetWorld().Destroy(Owner());
  }
  static void Reflect(ClassBuilder<ShotRecorder>& c) { c.Operation<&ShotRecorder::SetUp>("SetUp"); }
};

class DamageRecorder : public Behaviour {
 public:
  int hits = 0;
  float total = 0.0f;
  void ApplyDamage(float amount) {
    ++hits;
    total += amount;
  }
  static void Reflect(ClassBuilder<DamageRecorder>& c) {
    c.Operation<&DamageRecorder::ApplyDamage>("ApplyDamage");
  }
};

// The knife's receiver on the world camera.
class StandInKnife : public Behaviour {
 public:
  int attacks = 0;
  void KnifeAttack() { ++attacks; }
  static void Reflect(ClassBuilder<StandInKnife>& c) {
    c.Operation<&StandInKnife::KnifeAttack>("KnifeAttack");
  }
};

// The gadget controller: brings the gadget up and ends the switch, as the real one does.
class StandInGadget : public Behaviour {
 public:
  Ref<WeaponsPlayer> inventory;
  int activations = 0;
  void ActivateGadget() {
    ++activations;
    if (!inventory) return;
    inventory->switching = false;
    inventory->canSwitch = true;
  }
  Routine Deactivate() { co_return; }
  static void Reflect(ClassBuilder<StandInGadget>& c) {
    c.Operation<&StandInGadget::ActivateGadget>("ActivateGadget")
        .Operation<&StandInGadget::Deactivate>("Deactivate");
  }
};

class WeaponsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  WeaponsTest() {
    RegisterGamePlayerClasses();
    RegisterGameUiClasses();
    RegisterGameWeaponsClasses();
    RegisterClass<ShotRecorder>("ShotRecorder");
    RegisterClass<DamageRecorder>("DamageRecorder");
    RegisterClass<StandInKnife>("StandInKnife");
    RegisterClass<StandInGadget>("StandInGadget");
    Log::SetEcho(false);
    Log::Clear();
    Time::SetTimeScale(1.0f);
    Shots().clear();
    world.AddModule(&animation);
    world.AddModule(&audio);
    world.AddModule(&input);
    player = &world.CreateObject("Player");
    controller = player->AddBehaviour<PlayerController>();
    controller->SetEnabled(false);
    controller->grounded = true;
    camera = &world.CreateObject("MainCamera", &player->transform);
    camera->tag = Name("MainCamera");
    knife = camera->AddBehaviour<StandInKnife>();
    bulletPrototype = &world.CreateObject("Shot");
    bulletPrototype->AddBehaviour<ShotRecorder>();
  }
  ~WeaponsTest() override { world.RemoveModule(&input); }

  // A weapon under the player, configured before it wakes (creation reads the ammunition).
  ScriptWeapon& MakeWeapon(const char* name, const std::function<void(ScriptWeapon&)>& setUp,
                           SceneObject* parent = nullptr) {
    SceneObject& object = world.CreateObject(name, &(parent ? *parent : *player).transform);
    object.SetActive(false);
    auto* weapon = object.AddBehaviour<ScriptWeapon>();
    weapon->bulletTemplate = bulletPrototype;
    weapon->bulletPosition = &object;
    setUp(*weapon);
    object.SetActive(true);
    return *weapon;
  }
  // Ready to fire, as at the end of a draw.
  static void Ready(ScriptWeapon& weapon) {
    weapon.gunActive = true;
    weapon.canFire = weapon.canAim = true;
  }

  SceneObject& Block(const char* name, const Vec3& center, const Vec3& size) {
    SceneObject& object = world.CreateObject(name);
    object.transform.SetPosition(center);
    object.transform.SetLocalScale(size);
    object.AddBehaviour<BoxCollider>();
    return object;
  }

  void Press(const char* control, bool held = true) { input.SetVirtual(Name(control), held); }
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }
  void Seconds(float seconds, float dt = kFrame) { Frames(int(seconds / dt + 0.5f), dt); }
  void Tap(const char* control) {
    Press(control);
    Frames(1);
    Press(control, false);
  }

  World world{SALVO_SOURCE_DIR "/assets"};
  PhysicsWorld physics{world};
  AnimationSystem animation{world};
  AudioSystem audio{world, AudioSettings{.headless = true, .voiceCount = 64, .soundsFolder = {}}};
  InputSystem input;
  SceneObject* player = nullptr;
  PlayerController* controller = nullptr;
  SceneObject* camera = nullptr;
  StandInKnife* knife = nullptr;
  SceneObject* bulletPrototype = nullptr;
};
