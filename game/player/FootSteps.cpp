/*
 * Turns the capsule's contacts into footstep sounds. Each contact refreshes the remembered
 * surface, and if the player is grounded, moving and ready, Step plays a random clip and closes
 * the `step` gate until Update finds that the gait's delay has passed. JumpLand reads the same
 * remembered surface but leaves the gate alone. The clip lists are resolved in Awake, which has to
 * run before anything can sound.
 */
#include "game/player/FootSteps.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Terrain.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/player/PlayerController.h"

namespace {
// A contact whose normal points up at least this much is the floor, not a wall.
constexpr float kFloorNormal = 0.8f;
constexpr float kStandingStill = 0.5f;
constexpr float kLandingGap = 0.1f;

using Surface = FootStepsController::Surface;
using Gait = FootStepsController::Gait;

// Volume of a step by surface and gait; a negative volume plays the crouch form on the feet's
// own source at audioVolumeCrouch.
float StepVolume(Surface surface, Gait gait) {
  constexpr float kOwnSource = -1.0f;
  //                                crouch      walk  run
  constexpr float table[5][3] = {{0.0f, 0.0f, 0.0f},
                                 {0.1f, 0.4f, 0.6f},         // concrete
                                 {kOwnSource, 0.3f, 0.6f},   // wood
                                 {kOwnSource, 0.4f, 0.8f},   // dirt
                                 {kOwnSource, 0.3f, 0.6f}};  // grass
  return table[int(surface)][int(gait) - 1];
}
}  // namespace

Surface FootStepsController::SurfaceOf(bool terrain, int index, Name tag) {
  if (terrain) {
    switch (index) {
      case 0:
        return Surface::Concrete;
      case 1:
        return Surface::Grass;
      case 2:
        return Surface::Dirt;
      default:
        return Surface::None;
    }
  }
  // Untagged objects count as concrete, so plain scenery still sounds; a tag not listed here is
  // silent.
  if (tag == Tags::Untagged || tag == Tags::Concrete) return Surface::Concrete;
  if (tag == Tags::Wood) return Surface::Wood;
  if (tag == Tags::Dirt) return Surface::Dirt;
  if (tag == Tags::Grass) return Surface::Grass;
  return Surface::None;
}

// With the default bounds a speed of 2 is crouch pace, 5 a walk and 9 a run. The gait comes from
// speed alone, so a slow upright walk also counts as Crouch.
Gait FootStepsController::GaitOf(float speed) const {
  if (speed > kStandingStill && speed < minWalkSpeed) return Gait::Crouch;
  if (speed > minWalkSpeed && speed < maxWalkSpeed) return Gait::Walk;
  if (speed > maxWalkSpeed) return Gait::Run;
  return Gait::None;
}

void FootStepsController::Awake() {
  if (!controller) controller = Owner().GetBehaviour<CharacterController>();
  if (!controllerScript) controllerScript = Owner().GetBehaviour<PlayerController>();
  // The order must match the Surface enum, since the index serves both lists. Slot 0 is None and
  // is skipped by the loop, so its clip list stays empty.
  const std::vector<std::string>* names[5] = {nullptr, &concrete, &wood, &dirt, &grass};
  for (int surface = 1; surface < 5; ++surface) {
    clips_[surface].clear();
    for (const std::string& name : *names[surface])
      if (const AudioClip* clip = Audio::FindClip(name)) clips_[surface].push_back(clip);
  }
}

void FootStepsController::OnEnable() {
  // Opens the gate at once, so a delay pending from before the object was disabled does not hold
  // back the first step.
  step = true;
}

void FootStepsController::Update() {
  if (!step && Time::GameTimeExact() >= nextStepAt_) step = true;
}

void FootStepsController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  if (!controller || !hit.collider) return;
  const float speed = Math::Magnitude(controller->Velocity());
  const SceneObject& touched = hit.collider->Owner();
  // The surface is recorded before the checks for ground and readiness below, so contacts between
  // steps keep it fresh for JumpLand.
  curMat = touched.tag;
  if (controllerScript && controllerScript->state == PlayerController::kProne) return;
  if (touched.name == ObjectNames::Terrain) {
    const Terrain* terrain = Terrain::Active();
    // The terrain blends several layers, so the one under the player's position decides. Without
    // an active terrain the index falls back to 0, which sounds as concrete.
    surfaceIndex = terrain ? terrain->GetMainTexture(GetTransform().Position()) : 0;
    onTerrain = true;
  } else {
    onTerrain = false;
  }
  // A normal of 0.8 corresponds to a slope of about 37 degrees; steeper contacts make no step.
  if (!controller->IsGrounded() || !step || hit.normal.y <= kFloorNormal) return;
  const Surface surface = SurfaceOf(onTerrain, surfaceIndex, curMat);
  const Gait gait = GaitOf(speed);
  if (surface != Surface::None && gait != Gait::None) Step(surface, gait);
}

// Closes the gate and sets the timer before looking for a clip, so a surface without clips waits
// out the same delay instead of searching again on the next contact. It does not test `step`
// itself: a direct caller plays at once and restarts the delay.
void FootStepsController::Step(Surface surface, Gait gait) {
  step = false;
  const float length = gait == Gait::Crouch ? audioStepLengthCrouch
                       : gait == Gait::Walk ? audioStepLengthWalk
                                            : audioStepLengthRun;
  nextStepAt_ = Time::GameTimeExact() + double(length);
  const AudioClip* clip = RandomClip(surface);
  AudioSource* source = FeetSource();
  if (!clip || !source) return;
  ++stepsPlayed;
  const float volume = StepVolume(surface, gait);
  // The negative mark from StepVolume selects this form: the clip becomes the source's own and
  // plays at the adjustable audioVolumeCrouch instead of a table value.
  if (volume < 0.0f) {
    source->SetClip(clip);
    source->volume = audioVolumeCrouch;
    source->Play();
  } else {
    source->PlayOneShot(clip, volume);
  }
}

// The surface is fixed before the wait, so both thuds match even if the player has moved on to
// another one. Only concrete known by its tag is softened to 0.8; the terrain's concrete layer
// plays at 1.
Routine FootStepsController::JumpLand() {
  const Surface surface = SurfaceOf(onTerrain, surfaceIndex, curMat);
  if (surface == Surface::None) co_return;
  const float volume = surface == Surface::Concrete && !onTerrain ? 0.8f : 1.0f;
  for (int thud = 0; thud < 2; ++thud) {
    if (thud) co_await Wait(kLandingGap);
    // Looked up again for each thud, because the feet object may be gone after the wait; the clip
    // is a fresh draw too.
    AudioSource* source = FeetSource();
    const AudioClip* clip = RandomClip(surface);
    if (!source || !clip) co_return;
    source->PlayOneShot(clip, volume);
    ++stepsPlayed;
  }
}

// This and the eleven methods below fix one surface and gait each and are registered as
// operations, so they can be started by name. They skip the contact checks for ground, speed and
// readiness.
void FootStepsController::CrouchOnConcrete() {
  Step(Surface::Concrete, Gait::Crouch);
}
void FootStepsController::WalkOnConcrete() {
  Step(Surface::Concrete, Gait::Walk);
}
void FootStepsController::RunOnConcrete() {
  Step(Surface::Concrete, Gait::Run);
}
void FootStepsController::CrouchOnWood() {
  Step(Surface::Wood, Gait::Crouch);
}
void FootStepsController::WalkOnWood() {
  Step(Surface::Wood, Gait::Walk);
}
void FootStepsController::RunOnWood() {
  Step(Surface::Wood, Gait::Run);
}
void FootStepsController::CrouchOnDirt() {
  Step(Surface::Dirt, Gait::Crouch);
}
void FootStepsController::WalkOnDirt() {
  Step(Surface::Dirt, Gait::Walk);
}
void FootStepsController::RunOnDirt() {
  Step(Surface::Dirt, Gait::Run);
}
void FootStepsController::CrouchOnGrass() {
  Step(Surface::Grass, Gait::Crouch);
}
void FootStepsController::WalkOnGrass() {
  Step(Surface::Grass, Gait::Walk);
}
void FootStepsController::RunOnGrass() {
  Step(Surface::Grass, Gait::Run);
}

// Sounds at the given position rather than on the feet's source, and touches neither the step gate
// nor stepsPlayed.
void FootStepsController::PlayClimbSounds(const std::string& clip, const Vec3& position,
                                          float volume) {
  PlayOneShotSound(clip, position, volume, 1.0f);
}

const std::vector<const AudioClip*>& FootStepsController::ClipsOf(Surface surface) const {
  return clips_[int(surface)];
}

// Null for a surface without clips, None included. The upper bound of the integer draw is
// exclusive, which keeps the index in range; the same clip may come up twice running.
const AudioClip* FootStepsController::RandomClip(Surface surface) const {
  const auto& clips = ClipsOf(surface);
  if (clips.empty()) return nullptr;
  return clips[size_t(Random::Range(0, int(clips.size())))];
}

AudioSource* FootStepsController::FeetSource() const {
  return soundsGO ? soundsGO->GetBehaviour<AudioSource>() : nullptr;
}

// clips_ is left out because Awake rebuilds it from the four name lists. The operation name
// "JumpLand" is the one HealthControllerPlayer sends on landing, so the two strings must change
// together.
void FootStepsController::Reflect(ClassBuilder<FootStepsController>& c) {
  c.Field<&FootStepsController::concrete>("concrete")
      .Field<&FootStepsController::wood>("wood")
      .Field<&FootStepsController::dirt>("dirt")
      .Field<&FootStepsController::grass>("grass")
      .Field<&FootStepsController::audioStepLengthCrouch>("audioStepLengthCrouch")
      .Field<&FootStepsController::audioStepLengthWalk>("audioStepLengthWalk")
      .Field<&FootStepsController::audioStepLengthRun>("audioStepLengthRun")
      .Field<&FootStepsController::minWalkSpeed>("minWalkSpeed")
      .Field<&FootStepsController::maxWalkSpeed>("maxWalkSpeed")
      .Field<&FootStepsController::audioVolumeCrouch>("audioVolumeCrouch")
      .Field<&FootStepsController::step>("step")
      .Field<&FootStepsController::soundsGO>("soundsGO")
      .Field<&FootStepsController::controller>("controller")
      .Field<&FootStepsController::controllerScript>("controllerScript")
      .Field<&FootStepsController::curMat>("curMat")
      .Field<&FootStepsController::surfaceIndex>("surfaceIndex")
      .Field<&FootStepsController::onTerrain>("onTerrain")
      .Field<&FootStepsController::stepsPlayed>("stepsPlayed")
      .Operation<&FootStepsController::JumpLand>("JumpLand")
      .Operation<&FootStepsController::CrouchOnConcrete>("CrouchOnConcrete")
      .Operation<&FootStepsController::WalkOnConcrete>("WalkOnConcrete")
      .Operation<&FootStepsController::RunOnConcrete>("RunOnConcrete")
      .Operation<&FootStepsController::CrouchOnWood>("CrouchOnWood")
      .Operation<&FootStepsController::WalkOnWood>("WalkOnWood")
      .Operation<&FootStepsController::RunOnWood>("RunOnWood")
      .Operation<&FootStepsController::CrouchOnDirt>("CrouchOnDirt")
      .Operation<&FootStepsController::WalkOnDirt>("WalkOnDirt")
      .Operation<&FootStepsController::RunOnDirt>("RunOnDirt")
      .Operation<&FootStepsController::CrouchOnGrass>("CrouchOnGrass")
      .Operation<&FootStepsController::WalkOnGrass>("WalkOnGrass")
      .Operation<&FootStepsController::RunOnGrass>("RunOnGrass");
}
