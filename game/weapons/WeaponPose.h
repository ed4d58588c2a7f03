#pragma once
// How the held weapon sits and what the crosshair shows: the four-bar crosshair whose gap
// follows the weapon's spread and the player's speed, the lowered pose of the weapon (or of
// the hands holding a gadget) while sprinting or crawling, and two sways that follow the look.
#include <string>

#include "engine/core/Reflection.h"

class HUDManager;
class PlayerController;
class ScriptWeapon;

// Draws the crosshair through the HUD's RootCross and its four bars.
class DynamicCrosshairNew : public Behaviour {
 public:
  bool showCrosshair = true;
  Ref<HUDManager> HUD;  // the level's first HUDManager when left unset
  ::Color Color{1.0f};
  float cLength = 10.0f;
  float cWidth = 3.0f;
  float borderSize = 0.4f;
  float SizeRoot = 0.0f;
  float spread = 0.0f;  // written by the firearm

  void Awake() override;
  void Update() override;
  static void Reflect(ClassBuilder<DynamicCrosshairNew>& c);
};

// The sprint and crawl pose of the hands holding a gadget; ControllerWeapon also tells its
// firearm that it is lowered or raised again.
class ControllerGadget : public Behaviour {
 public:
  Vec3 moveTo{0.0f};    // local position of the sprint pose
  Vec3 rotateTo{0.0f};  // local Euler angles of the sprint pose
  float movementSpeed = 5.0f;
  std::string sway = "AnimationName";  // clip while sprinting
  std::string idle = "AnimationName";  // clip otherwise
  Ref<SceneObject> anim;               // its Animation plays sway and idle
  float animSpeed = 1.0f;
  Ref<PlayerController> krtcontroller;  // the root's PlayerController when left unset
  bool runStatus = false;
  bool callOnce = false;
  bool withWeapon = true;  // the crawl pose applies

  void Awake() override;
  void Update() override;
  static void Reflect(ClassBuilder<ControllerGadget>& c);

 protected:
  virtual void Lowered() {}
  virtual void Raised() {}

 private:
  void ReturnToRest(float deltaTime);
  void PlayClip(const std::string& clip, float fade);
};

class ControllerWeapon : public ControllerGadget {
 public:
  Ref<ScriptWeapon> weaponScript;
  static void Reflect(ClassBuilder<ControllerWeapon>& c);

 protected:
  void Lowered() override;
  void Raised() override;
};

// Sway of a weapon holder after the look input, with a tilt.
class WeaponOnDelay : public Behaviour {
 public:
  float amount = 0.02f;  // both rewritten every frame: less while aiming
  float maxAmount = 0.03f;
  float smooth = 3.0f;
  float tiltAngle = 4.0f;
  float maxAngle = 10.0f;
  bool on = true;
  Vec3 def{0.0f};  // rest position, taken on creation

  void Awake() override;
  void Update() override;
  static void Reflect(ClassBuilder<WeaponOnDelay>& c);
};

// A plainer sway that keeps its scene values and scales by the frame time.
class WeaponOnDelay2 : public Behaviour {
 public:
  float amount = 0.0f;
  float maxAmount = 0.0f;
  float smooth = 0.0f;
  float tiltAngle = 0.0f;
  bool on = false;
  Vec3 def{0.0f};

  void Awake() override;
  void Update() override;
  static void Reflect(ClassBuilder<WeaponOnDelay2>& c);
};
