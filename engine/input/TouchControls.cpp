/*
 * Turns pointer events on canvas elements into named input. The stick writes absolute axis values,
 * the look area adds a delta per drag, and the button holds a virtual control; with no current
 * InputSystem none of them sends input. The stick and the button also let go when they are
 * disabled, so hiding one under a finger leaves nothing held.
 */
#include "engine/input/TouchControls.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

void TouchLayer::LateUpdate() {
  // Compares first, so the canvas is switched only when the touch flag has changed.
  if (Canvas* canvas = Owner().GetBehaviour<Canvas>())
    if (canvas->IsEnabled() != TouchControls::Enabled())
      canvas->SetEnabled(TouchControls::Enabled());
}

void TouchStick::Reflect(ClassBuilder<TouchStick>& c) {
  c.Field<&TouchStick::horizontalAxis>("horizontalAxis")
      .Field<&TouchStick::verticalAxis>("verticalAxis")
      .Field<&TouchStick::radius>("radius")
      .Field<&TouchStick::knob>("knob");
}

void TouchStick::Apply(const Vec2& offset) {
  Vec2 clamped = offset;
  float length = glm::length(offset);
  // With radius 60, an offset of (90, 0) is cut to (60, 0) and gives an axis value of 1, while
  // (30, 0) stays and gives 0.5. A zero radius yields zero instead of a division.
  if (length > radius && length > 0.0f) clamped = offset * (radius / length);
  value_ = radius > 0.0f ? clamped / radius : Vec2(0.0f);
  if (InputSystem* input = InputSystem::Current()) {
    input->SetAxisValue(horizontalAxis, value_.x);
    input->SetAxisValue(verticalAxis, value_.y);
  }
  if (SceneObject* shown = knob.Get()) shown->transform.SetLocalPosition(Vec3(clamped, 0.0f));
}

void TouchStick::OnPointerDown(const PointerEvent& event) {
  OnPointerDrag(event);
}

void TouchStick::OnPointerDrag(const PointerEvent& event) {
  auto* rect = Owner().GetBehaviour<RectTransform>();
  if (!rect) return;
  // Measured from the centre of the rect, not from where the finger landed, so a press off centre
  // deflects the stick at once.
  Apply(event.position - rect->CanvasRect().Center());
}

void TouchStick::OnPointerUp(const PointerEvent&, bool) {
  Apply(Vec2(0.0f));
}

void TouchStick::OnDisable() {
  // A stick at rest writes nothing here, leaving the axes as they are.
  if (value_ != Vec2(0.0f)) Apply(Vec2(0.0f));
}

void TouchLookArea::Reflect(ClassBuilder<TouchLookArea>& c) {
  c.Field<&TouchLookArea::horizontalAxis>("horizontalAxis")
      .Field<&TouchLookArea::verticalAxis>("verticalAxis")
      .Field<&TouchLookArea::sensitivity>("sensitivity");
}

void TouchLookArea::OnPointerDrag(const PointerEvent& event) {
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  // Delta comes in canvas units; look speed should follow the finger on screen.
  auto* rect = Owner().GetBehaviour<RectTransform>();
  Canvas* canvas = rect ? rect->OwnerCanvas() : nullptr;
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // At a scale factor of 2, a drag of 10 canvas units counts as 20 pixels before sensitivity.
  input->AddAxisDelta(horizontalAxis, event.delta.x * scale * sensitivity);
  input->AddAxisDelta(verticalAxis, event.delta.y * scale * sensitivity);
}

void TouchButton::Reflect(ClassBuilder<TouchButton>& c) {
  c.Field<&TouchButton::control>("control").Field<&TouchButton::pressedTint>("pressedTint");
}

void TouchButton::Hold(bool held) {
  held_ = held;
  if (InputSystem* input = InputSystem::Current()) input->SetVirtual(control, held);
  if (Graphic* graphic = Owner().GetBehaviour<Graphic>())
    graphic->stateTint = held ? pressedTint : Color(1.0f);
}

void TouchButton::OnPointerDown(const PointerEvent&) {
  Hold(true);
}

void TouchButton::OnPointerUp(const PointerEvent&, bool) {
  Hold(false);
}

void TouchButton::OnDisable() {
  // A button hidden under a finger lets go of its control.
  if (held_) Hold(false);
}

void RegisterTouchClasses() {
  RegisterClass<TouchLayer>("TouchLayer");
  RegisterClass<TouchStick>("TouchStick");
  RegisterClass<TouchLookArea>("TouchLookArea");
  RegisterClass<TouchButton>("TouchButton");
}
