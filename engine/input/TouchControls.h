#pragma once
// The on-screen touch controls: a stick, a look area and buttons that feed the same named
// input as the keyboard and mouse. They are UI elements (scene objects under a canvas), so the
// game shows and hides each button like any object. The TouchLayer on their canvas shows the
// whole layer only while touch input is on: with --touch, or once a finger touches the screen.
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace TouchControls {
bool Enabled();
void SetEnabled(bool enabled);
}  // namespace TouchControls

// On the touch canvas: shows the canvas exactly while touch controls are on.
class TouchLayer : public Behaviour {
 public:
  void LateUpdate() override;
  void Awake() override { LateUpdate(); }
};

class TouchStick : public Behaviour, public PointerHandler {
 public:
  Name horizontalAxis{"Horizontal"};
  Name verticalAxis{"Vertical"};
  float radius = 60.0f;   // canvas units of full deflection
  Ref<SceneObject> knob;  // moved with the finger

  static void Reflect(ClassBuilder<TouchStick>& c);
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event, bool inside) override;
  void OnDisable() override;
  Vec2 Value() const { return value_; }

 private:
  void Apply(const Vec2& offset);
  Vec2 value_{0.0f};
};

class TouchLookArea : public Behaviour, public PointerHandler {
 public:
  Name horizontalAxis{"Mouse X"};
  Name verticalAxis{"Mouse Y"};
  float sensitivity = 1.0f;  // look per pixel of finger travel, as mouse pixels

  static void Reflect(ClassBuilder<TouchLookArea>& c);
  void OnPointerDrag(const PointerEvent& event) override;
};

class TouchButton : public Behaviour, public PointerHandler {
 public:
  Name control{"Fire1"};  // the button or key it holds while pressed
  Color pressedTint{0.7f, 0.7f, 0.7f, 1.0f};

  static void Reflect(ClassBuilder<TouchButton>& c);
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event, bool inside) override;
  void OnDisable() override;
  bool IsHeld() const { return held_; }

 private:
  void Hold(bool held);
  bool held_ = false;
};

// Registers the touch-control classes.
void RegisterTouchClasses();
