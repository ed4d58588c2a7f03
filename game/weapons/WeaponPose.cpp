/*
 * Poses the weapon in hand and the view around it: recoil kicks and their decay, the slide to the
 * sights, zoom, laser, crosshair and mouse sway. AimStep sets `aiming` and `show`, and the
 * overlay, zoom and crosshair steps act on those two flags. CrosshairStep passes a spread value to
 * DynamicCrosshairNew, which turns it into the positions of four HUD bars. ControllerGadget lowers
 * the pose while the player runs or crawls and reports each change through Lowered and Raised,
 * which ControllerWeapon forwards to the firearm as Running and StopRunning. The sway behaviours
 * record their rest position in Awake, before any Update offsets from it.
 */
#include "game/weapons/WeaponPose.h"

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/core/Kick.h"
#include "game/player/PlayerController.h"
#include "game/player/ViewControl.h"
#include "game/ui/HUDManager.h"
#include "game/weapons/ScriptWeapon.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {
const Name kFire2("Fire2");
const Name kMouseX("Mouse X");
const Name kMouseY("Mouse Y");
const Name kVertical("Vertical");
const Name kHorizontal("Horizontal");

// The laser sees everything but layer 8.
constexpr uint32_t kLaserLayers = ~Physics::LayerBit(8);
// A surface farther away than this counts as a miss in LaserStep.
constexpr float kLaserRange = 50.0f;
// ZoomStep widens the two cameras back to these fixed angles, not to the values they had before
// zooming, so a camera set up with another angle ends at these once a zooming weapon has run.
constexpr float kWorldRestFieldOfView = 60.0f;
constexpr float kWeaponRestFieldOfView = 45.0f;

Camera* CameraOn(const Ref<SceneObject>& object) {
  return object ? object->GetBehaviour<Camera>() : nullptr;
}

// Sets one axis of the kick and leaves the other untouched, so pitch and yaw can be sent to
// different objects. The offset is assigned, not added, so a new shot replaces the previous value.
// An object that is unset or has no MouseLookNew is skipped.
void KickView(const Ref<SceneObject>& object, float offsetX, float offsetY, bool horizontal,
              float kickTime) {
  MouseLookNew* look = object ? object->GetBehaviour<MouseLookNew>() : nullptr;
  if (!look) return;
  if (horizontal)
    look->offsetX = offsetX;
  else
    look->offsetY = offsetY;
  look->kickTime = kickTime;
}

// Moves `position` towards `target` at |full| / seconds per second, snapping once it is within
// one step. Returns the new position.
Vec3 Slide(const Vec3& position, const Vec3& target, const Vec3& full, float seconds, float dt) {
  // Covers the zero-length slide: with nothing left to travel, `full` may be zero too.
  if (position == target) return position;
  float step = Math::Magnitude(full) / seconds * dt;
  if (Math::Distance(position, target) < step) return target;
  // The step follows `full`, not the line to the target, so `full` must have been measured towards
  // this same target. A 0.3 unit path over 0.12 s with dt 0.02 advances 0.05 per frame.
  return position + full / seconds * dt;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// ScriptWeapon: recoil, aiming, zoom, laser and crosshair.

void ScriptWeapon::Kick() {
  switch (typeOfKickBack) {
    // Pitch goes to both cameras with the same random value so that the weapon view and world view
    // stay aligned, while yaw goes to the player. All three share one kick time.
    case KickBackTypeGun::KB_Auto: {
      float time = Random::Range(0.05f, 0.1f);
      float up = Random::Range(0.0f, kickBackAmountY);
      KickView(mainCamera, 0.0f, up, false, time);
      KickView(weaponCamera, 0.0f, up, false, time);
      float side = Random::Range(-kickBackAmountX, kickBackAmountX);
      KickView(player, side, 0.0f, true, time);
      break;
    }
    case KickBackTypeGun::KB_Semi:
      if (kickGO) {
        // Builds on the current angles, so shots fired faster than RecoilReturnStep can undo them
        // add up. With the defaults each shot takes 3 from X and shifts Y by up to 1 either way.
        Vec3 euler = kickGO->transform.LocalEulerAngles() +
                     Vec3(-kickAmount, Random::Range(-kickOffset, kickOffset), 0.0f);
        kickGO->transform.SetLocalEulerAngles(euler);
      }
      break;
    case KickBackTypeGun::KB_ADW:
      if (kickGO)
        StartRoutine(
            Kick3(kickGO, Vec3(-kbamount, Random::Range(minOffset, maxoffset), 0.0f), kbtime));
      break;
    case KickBackTypeGun::None:
      break;
  }
}

Routine ScriptWeapon::Kick3(Ref<SceneObject> target, Vec3 kbDirection, float time) {
  // The leading :: is required: without it the name would resolve to the member Kick(), which
  // takes no arguments.
  return ::Kick(target, kbDirection, time);
}

// Returns null when any link from the inventory through the HUD to the overlay is missing, so
// callers must test the result.
SceneObject* ScriptWeapon::ScopeOverlay() const {
  WeaponsPlayer* inventory = pw.Get();
  HUDManager* hud = inventory ? inventory->HUD_MGR.Get() : nullptr;
  return hud ? hud->ScopeRoot.Get() : nullptr;
}

void ScriptWeapon::ScopeOverlayStep() {
  if (Zoom != ZoomingGun::Scope) return;
  SceneObject* overlay = ScopeOverlay();
  // An empty scopeTexture keeps the overlay down even while `show` is true. The renderers and the
  // zoom still follow `show`.
  bool shown = !scopeTexture.empty() && show;
  if (overlay && overlay->ActiveSelf() != shown) overlay->SetActive(shown);
}

void ScriptWeapon::LaserStep() {
  if (!laserGO) return;
  Transform& laser = laserGO->transform;
  LineRenderer* line = laserGO->GetBehaviour<LineRenderer>();
  if (line) {
    // In local space the beam runs along the object's own Z axis, so the end point needs only a
    // distance and follows the weapon as it turns.
    line->useWorldSpace = false;
    if (line->PositionCount() != 2) line->SetPositionCount(2);
    line->SetWidth(0.01f, 0.002f);
  }
  Vec3 origin = laser.Position();
  Vec3 forward = laser.Forward();
  RaycastHit hit;
  if (Physics::Raycast(origin, forward, hit, kLaserRange, kLaserLayers)) {
    if (line) {
      line->SetPosition(0, Vec3(0.0f, 0.0f, 0.6f));
      line->SetPosition(1, Vec3(0.0f, 0.0f, hit.distance));
    }
    if (laserHitPoint) {
      // Placed 0.1 short of the surface so that the marker does not sink into it, with its up axis
      // turned along the surface normal.
      laserHitPoint->transform.SetPosition(origin + forward * (hit.distance - 0.1f));
      laserHitPoint->transform.SetRotation(Math::FromToRotation(Math::kUp, hit.normal));
    }
  } else {
    // With nothing in range the beam is drawn far past the ray's reach, and the marker is parked
    // 100 units ahead instead of staying on the last surface hit.
    if (line) line->SetPosition(1, Vec3(0.0f, 0.0f, 1000.0f));
    if (laserHitPoint) laserHitPoint->transform.SetPosition(origin + forward * 100.0f);
  }
}

void ScriptWeapon::CrosshairStep() {
  if (!enableCrosshair || !updateCrosshair) return;
  PlayerController* controller = krtcontroller.Get();
  float speed = controller ? controller->velMagnitude : 0.0f;
  float dt = Time::DeltaTime();
  // Above speed 3 the movement part of the gap grows by 200 per second to about 40.2 with the
  // default spreads; below it, it shrinks to about 10.01. The limit is tested before the step, so
  // the value can pass it by up to one frame's change, 4 at dt 0.02.
  if (speed > 3.0f) {
    if (charMoves < hipMaxSpread + 40.0f) charMoves += 200.0f * dt;
  } else if (charMoves > baseSpread + 10.0f) {
    charMoves -= 200.0f * dt;
  }
  // Frozen while aiming, when AimStep hides the crosshair. A spread of 0.2 with multiplier 3.5
  // adds 0.7 to the movement part.
  if (!aiming && crosshair) crosshair->spread = spread * multiplier + charMoves;
}

// Scope weapons zoom on `show`, so only once the overlay is due, while Simple ones zoom as soon as
// aiming starts. Other weapons leave the cameras alone.
void ScriptWeapon::ZoomStep() {
  bool zoomed;
  if (Zoom == ZoomingGun::Scope)
    zoomed = show;
  else if (Zoom == ZoomingGun::Simple)
    zoomed = aiming;
  else
    return;
  Camera* world = CameraOn(mainCamera);
  Camera* weapon = CameraOn(weaponCamera);
  float dt = Time::DeltaTime();
  if (zoomed) {
    // zoomInSpeed is the time taken to narrow by scopeFOV degrees, not the time of the whole zoom.
    // With 10 and 0.1 at dt 0.02 that is 2 degrees a frame, so 60 down to 10 takes 25 frames.
    float narrower = float(scopeFOV) * dt / zoomInSpeed;
    for (Camera* camera : {world, weapon}) {
      if (!camera) continue;
      camera->fieldOfView -= narrower;
      if (camera->fieldOfView < float(scopeFOV)) camera->fieldOfView = float(scopeFOV);
    }
  } else {
    // Widening is scaled by each camera's rest angle: at dt 0.02 and zoomOutSpeed 0.1 the world
    // camera regains 12 degrees a frame and the weapon camera 9. The minimum stops both at rest.
    if (world)
      world->fieldOfView = std::min(kWorldRestFieldOfView,
                                    world->fieldOfView + kWorldRestFieldOfView * dt / zoomOutSpeed);
    if (weapon)
      weapon->fieldOfView = std::min(
          kWeaponRestFieldOfView, weapon->fieldOfView + kWeaponRestFieldOfView * dt / zoomOutSpeed);
  }
}

// Eases out what Kick added, a fraction of the remaining angle each frame, so the return is quick
// at first and then slows. The kicked object uses returnSpeed; the weapon's own rotation uses a
// fixed rate of 3.
void ScriptWeapon::RecoilReturnStep() {
  float dt = Time::DeltaTime();
  if (kickGO) {
    Transform& kick = kickGO->transform;
    kick.SetLocalRotation(Math::Slerp(kick.LocalRotation(), Math::kIdentity, dt * returnSpeed));
  }
  Transform& self = GetTransform();
  self.SetLocalRotation(Math::Slerp(self.LocalRotation(), Math::kIdentity, dt * 3.0f));
}

void ScriptWeapon::AimStep() {
  if (!aimDownSights) return;
  Transform& self = GetTransform();
  float dt = Time::DeltaTime();
  float now = Time::GameTime();
  // Losing canAim takes the same path as releasing the button, so a weapon that may no longer aim
  // slides back to the hip by itself.
  if (Input::GetButton(kFire2) && canAim) {
    if (!aiming) {
      aiming = true;
      // Measured once, from wherever the weapon is now. A slide begun halfway therefore still
      // takes the full aimInSpeed, only at a lower speed.
      curVect = aimPosition - self.LocalPosition();
      scopeTexTime = now + aimInSpeed;
    }
    self.SetLocalPosition(Slide(self.LocalPosition(), aimPosition, curVect, aimInSpeed, dt));
    // Waits until the slide up should be over before swapping the weapon model for the overlay.
    // Testing `show` makes the swap happen once per aim.
    if (now >= scopeTexTime && !show && Zoom == ZoomingGun::Scope) {
      ShowRenderers(false);
      show = true;
    }
    if (crosshair) crosshair->showCrosshair = false;
  } else {
    if (aiming) {
      aiming = false;
      curVect = hipPosition - self.LocalPosition();
      // Done on every release, even if the overlay never came up, so the model cannot stay hidden
      // after an aim cut short.
      ShowRenderers(true);
      if (Zoom == ZoomingGun::Scope) show = false;
    }
    self.SetLocalPosition(Slide(self.LocalPosition(), hipPosition, curVect, aimOutSpeed, dt));
    if (enableCrosshair && crosshair) crosshair->showCrosshair = true;
  }
}

// ---------------------------------------------------------------------------------------

void DynamicCrosshairNew::Awake() {
  if (!HUD) HUD = Owner().GetWorld().FindFirst<HUDManager>();
}

void DynamicCrosshairNew::Update() {
  HUDManager* hud = HUD.Get();
  SceneObject* root = hud ? hud->RootCross.Get() : nullptr;
  if (!root) return;
  if (!showCrosshair) {
    if (root->ActiveSelf()) root->SetActive(false);
    return;
  }
  if (!root->ActiveSelf()) root->SetActive(true);
  // Maps spread to a bar distance that grows with screen height: spread 30 on a 1080 high screen
  // gives 30 * 1050 / 600 = 52.5, less borderSize. The subtracted spread makes the growth flatten
  // as spread gets larger.
  float gap = spread * (float(Screen::Height()) - spread) / 600.0f - borderSize;
  auto place = [&](const Ref<SceneObject>& bar, Vec2 position, Vec2 size) {
    if (!bar) return;
    Transform& t = bar->transform;
    // Keeps the bar's own depth and replaces only X and Y.
    t.SetLocalPosition(Vec3(position, t.LocalPosition().z));
    if (RectTransform* rect = bar->GetBehaviour<RectTransform>()) rect->sizeDelta = size;
    if (Image* image = bar->GetBehaviour<Image>()) image->color = Color;
  };
  place(hud->CrossUp, Vec2(0.0f, gap), Vec2(cWidth, cLength));
  place(hud->CrossDown, Vec2(0.0f, -gap), Vec2(cWidth, cLength));
  // The side bars swap length and width, so one pair of sizes serves all four.
  place(hud->CrossRight, Vec2(gap, 0.0f), Vec2(cLength, cWidth));
  place(hud->CrossLeft, Vec2(-gap, 0.0f), Vec2(cLength, cWidth));
  root->transform.SetLocalScale(Vec3(SizeRoot));
}

void DynamicCrosshairNew::Reflect(ClassBuilder<DynamicCrosshairNew>& c) {
  c.Field<&DynamicCrosshairNew::showCrosshair>("showCrosshair")
      .Field<&DynamicCrosshairNew::HUD>("HUD")
      .Field<&DynamicCrosshairNew::Color>("Color")
      .Field<&DynamicCrosshairNew::cLength>("cLength")
      .Field<&DynamicCrosshairNew::cWidth>("cWidth")
      .Field<&DynamicCrosshairNew::borderSize>("borderSize")
      .Field<&DynamicCrosshairNew::SizeRoot>("SizeRoot")
      .Field<&DynamicCrosshairNew::spread>("spread");
}

// ---------------------------------------------------------------------------------------

void ControllerGadget::Awake() {
  if (!krtcontroller)
    krtcontroller = GetTransform().Root().Owner().GetBehaviourInChildren<PlayerController>(true);
  // Looping lets sway and idle run on for as long as their state lasts.
  if (Animation* clips = anim ? anim->GetBehaviour<Animation>() : nullptr)
    clips->SetWrapMode(WrapMode::Loop);
}

void ControllerGadget::PlayClip(const std::string& clip, float fade) {
  if (Animation* clips = anim ? anim->GetBehaviour<Animation>() : nullptr)
    clips->CrossFade(clip, fade);
}

// Rest is zero position and no rotation relative to the parent, so the object must be authored
// that way. The return runs at twice the rate of the move into the running pose.
void ControllerGadget::ReturnToRest(float deltaTime) {
  Transform& pose = GetTransform();
  float fraction = deltaTime * movementSpeed * 2.0f;
  pose.SetLocalRotation(Math::Slerp(pose.LocalRotation(), Math::kIdentity, fraction));
  pose.SetLocalPosition(Math::Lerp(pose.LocalPosition(), Vec3(0.0f), fraction));
}

void ControllerGadget::Update() {
  PlayerController* controller = krtcontroller.Get();
  if (!controller) return;
  Transform& pose = GetTransform();
  float dt = Time::DeltaTime();
  runStatus = controller->running;
  if (runStatus) {
    float fraction = dt * movementSpeed;
    pose.SetLocalRotation(Math::Slerp(pose.LocalRotation(), Math::Euler(rotateTo), fraction));
    pose.SetLocalPosition(Math::Lerp(pose.LocalPosition(), moveTo, fraction));
    if (Animation* clips = anim ? anim->GetBehaviour<Animation>() : nullptr) {
      if (AnimationState* state = clips->State(sway)) state->speed = animSpeed;
      clips->CrossFade(sway);
    }
    // Sent on every running frame, not just the first. Clearing callOnce arms the single Raised
    // call that follows when the player stops.
    Lowered();
    callOnce = false;
    return;
  }
  // Proned movement lowers the weapon only for an object marked withWeapon, and only when the
  // player is really moving on the ground.
  bool crawling = controller->state == PlayerController::kProne && withWeapon &&
                  controller->velMagnitude > 0.1f && controller->grounded;
  if (crawling) {
    // Speed can outlast the keys: once both axes are zero the weapon comes back up although the
    // player is still sliding. In this case Raised is sent each frame.
    if (Input::GetAxis(kVertical) != 0.0f || Input::GetAxis(kHorizontal) != 0.0f) {
      // The weapon is carried sideways while crawling.
      pose.SetLocalRotation(
          Math::Slerp(pose.LocalRotation(), Math::Euler(7.0f, -85.0f, -40.0f), dt * 3.0f));
      pose.SetLocalPosition(
          Math::Lerp(pose.LocalPosition(), Vec3(0.5f, -0.12f, -0.15f), 2.0f * dt));
      Lowered();
      callOnce = false;
      return;
    }
    ReturnToRest(dt);
    PlayClip(idle, 0.3f);
    Raised();
    callOnce = true;
    return;
  }
  ReturnToRest(dt);
  PlayClip(idle, 0.3f);
  // Reached when neither running nor crawling; callOnce limits Raised to the first such frame
  // after the weapon was lowered.
  if (!callOnce) {
    Raised();
    callOnce = true;
  }
}

void ControllerGadget::Reflect(ClassBuilder<ControllerGadget>& c) {
  c.Field<&ControllerGadget::moveTo>("moveTo")
      .Field<&ControllerGadget::rotateTo>("rotateTo")
      .Field<&ControllerGadget::movementSpeed>("movementSpeed")
      .Field<&ControllerGadget::sway>("sway")
      .Field<&ControllerGadget::idle>("idle")
      .Field<&ControllerGadget::anim>("anim")
      .Field<&ControllerGadget::animSpeed>("animSpeed")
      .Field<&ControllerGadget::krtcontroller>("krtcontroller")
      .Field<&ControllerGadget::runStatus>("runStatus")
      .Field<&ControllerGadget::callOnce>("callOnce")
      .Field<&ControllerGadget::withWeapon>("withWeapon");
}

// Forwards the pose change to the firearm. An unset weaponScript still gets the pose, with no
// weapon notified.
void ControllerWeapon::Lowered() {
  if (weaponScript) weaponScript->Running();
}

void ControllerWeapon::Raised() {
  if (weaponScript) weaponScript->StopRunning();
}

void ControllerWeapon::Reflect(ClassBuilder<ControllerWeapon>& c) {
  // Registers only the link added here; the pose fields are registered by ControllerGadget.
  c.Field<&ControllerWeapon::weaponScript>("weaponScript");
}

// ---------------------------------------------------------------------------------------

void WeaponOnDelay::Awake() {
  def = GetTransform().LocalPosition();
}

void WeaponOnDelay::Update() {
  Transform& self = GetTransform();
  float dt = Time::DeltaTime();
  // Both values are overwritten every frame, so whatever was stored in them has no effect. Holding
  // Fire2 shrinks the sway for aiming.
  amount = maxAmount = Input::GetButton(kFire2) ? 0.02f : 0.05f;
  float mouseX = Input::GetAxis(kMouseX);
  float mouseY = Input::GetAxis(kMouseY);
  // The weapon lags opposite to the mouse. Since factor and limit are equal, the offset saturates
  // at an input of 1: at the hip 0.4 gives -0.02, and 2 gives -0.05.
  float x = Math::Clamp(-(mouseX * amount), -maxAmount, maxAmount);
  float y = Math::Clamp(-(mouseY * amount), -maxAmount, maxAmount);
  self.SetLocalPosition(Math::Lerp(self.LocalPosition(), def + Vec3(x, y, 0.0f), dt * smooth));
  // Halved after the clamp, so the real tilt limit is half of maxAngle.
  float yaw = on ? Math::Clamp(mouseX * tiltAngle, -maxAngle, maxAngle) * 0.5f : 0.0f;
  self.SetLocalRotation(
      Math::Slerp(self.LocalRotation(), Math::Euler(0.0f, yaw, 0.0f), dt * smooth * 0.5f));
}

void WeaponOnDelay::Reflect(ClassBuilder<WeaponOnDelay>& c) {
  c.Field<&WeaponOnDelay::amount>("amount")
      .Field<&WeaponOnDelay::maxAmount>("maxAmount")
      .Field<&WeaponOnDelay::smooth>("smooth")
      .Field<&WeaponOnDelay::tiltAngle>("tiltAngle")
      .Field<&WeaponOnDelay::maxAngle>("maxAngle")
      .Field<&WeaponOnDelay::on>("on")
      .Field<&WeaponOnDelay::def>("def");
}

void WeaponOnDelay2::Awake() {
  def = GetTransform().LocalPosition();
}

// Unlike WeaponOnDelay, this keeps its configured amount and maxAmount, and does not react to
// Fire2.
void WeaponOnDelay2::Update() {
  Transform& self = GetTransform();
  float dt = Time::DeltaTime();
  float mouseX = Input::GetAxis(kMouseX);
  float mouseY = Input::GetAxis(kMouseY);
  // The input is also scaled by frame time here, so `amount` must be far larger than in
  // WeaponOnDelay for a similar sway.
  float x = Math::Clamp(-(mouseX * amount * dt), -maxAmount, maxAmount);
  float y = Math::Clamp(-(mouseY * amount * dt), -maxAmount, maxAmount);
  self.SetLocalPosition(Math::Lerp(self.LocalPosition(), def + Vec3(x, y, 0.0f), dt * smooth));
  // No clamp on this tilt: a fast mouse movement turns the target as far as tiltAngle takes it,
  // and only the smoothing softens it.
  float yaw = on ? mouseX * tiltAngle * 0.5f : 0.0f;
  self.SetLocalRotation(
      Math::Slerp(self.LocalRotation(), Math::Euler(0.0f, yaw, 0.0f), dt * smooth));
}

void WeaponOnDelay2::Reflect(ClassBuilder<WeaponOnDelay2>& c) {
  c.Field<&WeaponOnDelay2::amount>("amount")
      .Field<&WeaponOnDelay2::maxAmount>("maxAmount")
      .Field<&WeaponOnDelay2::smooth>("smooth")
      .Field<&WeaponOnDelay2::tiltAngle>("tiltAngle")
      .Field<&WeaponOnDelay2::on>("on")
      .Field<&WeaponOnDelay2::def>("def");
}
