/*
 * Runs the kit's props and gauges: doors that open and close, trees that are felled, panes that
 * shatter, bars for the player's condition, a bone turned to the camera's view and a cable drawn
 * between two objects. The behaviours that need the player find it once in Start and do nothing
 * while that reference is empty. They talk through plain fields: the door trigger sets flags that
 * the door copies to its animator, and chopping sets a flag on the character. Felling a tree and
 * playing the door's sound are routines that wait, so the world may change before they resume.
 */
#include "game/thirdperson/KitProps.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/ui/Widgets.h"
#include "game/core/Vocabulary.h"
#include "game/thirdperson/CharacterControl.h"
#include "game/thirdperson/KitCommon.h"
#include "game/thirdperson/KitVehicles.h"
#include "game/ui/HUDManager.h"

namespace {
const Name kUseKey{"Use"};
const int kOpenForward = Animator::StringToHash("breakDoorForward");
const int kOpenBackward = Animator::StringToHash("breakDoorBackward");
const int kClosed = Animator::StringToHash("closedDoor");
constexpr float kChopReach = 1.5f;
constexpr float kChopTime = 4.0f;
constexpr float kPaneHit = 10.0f;
constexpr float kPaneRemoval = 5.0f;

// The size is passed as a bound that must not be drawn: with three clips the index has to be 0, 1
// or 2. The pointer leads into the caller's list, so use it before that list changes. Null means
// there is nothing to play.
const std::string* RandomClip(const std::vector<std::string>& clips) {
  return clips.empty() ? nullptr : &clips[size_t(Random::Range(0, int(clips.size())))];
}

// Takes a fraction, not a percentage, and clamps it: 1.3 fills the bar and -0.2 empties it. A
// missing bar or image is ignored.
void SetFill(SceneObject* bar, float amount) {
  if (!bar) return;
  if (auto* image = bar->GetBehaviourInChildren<Image>()) image->fillAmount = Math::Clamp01(amount);
}
}  // namespace

// --- DoorController -----------------------------------------------------------------------

void DoorController::Reflect(ClassBuilder<DoorController>& c) {
  c.Field<&DoorController::breakDoorForward>("breakDoorForward")
      .Field<&DoorController::breakDoorBackward>("breakDoorBackward")
      .Field<&DoorController::closedDoor>("closedDoor")
      .Field<&DoorController::doorBreak>("doorBreak")
      .Field<&DoorController::_animator>("_animator");
}

// The door starts closed whatever value the scene stored, while an animator assigned in the scene
// is kept.
void DoorController::Start() {
  closedDoor = true;
  if (!_animator) _animator = Owner().GetBehaviour<Animator>();
  source_ = Owner().GetBehaviour<AudioSource>();
}

// Copies the flags on every physics step, so code that moves the door changes the fields and
// leaves the animator's parameters alone; a value set there directly would be overwritten on the
// next step.
void DoorController::FixedUpdate() {
  Animator* animator = _animator.Get();
  if (!animator) return;
  animator->SetBool(kOpenForward, breakDoorForward);
  animator->SetBool(kOpenBackward, breakDoorBackward);
  animator->SetBool(kClosed, closedDoor);
}

// A call made while the source is still playing returns at once, so repeated calls don't restart
// the sound.
Routine DoorController::DoorSound() {
  if (!source_ || source_->IsPlaying() || doorBreak.empty()) co_return;
  source_->SetClip(doorBreak);
  source_->Play();
  const AudioClip* clip = source_->Clip();
  co_await Wait(clip ? clip->Length() : 0.0f);
  if (source_) source_->Stop();
}

void DoorTrigger::Reflect(ClassBuilder<DoorTrigger>& c) {
  c.Field<&DoorTrigger::door>("door").Field<&DoorTrigger::hud>("hud");
}

void DoorTrigger::Start() {
  if (!hud)
    if (SceneObject* manager = World::Current().Find(ObjectNames::HUDManager))
      hud = manager->GetBehaviour<HUDManager>();
  // Without an assigned door, the one two levels up is used: trigger, parent, door. A shallower
  // hierarchy leaves the reference empty, and the trigger then moves nothing.
  if (door) return;
  Transform* parent = GetTransform().Parent();
  Transform* doorTransform = parent ? parent->Parent() : nullptr;
  if (doorTransform) door = doorTransform->Owner().GetBehaviour<DoorController>();
}

void DoorTrigger::OnTriggerStay(Collider& other) {
  bool isPlayer = other.Owner().CompareTag(Tags::Player);
  if (HUDManager* manager = hud.Get()) manager->ShowInfo = isPlayer;
  DoorController* controller = door.Get();
  if (!isPlayer || !controller || !Input::GetKey(kUseKey)) return;
  Animator* animator = controller->_animator.Get();
  if (!animator) return;
  // Flag and state tag must agree before the door changes. The key counts while held, so after
  // opening, the tag test stops the next call from closing the door until the animator reaches a
  // state tagged "2".
  AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  if (controller->closedDoor && state.IsTag("0")) {
    controller->closedDoor = false;
    controller->breakDoorForward = true;
  } else if (controller->breakDoorForward && state.IsTag("2")) {
    controller->breakDoorForward = false;
    controller->closedDoor = true;
  }
}

// --- treeChop -----------------------------------------------------------------------------

void treeChop::Reflect(ClassBuilder<treeChop>& c) {
  c.Field<&treeChop::FallingTreePrefab>("FallingTreePrefab")
      .Field<&treeChop::RayOrigin>("RayOrigin")
      .Field<&treeChop::TreeInstances>("TreeInstances")
      .Field<&treeChop::choppingPoint>("choppingPoint")
      .Field<&treeChop::chopSounds>("chopSounds")
      .Field<&treeChop::objPlayer>("objPlayer")
      .Field<&treeChop::CharCtrlScript>("CharCtrlScript")
      .Field<&treeChop::treesChopped>("treesChopped")
      .Operation<&treeChop::ChopSound>("ChopSound");
}

void treeChop::Start() {
  FindKitPlayer(objPlayer, CharCtrlScript);
}

void treeChop::Update() {
  SceneObject* origin = RayOrigin.Get();
  CharacterControl* player = CharCtrlScript.Get();
  if (!origin || !player) return;
  Vec3 from = origin->transform.Position() + Math::kUp;
  RaycastHit hit;
  if (!Physics::Raycast(from, origin->transform.Forward(), hit, kChopReach,
                        Physics::kDefaultRaycastLayers, QueryTriggers::Ignore))
    return;
  // Above the ground at that spot: a trunk, not the terrain itself.
  Terrain* terrain = Terrain::Active();
  // With no terrain the ground is put far below everything, so the height test passes for whatever
  // the ray hit.
  float ground = terrain ? terrain->SampleHeight(hit.point) + terrain->Position().y : -1e30f;
  if (hit.point.y <= ground + 0.01f) return;
  SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Ref<SceneObject>& tree : TreeInstances) {
    SceneObject* candidate = tree.Get();
    if (!candidate) continue;
    float distance = Math::Distance(candidate->transform.Position(), hit.point);
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  // The nearest tree is picked by its position, which doesn't prove the ray struck it. This test
  // rejects a hit on a rock or wall that merely stands close to a tree.
  if (!nearest || !hit.object->transform.IsChildOf(nearest->transform)) return;
  // The chopTree flag, set below, keeps a second key press from starting another routine on the
  // same tree while the first one waits.
  if (player->usingAxe && !player->chopTree && Input::GetKeyDown(kUseKey)) {
    // Stored for ChopSound, which plays at the last point struck.
    choppingPoint = hit.point;
    player->chopTree = true;
    StartRoutine(ChopTree(nearest));
  }
}

// Holds a reference instead of a pointer because the tree may be gone after the four-second wait;
// in that case nothing is spawned or counted. Without a falling prefab the tree is still removed
// and counted.
Routine treeChop::ChopTree(Ref<SceneObject> tree) {
  co_await Wait(kChopTime);
  SceneObject* felled = tree.Get();
  if (!felled) co_return;
  // Taken off the list before it is destroyed, so Update no longer considers it as a candidate.
  std::erase(TreeInstances, tree);
  World& world = World::Current();
  if (SceneObject* prefab = FallingTreePrefab.Get())
    world.Instantiate(*prefab, felled->transform.Position(), felled->transform.Rotation());
  world.Destroy(*felled);
  ++treesChopped;
}

void treeChop::ChopSound() {
  if (const std::string* clip = RandomClip(chopSounds))
    PlayOnNewObject(*clip, nullptr, choppingPoint, 1.0f);
}

// --- Jerrycan, glassBreaker -------------------------------------------------------------

void Jerrycan::Reflect(ClassBuilder<Jerrycan>& c) {
  c.Field<&Jerrycan::hasGas>("hasGas");
}

void glassBreaker::Reflect(ClassBuilder<glassBreaker>& c) {
  c.Field<&glassBreaker::health>("health")
      .Field<&glassBreaker::Breakit>("Breakit")
      .Field<&glassBreaker::brokenGlass>("brokenGlass")
      .Field<&glassBreaker::breakSounds>("breakSounds")
      .Field<&glassBreaker::broken>("broken")
      .Operation<&glassBreaker::ApplyDamage>("ApplyDamage")
      .Operation<&glassBreaker::Break>("Break");
}

void glassBreaker::Start() {
  // Replaces the value stored in the scene, so the number of hits a pane takes is set here.
  health = 50;
}

void glassBreaker::Update() {
  // Testing last frame's flag before setting it delays the break by one frame after Breakit is
  // raised. Later calls are harmless, since Break returns once broken is set.
  if (breakNextFrame_) Break();
  if (Breakit) breakNextFrame_ = true;
}

void glassBreaker::OnCollisionEnter(const Collision&) {
  TakeHit();
}

void glassBreaker::ApplyDamage() {
  TakeHit();
}

// Zero still counts as whole: from 50, five hits of 10 bring health to 0, and the sixth makes it
// -10 and breaks the pane.
void glassBreaker::TakeHit() {
  if (health < 0) return;
  health -= int(kPaneHit);
  if (health < 0) Break();
}

void glassBreaker::Break() {
  if (broken) return;
  broken = true;
  SceneObject& pane = Owner();
  std::vector<MeshRenderer*> renderers;
  pane.GetBehavioursInChildren(renderers);
  // Must run before the shards are created, because they become children of the pane and would be
  // hidden along with it.
  for (MeshRenderer* renderer : renderers) renderer->SetEnabled(false);
  if (auto* box = pane.GetBehaviour<BoxCollider>()) box->SetEnabled(false);
  World& world = World::Current();
  if (SceneObject* shards = brokenGlass.Get()) {
    SceneObject& copy = world.Instantiate(*shards, pane.transform.Position(),
                                          pane.transform.Rotation(), &pane.transform);
    // A local scale of one lets the shards take on the pane's scale.
    copy.transform.SetLocalScale(Vec3(1.0f));
  }
  if (const std::string* clip = RandomClip(breakSounds)) {
    auto* source = pane.AddBehaviour<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0.9f;
    source->SetClip(*clip);
    source->Play();
  }
  // The pane stays for a while, invisible, because it carries both the shards and the sound; they
  // go when it does.
  world.Destroy(pane, kPaneRemoval);
}

// --- Indicators ---------------------------------------------------------------------------

void Indicators::Reflect(ClassBuilder<Indicators>& c) {
  c.Field<&Indicators::healthBar>("healthBar")
      .Field<&Indicators::hydraBar>("hydraBar")
      .Field<&Indicators::fuelBar>("fuelBar")
      .Field<&Indicators::fuelUI>("fuelUI")
      .Field<&Indicators::Player>("Player")
      .Field<&Indicators::playrScrpt>("playrScrpt")
      .Field<&Indicators::carcontrScrpt>("carcontrScrpt");
}

void Indicators::Start() {
  FindKitPlayer(Player, playrScrpt);
}

void Indicators::Update() {
  CharacterControl* player = playrScrpt.Get();
  if (!player) return;
  SetFill(healthBar.Get(), player->health / 100.0f);
  SetFill(hydraBar.Get(), player->hydratation / 100.0f);
  SceneObject* fuelPanel = fuelUI.Get();
  if (player->driving) {
    // The car is looked up once per drive and dropped when driving ends, so the gauge follows the
    // next car instead of the previous one.
    if (!carcontrScrpt) {
      SceneObject* car = player->currCar.Get();
      carcontrScrpt = car ? car->GetBehaviour<CarControl>() : nullptr;
    }
    if (fuelPanel && !fuelPanel->ActiveSelf()) fuelPanel->SetActive(true);
    if (CarControl* car = carcontrScrpt.Get()) SetFill(fuelBar.Get(), car->fuel / 100.0f);
  } else {
    carcontrScrpt.Reset();
    if (fuelPanel && fuelPanel->ActiveSelf()) fuelPanel->SetActive(false);
  }
}

// --- lookAt, CableRenderer ----------------------------------------------------------------

void lookAt::Reflect(ClassBuilder<lookAt>& c) {
  c.Field<&lookAt::boneToRotate>("boneToRotate")
      .Field<&lookAt::OffsetX>("OffsetX")
      .Field<&lookAt::OffsetY>("OffsetY")
      .Field<&lookAt::OffsetZ>("OffsetZ")
      .Field<&lookAt::objPlayer>("objPlayer")
      .Field<&lookAt::ptrCharContrlScript>("ptrCharContrlScript");
}

void lookAt::Start() {
  FindKitPlayer(objPlayer, ptrCharContrlScript);
}

void lookAt::LateUpdate() {
  CharacterControl* player = ptrCharContrlScript.Get();
  SceneObject* bone = boneToRotate.Get();
  Camera* camera = Camera::Main();
  if (!player || !player->rifleAiming || !bone || !camera) return;
  Transform& view = camera->GetTransform();
  // Aims at a point ten units along the camera's view, so a bone standing off to the side turns
  // slightly inward instead of running parallel to it.
  bone->transform.LookAt(view.Position() + view.Forward() * 10.0f);
  Quat turned = bone->transform.Rotation();
  bone->transform.Rotate(Vec3(OffsetX + turned.x, OffsetY + turned.y, OffsetZ + turned.z));
}

void CableRenderer::Reflect(ClassBuilder<CableRenderer>& c) {
  c.Field<&CableRenderer::cable>("cable")
      .Field<&CableRenderer::cableStart>("cableStart")
      .Field<&CableRenderer::cableEnd>("cableEnd");
}

void CableRenderer::Update() {
  LineRenderer* line = cable.Get();
  SceneObject* start = cableStart.Get();
  SceneObject* end = cableEnd.Get();
  if (!line || !start || !end) return;
  if (line->PositionCount() != 2) line->SetPositionCount(2);
  // Both ends are written again each frame, so the cable follows whatever its two objects are
  // attached to.
  line->SetPosition(0, start->transform.Position());
  line->SetPosition(1, end->transform.Position());
}
