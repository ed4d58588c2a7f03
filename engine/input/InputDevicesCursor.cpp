// The cursor's wanted state and whether touch input is on live with named input, so game code (and
// headless tests) need no device library; the device layer applies it to the real pointer.
#include "engine/input/InputDevices.h"
#include "engine/input/TouchControls.h"

namespace {
bool locked = false;
bool visible = true;
void (*apply)() = nullptr;
bool touchEnabled = false;
}  // namespace

namespace TouchControls {
bool Enabled() {
  return touchEnabled;
}
void SetEnabled(bool enabled) {
  touchEnabled = enabled;
}
}  // namespace TouchControls

namespace Cursor {
void SetLocked(bool lock) {
  locked = lock;
  if (apply) apply();
}
bool Locked() {
  return locked;
}
// The same rule with or without a window, so a headless replay routes clicks as the window did.
bool Captured() {
  return locked && !TouchControls::Enabled();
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
void SetApply(void (*applyToDevice)()) {
  apply = applyToDevice;
}
}  // namespace CursorState
