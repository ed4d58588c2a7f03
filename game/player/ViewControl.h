#pragma once
// Turning the view: the player's body yaws and the cameras pitch from the look axes, scaled by
// the HUD's sensitivity, the camera's field of view and the stance, with the firearm's recoil
// added as short offsets. JSmouseLookNew is a plainer look for other rigs; LookCamera a
// developer free-look camera.
#include <vector>

#include "engine/core/Reflection.h"

class Camera;
class HUDManager;
class PlayerController;

enum class RotationAxes : int { MouseXAndY = 0, MouseX = 1, MouseY = 2 };
enum class RotationAxes2 : int { MouseX = 0, MouseY = 1, MouseXandY = 2 };

class MouseLookNew : public Behaviour {
 public:
  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivity = 0.0f;  // working value, recomputed every frame
  float minimumX = -360.0f;
  float maximumX = 360.0f;
  float minimumY = 0.0f;  // copied every frame from the stance's limits
  float maximumY = 0.0f;
  float normalMinimumY = -90.0f;
  float normalMaximumY = 85.0f;
  float proneMinimumY = -20.0f;
  float proneMaximumY = 40.0f;
  float rotationX = 0.0f;  // yaw, degrees
  float rotationY = 0.0f;  // pitch, degrees; positive looks up
  // Recoil, written by the firearm: degrees added every frame, at full value for kickTime
  // seconds, then eased towards 0.
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float kickTime = 0.0f;
  Ref<Camera> FirstCamera;
  std::vector<Ref<Camera>> SecondCamera;  // copy FirstCamera's local rotation
  Ref<HUDManager> HUD;
  Ref<PlayerController> controllerScript;
  Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Awake() override;
  void Update() override;
  // Wraps once by 360 degrees, then clamps.
  static float ClampAngle(float angle, float min, float max);
  static void Reflect(ClassBuilder<MouseLookNew>& c);

 private:
  void LookUpDown(bool prone, float look);
};

class JSmouseLookNew : public Behaviour {
 public:
  RotationAxes2 axes = RotationAxes2::MouseXandY;
  float sensitivityX = 0.0f;
  float sensitivityY = 0.0f;
  float minimumX = 0.0f;
  float maximumX = 0.0f;
  float minimumY = 0.0f;
  float maximumY = 0.0f;
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Awake() override;
  void Update() override;
  static float ClampAngle(float angle, float min, float max) {
    return MouseLookNew::ClampAngle(angle, min, max);
  }
  static void Reflect(ClassBuilder<JSmouseLookNew>& c);
};

// Right mouse button held: look around. U held: jump up to an overview height.
class LookCamera : public Behaviour {
 public:
  float mouseSensitivityX = 5.0f;
  float mouseSensitivityY = 5.0f;
  float rotY = 0.0f;

  void Awake() override;
  void Update() override;
  static void Reflect(ClassBuilder<LookCamera>& c);
};
