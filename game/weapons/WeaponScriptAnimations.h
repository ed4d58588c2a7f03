#pragma once
// WeaponScriptAnimations: the firearm's named clips and sounds, one operation per moment of its
// life (shot, empty click, draw, put-away, magazine reload, shell-by-shell reload, back to
// idle), called by the ScriptWeapon on the same object. It plays on that object's Animation and
// AudioSource; the reload sound plays on `soundGO`'s own source so it can be stopped apart. An
// empty clip name switches the matching operation off. On its own it keeps the idle clip going.
#include <string>

#include "engine/core/Reflection.h"

class Animation;
class AudioSource;
class ScriptWeapon;

class WeaponScriptAnimations : public Behaviour {
 public:
  std::string drawAnim, drawReturnAnim, fireAnim, reloadAnim, fireEmptyAnim, idleAnim;
  std::string idleLoadedAnim;  // a launcher's idle with no reserve left
  std::string startReload = "StartReload";
  std::string insertBullet = "Insert";
  std::string endReload = "AfterReload";
  float drawAnimSpeed = 1.0f;
  float drawReturnSpeed = 2.0f;
  float reloadAnimSpeed = 1.0f;
  std::string fireSound, drawSound, reloadSound, outOfAmmo, SGinsert, SGpump, audioShellEject;
  Ref<SceneObject> soundGO;
  Ref<ScriptWeapon> weaponScript;

  void Awake() override;
  void Update() override;

  void PlayFireAnimSemi();
  void PlayFireAnimAuto();
  void PlayOutOfAmmo();
  // A one-shot sound object at the point, pitched with the game's time scale.
  AudioSource* PlayAudioClip(const std::string& clip, const Vec3& position, float volume);
  void PlayAudioEject();
  void DrawWeapon();
  void PutDownWeapon();
  void QuickPutDownWeapon();
  void ReloadWeapon();
  void ReloadStart();
  void InsertBullet();
  Routine ReloadStop();
  void ResetReloading();
  void ReturnReloading();

  static void Reflect(ClassBuilder<WeaponScriptAnimations>& c);

 private:
  Animation* Clips() const;
  AudioSource* Source() const;
  AudioSource* ReloadSource() const;
  bool IsLauncher() const;
};
