#pragma once
// ScriptWeapon: the first-person firearm. While it is the weapon in hand it reads the fire, aim
// and reload inputs every frame, keeps the fire rate, copies one projectile template per shot
// (one per pellet for shotguns) and hands it its ballistic values with the by-name message
// "SetUp", counts ammunition by magazine, by bullet or by shell, runs the timed reload, draw and
// put-away, shows the muzzle flash, light and smoke for exactly the frame of a shot, ejects
// shells, and gives the hands briefly to the knife, a grenade or a ladder.
//
// Around a shot it also moves the weapon and the view: recoil in three styles and the return to
// rest, aiming down the sights, the field-of-view zoom with the scope overlay, the laser sight
// and the crosshair gap (WeaponPose.cpp).
//
// Links that a weapon template cannot reach are found when the weapon is created, when left
// unset: `player` is the root above the weapon; `krtcontroller`, `pw` and the explosives
// controller are looked up in the player's tree; `mainCamera` is the player's object tagged
// "MainCamera"; `weaponCamera` is the nearest camera above the weapon; `weaponAnimationScript`
// is the weapon's own; `crosshair` the player's (or the level's) first DynamicCrosshairNew.
//
// The "Reload" routine is always started and stopped by name, so that the knife, a grenade, a
// ladder, sprinting or a quick put-away can cut it short and leave the counts as they were.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/weapons/WeaponTypes.h"

class DynamicCrosshairNew;
class Light;
class MeshRenderer;
class PlayerController;
class ScriptExplosives;
class WeaponScriptAnimations;
class WeaponsPlayer;

class ScriptWeapon : public Behaviour {
 public:
  // --- modes and switches ---
  FireModeGun typeOfFireMode = FireModeGun::Semi;
  AmmoTypeGun typeOfAmmo = AmmoTypeGun::byBullet;
  BulletTypeGun bullet = BulletTypeGun::simpleBullet;
  ZoomingGun Zoom = ZoomingGun::None;
  bool canFire = true;     // rewritten every frame
  bool autoReload = true;  // also keeps the empty click quiet
  bool canAim = true;      // rewritten every frame

  // --- firing and ballistics ---
  float fireRate = 0.1f;  // seconds between shots (between bursts for the burst modes)
  int shotsPerBurst = 3;
  float burstTime = 0.1f;
  int SGpelletsPerShot = 10;
  float damage = 10.0f;
  int force = 50;
  float bulletSpeed = 100.0f;
  float maxPenetration = 6.0f;
  float bulletGravity = 1.0f;  // 0: the bullet derives it from its speed
  float StartPenetrationRange = 0.0f;
  float EndPenetrationRange = 0.0f;
  Ref<SceneObject> bulletTemplate;
  // A second kind of projectile (the bow's explosive arrows): the fire-mode key swaps it with
  // bulletTemplate instead of changing the fire mode, and shows alternateBulletMark while the
  // second kind is loaded.
  Ref<SceneObject> alternateBulletTemplate;
  Ref<SceneObject> alternateBulletMark;
  Ref<SceneObject> bulletPosition;  // the muzzle point
  float spread = 0.0f;
  float baseSpread = 0.01f;
  float shotHearingRadius = 60.0f;  // soldiers this close hear each shot and come to look
  float hipMaxSpread = 0.2f;
  float aimMaxSpread = 0.05f;
  float spreadIncrease = 0.3f;
  float spreadDecrease = 1.0f;  // per second

  // --- ammunition ---
  int bulletsPerClip = 30;
  int bulletsLeft = 0;      // filled to bulletsPerClip when the weapon is created
  int numberOfClips = 3;    // magazines (byClip), bullets (byBullet, converted once), shells
  float reloadTime = 3.0f;  // seconds of a magazine reload

  // --- draw ---
  float drawAnimTime = 0.8f;  // seconds after a draw before the weapon fires, aims or switches

  // --- shot effects ---
  bool muzzleFlashEnabled = false;
  Ref<SceneObject> muzzleFlash;
  Ref<MeshRenderer> muzzleFlashRenderer;
  bool muzzleLightEnabled = false;
  Ref<Light> muzzleLight;
  bool smokeEnabled = false;
  Ref<SceneObject> smokePosition;
  Ref<SceneObject> smoke;
  float smokeLifetime = 2.0f;  // seconds a puff of smoke stays before it is removed
  bool shellsEnabled = false;
  bool animatedShell = false;
  Ref<SceneObject> shellEjectPosition;
  Ref<SceneObject> shellAnim;
  Ref<SceneObject> shellRigid;
  float timeBeforeEjection = 0.0f;
  bool playAudioEffect = false;

  // --- links ---
  Ref<SceneObject> mainCamera;
  Ref<SceneObject> weaponCamera;
  Ref<SceneObject> player;
  Ref<PlayerController> krtcontroller;
  Ref<WeaponScriptAnimations> weaponAnimationScript;
  Ref<DynamicCrosshairNew> crosshair;
  Ref<WeaponsPlayer> pw;
  // The player's hand explosives, found when the weapon is created (not scene data).
  Ref<ScriptExplosives> explosivesScript;

  // --- recoil ---
  KickBackTypeGun typeOfKickBack = KickBackTypeGun::None;
  Ref<SceneObject> kickGO;  // turned by KB_Semi and KB_ADW kicks
  float kickBackAmountY = 0.5f;
  float kickBackAmountX = 0.5f;
  float kickAmount = 3.0f;
  float kickOffset = 1.0f;
  float returnSpeed = 2.0f;
  float kbamount = 10.0f;
  float minOffset = -6.0f;
  float maxoffset = 6.0f;
  float kbtime = 0.1f;

  // --- aiming down the sights and zoom ---
  bool aimDownSights = false;
  Vec3 hipPosition{0.0f};
  Vec3 aimPosition{0.0f};
  float aimInSpeed = 0.12f;  // seconds of the slide up
  float aimOutSpeed = 0.2f;  // seconds of the slide down
  Vec3 curVect{0.0f};
  int scopeFOV = 10;
  float zoomInSpeed = 0.1f;
  float zoomOutSpeed = 0.1f;
  bool show = true;          // the scope overlay is up (Scope weapons)
  std::string scopeTexture;  // only whether it is set matters
  float scopeTexTime = 0.0f;

  // --- laser and crosshair ---
  bool laserEnabled = false;
  Ref<SceneObject> laserGO;  // carries a line renderer
  Ref<SceneObject> laserHitPoint;
  bool enableCrosshair = false;
  bool updateCrosshair = false;
  float multiplier = 3.5f;
  float charMoves = 0.0f;

  // --- run-time state ---
  bool gunActive = false;
  bool reloading = false;
  float nextFireTime = 0.0f;
  int m_LastFrameShot = -1;
  bool bursting = false;
  bool playing = false;
  bool inRun = false;
  bool knifeOrGrenade = false;
  bool aiming = false;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  // Called by the inventory.
  void SelectWeapon();
  Routine DeselectWeapon();
  void QuickDeselectWeapon();
  void HideWeapon();
  // Called by the weapon pose every frame.
  void Running();
  void StopRunning();
  // Toggles Auto and BurstAuto, as the H key does.
  void FireMode();

  void SemiFire();
  void AutoFire();
  void ShotgunFire();
  void FireOneShot();
  // Recoil of one shot.
  void Kick();

  Routine Reload();
  Routine BurstFire();
  Routine EjectShell();
  Routine OutOfAmmo();
  Routine DrawTime();
  Routine FastKnife();
  Routine EventGrenadeThrow(int status);
  Routine EnableFunctionality(int reason);
  Routine DisableFunctionality(int reason, float waitTime);
  Routine Kick3(Ref<SceneObject> target, Vec3 kbDirection, float time);

  static void Reflect(ClassBuilder<ScriptWeapon>& c);

 private:
  PlayerController* Controller() const;
  SceneObject* ScopeOverlay() const;
  // Every renderer of the weapon's tree except the one on the object named "MuzzleFlash".
  void ShowRenderers(bool shown);
  void ResetFieldsOfView();
  // Hip position and no scope overlay: a weapon put away comes back out at the hip.
  void PutAwayPose();
  // Starts the named routine unless it would end at once (no work for a frame that does none).
  void StartReload();
  void StartOutOfAmmo();
  void StartBurst();
  void OnEmptyTrigger();
  void StopReloadRoutine();
  void GatesAndHandOffs();

  // Part of the per-frame step owned by the pose code (WeaponPose.cpp).
  void ScopeOverlayStep();
  void LaserStep();
  void CrosshairStep();
  void ZoomStep();
  void RecoilReturnStep();
  void AimStep();

  std::vector<float> setUp_;                 // reused for every projectile
  std::vector<Behaviour*> rendererScratch_;  // reused when showing and hiding
};
