/*
 * Probes ahead of the standing player and turns a jump press into a climb, a vault or a wall jump.
 * Update reads the mark under the probe, has ExitIsClear test the way over, and starts the
 * MoveObject routine, which runs across frames. The two share state through members: `endPos` and
 * `endRot` fix the target, and `climbing` keeps a second move from starting. During a move the
 * player controller is disabled and the body's renderers are hidden; the routine restores both at
 * its end.
 */
#include "game/player/Parkour.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/OneShotSound.h"
#include "game/player/HealthControllerPlayer.h"
#include "game/player/PlayerController.h"
#include "game/player/ViewControl.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {
const Name kJump("Jump");
constexpr float kAirborneProbeRise = 1.8f;
constexpr float kTurnRate = 3.3333333f;  // the turn takes 0.3 s
constexpr float kPutAwayWait = 0.4f;
constexpr float kLandingCrouch = 0.3f;
constexpr float kMidMoveAt = 0.1f;
constexpr float kWallJumpSpeed = 0.1f;
// The capsule is tested a little slimmer than it is, so a floor it rests on is not a wall.
constexpr float kFitMargin = 0.9f;
constexpr float kClearanceOverMark = 0.05f;

// Hides the renderers of root's tree that show, noting them in `hidden`.
void HideRenderers(SceneObject* root, std::vector<Ref<Renderer>>& hidden) {
  if (!root) return;
  std::vector<Renderer*> renderers;
  root->GetBehavioursInChildren(renderers);
  for (Renderer* renderer : renderers) {
    // Renderers already off are not noted, so ShowBody won't switch on something that was hidden
    // before the move.
    if (!renderer->IsEnabled()) continue;
    renderer->SetEnabled(false);
    hidden.emplace_back(renderer);
  }
}
}  // namespace

void ParkourConfigNew::Awake() {
  if (auto* mesh = Owner().GetBehaviour<MeshRenderer>()) mesh->SetEnabled(false);
}

void ParkourConfigNew::Reflect(ClassBuilder<ParkourConfigNew>& c) {
  c.Field<&ParkourConfigNew::endPosition>("endPosition")
      .Field<&ParkourConfigNew::climbTime>("climbTime")
      .Field<&ParkourConfigNew::climbOver>("climbOver");
}

// ---------------------------------------------------------------------------------------

void ParkourControllerNew::Awake() {
  // The controller has to be found first, because the camera object is taken from it.
  if (!controller) controller = Owner().GetBehaviour<PlayerController>();
  if (!healthScript) healthScript = Owner().GetBehaviour<HealthControllerPlayer>();
  if (!cameraGO && controller) cameraGO = controller->cameraGO;
}

bool ParkourControllerNew::Grounded() const {
  return controller && controller->grounded;
}

bool ParkourControllerNew::EmptyHanded() const {
  // The inventory is found late: the level's weapon rig joins the player after it is made.
  const WeaponsPlayer* weapons = playerweapons.Get();
  if (!weapons) return true;
  // A slot outside the list, or one whose entry is 0, counts as empty hands. A false result
  // implies `playerweapons` is set, which MoveObject relies on when it puts the weapon away.
  const int slot = weapons->currentWeapon;
  return slot < 0 || slot >= int(weapons->weaponsInUse.size()) ||
         weapons->weaponsInUse[size_t(slot)] == 0;
}

bool ParkourControllerNew::GadgetInHand() const {
  return playerweapons && playerweapons->currentWeapon == WeaponsPlayer::kGadgetSlot;
}

void ParkourControllerNew::Update() {
  PlayerController* player = controller.Get();
  if (!player || !cameraGO) return;
  if (!playerweapons && player->PlayerWep)
    playerweapons = player->PlayerWep->GetBehaviour<WeaponsPlayer>();
  // Only at the standing eye height: no moves crouched, prone or while standing up.
  if (cameraGO->transform.LocalPosition().y != player->normalHeight) return;

  Transform& body = GetTransform();
  // `adjust` was set at the end of the previous Update, so the probe height follows the grounded
  // state of one frame earlier.
  const Vec3 origin = body.Position() + adjust;
  const Vec3 forward = body.Forward();
  RaycastHit probe;
  const ParkourConfigNew* mark = nullptr;
  if (Physics::Raycast(origin, forward, probe, distance, uint32_t(layerMask)) && probe.object)
    mark = probe.object->GetBehaviour<ParkourConfigNew>();
  if (mark) {
    hit = probe;
    hitConfig = mark->climbOver;
    canClimb = true;
    if (Input::GetButton(kJump) && !climbing) {
      // The surface normal is flattened and reversed to face the obstacle upright: a normal of (0,
      // 0, -1) gives (0, 0, 1). A floor-like normal such as (0, 1, 0) leaves nothing to normalise,
      // so the body's own forward is used.
      Vec3 facing(-probe.normal.x, 0.0f, -probe.normal.z);
      if (Math::Magnitude(facing) < 1e-4f) facing = forward;
      const Quat turned = Math::LookRotation(Math::Normalized(facing));
      const Vec3 start = body.Position();
      // Facing +z from (0, 1, 0), an endPosition with y 1.2 and z 0.8 ends at (0, 2.2, 0.8); its x
      // is not used.
      const Vec3 exit = start + Math::Rotate(turned, Math::kForward) * mark->endPosition.z +
                        Math::kUp * mark->endPosition.y;
      if (ExitIsClear(start, exit, *probe.collider)) {
        // Set before the routine starts, because MoveObject reads the target and clears `climbing`
        // when it turns the move down.
        endRot = turned;
        endPos = mark->endPosition;
        climbing = true;
        refusedMark_ = nullptr;
        StartRoutine(MoveObject(start, mark->climbTime));
      } else if (refusedMark_.Get() != probe.collider) {
        // Holding jump would otherwise log on every frame. Only the latest refused mark is
        // remembered, so alternating between two marks logs again.
        refusedMark_ = probe.collider;
        const Transform* parent = probe.object->transform.Parent();
        char text[200];
        std::snprintf(text, sizeof text,
                      "Parkour refused at %s/%s: its end (%.2f, %.2f, %.2f) lies inside geometry "
                      "or beyond a wall",
                      parent ? parent->Owner().name.c_str() : "", probe.object->name.c_str(),
                      double(exit.x), double(exit.y), double(exit.z));
        Log::Warning(text);
      }
    }
  } else {
    // A wall jump needs a fresh press and some speed, unlike a climb, which accepts a held button.
    if (Physics::Raycast(origin, forward, distance, Physics::kDefaultRaycastLayers,
                         QueryTriggers::Ignore) &&
        Input::GetButtonDown(kJump) && player->velMagnitude > kWallJumpSpeed)
      player->JumpFromWall();
    hitConfig = canClimb = false;
  }
  hit.collider = nullptr;  // only the geometry of the probe is kept past this frame
  hit.rigidbody = nullptr;
  hit.object = nullptr;
  adjust = player->grounded ? Vec3(0.0f) : Vec3(0.0f, kAirborneProbeRise, 0.0f);
}

bool ParkourControllerNew::ExitIsClear(const Vec3& start, const Vec3& exit,
                                       const Collider& mark) const {
  const CharacterController* mover = controller ? controller->controller.Get() : nullptr;
  const float height = mover ? mover->height : 2.0f;
  const float radius = (mover ? mover->radius : 0.4f) * kFitMargin;
  // Distance from the capsule's centre to its end spheres: height 2 and radius 0.4 give a slimmed
  // radius of 0.36 and 0.64 up and down. The clamp covers a capsule shorter than its own diameter.
  const float toEnds = std::max(0.0f, height * 0.5f - radius);

  // Eight slots are enough, since the player's own collider can fill just one and any other hit
  // refuses the move.
  std::array<Collider*, 8> found{};
  for (float dy : {-toEnds, toEnds}) {
    int count = Physics::OverlapSphere(exit + Vec3(0.0f, dy, 0.0f), radius, found,
                                       Physics::kDefaultRaycastLayers, QueryTriggers::Ignore);
    for (int i = 0; i < count; ++i)
      if (found[size_t(i)] != mover) return false;
  }
  // The way over: up above the mark, across, and down onto the end.
  const float over =
      std::max({start.y, exit.y, mark.GetBounds().max.y + height * 0.5f + kClearanceOverMark});
  // With start and end below it, a mark whose top is at 1.2 and a height of 2 put the crossing at
  // 1.2 + 1 + 0.05 = 2.25.
  const Vec3 path[] = {start, Vec3(start.x, over, start.z), Vec3(exit.x, over, exit.z), exit};
  for (int leg = 0; leg < 3; ++leg) {
    const Vec3 along = path[leg + 1] - path[leg];
    const float length = Math::Magnitude(along);
    // A leg without length has no direction, and dividing by it would spoil the cast.
    if (length < 1e-4f) continue;
    RaycastHit blocker;
    if (Physics::SphereCast(path[leg], radius, along / length, blocker, length,
                            Physics::kDefaultRaycastLayers, QueryTriggers::Ignore) &&
        blocker.collider != mover)
      return false;
  }
  return true;
}

Routine ParkourControllerNew::MoveObject(Vec3 sPos, float time) {
  Ref<PlayerController> player = controller;
  if (!player || (!Grounded() && !EmptyHanded())) {
    climbing = false;  // no climbing in the air with a weapon drawn
    co_return;
  }
  // Disabled so the controller's own movement does not compete with the positions written below.
  player->SetEnabled(false);
  HideBody();
  if (Grounded() && !EmptyHanded() && !GadgetInHand()) {
    playerweapons->QuickDeselectWeapon();
    co_await Wait(kPutAwayWait);
  }
  if (healthScript) healthScript->ClimbEffect(1);

  Transform& body = GetTransform();
  for (float r = 0.0f;;) {
    r += Time::DeltaTime() * kTurnRate;
    // Each step starts from the current rotation, not the first one. At 0.06 s a frame r is 0.2,
    // then 0.4, leaving 80% and then 48% of the turn.
    body.SetRotation(Math::Slerp(body.Rotation(), endRot, r));
    KeepLookOnBody();
    if (r >= 1.0f) break;
    co_await NextFrame();
  }
  // Taken after the turn, when the body's forward matches `endRot`; this is the end ExitIsClear
  // approved, provided the body has not moved since.
  const Vec3 exit = body.Position() + body.Forward() * endPos.z + body.Up() * endPos.y;
  // A climbTime of zero or less finishes the glide in practically one step instead of dividing by
  // zero.
  const float rate = time > 0.0f ? 1.0f / time : 1e6f;
  for (float t = 0.0f;;) {
    t += Time::DeltaTime() * rate;
    body.SetPosition(sPos + (exit - sPos) * std::min(t, 1.0f));
    // With a climbTime of 0.6 s this comes just after 0.06 s; `once` stops it repeating on later
    // frames.
    if (t > kMidMoveAt && !once) {
      once = true;
      const Vec3 at = body.Position();
      // A raised probe means the move began in the air: it gets the sound but no second climb
      // effect.
      if (adjust.y > 0.0f) {
        PlaySounds(vaultSound, at, 0.8f);
      } else if (hitConfig) {
        if (healthScript) healthScript->ClimbEffect(2);
        PlaySounds(vaultSound, at, 0.8f);
      } else {
        if (healthScript) healthScript->ClimbEffect(1);
        PlaySounds(vaultSound2, at, 1.0f);
      }
    }
    if (t >= 1.0f) break;
    co_await NextFrame();
  }

  once = climbing = false;
  // The player may have gone while the routine was waiting, so the reference is tested again after
  // each later wait too.
  if (!player) co_return;
  player->SetEnabled(true);
  // Drops the movement held from before the move, so it does not carry on from the end point.
  player->moveDirection = Vec3(0.0f);
  player->state = PlayerController::kCrouched;
  co_await Wait(kLandingCrouch);
  if (!player) co_return;
  player->state = PlayerController::kStanding;
  if (playerweapons && !GadgetInHand())
    playerweapons->SelectWeapon(playerweapons->currentWeapon, WeaponsPlayer::kFirearm);
  ShowBody();
}

void ParkourControllerNew::KeepLookOnBody() {
  // The look sets the body's yaw every frame from its own angle: it must take the turn on, or
  // it would swing the player back to where they looked before the move.
  MouseLookNew* look = Owner().GetBehaviour<MouseLookNew>();
  if (!look || look->axes != RotationAxes::MouseX) return;
  const Vec3 rest = Math::Rotate(look->originalRotation, Math::kForward);
  const Vec3 facing = Math::Rotate(GetTransform().LocalRotation(), Math::kForward);
  // The look measures its angle from `originalRotation`, so a body a quarter turn away from it
  // gives 90 or -90, depending on the side.
  look->rotationX = Math::SignedAngle(rest, facing, Math::kUp);
}

void ParkourControllerNew::HideBody() {
  hidden_.clear();
  for (const Ref<SceneObject>& part : {legs, shadowLegs, wep}) HideRenderers(part.Get(), hidden_);
}

void ParkourControllerNew::ShowBody() {
  for (const Ref<Renderer>& renderer : hidden_)
    if (Renderer* shown = renderer.Get()) shown->SetEnabled(true);
  hidden_.clear();
}

void ParkourControllerNew::PlaySounds(const std::string& clip, const Vec3& position, float volume) {
  PlayOneShotSound(clip, position, volume, 1.0f);
}

void ParkourControllerNew::Reflect(ClassBuilder<ParkourControllerNew>& c) {
  c.Field<&ParkourControllerNew::distance>("distance")
      .Field<&ParkourControllerNew::layerMask>("layerMask")
      .Field<&ParkourControllerNew::adjust>("adjust")
      .Field<&ParkourControllerNew::hitConfig>("hitConfig")
      .Field<&ParkourControllerNew::canClimb>("canClimb")
      .Field<&ParkourControllerNew::climbing>("climbing")
      .Field<&ParkourControllerNew::once>("once")
      .Field<&ParkourControllerNew::endPos>("endPos")
      .Field<&ParkourControllerNew::endRot>("endRot")
      .Field<&ParkourControllerNew::controller>("controller")
      .Field<&ParkourControllerNew::healthScript>("healthScript")
      .Field<&ParkourControllerNew::playerweapons>("playerweapons")
      .Field<&ParkourControllerNew::cameraGO>("cameraGO")
      .Field<&ParkourControllerNew::vaultSound>("vaultSound")
      .Field<&ParkourControllerNew::vaultSound2>("vaultSound2")
      .Field<&ParkourControllerNew::legs>("legs")
      .Field<&ParkourControllerNew::shadowLegs>("shadowLegs")
      .Field<&ParkourControllerNew::wep>("wep");
}
