/*
 * Runs one weapon of the player: trigger, ammunition, reloading, drawing, and the pauses when the
 * hands do something else. Each Update first derives canFire and canAim from the state flags, then
 * reads the keys and fires; LateUpdate shows the muzzle effects of a shot made in that frame and
 * lets the spread shrink. Longer actions are routines that talk to the frame step through flags
 * such as reloading, knifeOrGrenade and gunActive. A reload is started by name so that StopRoutine
 * can end it. SelectWeapon comes before use, since its DrawTime routine sets the gunActive flag
 * that Update requires.
 */
#include "game/weapons/ScriptWeapon.h"

#include <utility>

#include "engine/core/Messages.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Vocabulary.h"
#include "game/explosives/HandExplosives.h"
#include "game/player/PlayerController.h"
#include "game/soldiers/SoldierSenses.h"
#include "game/weapons/WeaponPose.h"
#include "game/weapons/WeaponScriptAnimations.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {
const Name kFire1("Fire1");
const Name kReloadKey("Reload");
const Name kKnifeKey("Knife");
const Name kGrenadeKey("Grenade");
const Name kFireModeKey("FireMode");

// Routines are started and stopped by these names, so they have to match the operations registered
// in Reflect.
const Name kReload("Reload");
const Name kBurstFire("BurstFire");
const Name kOutOfAmmo("OutOfAmmo");
const Name kDrawTime("DrawTime");
const Name kDeselectWeapon("DeselectWeapon");

// Searches depth first and includes the root itself. The first match in child order wins; null
// means that nothing in the hierarchy has the tag.
SceneObject* FindTagged(SceneObject& root, Name tag) {
  if (root.CompareTag(tag)) return &root;
  for (Transform* child : root.transform.Children())
    if (SceneObject* found = FindTagged(child->Owner(), tag)) return found;
  return nullptr;
}

Camera* CameraOn(const Ref<SceneObject>& object) {
  return object ? object->GetBehaviour<Camera>() : nullptr;
}
}  // namespace

void ScriptWeapon::Awake() {
  SceneObject& self = Owner();
  player = &self.transform.Root().Owner();
  SceneObject& root = *player;
  // Each reference is searched for only if it is still empty, so one assigned in the template wins
  // over the lookup.
  if (!krtcontroller) krtcontroller = root.GetBehaviourInChildren<PlayerController>(true);
  if (!pw) pw = root.GetBehaviourInChildren<WeaponsPlayer>(true);
  if (!weaponAnimationScript) weaponAnimationScript = self.GetBehaviour<WeaponScriptAnimations>();
  if (!mainCamera) mainCamera = FindTagged(root, Tags::MainCamera);
  if (!weaponCamera) {
    // Climbs from the weapon towards the root and stops at the nearest parent that carries a
    // camera.
    for (Transform* t = self.transform.Parent(); t && !weaponCamera; t = t->Parent())
      if (t->Owner().GetBehaviour<Camera>()) weaponCamera = &t->Owner();
  }
  if (!crosshair) crosshair = root.GetBehaviourInChildren<DynamicCrosshairNew>(true);
  if (!crosshair) crosshair = self.GetWorld().FindFirst<DynamicCrosshairNew>();
  if (!explosivesScript) explosivesScript = root.GetBehaviourInChildren<ScriptExplosives>(true);

  bulletsLeft = bulletsPerClip;
  // A weapon waits hidden until the inventory draws it.
  ShowRenderers(false);
  if (muzzleFlashEnabled && muzzleFlashRenderer) muzzleFlashRenderer->SetEnabled(false);
  if (muzzleLightEnabled && muzzleLight) muzzleLight->SetEnabled(false);
  // For this ammunition type numberOfClips holds loose rounds from here on: 3 clips of 30 become
  // 90. A second run would multiply them again.
  if (typeOfAmmo == AmmoTypeGun::byBullet) numberOfClips *= bulletsPerClip;
}

PlayerController* ScriptWeapon::Controller() const {
  return krtcontroller.Get();
}

// ---------------------------------------------------------------------------------------
// The per-frame step.

void ScriptWeapon::Update() {
  if (!gunActive) return;
  ScopeOverlayStep();
  // The gates are set before any key is read, so flags that routines changed since the last frame
  // already count for this frame's trigger.
  GatesAndHandOffs();
  if (laserEnabled) LaserStep();
  if (WeaponsPlayer* inventory = pw.Get()) {
    // The inventory gets plain copies each frame. For byBullet weapons mags therefore shows spare
    // rounds, not magazines.
    inventory->bullets = bulletsLeft;
    inventory->mags = numberOfClips;
  }
  CrosshairStep();

  PlayerController* controller = Controller();
  // Only the automatic reload waits for the player to stand on the ground; the reload key works in
  // the air too.
  bool grounded = controller && controller->grounded;
  if ((autoReload && bulletsLeft < 1 && !reloading && grounded) || Input::GetKeyDown(kReloadKey))
    StartReload();

  ScriptExplosives* explosives = explosivesScript.Get();
  // Knife and grenade share one lock: while either has the hands, or while aiming, neither can be
  // started.
  if (!aiming && !knifeOrGrenade) {
    if (Input::GetKeyDown(kKnifeKey)) {
      StartRoutine(FastKnife());
      // Stopping the routine leaves reloading set. EnableFunctionality(1), which FastKnife starts
      // at its end, clears it.
      if (reloading) StopReloadRoutine();
    }
    if (Input::GetKeyDown(kGrenadeKey) && explosives && explosives->explType != Exposives::NONE &&
        !explosives->pull && !explosives->readyToThrow && explosives->grenadeCount > 0)
      StartRoutine(EventGrenadeThrow(1));
  }
  // The second half of the throw starts when the key is no longer held. Testing GetKey as well as
  // GetKeyUp covers a key let go before the grenade was ready, when the one frame of GetKeyUp has
  // already passed.
  if (explosives && explosives->readyToThrow &&
      (Input::GetKeyUp(kGrenadeKey) || !Input::GetKey(kGrenadeKey)))
    StartRoutine(EventGrenadeThrow(2));

  if (Input::GetKeyDown(kFireModeKey)) FireMode();

  if (controller) {
    // The controller asks with state 1 to put the weapon away and with state 2 to draw it. Writing
    // 3 or 0 back marks the request as handled, so the routines start once and not every frame.
    if (controller->ladderState == 1) {
      if (reloading) {
        StopReloadRoutine();
        if (weaponAnimationScript) weaponAnimationScript->ReturnReloading();
        StartRoutine(EnableFunctionality(2));
      }
      StartRoutine(DisableFunctionality(1, 0.0f));
      controller->ladderState = 3;
    } else if (controller->ladderState == 2) {
      // onLadder must be clear by the time this routine runs, as EnableFunctionality returns
      // without drawing while it is set.
      StartRoutine(EnableFunctionality(1));
      controller->ladderState = 0;
    }
  }

  // Semi, Launcher, Shotgun and BurstSemi need a new press for each shot or burst; Auto and
  // BurstAuto repeat while the button is held, paced by nextFireTime.
  if (canFire) {
    switch (typeOfFireMode) {
      case FireModeGun::Semi:
      case FireModeGun::Launcher:
        if (Input::GetButtonDown(kFire1)) SemiFire();
        break;
      case FireModeGun::Auto:
        if (Input::GetButton(kFire1)) AutoFire();
        break;
      case FireModeGun::Shotgun:
        if (Input::GetButtonDown(kFire1)) ShotgunFire();
        break;
      case FireModeGun::BurstSemi:
        if (Input::GetButtonDown(kFire1)) StartBurst();
        break;
      case FireModeGun::BurstAuto:
        if (Input::GetButton(kFire1)) StartBurst();
        break;
      case FireModeGun::NoWeapon:
        break;
    }
  }

  ZoomStep();
  RecoilReturnStep();
  AimStep();
}

// The branches are ranked: knife or grenade first, then reloading or running, then aiming, and
// only a weapon with none of these is fully free. This is also where the gates open again, so a
// routine only has to clear its flag.
void ScriptWeapon::GatesAndHandOffs() {
  PlayerController* controller = Controller();
  WeaponsPlayer* inventory = pw.Get();
  auto setCanSwitch = [&](bool value) {
    if (inventory) inventory->canSwitch = value;
  };
  if (knifeOrGrenade) {
    if (controller) controller->canRun = controller->run = false;
    canFire = canAim = false;
    setCanSwitch(false);
  } else if (reloading || inRun) {
    canFire = canAim = false;
    setCanSwitch(false);
  } else if (aiming) {
    // Aiming blocks switching only; canFire and canAim keep the values of the last frame, so an
    // aimed weapon can still shoot.
    setCanSwitch(false);
  } else {
    canFire = canAim = true;
    setCanSwitch(true);
    if (controller) controller->canRun = true;
  }
}

void ScriptWeapon::LateUpdate() {
  // FireOneShot stores the frame number of the shot, so flash and light are on for that frame
  // alone and the next LateUpdate turns them off. Several pellets in one frame still make one puff
  // of smoke.
  if (m_LastFrameShot == int(Time::FrameCount())) {
    if (muzzleFlashEnabled) {
      if (muzzleFlash)
        muzzleFlash->transform.Rotate(Vec3(0.0f, 0.0f, float(Random::Range(-10, 10))));
      if (muzzleFlashRenderer) muzzleFlashRenderer->SetEnabled(true);
    }
    if (muzzleLightEnabled && muzzleLight) muzzleLight->SetEnabled(true);
    if (smokeEnabled && smoke && smokePosition) {
      World& world = Owner().GetWorld();
      SceneObject& puff = world.Instantiate(*smoke, smokePosition->transform.Position(),
                                            smokePosition->transform.Rotation());
      world.Destroy(puff, smokeLifetime);
    }
  } else {
    if (muzzleFlashEnabled && muzzleFlashRenderer && muzzleFlashRenderer->IsEnabled())
      muzzleFlashRenderer->SetEnabled(false);
    if (muzzleLightEnabled && muzzleLight && muzzleLight->IsEnabled())
      muzzleLight->SetEnabled(false);
  }

  // spreadDecrease is an amount per second: 2 takes 0.04 off in a 0.02 s frame.
  float decay = spreadDecrease * Time::DeltaTime();
  if (aiming) {
    // Going from hip to aim cuts a wide spread to aimMaxSpread at once. The subtraction after the
    // clamp may dip just under the floor, which the next frame's clamp puts right.
    spread = Math::Clamp(spread, 0.01f, aimMaxSpread);
    if (spread > 0.01f) spread -= decay;
  } else {
    spread = Math::Clamp(spread, baseSpread, hipMaxSpread);
    if (spread > baseSpread) spread -= decay;
  }
}

// ---------------------------------------------------------------------------------------
// Firing.

void ScriptWeapon::FireMode() {
  // A weapon with a second bullet template uses the key to swap ammunition instead of the firing
  // mode. The two templates trade places, so a second press restores the first, and the mark is
  // toggled along with them.
  if (alternateBulletTemplate) {
    std::swap(bulletTemplate, alternateBulletTemplate);
    if (SceneObject* mark = alternateBulletMark.Get()) mark->SetActive(!mark->ActiveSelf());
    return;
  }
  typeOfFireMode = typeOfFireMode == FireModeGun::Auto ? FireModeGun::BurstAuto : FireModeGun::Auto;
}

void ScriptWeapon::OnEmptyTrigger() {
  // At most one of these two has an effect: StartOutOfAmmo returns at once when autoReload is set.
  if (autoReload) StartReload();
  StartOutOfAmmo();
}

void ScriptWeapon::SemiFire() {
  if (bulletsLeft <= 0 || reloading) {
    OnEmptyTrigger();
    return;
  }
  float now = Time::GameTime();
  // fireRate is the pause between shots in seconds, not a number of shots: 0.1 allows at most ten
  // a second.
  if (nextFireTime < now) {
    FireOneShot();
    Kick();
    nextFireTime = now + fireRate;
    if (shellsEnabled) StartRoutine(EjectShell());
  }
}

// Full automatic is the same shot as SemiFire; the difference is that Update calls it while the
// button is held.
void ScriptWeapon::AutoFire() {
  SemiFire();
}

void ScriptWeapon::ShotgunFire() {
  if (bulletsLeft <= 0 || reloading) {
    OnEmptyTrigger();
    return;
  }
  float now = Time::GameTime();
  if (now > nextFireTime) {
    // All pellets leave in one frame and FireOneShot takes no round for Shotgun ammunition, so
    // eight pellets cost the single round subtracted below. This mode therefore belongs with
    // typeOfAmmo Shotgun.
    for (int pellet = 0; pellet < SGpelletsPerShot; ++pellet) FireOneShot();
    nextFireTime = now + fireRate;
    Kick();
    --bulletsLeft;
    if (shellsEnabled) StartRoutine(EjectShell());
  }
}

void ScriptWeapon::StartBurst() {
  // A burst that runs, or one that is not due yet and has the bullets to fire, would end at
  // once without doing anything.
  if (bursting) return;
  // An empty or reloading weapon is let through whatever the time, because BurstFire answers it
  // with OnEmptyTrigger.
  bool empty = bulletsLeft <= 0 || reloading;
  if (!empty && !(Time::GameTime() > nextFireTime)) return;
  StartRoutine(kBurstFire);
}

Routine ScriptWeapon::BurstFire() {
  if (bursting) co_return;
  if (bulletsLeft <= 0 || reloading) {
    OnEmptyTrigger();
    co_return;
  }
  if (!(Time::GameTime() > nextFireTime)) {
    bursting = false;
    co_return;
  }
  for (int shot = 0; shot < shotsPerBurst; ++shot) {
    // Stays set through the waits between shots, which is what keeps a held trigger from starting
    // a second burst.
    bursting = true;
    if (bulletsLeft > 0) FireOneShot();
    Kick();
    if (shellsEnabled) StartRoutine(EjectShell());
    co_await Wait(burstTime);
  }
  // The pause counts from the end of the burst. Three shots with burstTime 0.1 and fireRate 0.5
  // put the next burst at least 0.3 + 0.5 = 0.8 s after the start of this one.
  nextFireTime = Time::GameTime() + fireRate;
  bursting = false;
}

void ScriptWeapon::FireOneShot() {
  // Without a template or a muzzle position no projectile appears, yet the round, the noise, the
  // animation and the spread below still follow.
  if (bulletTemplate && bulletPosition) {
    World& world = Owner().GetWorld();
    SceneObject& shot = world.Instantiate(*bulletTemplate, bulletPosition->transform.Position(),
                                          bulletPosition->transform.Rotation());
    // The scatter sent along grows with both spread and bullet speed: spread 3 at speed 250 gives
    // 2 * 2.5 = 5.
    float scatter = (spread / 1.5f) * (bulletSpeed / 100.0f);
    // The list carries no names, so its order is the agreement with the projectile's SetUp:
    // RocketNew takes damage and speed, ArrowNew takes damage, force, scatter and speed. Clearing
    // it first means that a bullet type without a case sends nothing.
    setUp_.clear();
    switch (bullet) {
      case BulletTypeGun::advancedBullet:
        setUp_ = {damage,  float(force), maxPenetration,        bulletGravity,
                  scatter, bulletSpeed,  StartPenetrationRange, EndPenetrationRange};
        break;
      case BulletTypeGun::Rocket:
        setUp_ = {damage, bulletSpeed};
        break;
      case BulletTypeGun::simpleBullet:
      case BulletTypeGun::Arrow:
        setUp_ = {damage, float(force), scatter, bulletSpeed};
        break;
    }
    if (!setUp_.empty()) SendMessageUpwards(shot, Msg::SetUp, setUp_);
  }
  // ShotgunFire subtracts the round itself, once for all pellets.
  if (typeOfAmmo != AmmoTypeGun::Shotgun) --bulletsLeft;
  // One report a frame, however many pellets left the barrel.
  if (m_LastFrameShot != int(Time::FrameCount()))
    SoldierSenses::ReportNoise(GetTransform().Position(), shotHearingRadius);
  // Must be set after the noise check above, which compares with the old value, and before
  // LateUpdate, which reads it for the muzzle effects.
  m_LastFrameShot = int(Time::FrameCount());
  if (WeaponScriptAnimations* animations = weaponAnimationScript.Get()) {
    if (typeOfFireMode == FireModeGun::Auto)
      animations->PlayFireAnimAuto();
    else
      animations->PlayFireAnimSemi();
  }
  if (!aiming) {
    // One step may overshoot the limit, for example 4.9 + 0.5 against a limit of 5; the clamp in
    // LateUpdate brings it back.
    if (spread < hipMaxSpread) spread += spreadIncrease;
    Transform& self = GetTransform();
    // Jolts the weapon towards a random rotation, but only by the frame time as a fraction: 2
    // percent of the way in a 0.02 s frame.
    Quat twist = Math::Euler(Random::InsideUnitSphere() * 30.0f);
    self.SetLocalRotation(Math::Slerp(self.LocalRotation(), twist, Time::DeltaTime()));
  } else if (spread < aimMaxSpread) {
    spread += spreadIncrease;
  }
}

Routine ScriptWeapon::EjectShell() {
  if (timeBeforeEjection > 0.0f) co_await Wait(timeBeforeEjection);
  if (shellEjectPosition) {
    World& world = Owner().GetWorld();
    Transform& port = shellEjectPosition->transform;
    // The animated shell is made a child of the port and so moves with the weapon. The rigid one
    // is free in the world and is thrown along the weapon's right side with a random force.
    if (animatedShell) {
      if (shellAnim) world.Instantiate(*shellAnim, port.Position(), port.Rotation(), &port);
    } else if (shellRigid) {
      SceneObject& shell = world.Instantiate(*shellRigid, port.Position(), port.Rotation());
      if (Rigidbody* body = shell.GetBehaviour<Rigidbody>())
        body->AddForce(GetTransform().Right() * Random::Range(200.0f, 400.0f));
    }
  }
  if (playAudioEffect && weaponAnimationScript) weaponAnimationScript->PlayAudioEject();
}

void ScriptWeapon::StartOutOfAmmo() {
  if (reloading || playing || inRun || autoReload || knifeOrGrenade) return;
  StartRoutine(kOutOfAmmo);
}

Routine ScriptWeapon::OutOfAmmo() {
  // The same test as in StartOutOfAmmo, needed because this routine is also registered as an
  // operation and can be started directly. playing keeps the sound from repeating within 0.2
  // seconds.
  if (reloading || playing || inRun || autoReload || knifeOrGrenade) co_return;
  playing = true;
  if (weaponAnimationScript) weaponAnimationScript->PlayOutOfAmmo();
  co_await Wait(0.2f);
  playing = false;
}

// ---------------------------------------------------------------------------------------
// Reloading.

void ScriptWeapon::StartReload() {
  // Refuses before a routine is started, so it may be called every frame, as the automatic reload
  // in Update does.
  if (inRun || reloading || knifeOrGrenade) return;
  bool needed = numberOfClips > 0 && bulletsLeft != bulletsPerClip;
  bool known = typeOfAmmo == AmmoTypeGun::byClip || typeOfAmmo == AmmoTypeGun::byBullet ||
               typeOfAmmo == AmmoTypeGun::Shotgun;
  if (needed && known) StartRoutine(kReload);
}

// Ends the routine but leaves reloading as it was. The caller has to see that the flag is cleared,
// through EnableFunctionality or SelectWeapon; otherwise the weapon can neither fire nor reload.
void ScriptWeapon::StopReloadRoutine() {
  StopRoutine(kReload);
}

Routine ScriptWeapon::Reload() {
  if (inRun || reloading || knifeOrGrenade) co_return;
  if (numberOfClips <= 0 || bulletsLeft == bulletsPerClip) co_return;
  WeaponScriptAnimations* animations = weaponAnimationScript.Get();
  switch (typeOfAmmo) {
    case AmmoTypeGun::byClip: {
      reloading = true;
      StartRoutine(DisableFunctionality(2, 0.0f));
      if (animations) animations->ReloadWeapon();
      co_await Wait(reloadTime);
      // Ammunition changes only after the wait, so a reload that is cut short costs nothing.
      --numberOfClips;
      bulletsLeft = bulletsPerClip;  // what was left in the old magazine is lost
      StartRoutine(EnableFunctionality(2));
      break;
    }
    case AmmoTypeGun::byBullet: {
      reloading = true;
      StartRoutine(DisableFunctionality(2, 0.0f));
      if (animations) animations->ReloadWeapon();
      bool fullMagazine = bulletsPerClip < numberOfClips;
      co_await Wait(reloadTime);
      if (fullMagazine) {
        // Only the missing rounds are taken: with 12 of 30 left and 90 spare, 18 move over and 72
        // remain.
        numberOfClips -= bulletsPerClip - bulletsLeft;
        bulletsLeft = bulletsPerClip;
      } else {
        // The clamp limits a full magazine to what exists in all. With 5 left and 10 spare, 30 is
        // cut to 15 and the reserve falls to 0; with 12 left and 28 spare, 30 fits and 10 remain.
        int loaded = Math::Clamp(bulletsPerClip, numberOfClips, bulletsLeft + numberOfClips);
        numberOfClips -= loaded - bulletsLeft;
        bulletsLeft = loaded;
      }
      StartRoutine(EnableFunctionality(2));
      break;
    }
    case AmmoTypeGun::Shotgun: {
      reloading = true;
      StartRoutine(DisableFunctionality(2, 0.0f));
      if (animations) animations->ReloadStart();
      co_await Wait(0.8f);
      // Shells go in one at a time. Loading three takes 0.8 + 3 * 0.9 + 0.9 = 4.4 seconds,
      // including the closing animation.
      while (true) {
        // Fetched again on each round, because the animation script may have gone during the wait.
        animations = weaponAnimationScript.Get();
        if (numberOfClips <= 0 || bulletsLeft == bulletsPerClip || Input::GetButtonDown(kFire1)) {
          if (animations) animations->StartRoutine(animations->ReloadStop());
          co_await Wait(0.9f);
          StartRoutine(EnableFunctionality(2));
          break;
        }
        if (animations) animations->InsertBullet();
        co_await Wait(0.9f);
        // Counted after its own wait, so an interrupted reload keeps the shells already inserted
        // and does not charge for the one in hand.
        --numberOfClips;
        ++bulletsLeft;
      }
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Draw, put away and the hands given to something else.

void ScriptWeapon::ShowRenderers(bool shown) {
  rendererScratch_.clear();
  Owner().GetBehavioursInChildren(rendererScratch_, true);
  for (Behaviour* behaviour : rendererScratch_) {
    bool isRenderer =
        dynamic_cast<MeshRenderer*>(behaviour) || dynamic_cast<LineRenderer*>(behaviour);
    // The muzzle flash is left alone because LateUpdate switches it; showing the weapon would
    // otherwise light it without a shot.
    if (!isRenderer || behaviour->Owner().name == ObjectNames::MuzzleFlash) continue;
    if (behaviour->IsEnabled() != shown) behaviour->SetEnabled(shown);
  }
}

void ScriptWeapon::HideWeapon() {
  ShowRenderers(false);
}

// Puts back fixed view angles, 60 for the world and 45 for the weapon, however far a zoom had got.
void ScriptWeapon::ResetFieldsOfView() {
  if (Camera* world = CameraOn(mainCamera)) world->fieldOfView = 60.0f;
  if (Camera* weapon = CameraOn(weaponCamera)) weapon->fieldOfView = 45.0f;
}

// Undoes aiming at once. Update does nothing while gunActive is false, so it would not bring a
// weapon put away in mid-aim back to the hip.
void ScriptWeapon::PutAwayPose() {
  if (aimDownSights) {
    GetTransform().SetLocalPosition(hipPosition);
    curVect = Vec3(0.0f);
  }
  if (Zoom == ZoomingGun::Scope && show) {
    show = false;
    if (SceneObject* overlay = ScopeOverlay()) overlay->SetActive(false);
  }
}

void ScriptWeapon::SelectWeapon() {
  if (crosshair) crosshair->showCrosshair = enableCrosshair;
  // A put-away still running would hide the weapon just drawn.
  StopRoutine(kDeselectWeapon);
  ShowRenderers(true);
  if (weaponAnimationScript) weaponAnimationScript->DrawWeapon();
  show = false;
  // Clears what an interrupted reload may have left behind, since QuickDeselectWeapon stops the
  // routine but not the flag.
  reloading = false;
  StartRoutine(kDrawTime);
  if (pw) pw->switching = false;
}

Routine ScriptWeapon::DrawTime() {
  float start = Time::GameTime();
  // The locks are written again every frame of the draw, so a value set elsewhere meanwhile does
  // not last. With drawAnimTime 0 the loop is skipped and the weapon is ready at once.
  while (Time::GameTime() - start < drawAnimTime) {
    if (pw) pw->canSwitch = false;
    canFire = canAim = false;
    co_await NextFrame();
  }
  if (PlayerController* controller = Controller()) controller->canRun = true;
  canFire = true;
  if (pw) pw->canSwitch = true;
  canAim = true;
  // From here on Update works for this weapon.
  gunActive = true;
}

Routine ScriptWeapon::DeselectWeapon() {
  if (pw) pw->canSwitch = false;
  canAim = false;
  // Cleared before the wait, so no key is acted on while the put-down animation plays.
  gunActive = false;
  aiming = false;
  PutAwayPose();
  ResetFieldsOfView();
  if (weaponAnimationScript) weaponAnimationScript->PutDownWeapon();
  if (PlayerController* controller = Controller()) controller->canRun = false;
  // Leaves the weapon visible for half a second of animation. SelectWeapon stops this routine by
  // name if the weapon is drawn again within that time.
  co_await Wait(0.5f);
  ShowRenderers(false);
}

// Does the work of DeselectWeapon without animation or wait: the renderers go first and a running
// reload is stopped. canSwitch and canRun stay off until DrawTime, or a free weapon's gates, allow
// them again.
void ScriptWeapon::QuickDeselectWeapon() {
  ShowRenderers(false);
  if (reloading) StopReloadRoutine();
  if (pw) pw->canSwitch = false;
  canAim = false;
  gunActive = false;
  aiming = false;
  PutAwayPose();
  ResetFieldsOfView();
  if (PlayerController* controller = Controller()) controller->canRun = false;
}

// Reason 1 takes the weapon out of the hands for a knife, grenade or ladder, and waitTime is how
// long the put-down stays visible. Reason 2 is a reload and only drops the scope view.
Routine ScriptWeapon::DisableFunctionality(int reason, float waitTime) {
  if (reason == 1) {
    knifeOrGrenade = true;
    ResetFieldsOfView();
    if (weaponAnimationScript) weaponAnimationScript->QuickPutDownWeapon();
    co_await Wait(waitTime);
    if (weaponAnimationScript) weaponAnimationScript->ReturnReloading();
    ShowRenderers(false);
  } else if (reason == 2) {
    show = false;
  }
}

Routine ScriptWeapon::EnableFunctionality(int reason) {
  PlayerController* controller = Controller();
  // On a ladder the hands stay taken, so nothing is given back, not even the reloading flag.
  if (controller && controller->onLadder) co_return;
  if (reason == 1) {
    ShowRenderers(true);
    if (weaponAnimationScript) weaponAnimationScript->DrawWeapon();
    show = false;
    reloading = false;
    co_await Wait(drawAnimTime);
    // Released only after the draw animation, so GatesAndHandOffs keeps fire, aim and switching
    // shut until then.
    knifeOrGrenade = false;
  } else if (reason == 2) {
    reloading = false;
  }
}

Routine ScriptWeapon::FastKnife() {
  ShowRenderers(false);
  StartRoutine(DisableFunctionality(1, 0.3f));
  // The knife answers on the world camera; without one the message is logged and lost.
  if (mainCamera) SendMessage(*mainCamera, Msg::KnifeAttack);
  // Must stay longer than the 0.3 s given to DisableFunctionality. That routine hides the weapon
  // when its wait ends, and if it ended last it would hide the weapon just drawn again.
  co_await Wait(0.4f);
  StartRoutine(EnableFunctionality(1));
}

// Works in two calls: status 1 clears the hands and pulls, status 2 throws and brings the weapon
// back. Between them knifeOrGrenade stays set, so the weapon is locked for as long as the key is
// held.
Routine ScriptWeapon::EventGrenadeThrow(int status) {
  ScriptExplosives* explosives = explosivesScript.Get();
  if (status == 1) {
    if (reloading) {
      StopReloadRoutine();
      if (weaponAnimationScript) weaponAnimationScript->ReturnReloading();
      StartRoutine(EnableFunctionality(2));
    }
    StartRoutine(DisableFunctionality(1, 0.3f));
    if (explosives) explosives->StartRoutine(explosives->Pull(ScriptExplosives::kPull));
  } else if (status == 2) {
    // Update may start this in several frames running while readyToThrow is set; a throw already
    // under way ends the extra calls here.
    if (explosives && explosives->throwing) co_return;
    if (explosives) explosives->StartRoutine(explosives->Throw(ScriptExplosives::kThrow));
    co_await Wait(1.0f);
    StartRoutine(EnableFunctionality(1));
  }
}

void ScriptWeapon::Running() {
  // Set first and in every case: it shuts the gates in GatesAndHandOffs and makes StartReload
  // refuse until StopRunning.
  inRun = true;
  if (!reloading) return;
  StopReloadRoutine();
  if (WeaponScriptAnimations* animations = weaponAnimationScript.Get()) {
    if (typeOfAmmo == AmmoTypeGun::Shotgun)
      animations->ResetReloading();
    else
      animations->ReturnReloading();
  }
  StartRoutine(EnableFunctionality(2));
}

void ScriptWeapon::StopRunning() {
  // Nothing else is restored here; the next Update opens the gates, and a reload that running cut
  // short has to be started anew.
  inRun = false;
}

// ---------------------------------------------------------------------------------------

void ScriptWeapon::Reflect(ClassBuilder<ScriptWeapon>& c) {
  // The operations Reload, BurstFire, OutOfAmmo, DrawTime and DeselectWeapon are spelled like the
  // name constants at the top; change both together.
  c.Field<&ScriptWeapon::typeOfFireMode>("typeOfFireMode")
      .Field<&ScriptWeapon::typeOfAmmo>("typeOfAmmo")
      .Field<&ScriptWeapon::bullet>("bullet")
      .Field<&ScriptWeapon::Zoom>("Zoom")
      .Field<&ScriptWeapon::canFire>("canFire")
      .Field<&ScriptWeapon::autoReload>("autoReload")
      .Field<&ScriptWeapon::canAim>("canAim")
      .Field<&ScriptWeapon::fireRate>("fireRate")
      .Field<&ScriptWeapon::shotsPerBurst>("shotsPerBurst")
      .Field<&ScriptWeapon::burstTime>("burstTime")
      .Field<&ScriptWeapon::SGpelletsPerShot>("SGpelletsPerShot")
      .Field<&ScriptWeapon::damage>("damage")
      .Field<&ScriptWeapon::shotHearingRadius>("shotHearingRadius")
      .Field<&ScriptWeapon::force>("force")
      .Field<&ScriptWeapon::bulletSpeed>("bulletSpeed")
      .Field<&ScriptWeapon::maxPenetration>("maxPenetration")
      .Field<&ScriptWeapon::bulletGravity>("bulletGravity")
      .Field<&ScriptWeapon::StartPenetrationRange>("StartPenetrationRange")
      .Field<&ScriptWeapon::EndPenetrationRange>("EndPenetrationRange")
      .Field<&ScriptWeapon::bulletTemplate>("bulletTemplate")
      .Field<&ScriptWeapon::alternateBulletTemplate>("alternateBulletTemplate")
      .Field<&ScriptWeapon::alternateBulletMark>("alternateBulletMark")
      .Field<&ScriptWeapon::bulletPosition>("bulletPosition")
      .Field<&ScriptWeapon::spread>("spread")
      .Field<&ScriptWeapon::baseSpread>("baseSpread")
      .Field<&ScriptWeapon::hipMaxSpread>("hipMaxSpread")
      .Field<&ScriptWeapon::aimMaxSpread>("aimMaxSpread")
      .Field<&ScriptWeapon::spreadIncrease>("spreadIncrease")
      .Field<&ScriptWeapon::spreadDecrease>("spreadDecrease")
      .Field<&ScriptWeapon::bulletsPerClip>("bulletsPerClip")
      .Field<&ScriptWeapon::bulletsLeft>("bulletsLeft")
      .Field<&ScriptWeapon::numberOfClips>("numberOfClips")
      .Field<&ScriptWeapon::reloadTime>("reloadTime")
      .Field<&ScriptWeapon::drawAnimTime>("drawAnimTime")
      .Field<&ScriptWeapon::muzzleFlashEnabled>("muzzleFlashEnabled")
      .Field<&ScriptWeapon::muzzleFlash>("muzzleFlash")
      .Field<&ScriptWeapon::muzzleFlashRenderer>("muzzleFlashRenderer")
      .Field<&ScriptWeapon::muzzleLightEnabled>("muzzleLightEnabled")
      .Field<&ScriptWeapon::muzzleLight>("muzzleLight")
      .Field<&ScriptWeapon::smokeEnabled>("smokeEnabled")
      .Field<&ScriptWeapon::smokePosition>("smokePosition")
      .Field<&ScriptWeapon::smoke>("smoke")
      .Field<&ScriptWeapon::smokeLifetime>("smokeLifetime")
      .Field<&ScriptWeapon::shellsEnabled>("shellsEnabled")
      .Field<&ScriptWeapon::animatedShell>("animatedShell")
      .Field<&ScriptWeapon::shellEjectPosition>("shellEjectPosition")
      .Field<&ScriptWeapon::shellAnim>("shellAnim")
      .Field<&ScriptWeapon::shellRigid>("shellRigid")
      .Field<&ScriptWeapon::timeBeforeEjection>("timeBeforeEjection")
      .Field<&ScriptWeapon::playAudioEffect>("playAudioEffect")
      .Field<&ScriptWeapon::mainCamera>("mainCamera")
      .Field<&ScriptWeapon::weaponCamera>("weaponCamera")
      .Field<&ScriptWeapon::player>("player")
      .Field<&ScriptWeapon::krtcontroller>("krtcontroller")
      .Field<&ScriptWeapon::weaponAnimationScript>("weaponAnimationScript")
      .Field<&ScriptWeapon::crosshair>("crosshair")
      .Field<&ScriptWeapon::pw>("pw")
      .Field<&ScriptWeapon::typeOfKickBack>("typeOfKickBack")
      .Field<&ScriptWeapon::kickGO>("kickGO")
      .Field<&ScriptWeapon::kickBackAmountY>("kickBackAmountY")
      .Field<&ScriptWeapon::kickBackAmountX>("kickBackAmountX")
      .Field<&ScriptWeapon::kickAmount>("kickAmount")
      .Field<&ScriptWeapon::kickOffset>("kickOffset")
      .Field<&ScriptWeapon::returnSpeed>("returnSpeed")
      .Field<&ScriptWeapon::kbamount>("kbamount")
      .Field<&ScriptWeapon::minOffset>("minOffset")
      .Field<&ScriptWeapon::maxoffset>("maxoffset")
      .Field<&ScriptWeapon::kbtime>("kbtime")
      .Field<&ScriptWeapon::aimDownSights>("aimDownSights")
      .Field<&ScriptWeapon::hipPosition>("hipPosition")
      .Field<&ScriptWeapon::aimPosition>("aimPosition")
      .Field<&ScriptWeapon::aimInSpeed>("aimInSpeed")
      .Field<&ScriptWeapon::aimOutSpeed>("aimOutSpeed")
      .Field<&ScriptWeapon::curVect>("curVect")
      .Field<&ScriptWeapon::scopeFOV>("scopeFOV")
      .Field<&ScriptWeapon::zoomInSpeed>("zoomInSpeed")
      .Field<&ScriptWeapon::zoomOutSpeed>("zoomOutSpeed")
      .Field<&ScriptWeapon::show>("show")
      .Field<&ScriptWeapon::scopeTexture>("scopeTexture")
      .Field<&ScriptWeapon::scopeTexTime>("scopeTexTime")
      .Field<&ScriptWeapon::laserEnabled>("laserEnabled")
      .Field<&ScriptWeapon::laserGO>("laserGO")
      .Field<&ScriptWeapon::laserHitPoint>("laserHitPoint")
      .Field<&ScriptWeapon::enableCrosshair>("enableCrosshair")
      .Field<&ScriptWeapon::updateCrosshair>("updateCrosshair")
      .Field<&ScriptWeapon::multiplier>("multiplier")
      .Field<&ScriptWeapon::charMoves>("charMoves")
      .Field<&ScriptWeapon::gunActive>("gunActive")
      .Field<&ScriptWeapon::reloading>("reloading")
      .Field<&ScriptWeapon::nextFireTime>("nextFireTime")
      .Field<&ScriptWeapon::m_LastFrameShot>("m_LastFrameShot")
      .Field<&ScriptWeapon::bursting>("bursting")
      .Field<&ScriptWeapon::playing>("playing")
      .Field<&ScriptWeapon::inRun>("inRun")
      .Field<&ScriptWeapon::knifeOrGrenade>("knifeOrGrenade")
      .Field<&ScriptWeapon::aiming>("aiming")
      .Operation<&ScriptWeapon::SelectWeapon>("SelectWeapon")
      .Operation<&ScriptWeapon::DeselectWeapon>("DeselectWeapon")
      .Operation<&ScriptWeapon::QuickDeselectWeapon>("QuickDeselectWeapon")
      .Operation<&ScriptWeapon::HideWeapon>("HideWeapon")
      .Operation<&ScriptWeapon::Running>("Running")
      .Operation<&ScriptWeapon::StopRunning>("StopRunning")
      .Operation<&ScriptWeapon::FireMode>("FireMode")
      .Operation<&ScriptWeapon::Kick>("Kick")
      .Operation<&ScriptWeapon::Reload>("Reload")
      .Operation<&ScriptWeapon::BurstFire>("BurstFire")
      .Operation<&ScriptWeapon::EjectShell>("EjectShell")
      .Operation<&ScriptWeapon::OutOfAmmo>("OutOfAmmo")
      .Operation<&ScriptWeapon::DrawTime>("DrawTime")
      .Operation<&ScriptWeapon::FastKnife>("FastKnife")
      .Operation<&ScriptWeapon::EventGrenadeThrow>("EventGrenadeThrow")
      .Operation<&ScriptWeapon::EnableFunctionality>("EnableFunctionality");
}
