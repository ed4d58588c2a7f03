#pragma once
// The physical devices of a windowed run: keyboard, mouse, game controllers and touch screens
// (through SDL), feeding the named input, the UI's pointer and the on-screen touch layer.
//
//   InputDevices devices(input);  // after the window is open
//   world.AddModule(&devices);    // before the InputSystem: it must see this frame's keys
//
// Key names: "A".."Z", "0".."9", "Space", "Return", "Escape", "Backspace", "Tab", "BackQuote",
// "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
// "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1".."F12", "Delete", "KeypadEnter";
// mouse buttons "Mouse0" (left), "Mouse1" (right), "Mouse2" (middle); controller buttons
// "GamepadA", "GamepadB", "GamepadX", "GamepadY", "GamepadBack", "GamepadStart",
// "GamepadLeftStick", "GamepadRightStick", "GamepadLeftShoulder", "GamepadRightShoulder",
// "GamepadLeftTrigger", "GamepadRightTrigger", "GamepadUp", "GamepadDown", "GamepadLeft",
// "GamepadRight". Pointer motion feeds "Mouse X" and "Mouse Y", the wheel
// "Mouse ScrollWheel"; the controller's left stick "Horizontal" and "Vertical", its right
// stick the look axes.
#include <cstdint>
#include <memory>

#include "engine/core/World.h"

class InputSystem;

class InputDevices : public EngineModule {
 public:
  explicit InputDevices(InputSystem& input);
  ~InputDevices() override;
  InputDevices(const InputDevices&) = delete;

  void PollInput() override;
  // The window's close button (or the system) asked to quit.
  bool CloseRequested() const { return closeRequested_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  InputSystem& input_;
  bool closeRequested_ = false;
};

// With the touch layer on, the left mouse button acts as a finger on it (desktop --touch).
//
// The mouse cursor: captured (hidden, relative motion) while playing, free in menus and on
// pause. While the touch layer is on, the pointer stays free whatever is asked, since it plays
// the part of a finger.
namespace Cursor {
void SetLocked(bool locked);
// What the game asked for.
bool Locked();
// Whether the pointer is captured for aiming: locked and no touch layer. Then clicks go to the
// game only; while it is free they go to the UI only.
bool Captured();
void SetVisible(bool visible);
bool Visible();
}  // namespace Cursor

// Internal to engine/input: the device layer applies changes to the real pointer.
namespace CursorState {
void SetApply(void (*applyToDevice)());
}  // namespace CursorState
