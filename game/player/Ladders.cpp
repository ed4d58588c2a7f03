/*
 * Turns contact with ladder triggers into climbing. Entering a trigger latches the climber, which
 * copies the ladder's climb vector and tells the player controller through OnLadder. LadderUpdate
 * then mixes climb and walking input into `ladderMovement` and moves the character controller by
 * it. Leaving the trigger hands the last such movement to OffLadder, while a jump goes through
 * JumpOffLadder instead.
 */
#include "game/player/Ladders.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "game/core/OneShotSound.h"
#include "game/core/Vocabulary.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerRig.h"

namespace {
const Name kHorizontal("Horizontal");
const Name kVertical("Vertical");
const Name kJump("Jump");
}  // namespace

void LadderEntity::Awake() {
  // LadderUpdate normalises this, so only the direction counts there: a trigger 4 units tall gives
  // (0, 4, 0), climbed as (0, 1, 0).
  if (auto* collider = Owner().GetBehaviour<Collider>())
    climbDirection = Vec3(0.0f, collider->GetBounds().Size().y, 0.0f);
}

void LadderEntity::Reflect(ClassBuilder<LadderEntity>& c) {
  c.Field<&LadderEntity::climbDirection>("climbDirection");
}

// ---------------------------------------------------------------------------------------

void LadderUse::Awake() {
  if (!mainCamera) mainCamera = FindTaggedNear(Owner(), Tags::MainCamera);
  if (!controller) controller = Owner().GetBehaviour<CharacterController>();
  if (!controllerScript) controllerScript = Owner().GetBehaviour<PlayerController>();
}

void LadderUse::OnTriggerEnter(Collider& other) {
  // Not latching while jump is held keeps a player who has just jumped off from being caught again
  // by a trigger they enter on the way.
  if (Input::GetButton(kJump) || !other.Owner().CompareTag(Tags::Ladder)) return;
  auto* ladder = other.Owner().GetBehaviour<LadderEntity>();
  PlayerController* player = controllerScript.Get();
  if (!ladder || !player) return;
  const Vec3 position = GetTransform().Position();
  // Picked before LatchLadder calls OnLadder, so the sound goes by the state the player arrived
  // in.
  if (player->ladderState == 3)
    PlayClimbSounds(OnLaddersImpact, position, 1.0f);
  else if (!player->grounded && player->ladderState == 0)
    PlayClimbSounds(OnLaddersImpact, position, 0.3f);
  LatchLadder(*ladder);
}

void LadderUse::OnTriggerExit(Collider& other) {
  if (other.Owner().CompareTag(Tags::Ladder)) UnlatchLadder();
}

void LadderUse::LatchLadder(LadderEntity& ladder) {
  currentLadder = &ladder;
  climbDirection = ladder.ClimbDirection();
  if (controllerScript) controllerScript->OnLadder();
}

void LadderUse::UnlatchLadder() {
  currentLadder.Reset();
  if (controllerScript) controllerScript->OffLadder(ladderMovement);
}

void LadderUse::LadderUpdate() {
  Transform& body = GetTransform();
  if (Input::GetButton(kJump) && currentLadder) {
    // Only facing away from the rungs: the ladder's forward points out from its wall.
    float yaw =
        Math::DeltaAngle(body.EulerAngles().y, currentLadder->GetTransform().EulerAngles().y);
    // With the ladder at yaw 0, a player at yaw 180 faces the rungs and stays latched; one at yaw
    // 30 jumps.
    if (yaw >= -90.0f && yaw <= 90.0f) JumpUnlatchLadder();
  }
  const float v = Input::GetAxis(kVertical);
  const float h = Input::GetAxis(kHorizontal);
  // The default -0.4 is a view about 24 degrees below the horizon.
  const bool lookingDown = mainCamera && mainCamera->transform.Forward().y <= climbDownThreshold;
  Vec3 climb = Math::Normalized(climbDirection) * v * (lookingDown ? -1.0f : 1.0f);
  lateralMove = body.TransformDirection(Vec3(h, 0.0f, v));
  // Forward input counts both as climb and as a push along the body's facing: v = 1 with a level
  // view, speed 6 and a 0.02 s frame moves 0.12 up and 0.12 forward.
  ladderMovement = climb + lateralMove;
  if (controller) controller->Move(ladderMovement * climbSpeed * Time::DeltaTime());
}

void LadderUse::JumpUnlatchLadder() {
  PlayClimbSounds(jumpfromLadders, GetTransform().Position(), 1.0f);
  if (PlayerController* player = controllerScript.Get()) {
    player->JumpOffLadder();
    // Runs the controller's step at once, after JumpOffLadder, instead of waiting for its next
    // turn.
    player->Update();
  }
  currentLadder.Reset();
}

void LadderUse::PlayClimbSounds(const std::string& clip, const Vec3& position, float volume) {
  PlayOneShotSound(clip, position, volume, 1.0f);
}

void LadderUse::Reflect(ClassBuilder<LadderUse>& c) {
  c.Field<&LadderUse::climbSpeed>("climbSpeed")
      .Field<&LadderUse::climbDownThreshold>("climbDownThreshold")
      .Field<&LadderUse::climbDirection>("climbDirection")
      .Field<&LadderUse::lateralMove>("lateralMove")
      .Field<&LadderUse::ladderMovement>("ladderMovement")
      .Field<&LadderUse::currentLadder>("currentLadder")
      .Field<&LadderUse::mainCamera>("mainCamera")
      .Field<&LadderUse::controller>("controller")
      .Field<&LadderUse::controllerScript>("controllerScript")
      .Field<&LadderUse::jumpfromLadders>("jumpfromLadders")
      .Field<&LadderUse::OnLaddersImpact>("OnLaddersImpact")
      .Operation<&LadderUse::UnlatchLadder>("UnlatchLadder")
      .Operation<&LadderUse::LadderUpdate>("LadderUpdate")
      .Operation<&LadderUse::JumpUnlatchLadder>("JumpUnlatchLadder");
}
