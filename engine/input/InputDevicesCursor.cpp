// The cursor's wanted state lives with named input, so game code (and headless tests) need no
// device library; the device layer applies it to the real pointer.
#include "engine/input/InputDevices.h"

namespace {
bool locked = false;
bool visible = true;
bool captured = false;
void (*apply)() = nullptr;
}  // namespace

namespace Cursor {
void SetLocked(bool lock) {
  locked = lock;
  if (apply) apply();
}
bool Locked() {
  return locked;
}
bool Captured() {
  return captured;
}
void SetVisible(bool show) {
  visible = show;
  if (apply) apply();
}
bool Visible() {
  return visible;
}
}  // namespace Cursor

namespace CursorState {
void SetCaptured(bool isCaptured) {
  captured = isCaptured;
}
void SetApply(void (*applyToDevice)()) {
  apply = applyToDevice;
}
}  // namespace CursorState
