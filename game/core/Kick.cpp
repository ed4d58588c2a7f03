/*
 * Turns a pivot a little each frame, checking after every wait that it still exists.
 */
#include "game/core/Kick.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

Routine Kick(Ref<SceneObject> pivot, Vec3 eulerOffset, float duration) {
  if (!pivot) co_return;
  Quat start = pivot->transform.LocalRotation();
  Quat end = start * Math::Euler(eulerOffset);
  // With no duration, the first frame with measurable time completes the turn.
  float rate = duration > 0.0f ? 1.0f / duration : 1e9f;
  float t = 0.0f;
  while (t < 1.0f) {
    t += Time::DeltaTime() * rate;
    if (!pivot) co_return;
    pivot->transform.SetLocalRotation(Math::Slerp(start, end, t));
    co_await NextFrame();
  }
}
