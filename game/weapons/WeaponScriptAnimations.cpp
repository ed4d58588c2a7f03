/*
 * Turns each moment of a firearm's life into a clip on the owner's Animation and a sound on one of
 * two sources: the owner's own, or the one on soundGO for the magazine reload. The components are
 * looked up again on each call and a missing one is skipped, so a weapon may lack either. Between
 * operations, Update brings the idle clip back once nothing plays. ReloadStart, InsertBullet and
 * ReloadStop form the shell-by-shell reload in that order, while ResetReloading cuts a reload off
 * and ReturnReloading goes back to idle. The weapon script supplies the fire mode, ammunition and
 * reloading state that choose between clips.
 */
#include "game/weapons/WeaponScriptAnimations.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/weapons/ScriptWeapon.h"

namespace {
// The shell-by-shell reload's last clip plays over everything else.
constexpr int kEndReloadLayer = 5;
}  // namespace

Animation* WeaponScriptAnimations::Clips() const {
  return Owner().GetBehaviour<Animation>();
}

AudioSource* WeaponScriptAnimations::Source() const {
  return Owner().GetBehaviour<AudioSource>();
}

// Returns nullptr both when soundGO is unset and when it carries no source; callers test only the
// result.
AudioSource* WeaponScriptAnimations::ReloadSource() const {
  return soundGO ? soundGO->GetBehaviour<AudioSource>() : nullptr;
}

// True only when weaponScript is set, so callers may dereference it after a true answer.
bool WeaponScriptAnimations::IsLauncher() const {
  return weaponScript && weaponScript->typeOfFireMode == FireModeGun::Launcher;
}

void WeaponScriptAnimations::Awake() {
  if (!weaponScript) weaponScript = Owner().GetBehaviour<ScriptWeapon>();
  Animation* clips = Clips();
  if (!clips) return;
  // A looping idle keeps IsPlaying() true, so Update starts it once instead of restarting it at
  // each end. Names left empty or missing from the Animation are passed over.
  for (const std::string* name : {&idleAnim, &idleLoadedAnim})
    if (!name->empty())
      if (AnimationState* state = clips->State(*name)) state->wrapMode = WrapMode::Loop;
  // Only shotguns get the raised layer. It is set before any reload so that endReload covers clips
  // still running on lower layers.
  if (weaponScript && weaponScript->typeOfFireMode == FireModeGun::Shotgun)
    if (AnimationState* state = clips->State(endReload)) state->layer = kEndReloadLayer;
}

void WeaponScriptAnimations::Update() {
  Animation* clips = Clips();
  // Acts only in silence: any clip still playing, idle included, ends the frame here. One-shot
  // clips are thus never cut short by the idle.
  if (idleAnim.empty() || !clips || clips->IsPlaying()) return;
  if (IsLauncher()) {
    // A launcher chooses by its reserve: 3 clips left gives idleAnim, 0 gives idleLoadedAnim. Its
    // reloading flag is not consulted.
    bool reserve = weaponScript->numberOfClips != 0;
    clips->CrossFadeQueued(reserve ? idleAnim : idleLoadedAnim, 0.3f, QueueMode::PlayNow);
  } else if (!(weaponScript && weaponScript->reloading)) {
    // Blocked while reloading, so the short gaps between inserted shells are not filled with the
    // idle clip.
    clips->CrossFadeQueued(idleAnim, 0.8f, QueueMode::PlayNow);
  }
}

// The shot uses the owner's own source, replacing its clip and restarting it, so a new shot cuts
// off the tail of the previous one. An empty fireAnim also silences the shot.
void WeaponScriptAnimations::PlayFireAnimSemi() {
  if (fireAnim.empty()) return;
  if (Animation* clips = Clips()) clips->CrossFadeQueued(fireAnim, 0.1f, QueueMode::PlayNow);
  if (AudioSource* source = Source()) {
    source->SetClip(fireSound);
    source->volume = 1.0f;
    source->Play();
  }
}

void WeaponScriptAnimations::PlayFireAnimAuto() {
  if (fireAnim.empty()) return;
  if (Animation* clips = Clips()) {
    // At a high rate of fire the last shot's clip may still be running; rewinding makes every shot
    // start from its first frame.
    clips->Rewind(fireAnim);
    clips->Play(fireAnim);
  }
  // Each shot gets its own sound object, so the sounds of rapid shots overlap instead of cutting
  // each other off.
  PlayAudioClip(fireSound, GetTransform().Position(), 1.0f);
}

void WeaponScriptAnimations::PlayOutOfAmmo() {
  Animation* clips = Clips();
  // Waits for the last shot's clip to finish, so the empty click neither interrupts it nor sounds
  // over it.
  if (fireEmptyAnim.empty() || (clips && clips->IsPlaying(fireAnim))) return;
  PlayAudioClip(outOfAmmo, GetTransform().Position(), 1.0f);
  if (clips) {
    clips->Rewind(fireEmptyAnim);
    clips->Play(fireEmptyAnim);
  }
}

AudioSource* WeaponScriptAnimations::PlayAudioClip(const std::string& clip, const Vec3& position,
                                                   float volume) {
  // Returns nullptr for an empty clip name, so a caller that uses the result must check it.
  if (clip.empty()) return nullptr;
  return Audio::PlayClipAtPoint(clip, position, volume, Time::TimeScale());
}

void WeaponScriptAnimations::PlayAudioEject() {
  if (AudioSource* source = Source(); source && !audioShellEject.empty())
    source->PlayOneShot(audioShellEject, 1.0f);
}

void WeaponScriptAnimations::DrawWeapon() {
  if (drawAnim.empty()) return;
  // A reload interrupted by a weapon switch may still be sounding on soundGO; it is silenced
  // before the draw.
  if (AudioSource* reload = ReloadSource()) reload->Stop();
  if (AudioSource* source = Source(); source && !drawSound.empty())
    source->PlayOneShot(drawSound, 0.7f);
  if (Animation* clips = Clips()) {
    // Play alone would not restart a clip already running, so the stop makes a repeated draw begin
    // at its start.
    clips->Stop(drawAnim);
    if (AnimationState* state = clips->State(drawAnim)) state->speed = drawAnimSpeed;
    clips->Play(drawAnim);
  }
}

void WeaponScriptAnimations::PutDownWeapon() {
  if (drawReturnAnim.empty()) return;
  if (AudioSource* source = Source(); source && !drawSound.empty())
    source->PlayOneShot(drawSound, 0.7f);
  if (Animation* clips = Clips()) {
    // The speed is set on every call because QuickPutDownWeapon leaves the same clip state at
    // twice the rate.
    if (AnimationState* state = clips->State(drawReturnAnim)) state->speed = drawReturnSpeed;
    clips->Play(drawReturnAnim);
  }
}

// The hurried put-away: no sound, a cross-fade from the current clip, and double speed. With
// drawReturnSpeed at 2 the clip runs at 4.
void WeaponScriptAnimations::QuickPutDownWeapon() {
  if (drawReturnAnim.empty()) return;
  if (Animation* clips = Clips()) {
    if (AnimationState* state = clips->State(drawReturnAnim)) state->speed = drawReturnSpeed * 2.0f;
    clips->CrossFade(drawReturnAnim);
  }
}

// The sound goes to soundGO's source so that DrawWeapon or a reset can stop it without touching
// the shot's source. An empty reloadAnim skips the sound too.
void WeaponScriptAnimations::ReloadWeapon() {
  if (reloadAnim.empty()) return;
  if (AudioSource* reload = ReloadSource()) {
    reload->SetClip(reloadSound);
    reload->volume = 1.0f;
    reload->Play();
  }
  if (Animation* clips = Clips()) {
    if (AnimationState* state = clips->State(reloadAnim)) state->speed = reloadAnimSpeed;
    clips->Play(reloadAnim);
  }
}

void WeaponScriptAnimations::ReloadStart() {
  if (Animation* clips = Clips()) {
    clips->Rewind(startReload);
    clips->Play(startReload);
  }
}

void WeaponScriptAnimations::InsertBullet() {
  if (Animation* clips = Clips()) {
    // Called once per shell: the rewind and PlayNow restart the clip even if the previous shell's
    // has not ended.
    clips->Rewind(insertBullet);
    clips->PlayQueued(insertBullet, QueueMode::PlayNow);
  }
  if (AudioSource* source = Source(); source && !SGinsert.empty())
    source->PlayOneShot(SGinsert, 1.0f);
}

// A routine, since the pump sound comes 0.2 seconds after the closing clip starts at double speed.
// The source is looked up after the wait, not held across it.
Routine WeaponScriptAnimations::ReloadStop() {
  if (Animation* clips = Clips()) {
    if (AnimationState* state = clips->State(endReload)) state->speed = 2.0f;
    clips->Play(endReload);
  }
  co_await Wait(0.2f);
  if (AudioSource* source = Source()) {
    source->SetClip(SGpump);
    source->volume = 1.0f;
    source->Play();
  }
}

// Stops everything and rewinds the two shell clips, so the next reload starts them from the first
// frame. No idle is started here; Update does that once its conditions allow.
void WeaponScriptAnimations::ResetReloading() {
  if (AudioSource* source = Source()) source->Stop();
  if (AudioSource* reload = ReloadSource()) reload->Stop();
  if (Animation* clips = Clips()) {
    clips->Stop();
    clips->Rewind(insertBullet);
    clips->Rewind(startReload);
  }
}

void WeaponScriptAnimations::ReturnReloading() {
  if (idleAnim.empty()) return;
  Animation* clips = Clips();
  AudioSource* source = Source();
  AudioSource* reload = ReloadSource();
  auto stopBoth = [&] {
    if (source) source->Stop();
    if (reload) reload->Stop();
  };
  if (IsLauncher()) {
    // Here the loaded rounds decide, not the reserve as in Update: any round left gives idleAnim,
    // none gives a slower half-second fade to idleLoadedAnim.
    if (weaponScript->bulletsLeft != 0) {
      if (clips) clips->CrossFadeQueued(idleAnim, 0.01f, QueueMode::PlayNow);
      if (source) source->Stop();
      if (clips) clips->Play(idleAnim);
    } else if (clips) {
      clips->CrossFadeQueued(idleLoadedAnim, 0.5f, QueueMode::PlayNow);
    }
    stopBoth();
  } else if (weaponScript && weaponScript->typeOfFireMode == FireModeGun::Shotgun) {
    // A shotgun snaps straight to idle; the other non-launcher modes blend over 0.2 seconds.
    stopBoth();
    if (clips) clips->Play(idleAnim);
  } else {
    if (clips) clips->CrossFade(idleAnim, 0.2f);
    stopBoth();
  }
}

// Registers the clip names, speeds, sounds and references as fields and the public moments as
// operations. The private lookups stay unregistered.
void WeaponScriptAnimations::Reflect(ClassBuilder<WeaponScriptAnimations>& c) {
  c.Field<&WeaponScriptAnimations::drawAnim>("drawAnim")
      .Field<&WeaponScriptAnimations::drawReturnAnim>("drawReturnAnim")
      .Field<&WeaponScriptAnimations::fireAnim>("fireAnim")
      .Field<&WeaponScriptAnimations::reloadAnim>("reloadAnim")
      .Field<&WeaponScriptAnimations::fireEmptyAnim>("fireEmptyAnim")
      .Field<&WeaponScriptAnimations::idleAnim>("idleAnim")
      .Field<&WeaponScriptAnimations::idleLoadedAnim>("idleLoadedAnim")
      .Field<&WeaponScriptAnimations::startReload>("startReload")
      .Field<&WeaponScriptAnimations::insertBullet>("insertBullet")
      .Field<&WeaponScriptAnimations::endReload>("endReload")
      .Field<&WeaponScriptAnimations::drawAnimSpeed>("drawAnimSpeed")
      .Field<&WeaponScriptAnimations::drawReturnSpeed>("drawReturnSpeed")
      .Field<&WeaponScriptAnimations::reloadAnimSpeed>("reloadAnimSpeed")
      .Field<&WeaponScriptAnimations::fireSound>("fireSound")
      .Field<&WeaponScriptAnimations::drawSound>("drawSound")
      .Field<&WeaponScriptAnimations::reloadSound>("reloadSound")
      .Field<&WeaponScriptAnimations::outOfAmmo>("outOfAmmo")
      .Field<&WeaponScriptAnimations::SGinsert>("SGinsert")
      .Field<&WeaponScriptAnimations::SGpump>("SGpump")
      .Field<&WeaponScriptAnimations::audioShellEject>("audioShellEject")
      .Field<&WeaponScriptAnimations::soundGO>("soundGO")
      .Field<&WeaponScriptAnimations::weaponScript>("weaponScript")
      .Operation<&WeaponScriptAnimations::PlayFireAnimSemi>("PlayFireAnimSemi")
      .Operation<&WeaponScriptAnimations::PlayFireAnimAuto>("PlayFireAnimAuto")
      .Operation<&WeaponScriptAnimations::PlayOutOfAmmo>("PlayOutOfAmmo")
      .Operation<&WeaponScriptAnimations::PlayAudioEject>("PlayAudioEject")
      .Operation<&WeaponScriptAnimations::DrawWeapon>("DrawWeapon")
      .Operation<&WeaponScriptAnimations::PutDownWeapon>("PutDownWeapon")
      .Operation<&WeaponScriptAnimations::QuickPutDownWeapon>("QuickPutDownWeapon")
      .Operation<&WeaponScriptAnimations::ReloadWeapon>("ReloadWeapon")
      .Operation<&WeaponScriptAnimations::ReloadStart>("ReloadStart")
      .Operation<&WeaponScriptAnimations::InsertBullet>("InsertBullet")
      .Operation<&WeaponScriptAnimations::ReloadStop>("ReloadStop")
      .Operation<&WeaponScriptAnimations::ResetReloading>("ResetReloading")
      .Operation<&WeaponScriptAnimations::ReturnReloading>("ReturnReloading");
}
