/*
 * Makes the weapon types known to the reflection system under their text names. One function
 * registers the enums first and then the classes and the one struct, so it has to run before
 * anything looks these types up by name.
 */
#include "game/weapons/GameWeapons.h"

#include "engine/core/Reflection.h"
#include "game/weapons/Knife.h"
#include "game/weapons/Projectiles.h"
#include "game/weapons/Rockets.h"
#include "game/weapons/ScriptWeapon.h"
#include "game/weapons/WeaponPose.h"
#include "game/weapons/WeaponScriptAnimations.h"
#include "game/weapons/WeaponTypes.h"
#include "game/weapons/WeaponsPlayer.h"

void RegisterGameWeaponsClasses() {
  // Names and numbers are paired by hand, so a new or renumbered enumerator needs a change here
  // too.
  RegisterEnum<FireModeGun>("FireModeGun", {{"NoWeapon", 0},
                                            {"Semi", 1},
                                            {"Auto", 2},
                                            {"BurstSemi", 3},
                                            {"BurstAuto", 4},
                                            {"Shotgun", 5},
                                            {"Launcher", 6}});
  // An enumerator name has meaning only within its own enum: Shotgun is 2 here but 5 in
  // FireModeGun.
  RegisterEnum<AmmoTypeGun>("AmmoTypeGun", {{"byClip", 0}, {"byBullet", 1}, {"Shotgun", 2}});
  RegisterEnum<KickBackTypeGun>("KickBackTypeGun",
                                {{"None", 0}, {"KB_Auto", 1}, {"KB_Semi", 2}, {"KB_ADW", 3}});
  RegisterEnum<BulletTypeGun>(
      "BulletTypeGun", {{"simpleBullet", 0}, {"advancedBullet", 1}, {"Arrow", 2}, {"Rocket", 3}});
  RegisterEnum<ZoomingGun>("ZoomingGun", {{"None", 0}, {"Simple", 1}, {"Scope", 2}});

  RegisterClass<WeaponScriptAnimations>("WeaponScriptAnimations");
  RegisterClass<DynamicCrosshairNew>("DynamicCrosshairNew");
  RegisterClass<ScriptWeapon>("ScriptWeapon");
  RegisterClass<ControllerGadget>("ControllerGadget");
  // The second template argument names the base class, which is registered just before this one.
  RegisterClass<ControllerWeapon, ControllerGadget>("ControllerWeapon");
  RegisterClass<WeaponOnDelay>("WeaponOnDelay");
  RegisterClass<WeaponOnDelay2>("WeaponOnDelay2");
  RegisterClass<BulletNew>("BulletNew");
  RegisterClass<BulletSimpleNew>("BulletSimpleNew");
  RegisterClass<PenetrationNew>("PenetrationNew");
  RegisterClass<BulletMarksNew>("BulletMarksNew");
  RegisterClass<Bullet>("Bullet");
  RegisterClass<PlayShellDropSoundNew>("PlayShellDropSoundNew");
  RegisterClass<MeleeKnifeNew>("MeleeKnifeNew");
  RegisterClass<RocketNew>("RocketNew");
  RegisterClass<CheckTargetNew>("CheckTargetNew");
  RegisterClass<ArrowNew>("ArrowNew");
  RegisterClass<LauncherNew>("LauncherNew");
  // Registered as a struct, unlike its neighbours, and ahead of WeaponsPlayer.
  RegisterStruct<WeaponListNew>("WeaponListNew");
  RegisterClass<WeaponsPlayer>("WeaponsPlayer");
  RegisterClass<WeaponControllerScript>("WeaponControllerScript");
  RegisterClass<InfoWeapon>("InfoWeapon");
  RegisterClass<InfoBuyWeapon>("InfoBuyWeapon");
}
