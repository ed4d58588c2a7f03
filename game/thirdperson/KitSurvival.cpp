/*
 * Handles the axe blow, drinking from water, and the two scene changes between the kit and the
 * menu. A click only starts the swing and its cooldown; the damage comes later and separately, in
 * AxeStrike. The water keeps a reference to the character from trigger enter to trigger exit, and
 * its Update checks the key against that reference. Both scene loaders set the time scale back to
 * 1 before they load.
 */
#include "game/thirdperson/KitSurvival.h"

#include <array>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "game/thirdperson/CharacterControl.h"
#include "game/thirdperson/KitZombie.h"

namespace {
const Name kUseKey{"Use"}, kEscape{"Escape"};
const int kSwingTrigger = Animator::StringToHash("AxeSwing");
constexpr float kChestHeight = 1.1f;
}  // namespace

void KitAxeStrike::Reflect(ClassBuilder<KitAxeStrike>& c) {
  c.Field<&KitAxeStrike::damage>("damage")
      .Field<&KitAxeStrike::reach>("reach")
      .Field<&KitAxeStrike::radius>("radius")
      .Field<&KitAxeStrike::swingInterval>("swingInterval")
      .Field<&KitAxeStrike::swingSound>("swingSound")
      .Field<&KitAxeStrike::strikes>("strikes")
      .Operation<&KitAxeStrike::AxeStrike>("AxeStrike");
}

void KitAxeStrike::Start() {
  character_ = Owner().GetBehaviour<CharacterControl>();
}

void KitAxeStrike::Update() {
  CharacterControl* c = character_;
  if (!c || !c->alive || !c->usingAxe || c->chopTree || !c->canRotate || c->atWall) return;
  float now = Time::GameTime();
  // A click during the cooldown is dropped, not queued: after a swing at 10.0 s with the default
  // 0.9 interval, a click at 10.5 does nothing.
  if (!Input::GetMouseButtonDown(0) || now < nextSwing_) return;
  nextSwing_ = now + swingInterval;
  if (auto* animator = Owner().GetBehaviour<Animator>()) animator->SetTrigger(kSwingTrigger);
  if (auto* source = Owner().GetBehaviour<AudioSource>(); source && !swingSound.empty())
    source->PlayOneShot(swingSound);
}

void KitAxeStrike::AxeStrike() {
  Transform& body = GetTransform();
  // With the defaults the sphere's centre is 1.3 ahead and 1.1 up, so it spans 0.5 to 2.1 metres
  // in front of the character.
  Vec3 centre = body.Position() + Vec3(0.0f, kChestHeight, 0.0f) + body.Forward() * reach;
  std::array<Collider*, 32> touched;
  int count = Physics::OverlapSphere(centre, radius, touched);
  std::array<Enemy*, 8> struck{};
  size_t struckCount = 0;
  for (int i = 0; i < count; ++i) {
    auto* zombie = touched[size_t(i)]->Owner().transform.Root().Owner().GetBehaviour<Enemy>();
    if (!zombie || !zombie->alive) continue;
    bool already = false;
    // A zombie can be touched through several colliders that share one root, so those already
    // struck are remembered and take damage once per blow. At most eight zombies are hurt by one
    // blow.
    for (size_t j = 0; j < struckCount; ++j) already = already || struck[j] == zombie;
    if (already || struckCount == struck.size()) continue;
    struck[struckCount++] = zombie;
    zombie->ReceiveDamage(damage);
    ++strikes;
  }
}

void DrinkingWater::Reflect(ClassBuilder<DrinkingWater>& c) {
  c.Field<&DrinkingWater::drinkSound>("drinkSound").Field<&DrinkingWater::drinks>("drinks");
}

void DrinkingWater::OnTriggerEnter(Collider& other) {
  if (auto* character = other.Owner().GetBehaviour<CharacterControl>()) drinker_ = character;
}

void DrinkingWater::OnTriggerExit(Collider& other) {
  // Only the remembered drinker's leaving clears the reference; other colliders passing out of the
  // trigger don't end the drinking.
  if (drinker_.Get() == other.Owner().GetBehaviour<CharacterControl>()) drinker_.Reset();
}

void DrinkingWater::Update() {
  CharacterControl* character = drinker_.Get();
  if (!character || !character->alive || !Input::GetKeyDown(kUseKey)) return;
  character->hydratation = 100.0f;
  ++drinks;
  if (auto* source = character->Owner().GetBehaviour<AudioSource>(); source && !drinkSound.empty())
    source->PlayOneShot(drinkSound);
}

void KitMenuReturn::Reflect(ClassBuilder<KitMenuReturn>&) {}

void KitMenuReturn::Update() {
  if (!Input::GetKeyDown(kEscape)) return;
  // The time scale outlives this call, so a slowed or paused game would otherwise carry over into
  // the menu.
  Time::SetTimeScale(1.0f);
  World::Current().LoadScene(0);
}

void KitModeCard::Reflect(ClassBuilder<KitModeCard>& c) {
  c.Field<&KitModeCard::scene>("scene").Operation<&KitModeCard::Play>("Play");
}

void KitModeCard::Play() {
  World& world = World::Current();
  int index = world.FindScene(scene);
  if (index < 0) {
    Log::Error("KitModeCard: " + scene + " is not in the scene list");
    return;
  }
  Time::SetTimeScale(1.0f);
  world.LoadScene(index);
}
