/*
 * Places the camera once the frame's movement is done. LateUpdate turns mouse input into an orbit,
 * chooses a pivot and wanted offsets from what the character is doing, and eases the stored
 * distance and shoulder towards them. ClearDistance then shortens the path twice, first sideways
 * to the shoulder and then backwards from there. The shortened lengths are not stored, so the
 * camera moves out again as soon as an obstacle is gone.
 */
#include "game/thirdperson/ThirdPersonCamera.h"

#include <array>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/core/Vocabulary.h"
#include "game/thirdperson/CharacterControl.h"

namespace {
const Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"};

// How far a sphere travels from `from` along `direction` before it meets something that is
// not part of the character or what the character rides.
float ClearDistance(const Vec3& from, const Vec3& direction, float length, float radius,
                    Transform& ignore) {
  RaycastHit hit;
  Vec3 origin = from;
  float travelled = 0.0f;
  // A few sweeps, each starting past the last thing that belonged to the character.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (!Physics::SphereCast(origin, radius, direction, hit, length - travelled,
                             Physics::kDefaultRaycastLayers, QueryTriggers::Ignore))
      return length;
    // Compares against the root, so any part of the character's or car's hierarchy is passed over.
    if (!hit.object->transform.IsChildOf(ignore.Root())) return travelled + hit.distance;
    // Moves the next start beyond the part just hit. With a radius of 0.25 and a hit at 0.4 it
    // advances 0.9, leaving 2.7 of a 3.6 sweep.
    float skip = hit.distance + radius * 2.0f;
    travelled += skip;
    origin += direction * skip;
    if (travelled >= length) return length;
  }
  // After four hits on the character's own parts the way is taken as clear.
  return length;
}
}  // namespace

void ThirdPersonCamera::Reflect(ClassBuilder<ThirdPersonCamera>& c) {
  c.Field<&ThirdPersonCamera::character>("character")
      .Field<&ThirdPersonCamera::sensitivity>("sensitivity")
      .Field<&ThirdPersonCamera::yaw>("yaw")
      .Field<&ThirdPersonCamera::pitch>("pitch")
      .Field<&ThirdPersonCamera::minPitch>("minPitch")
      .Field<&ThirdPersonCamera::maxPitch>("maxPitch")
      .Field<&ThirdPersonCamera::pivotHeight>("pivotHeight")
      .Field<&ThirdPersonCamera::distance>("distance")
      .Field<&ThirdPersonCamera::shoulder>("shoulder")
      .Field<&ThirdPersonCamera::aimDistance>("aimDistance")
      .Field<&ThirdPersonCamera::aimShoulder>("aimShoulder")
      .Field<&ThirdPersonCamera::carDistance>("carDistance")
      .Field<&ThirdPersonCamera::carHeight>("carHeight")
      .Field<&ThirdPersonCamera::radius>("radius")
      .Field<&ThirdPersonCamera::followSharpness>("followSharpness");
}

void ThirdPersonCamera::Start() {
  if (!character)
    if (SceneObject* player = World::Current().FindWithTag(Tags::Player))
      character = player->GetBehaviour<CharacterControl>();
  // Starting at the wanted values avoids a visible glide on the first frames.
  currentDistance_ = distance;
  currentShoulder_ = shoulder;
}

void ThirdPersonCamera::LateUpdate() {
  CharacterControl* player = character.Get();
  if (!player) return;
  float dt = Time::DeltaTime();
  yaw += Input::GetAxis(kMouseX) * sensitivity;
  // Subtracted because positive pitch looks down, so pushing the mouse up raises the view.
  pitch = Math::Clamp(pitch - Input::GetAxis(kMouseY) * sensitivity, minPitch, maxPitch);
  Quat orbit = Math::Euler(pitch, yaw, 0.0f);

  Transform& body = player->GetTransform();
  // currCar counts only while driving; without a car object the on-foot view is used.
  SceneObject* car = player->driving ? player->currCar.Get() : nullptr;
  Vec3 pivot;
  float wantedDistance = distance, wantedShoulder = shoulder;
  if (car) {
    pivot = car->transform.Position() + Vec3(0.0f, carHeight, 0.0f);
    wantedDistance = carDistance;
    wantedShoulder = 0.0f;
  } else {
    pivot = body.Position() + Vec3(0.0f, pivotHeight, 0.0f);
    // Gliding is tested first, so it overrides aiming.
    if (player->gliding) {
      wantedDistance = carDistance;  // the wings fill the view from nearer
      wantedShoulder = 0.0f;
    } else if (player->rifleAiming) {
      wantedDistance = aimDistance;
      wantedShoulder = aimShoulder;
    }
  }
  // At 60 frames a second this is 0.2 of the remaining gap. The clamp matters on long frames: 0.1
  // would give 1.2 and overshoot the target.
  float blend = Math::Clamp01(dt * followSharpness);
  currentDistance_ = Math::Lerp(currentDistance_, wantedDistance, blend);
  currentShoulder_ = Math::Lerp(currentShoulder_, wantedShoulder, blend);

  Transform& ignore = car ? car->transform : body;
  Vec3 right = Math::Rotate(orbit, Math::kRight);
  // A wall beside the character shortens this step first, so the backward sweep starts from a
  // point already known to be reachable.
  float side = ClearDistance(pivot, right, currentShoulder_, radius, ignore);
  Vec3 shoulderPoint = pivot + right * side;
  Vec3 back = Math::Rotate(orbit, Math::kBack);
  float clear = ClearDistance(shoulderPoint, back, currentDistance_, radius, ignore);
  Transform& view = GetTransform();
  view.SetPositionAndRotation(shoulderPoint + back * clear, orbit);
}
