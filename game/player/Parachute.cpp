/*
 * Plays the opening sound, notifies the level and sets the camera's far plane to 700 when the
 * parachute object wakes; parachuteDestroy plays the detach sound, brings the far plane to 150 and
 * removes the object.
 */
#include "game/player/Parachute.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/flow/LevelManager.h"

namespace {
constexpr float kGlideViewDistance = 700.0f;
constexpr float kGroundViewDistance = 150.0f;
const Vec3 kGravity(0.0f, -9.81f, 0.0f);
}  // namespace

void ParachuteScriptNew::Awake() {
  if (auto* source = Owner().GetBehaviour<AudioSource>()) {
    source->SetClip(open);
    source->Play();
  }
  if (LevelManager* level = LevelManager::m_instance.Get()) {
    level->PlayerParashotOpen();
    level->OffHelp();
  }
  if (Camera* camera = Camera::Main()) camera->farClipPlane = kGlideViewDistance;
  // Gravity is shared by the whole physics scene, so this affects more than the parachute.
  Physics::SetGravity(kGravity);
}

void ParachuteScriptNew::parachuteDestroy() {
  if (auto* source = Owner().GetBehaviour<AudioSource>()) {
    source->SetClip(detach);
    source->Play();
  }
  // The 2.5 s delay keeps the object's own audio source alive for the detach sound.
  Owner().GetWorld().Destroy(Owner(), 2.5f);
  if (Camera* camera = Camera::Main()) camera->farClipPlane = kGroundViewDistance;
  Physics::SetGravity(kGravity);
}

void ParachuteScriptNew::Reflect(ClassBuilder<ParachuteScriptNew>& c) {
  c.Field<&ParachuteScriptNew::open>("open")
      .Field<&ParachuteScriptNew::detach>("detach")
      .Operation<&ParachuteScriptNew::parachuteDestroy>("parachuteDestroy");
}
