/*
 * Turns mouse movement into view rotation. The main look adds input to stored angles, limits them
 * and normally rebuilds the rotation from the one saved in Awake, so rounding errors do not pile
 * up in the transform. Each frame it picks sensitivity and limits by stance, turns the view,
 * copies the first camera's rotation to the secondary ones, and last holds or fades the recoil.
 * The plainer look borrows its ClampAngle, while the free-look camera works on Euler angles and
 * turns only with a button held.
 */
#include "game/player/ViewControl.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/PlayerController.h"
#include "game/ui/HUDManager.h"

namespace {
const Name kMouseX("Mouse X");
const Name kMouseY("Mouse Y");
const Name kU("U");
// The HUD's own default, for rigs without a HUD.
constexpr float kDefaultSensitivity = 2.0f;
constexpr float kDefaultFieldOfView = 60.0f;

// Keeps physics from turning an object whose rotation the look code sets.
void FreezeRotation(SceneObject& object) {
  if (auto* body = object.GetBehaviour<Rigidbody>()) body->freezeRotation = true;
}
}  // namespace

float MouseLookNew::ClampAngle(float angle, float min, float max) {
  // 361 becomes 1, so with limits of -360 and 360 the yaw can go round and round. -95 against -90
  // to 85 stops at -90.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Math::Clamp(angle, min, max);
}

void MouseLookNew::Awake() {
  FreezeRotation(Owner());
  if (!HUD)
    if (const ClassInfo* hud = ClassTag<HUDManager>::info)
      HUD = static_cast<HUDManager*>(Owner().GetWorld().FindFirst(*hud));
  // The zero point for both angles, so it must be taken before the first turn.
  originalRotation = GetTransform().LocalRotation();
}

void MouseLookNew::Update() {
  const float dt = Time::DeltaTime();
  const float timeScale = Time::TimeScale();
  const bool prone = controllerScript && controllerScript->state == PlayerController::kProne;
  const float base = HUD ? HUD->sensitivity : kDefaultSensitivity;
  if (prone) {
    // Follows the time scale, so slow motion slows the view and a pause stops the mouse: base 2 at
    // scale 0.3 gives 0.6 standing and 0.3 prone.
    sensitivity = base * 0.5f * timeScale;
    minimumY = proneMinimumY;
    maximumY = proneMaximumY;
  } else {
    sensitivity = base * timeScale;
    minimumY = normalMinimumY;
    maximumY = normalMaximumY;
  }
  const float fieldOfView = FirstCamera ? FirstCamera->fieldOfView : kDefaultFieldOfView;
  // A kick in progress when the game is paused must not go on turning the view frame by frame.
  const float recoil = timeScale > 0.0f ? 1.0f : 0.0f;
  Transform& view = GetTransform();
  switch (axes) {
    case RotationAxes::MouseX:
      // A narrower field of view turns less, which steadies a zoomed camera: input 1 at
      // sensitivity 2 gives 4 degrees at 60, but 2 at 30. Pitch divides by 60 below and so turns
      // half as far.
      rotationX += Input::GetAxis(kMouseX) * sensitivity / 30.0f * fieldOfView + offsetX * recoil;
      rotationX = ClampAngle(rotationX, minimumX, maximumX);
      view.SetLocalRotation(originalRotation * Math::AngleAxis(rotationX, Math::kUp));
      break;
    case RotationAxes::MouseY:
      LookUpDown(prone,
                 Input::GetAxis(kMouseY) * sensitivity / 60.0f * fieldOfView + offsetY * recoil);
      break;
    case RotationAxes::MouseXAndY:
      // Here the offsets are added to the field of view, so they act only while the mouse moves.
      rotationX += Input::GetAxis(kMouseX) * sensitivity / 30.0f * (fieldOfView + offsetX);
      rotationY += Input::GetAxis(kMouseY) * sensitivity / 30.0f * (fieldOfView + offsetY);
      rotationX = ClampAngle(rotationX, minimumX, maximumX);
      rotationY = ClampAngle(rotationY, minimumY, maximumY);
      // Yaw is applied first, so the pitch axis turns with it and the view gains no roll.
      view.SetLocalRotation(originalRotation * Math::AngleAxis(rotationX, Math::kUp) *
                            Math::AngleAxis(rotationY, Math::kLeft));
      break;
  }
  if (FirstCamera)
    for (const Ref<Camera>& copy : SecondCamera)
      if (copy) copy->GetTransform().SetLocalRotation(FirstCamera->GetTransform().LocalRotation());

  if (kickTime >= 0.0f) {
    kickTime -= dt;
  } else {
    // Critically damped towards 0 with the frame time as smoothing time, the offset itself
    // serving as the starting velocity.
    const float decay = (3.0f + dt) / 6.8f;
    // At 60 frames a second the factor is about 0.44: an offset of 2 falls to 0.89, then 0.39.
    offsetY *= decay;
    offsetX *= decay;
  }
}

void MouseLookNew::LookUpDown(bool prone, float look) {
  Transform& view = GetTransform();
  const float dt = Time::DeltaTime();
  // Mouse input is ignored while easing. The target of 35 up lies inside the default limit of 40,
  // so the pitch crosses the limit and the last branch takes over.
  if (prone && rotationY > proneMaximumY) {
    // Gone prone while looking far up: ease back down instead of snapping to the limit.
    view.SetLocalRotation(
        Math::Slerp(view.LocalRotation(), Math::Euler(-35.0f, 0.0f, 0.0f), dt * 5));
    // Looking up, the Euler angle counts down from 360: 50 up reads as 310, and 360 - 310 = 50.
    rotationY = 360.0f - view.EulerAngles().x;
  } else if (prone && rotationY < proneMinimumY) {
    view.SetLocalRotation(
        Math::Slerp(view.LocalRotation(), Math::Euler(15.0f, 0.0f, 0.0f), dt * 4));
    // Looking down it is the plain angle: 25 down reads as 25 and becomes -25.
    rotationY = -view.EulerAngles().x;
  } else {
    rotationY += look;
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    view.SetLocalRotation(originalRotation * Math::AngleAxis(rotationY, Math::kLeft));
  }
}

void MouseLookNew::Reflect(ClassBuilder<MouseLookNew>& c) {
  c.Field<&MouseLookNew::axes>("axes")
      .Field<&MouseLookNew::sensitivity>("sensitivity")
      .Field<&MouseLookNew::minimumX>("minimumX")
      .Field<&MouseLookNew::maximumX>("maximumX")
      .Field<&MouseLookNew::minimumY>("minimumY")
      .Field<&MouseLookNew::maximumY>("maximumY")
      .Field<&MouseLookNew::normalMinimumY>("normalMinimumY")
      .Field<&MouseLookNew::normalMaximumY>("normalMaximumY")
      .Field<&MouseLookNew::proneMinimumY>("proneMinimumY")
      .Field<&MouseLookNew::proneMaximumY>("proneMaximumY")
      .Field<&MouseLookNew::rotationX>("rotationX")
      .Field<&MouseLookNew::rotationY>("rotationY")
      .Field<&MouseLookNew::offsetX>("offsetX")
      .Field<&MouseLookNew::offsetY>("offsetY")
      .Field<&MouseLookNew::kickTime>("kickTime")
      .Field<&MouseLookNew::FirstCamera>("FirstCamera")
      .Field<&MouseLookNew::SecondCamera>("SecondCamera")
      .Field<&MouseLookNew::HUD>("HUD")
      .Field<&MouseLookNew::controllerScript>("controllerScript")
      .Field<&MouseLookNew::originalRotation>("originalRotation");
}

// ---------------------------------------------------------------------------------------

void JSmouseLookNew::Awake() {
  FreezeRotation(Owner());
  originalRotation = GetTransform().LocalRotation();
}

void JSmouseLookNew::Update() {
  Transform& view = GetTransform();
  switch (axes) {
    case RotationAxes2::MouseX:
      // Turns step by step without limits and leaves rotationX alone.
      view.Rotate(Vec3(0.0f, Input::GetAxis(kMouseX) * sensitivityX, 0.0f));
      break;
    case RotationAxes2::MouseXandY:
      rotationX += Input::GetAxis(kMouseX) * sensitivityX;
      rotationY += Input::GetAxis(kMouseY) * sensitivityY;
      rotationX = ClampAngle(rotationX, minimumX, maximumX);
      rotationY = ClampAngle(rotationY, minimumY, maximumY);
      view.SetLocalRotation(originalRotation * Math::AngleAxis(rotationX, Math::kUp) *
                            Math::AngleAxis(rotationY, Math::kLeft));
      break;
    case RotationAxes2::MouseY:
      rotationY += Input::GetAxis(kMouseY) * sensitivityY;
      rotationY = Math::Clamp(rotationY, minimumY, maximumY);
      // The sign flips because a positive Euler x looks down; yaw is kept and roll cleared.
      view.SetLocalEulerAngles(Vec3(-rotationY, view.LocalEulerAngles().y, 0.0f));
      break;
  }
}

void JSmouseLookNew::Reflect(ClassBuilder<JSmouseLookNew>& c) {
  c.Field<&JSmouseLookNew::axes>("axes")
      .Field<&JSmouseLookNew::sensitivityX>("sensitivityX")
      .Field<&JSmouseLookNew::sensitivityY>("sensitivityY")
      .Field<&JSmouseLookNew::minimumX>("minimumX")
      .Field<&JSmouseLookNew::maximumX>("maximumX")
      .Field<&JSmouseLookNew::minimumY>("minimumY")
      .Field<&JSmouseLookNew::maximumY>("maximumY")
      .Field<&JSmouseLookNew::rotationX>("rotationX")
      .Field<&JSmouseLookNew::rotationY>("rotationY")
      .Field<&JSmouseLookNew::originalRotation>("originalRotation");
}

// ---------------------------------------------------------------------------------------

void LookCamera::Awake() {
  FreezeRotation(Owner());
}

void LookCamera::Update() {
  Transform& view = GetTransform();
  if (Input::GetMouseButton(1)) {
    // Stops just short of straight up or down, where yaw and roll can no longer be told apart.
    rotY = Math::Clamp(rotY + Input::GetAxis(kMouseY) * mouseSensitivityY, -89.5f, 89.5f);
    float yaw = view.LocalEulerAngles().y + Input::GetAxis(kMouseX) * mouseSensitivityX;
    view.SetLocalEulerAngles(Vec3(-rotY, yaw, 0.0f));
  }
  // Local x and z go to 0 as well, in every frame the key is held.
  if (Input::GetKey(kU)) view.SetLocalPosition(Vec3(0.0f, 3500.0f, 0.0f));
}

void LookCamera::Reflect(ClassBuilder<LookCamera>& c) {
  c.Field<&LookCamera::mouseSensitivityX>("mouseSensitivityX")
      .Field<&LookCamera::mouseSensitivityY>("mouseSensitivityY")
      .Field<&LookCamera::rotY>("rotY");
}
