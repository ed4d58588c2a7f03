/*
 * Feeds SDL events and device state into the named controls of InputSystem. The constructor fills
 * tables from SDL codes to names, so polling is a lookup in which a code without a name is
 * dropped. Each poll drains the event queue first, then samples the pointer and the controller's
 * sticks and triggers, and last brings the cursor in line. Fingers, and the left mouse button
 * while touch controls are on, go to the UI as touches instead of keys.
 */
#include "engine/input/InputDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace {

// The capture state last applied. ApplyCursor compares against it to switch the mouse mode only on
// a change, and PollInput derives the UI's acceptMouse from it.
bool cursorCaptured = false;

// Look speed of a full right stick, in mouse pixels per second.
constexpr float kStickLookPixelsPerSecond = 300.0f;
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerPressed = 0.5f;
// With touch controls on, the left mouse button plays a finger of this id.
constexpr int kMouseFinger = 1000;

// Window coordinates (top left) to drawable pixels from the bottom left.
Vec2 ToScreen(Uint32 windowId, int x, int y) {
  // The sizes are clamped to at least 1 so that a window of size 0 causes no division by zero. In
  // an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1100).
  int ww = 1, wh = 1;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &ww, &wh);
  float sx = float(Screen::Width()) / float(std::max(ww, 1));
  float sy = float(Screen::Height()) / float(std::max(wh, 1));
  return Vec2(float(x) * sx, float(Screen::Height()) - float(y) * sy);
}

void ApplyCursor() {
  bool capture = Cursor::Captured();
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (capture != cursorCaptured) SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    // Set on every call, since visibility can change while the capture state stays the same.
    SDL_ShowCursor(!capture && Cursor::Visible() ? SDL_ENABLE : SDL_DISABLE);
  }
  cursorCaptured = capture;
}

// Rescales what lies beyond the dead zone so the output starts from 0 at its edge instead of
// jumping to 0.2. A raw 16384 is about 0.5 and gives (0.5 - 0.2) / 0.8 = 0.375. The clamp catches
// -32768, which divides to slightly below -1.
float DeadZone(Sint16 raw) {
  float v = float(raw) / 32767.0f;
  if (std::abs(v) < kStickDeadZone) return 0.0f;
  return Math::Clamp((v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone), -1.0f, 1.0f);
}

}  // namespace

struct InputDevices::State {
  Name keys[SDL_NUM_SCANCODES];
  // Named keys now down, each once, so that losing the focus can release them.
  std::vector<SDL_Scancode> held;
  Name buttons[SDL_CONTROLLER_BUTTON_MAX];
  // Opened handles, owned here: closed on removal or in the destructor.
  std::vector<SDL_GameController*> controllers;
  std::vector<SDL_FingerID> fingers;  // a finger's touch id is its index here
  Name mouse[3] = {Name("Mouse0"), Name("Mouse1"), Name("Mouse2")};
  Name leftTrigger{"GamepadLeftTrigger"}, rightTrigger{"GamepadRightTrigger"};
  Name horizontal{"Horizontal"}, vertical{"Vertical"};
  Name mouseX{"Mouse X"}, mouseY{"Mouse Y"}, wheel{"Mouse ScrollWheel"};
  // True while the last values sent for the left stick were not both zero, so that its return to
  // rest is sent once.
  bool stickMoving = false;
  bool mouseFinger = false;  // the left button is down as a finger

  // Gives a finger a small id that stays the same while it touches. Freed slots hold -1 and are
  // reused: if fingers 7 and 9 have ids 0 and 1 and 7 lifts, the next new finger gets 0 while 9
  // keeps 1. Without `add` an unknown finger yields -1.
  int FingerIndex(SDL_FingerID finger, bool add) {
    for (size_t i = 0; i < fingers.size(); ++i)
      if (fingers[i] == finger) return int(i);
    if (!add) return -1;
    for (size_t i = 0; i < fingers.size(); ++i) {
      if (fingers[i] == -1) {
        fingers[i] = finger;
        return int(i);
      }
    }
    fingers.push_back(finger);
    return int(fingers.size() - 1);
  }
};

InputDevices::InputDevices(InputSystem& input) : state_(std::make_unique<State>()), input_(input) {
  State& s = *state_;
  for (int c = 0; c < 26; ++c) s.keys[SDL_SCANCODE_A + c] = Name(std::string(1, char('A' + c)));
  for (int d = 1; d <= 9; ++d) s.keys[SDL_SCANCODE_1 + d - 1] = Name(std::to_string(d));
  // SDL places the 0 key after 9, so the loop over 1 to 9 can't cover it.
  s.keys[SDL_SCANCODE_0] = Name("0");
  for (int f = 1; f <= 12; ++f) s.keys[SDL_SCANCODE_F1 + f - 1] = Name("F" + std::to_string(f));
  const std::pair<SDL_Scancode, const char*> named[] = {
      {SDL_SCANCODE_SPACE, "Space"},       {SDL_SCANCODE_RETURN, "Return"},
      {SDL_SCANCODE_ESCAPE, "Escape"},     {SDL_SCANCODE_BACKSPACE, "Backspace"},
      {SDL_SCANCODE_TAB, "Tab"},           {SDL_SCANCODE_GRAVE, "BackQuote"},
      {SDL_SCANCODE_LSHIFT, "LeftShift"},  {SDL_SCANCODE_RSHIFT, "RightShift"},
      {SDL_SCANCODE_LCTRL, "LeftControl"}, {SDL_SCANCODE_RCTRL, "RightControl"},
      {SDL_SCANCODE_LALT, "LeftAlt"},      {SDL_SCANCODE_RALT, "RightAlt"},
      {SDL_SCANCODE_UP, "UpArrow"},        {SDL_SCANCODE_DOWN, "DownArrow"},
      {SDL_SCANCODE_LEFT, "LeftArrow"},    {SDL_SCANCODE_RIGHT, "RightArrow"},
      {SDL_SCANCODE_DELETE, "Delete"},     {SDL_SCANCODE_KP_ENTER, "KeypadEnter"},
      {SDL_SCANCODE_MINUS, "Minus"},       {SDL_SCANCODE_EQUALS, "Equals"},
  };
  for (const auto& [code, name] : named) s.keys[code] = Name(name);
  const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, "GamepadA"},
      {SDL_CONTROLLER_BUTTON_B, "GamepadB"},
      {SDL_CONTROLLER_BUTTON_X, "GamepadX"},
      {SDL_CONTROLLER_BUTTON_Y, "GamepadY"},
      {SDL_CONTROLLER_BUTTON_BACK, "GamepadBack"},
      {SDL_CONTROLLER_BUTTON_START, "GamepadStart"},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, "GamepadLeftStick"},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "GamepadRightStick"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "GamepadLeftShoulder"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "GamepadRightShoulder"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "GamepadUp"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "GamepadDown"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "GamepadLeft"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "GamepadRight"},
  };
  for (const auto& [button, name] : buttons) s.buttons[button] = Name(name);
  // Fingers are fingers: no mouse clicks made up from them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The other direction matters too: PollInput turns touch controls on at a finger event, so a
  // mouse posing as a finger would switch them on.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A failure is only logged; keyboard, mouse and touch work without controllers.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning(std::string("No game controller support: ") + SDL_GetError());
  SDL_StartTextInput();
  CursorState::SetApply(ApplyCursor);
  ApplyCursor();
}

InputDevices::~InputDevices() {
  // Controllers have to be closed before their subsystem is shut down below.
  for (SDL_GameController* controller : state_->controllers) SDL_GameControllerClose(controller);
  CursorState::SetApply(nullptr);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(SDL_FALSE);
  // Matches the mode just released. A stale true would make a later ApplyCursor skip turning
  // capture on again.
  cursorCaptured = false;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputDevices::PollInput() {
  State& s = *state_;
  UiSystem* ui = UiSystem::Current();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys let go while the window is away would otherwise stay held.
          for (SDL_Scancode code : s.held) input_.SetKey(s.keys[code], false);
          s.held.clear();
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        SDL_Scancode code = event.key.keysym.scancode;
        if (code < 0 || code >= SDL_NUM_SCANCODES || s.keys[code].IsEmpty()) break;
        bool down = event.type == SDL_KEYDOWN;
        input_.SetKey(s.keys[code], down);
        if (down) {
          // Key repeat sends further key-down events for a held key; the search keeps it from
          // being listed twice.
          if (std::find(s.held.begin(), s.held.end(), code) == s.held.end()) s.held.push_back(code);
        } else {
          s.held.erase(std::remove(s.held.begin(), s.held.end(), code), s.held.end());
        }
        break;
      }
      case SDL_TEXTINPUT:
        input_.TypeText(event.text.text);
        break;
      case SDL_MOUSEMOTION:
        if (TouchControls::Enabled()) {
          // The mouse is a finger on the touch layer: the look comes from the look area.
          if (s.mouseFinger && ui)
            ui->FeedTouch(kMouseFinger,
                          ToScreen(event.motion.windowID, event.motion.x, event.motion.y),
                          TouchPhase::Moved);
          break;
        }
        input_.AddAxisDelta(s.mouseX, float(event.motion.xrel));
        // SDL's y grows downward, while Mouse Y is positive for upward motion.
        input_.AddAxisDelta(s.mouseY, -float(event.motion.yrel));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (TouchControls::Enabled() && event.button.button == SDL_BUTTON_LEFT) {
          // Only a change is passed on, so a release whose press was never fed as a touch sends no
          // stray Ended.
          if (ui && down != s.mouseFinger)
            ui->FeedTouch(kMouseFinger,
                          ToScreen(event.button.windowID, event.button.x, event.button.y),
                          down ? TouchPhase::Began : TouchPhase::Ended);
          s.mouseFinger = down;
          break;
        }
        // The right and middle buttons come here even with touch controls on; other buttons give
        // -1 and are ignored.
        int index = event.button.button == SDL_BUTTON_LEFT     ? 0
                    : event.button.button == SDL_BUTTON_RIGHT  ? 1
                    : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : -1;
        if (index >= 0) input_.SetKey(s.mouse[index], down);
        break;
      }
      case SDL_MOUSEWHEEL:
        input_.AddAxisDelta(s.wheel, float(event.wheel.y));
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // SDL also reports controllers already plugged in at startup this way, so the constructor
        // need not look for them. Here `which` is a device index, but on removal it is an instance
        // id, hence the different lookup below.
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
          s.controllers.push_back(controller);
          Log::Info(std::string("Game controller: ") + SDL_GameControllerName(controller));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = s.controllers.begin(); it != s.controllers.end(); ++it) {
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == event.cdevice.which) {
            SDL_GameControllerClose(*it);
            s.controllers.erase(it);
            break;
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX &&
            !s.buttons[event.cbutton.button].IsEmpty())
          input_.SetKey(s.buttons[event.cbutton.button], event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!TouchControls::Enabled()) {
          TouchControls::SetEnabled(true);
          ApplyCursor();
        }
        // Only a touch down may claim a slot; motion or a lift of an unknown finger is dropped.
        int id = s.FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0) break;
        // Finger positions run from 0 to 1 from the top left: y = 0.25 on a 1080 pixel high screen
        // becomes 810 from the bottom.
        Vec2 at(event.tfinger.x * float(Screen::Width()),
                (1.0f - event.tfinger.y) * float(Screen::Height()));
        TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
        if (ui) ui->FeedTouch(id, at, phase);
        // Freed only after Ended was fed under this id, and also without a UI, so slots don't pile
        // up.
        if (phase == TouchPhase::Ended) s.fingers[size_t(id)] = -1;
        break;
      }
      default:
        break;
    }
  }

  // The pointer in drawable pixels from the bottom left (the window may be scaled).
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  SDL_Window* focus = SDL_GetMouseFocus();
  input_.pointerPosition = ToScreen(focus ? SDL_GetWindowID(focus) : 0, mx, my);

  // Controller sticks and triggers: the first controller counts.
  if (!s.controllers.empty()) {
    SDL_GameController* pad = s.controllers.front();
    float lx = DeadZone(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    float ly = DeadZone(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    // A resting stick writes nothing, which leaves values set by the touch stick or a script
    // alone. The one extra pass after it comes to rest writes the zeros that stop the movement.
    if (lx != 0.0f || ly != 0.0f || s.stickMoving) {
      input_.SetAxisValue(s.horizontal, lx);
      input_.SetAxisValue(s.vertical, -ly);
      s.stickMoving = lx != 0.0f || ly != 0.0f;
    }
    float rx = DeadZone(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    float ry = DeadZone(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    float dt = Time::UnscaledDeltaTime();
    // Turns a speed into this frame's motion: a full stick at 60 frames per second adds 300 / 60 =
    // 5 pixels, on top of whatever the mouse moved.
    input_.AddAxisDelta(s.mouseX, rx * kStickLookPixelsPerSecond * dt);
    input_.AddAxisDelta(s.mouseY, -ry * kStickLookPixelsPerSecond * dt);
    auto trigger = [&](SDL_GameControllerAxis axis) {
      return float(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f > kTriggerPressed;
    };
    input_.SetKey(s.leftTrigger, trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    input_.SetKey(s.rightTrigger, trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  }

  ApplyCursor();
  // Must follow ApplyCursor, which updates cursorCaptured. While the pointer is captured the UI
  // takes no mouse input.
  if (ui) ui->acceptMouse = !cursorCaptured;
}
