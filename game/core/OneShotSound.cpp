/*
 * Plays a named clip at a point, ignoring empty names; the second variant passes the time scale as
 * pitch, so half speed gives 0.5.
 */
#include "game/core/OneShotSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

void PlayOneShotSound(std::string_view clip, const Vec3& position, float volume, float pitch) {
  if (clip.empty()) return;
  Audio::PlayClipAtPoint(clip, position, volume, pitch);
}

void PlayOneShotSoundAtTimeScale(std::string_view clip, const Vec3& position, float volume) {
  PlayOneShotSound(clip, position, volume, Time::TimeScale());
}
