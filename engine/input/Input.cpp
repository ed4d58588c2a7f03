/*
 * Collects what devices and scripts set between frames and turns it, once a frame in PollInput,
 * into held, down and up states and axis values that game code reads through the Input functions.
 * Setters write raw inputs; the poll combines them with the key bindings and starts the one-frame
 * ones afresh, so queries read the last poll's result. The second half plays a text script: Parse
 * sorts its lines into events by frame, and Feed applies those due through the same setters, then
 * steers the view or wheel towards a target. Record writes device input in the script's own
 * format, so a session can be fed back.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"

namespace {
// The system the Input functions read, or null while none exists. The newest one takes the place,
// and its destructor gives it back.
InputSystem* current = nullptr;

// Keyboard axes ease in and out like a thumb on a stick would.
constexpr float kAxisSensitivity = 3.0f;
// Both rates are axis units per second of unscaled time, so easing goes on at the same pace when
// game time is slowed or paused.
constexpr float kAxisGravity = 3.0f;
// Mouse motion in pixels becomes look units.
constexpr float kPointerScale = 0.1f;

// A row of the table below. The same rows supply the rebindable buttons, their default keys and
// part of the names a script may press, so a new row reaches all three.
struct DefaultButton {
  const char* button;
  std::vector<const char*> keys;
};

// Every key game code acts on is one of these buttons, so a player can move any of them.
const DefaultButton kDefaultButtons[] = {
    {"Fire1", {"Mouse0", "LeftControl", "GamepadRightTrigger"}},
    {"Fire2", {"Mouse1", "LeftAlt", "GamepadLeftTrigger"}},
    {"Reload", {"R", "GamepadX"}},
    {"Use", {"E", "GamepadRightShoulder"}},
    {"Grenade", {"G", "GamepadLeftShoulder"}},
    {"Knife", {"Q", "GamepadDown"}},
    {"FireMode", {"H", "GamepadUp"}},
    {"Weapon1", {"1", "GamepadLeft"}},
    {"Weapon2", {"2", "GamepadRight"}},
    {"Gadget", {"3"}},
    {"Sentry", {"4"}},
    {"DropWeapon", {"F"}},
    {"Jump", {"Space", "GamepadA"}},
    {"Sprint", {"LeftShift", "GamepadLeftStick"}},
    {"Crouch", {"C", "GamepadB"}},
    {"GoProne", {"Z", "GamepadRightStick"}},
    {"Select Next Weapon", {"Tab", "GamepadY"}},
    {"Submit", {"Return", "GamepadStart"}},
    {"Cancel", {"Escape", "GamepadBack"}},
};
}  // namespace

// Becomes the current system, then creates the default controls and axes. The mouse axes get no
// keys here: motion arrives through AddAxisDelta. The three mouse buttons are marked as pointer
// buttons so that PollInput can keep clicks made with a free cursor away from the game's bindings.
InputSystem::InputSystem() {
  previous_ = current;
  current = this;
  ResetBindings();
  BindAxis("Horizontal", "A", "D");
  BindAxis("Vertical", "S", "W");
  AxisIndex("Mouse X", true);
  AxisIndex("Mouse Y", true);
  AxisIndex("Mouse ScrollWheel", true);
  for (const char* mouse : {"Mouse0", "Mouse1", "Mouse2"})
    controls_[size_t(ControlIndex(mouse, true))].pointerButton = true;
}

// Gives the place back to the system that was current before this one, and leaves it alone when a
// newer system holds it.
InputSystem::~InputSystem() {
  if (current == this) current = previous_;
}

InputSystem* InputSystem::Current() {
  return current;
}

// Position of a control in controls_, looked up through a table indexed by the name's id in which
// -1 means no control yet. An unknown name gives -1, or a new entry when create is set. New
// entries go at the end, so the positions kept in boundKeys and in the axes stay right.
int InputSystem::ControlIndex(Name name, bool create) {
  size_t id = size_t(name.Id());
  if (id < controlByName_.size() && controlByName_[id] >= 0) return controlByName_[id];
  if (!create) return -1;
  if (id >= controlByName_.size()) controlByName_.resize(id + 1, -1);
  controlByName_[id] = int(controls_.size());
  controls_.push_back(Control{name});
  return controlByName_[id];
}

// The same lookup as ControlIndex, over axes_ and its own table.
int InputSystem::AxisIndex(Name name, bool create) {
  size_t id = size_t(name.Id());
  if (id < axisByName_.size() && axisByName_[id] >= 0) return axisByName_[id];
  if (!create) return -1;
  if (id >= axisByName_.size()) axisByName_.resize(id + 1, -1);
  axisByName_[id] = int(axes_.size());
  axes_.push_back(AxisState{name});
  return axisByName_[id];
}

// Lookup for readers: an unknown name gives null and creates nothing, so asking about a control
// never adds one.
const InputSystem::Control* InputSystem::FindControl(Name name) const {
  size_t id = size_t(name.Id());
  if (id >= controlByName_.size() || controlByName_[id] < 0) return nullptr;
  return &controls_[size_t(controlByName_[id])];
}

const InputSystem::AxisState* InputSystem::FindAxis(Name name) const {
  size_t id = size_t(name.Id());
  if (id >= axisByName_.size() || axisByName_[id] < 0) return nullptr;
  return &axes_[size_t(axisByName_[id])];
}

// Replaces the button's keys rather than adding to them. The button is looked up first but reached
// by index at the end, because creating its keys may grow controls_ in between. A button is a
// control like its keys, so it can also be pressed directly by its own name.
void InputSystem::BindButton(Name button, std::vector<Name> keys) {
  int index = ControlIndex(button, true);
  std::vector<int> bound;
  for (Name key : keys) bound.push_back(ControlIndex(key, true));
  controls_[size_t(index)].boundKeys = std::move(bound);
}

// Built on the first call and kept, in the order of the table.
const std::vector<Name>& InputSystem::RebindableButtons() {
  static const std::vector<Name> buttons = [] {
    std::vector<Name> names;
    for (const DefaultButton& binding : kDefaultButtons) names.emplace_back(binding.button);
    return names;
  }();
  return buttons;
}

// Empty for a name that is not in the table.
std::vector<Name> InputSystem::DefaultKeys(Name button) {
  std::vector<Name> keys;
  for (const DefaultButton& binding : kDefaultButtons)
    if (button == Name(binding.button))
      for (const char* key : binding.keys) keys.emplace_back(key);
  return keys;
}

// Touches just the buttons in the default table; axis keys and buttons bound under other names
// keep what they have.
void InputSystem::ResetBindings() {
  for (Name button : RebindableButtons()) BindButton(button, DefaultKeys(button));
}

// Keys without a short form here show their own name: "LeftControl" becomes "Ctrl", while "R"
// stays "R".
std::string_view InputSystem::KeyLabel(Name key) {
  static const std::pair<Name, std::string_view> kShort[] = {
      {Name("LeftShift"), "Shift"},     {Name("RightShift"), "Right Shift"},
      {Name("LeftControl"), "Ctrl"},    {Name("RightControl"), "Right Ctrl"},
      {Name("LeftAlt"), "Alt"},         {Name("RightAlt"), "Right Alt"},
      {Name("Return"), "Enter"},        {Name("Escape"), "Esc"},
      {Name("Mouse0"), "Left mouse"},   {Name("Mouse1"), "Right mouse"},
      {Name("Mouse2"), "Middle mouse"}, {Name("BackQuote"), "`"}};
  for (const auto& [name, label] : kShort)
    if (key == name) return label;
  return key.Text();
}

// An unknown button and a button with no keys both give an empty list.
std::vector<Name> InputSystem::BoundKeys(Name button) const {
  std::vector<Name> keys;
  if (const Control* control = FindControl(button))
    for (int key : control->boundKeys) keys.push_back(controls_[size_t(key)].name);
  return keys;
}

// Holding the negative key pulls the axis towards -1, the positive one towards 1. The key controls
// are created if they are new, so an axis can be bound before a device has reported either key.
void InputSystem::BindAxis(Name axis, Name negativeKey, Name positiveKey) {
  int negative = ControlIndex(negativeKey, true);
  int positive = ControlIndex(positiveKey, true);
  AxisState& state = axes_[size_t(AxisIndex(axis, true))];
  state.negativeKey = negative;
  state.positiveKey = positive;
}

// The pressed flag is set here but cleared only by PollInput or ReleaseEverything. A key that goes
// down and up between two polls therefore still counts as held for one frame: down on that poll,
// up on the next.
void InputSystem::SetKey(Name key, bool held) {
  Control& control = controls_[size_t(ControlIndex(key, true))];
  control.keyHeld = held;
  control.keyPressed |= held;
}

// A plain level with no pressed flag behind it: a press and release between two polls go unseen. A
// scripted tap therefore releases a frame after it presses.
void InputSystem::SetVirtual(Name control, bool held) {
  controls_[size_t(ControlIndex(control, true))].virtualHeld = held;
}

// Adds up until the next poll, so several motion reports in one frame count as their sum.
void InputSystem::AddAxisDelta(Name axis, float delta) {
  axes_[size_t(AxisIndex(axis, true))].delta += delta;
}

// Stays in force until set again, unlike a delta: whoever sets it must set it back to zero.
void InputSystem::SetAxisValue(Name axis, float value) {
  axes_[size_t(AxisIndex(axis, true))].held = value;
}

// Clears the inputs but not the polled states. The next poll finds those controls no longer held
// and reports them as going up, so game code sees an ordinary release. Text typed but not yet
// polled is dropped.
void InputSystem::ReleaseEverything() {
  for (Control& control : controls_)
    control.keyHeld = control.keyPressed = control.virtualHeld = false;
  for (AxisState& axis : axes_) axis.held = axis.delta = 0.0f;
  typedByKeyboard_.clear();
  typedByScript_.clear();
}

// Kept apart from scripted text so that Record can write out the keyboard's share alone; PollInput
// joins the two, keyboard first.
void InputSystem::TypeText(std::string_view characters) {
  typedByKeyboard_.append(characters);
}

void InputSystem::TypeVirtualText(std::string_view characters) {
  typedByScript_.append(characters);
}

// Builds the frame's state in a fixed order: record, text, pointer ownership, controls, then axes,
// which read the controls' fresh held states. Call it once a frame, after the inputs are set: a
// second call in the same frame would wipe the down and up edges.
void InputSystem::PollInput() {
  static const Name kLeftClick("Mouse0"), kLookX("Mouse X"), kLookY("Mouse Y");
  // Recording comes first because the steps below clear the typed text, pressed flags and deltas
  // it writes out.
  if (recording_) Record();
  typed_.assign(typedByKeyboard_);
  typed_.append(typedByScript_);
  typedByKeyboard_.clear();
  typedByScript_.clear();
  anyDown_ = false;
  keyWentDown_ = Name();
  bool pointerFree = !Cursor::Captured();
  // Decides whom a mouse press belongs to, before the bindings below ask. A press that starts
  // while the cursor is free is marked as the interface's and stays so until release, even if the
  // cursor is captured meanwhile: a click that closes a menu does not also fire the weapon bound
  // to that button.
  for (Control& control : controls_) {
    if (!control.pointerButton) continue;
    bool pressed = control.keyHeld || control.keyPressed || control.virtualHeld;
    if (!pressed) control.forUi = false;
    // The held state is still last frame's here, so this catches only the start of a press. A
    // button already held when the cursor comes free goes on working for the game.
    if (pressed && !control.held && pointerFree) control.forUi = true;
  }
  // The mouse control itself still reports a press marked for the interface; just the buttons
  // bound to it ignore it.
  for (Control& control : controls_) {
    bool held = control.keyHeld || control.keyPressed || control.virtualHeld;
    // A scripted key is pressed as the physical one would be: through every binding.
    for (int key : control.boundKeys) {
      // Reads the key's raw inputs, not its held state, so the result does not depend on whether
      // the key or the button comes first in controls_.
      const Control& bound = controls_[size_t(key)];
      held |= (bound.keyHeld || bound.keyPressed || bound.virtualHeld) && !bound.forUi;
    }
    // Both edges compare with last frame's held state, so that is overwritten last.
    control.down = held && !control.held;
    control.up = !held && control.held;
    control.held = held;
    anyDown_ |= control.down;
    // Remembers a physical key rather than the button it triggers: controls with keys bound to
    // them are passed over, and so is the left mouse button. When two keys go down in one frame,
    // the later in controls_ wins.
    if (control.down && control.boundKeys.empty() && control.name != kLeftClick)
      keyWentDown_ = control.name;
  }
  // Cleared in a loop of its own, because a button may come after its key in controls_. Clearing
  // inside the loop above would hide a quick tap from such a button.
  for (Control& control : controls_) control.keyPressed = false;
  float dt = Time::UnscaledDeltaTime();
  for (AxisState& axis : axes_) {
    // Opposite keys held together cancel to 0, and the axis then eases back as if both were
    // released.
    float keys = 0.0f;
    if (axis.positiveKey >= 0 && controls_[size_t(axis.positiveKey)].held) keys += 1.0f;
    if (axis.negativeKey >= 0 && controls_[size_t(axis.negativeKey)].held) keys -= 1.0f;
    if (keys != 0.0f) {
      // Reversing snaps through zero rather than drifting across it.
      if (keys * axis.value < 0.0f) axis.value = 0.0f;
      // At 3 a second and a frame of 1/60 s the value moves 0.05 a frame, so an axis needs 20
      // frames to go from rest to full.
      axis.value = Math::MoveTowards(axis.value, keys, kAxisSensitivity * dt);
    } else {
      axis.value = Math::MoveTowards(axis.value, 0.0f, kAxisGravity * dt);
    }
    // The unsmoothed -1, 0 or 1, for AxisRaw.
    axis.raw = keys;
    // Pixels moved this frame, not a speed, so the frame time stays out of it: 12 pixels at
    // sensitivity 1 give 1.2. Sensitivity applies to the two look axes and inversion to the
    // vertical one; the wheel gets the plain scale.
    float scale = kPointerScale;
    if (axis.name == kLookX || axis.name == kLookY) scale *= pointerSensitivity;
    if (axis.name == kLookY && invertPointerY) scale = -scale;
    axis.pointerRaw = axis.delta * scale;
    axis.delta = 0.0f;
  }
}

// Starts recording, or stops it when given null. The stream is kept by pointer and must outlive
// the recording.
void InputSystem::RecordTo(std::ostream* out) {
  recording_ = out;
  if (!out) return;
  *out << "# A recorded session: salvo --input <this file> replays it frame for frame.\n";
  // Values a real pointer or frame time is not expected to have, so the first recorded frame
  // writes both out. With the recorded states below cleared too, a key already held at the start
  // gets its "down" line.
  recordedPointer_ = Vec2(-1.0f);
  recordedFrameTime_ = -1.0f;
  for (Control& control : controls_) control.recordedHeld = false;
  for (AxisState& axis : axes_) axis.recordedHeld = 0.0f;
}

// Only what the devices set is written: scripted and touch presses replay themselves.
void InputSystem::Record() {
  // Writes one line per change rather than the whole state, each starting with the frame number as
  // Parse expects.
  std::ostream& out = *recording_;
  int64_t frame = Time::FrameCount();
  char number[32];
  // Nine significant digits bring a float back exactly when read again. Each call overwrites the
  // same buffer, so a result has to be written out before the next call.
  auto exact = [&](float value) {
    std::snprintf(number, sizeof number, "%.9g", double(value));
    return number;
  };
  float frameTime = Time::UnscaledDeltaTime();
  // A steady frame rate takes a single line: a replay keeps the last dt until another arrives.
  if (frameTime != recordedFrameTime_) {
    out << frame << " dt " << exact(frameTime) << "\n";
    recordedFrameTime_ = frameTime;
  }
  if (pointerPosition != recordedPointer_) {
    out << frame << " pointer " << exact(pointerPosition.x);
    out << " " << exact(pointerPosition.y) << "\n";
    recordedPointer_ = pointerPosition;
  }
  if (!typedByKeyboard_.empty())
    out << frame << " type " << ScriptedInput::EscapeTypedText(typedByKeyboard_) << "\n";
  for (Control& control : controls_) {
    // The pressed flag counts too, so a key tapped within one frame is written as down on this
    // frame and up on the next.
    bool held = control.keyHeld || control.keyPressed;
    if (held == control.recordedHeld) continue;
    out << frame << (held ? " down " : " up ") << control.name.Text() << "\n";
    control.recordedHeld = held;
  }
  static const Name kMouseXAxis("Mouse X"), kMouseYAxis("Mouse Y"), kWheel("Mouse ScrollWheel");
  const AxisState* mouseX = FindAxis(kMouseXAxis);
  const AxisState* mouseY = FindAxis(kMouseYAxis);
  // Written in pixels, before sensitivity and inversion, so a replay goes through the settings in
  // force when it runs. Deltas are cleared each poll, so each frame with motion gets its own line.
  if (mouseX && mouseY && (mouseX->delta != 0.0f || mouseY->delta != 0.0f)) {
    out << frame << " move " << exact(mouseX->delta);
    out << " " << exact(mouseY->delta) << "\n";
  }
  for (AxisState& axis : axes_) {
    if (axis.name == kWheel && axis.delta != 0.0f)
      out << frame << " wheel " << exact(axis.delta) << "\n";
    if (axis.held == axis.recordedHeld) continue;
    out << frame << " axis " << axis.name.Text() << " " << exact(axis.held) << "\n";
    axis.recordedHeld = axis.held;
  }
  // A session that ends in a crash is the one most worth replaying: each frame goes out whole.
  out.flush();
}

// A control nobody has created counts as not held. Keys and buttons are looked up alike, so either
// kind of name works here and in the two queries below.
bool InputSystem::Held(Name control) const {
  const Control* found = FindControl(control);
  return found && found->held;
}

bool InputSystem::WentDown(Name control) const {
  const Control* found = FindControl(control);
  return found && found->down;
}

bool InputSystem::WentUp(Name control) const {
  const Control* found = FindControl(control);
  return found && found->up;
}

// Keys and stick share one range: a key at 1 with a stick at 0.5 still gives 1. Mouse motion is
// added after the clamp, so a fast flick of 200 pixels can give 20 instead of being cut to 1.
float InputSystem::Axis(Name axis) const {
  const AxisState* found = FindAxis(axis);
  if (!found) return 0.0f;
  return Math::Clamp(found->value + found->held, -1.0f, 1.0f) + found->pointerRaw;
}

// As Axis, but with the keys' unsmoothed value, so a key press counts in full on its first frame.
// Stick and mouse are the same in both.
float InputSystem::AxisRaw(Name axis) const {
  const AxisState* found = FindAxis(axis);
  if (!found) return 0.0f;
  return Math::Clamp(found->raw + found->held, -1.0f, 1.0f) + found->pointerRaw;
}

namespace Input {
namespace {
// A number outside 0 to 2 gives a default Name instead of reading past the array.
Name MouseButtonName(int button) {
  static const Name names[] = {Name("Mouse0"), Name("Mouse1"), Name("Mouse2")};
  return button >= 0 && button < 3 ? names[button] : Name();
}
}  // namespace

// With no input system alive, these functions answer false or zero, so game code may call them at
// any time.
bool GetButton(Name button) {
  return current && current->Held(button);
}
bool GetButtonDown(Name button) {
  return current && current->WentDown(button);
}
bool GetButtonUp(Name button) {
  return current && current->WentUp(button);
}
bool GetMouseButton(int button) {
  return GetButton(MouseButtonName(button));
}
bool GetMouseButtonDown(int button) {
  return GetButtonDown(MouseButtonName(button));
}
bool GetMouseButtonUp(int button) {
  return GetButtonUp(MouseButtonName(button));
}
float GetAxis(Name axis) {
  return current ? current->Axis(axis) : 0.0f;
}
float GetAxisRaw(Name axis) {
  return current ? current->AxisRaw(axis) : 0.0f;
}
// Not part of the poll: the position is whatever was last stored, so it can change within a frame.
Vec2 MousePosition() {
  return current ? current->pointerPosition : Vec2(0.0f);
}
}  // namespace Input

// ---------------------------------------------------------------------------------------

namespace {
const Name kMouseX("Mouse X");
const Name kMouseY("Mouse Y");
const Name kWheel("Mouse ScrollWheel");
const Name kHorizontal("Horizontal");

// A look steers by half the remaining angle a frame at the rate it has measured: the view
// settles without swinging past it even when the rate is off by up to twice.
constexpr float kLookGain = 0.5f;
// Degrees a full axis turns the view in a frame. Until measured, a look takes the view to be
// as fast as any, so its first step falls short rather than past. A view held at its limit or
// a paused game turns (nearly) not at all: that is no measurement.
constexpr float kMinDegreesPerUnit = 0.1f;
constexpr float kMaxDegreesPerUnit = 100.0f;
// A step meant to turn the view less than this is lost in the view's own shake.
constexpr float kMinTurnToMeasure = 0.1f;
// A steer turns the wheel in proportion to how far off the target lies, to full lock at this
// angle: a car at speed comes round without weaving, and a sharp corner gets the whole wheel.
constexpr float kSteerFullLockDegrees = 25.0f;

// The names a script may press: every default button and the keys bound to it, and every key,
// mouse button and gamepad button the devices report.
bool IsPressableName(std::string_view name) {
  // Used by Parse to refuse a misspelt key when the script loads, rather than let it press nothing
  // during the run.
  for (const DefaultButton& binding : kDefaultButtons) {
    if (name == binding.button) return true;
    for (const char* key : binding.keys)
      if (name == key) return true;
  }
  // True for the prefix followed by one or two digits in range, with no leading zero: F1 and F12
  // pass, F01 and F13 do not.
  auto numbered = [&](std::string_view prefix, int lowest, int highest) {
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size()) return false;
    std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return false;
    int number = 0;
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      number = number * 10 + (c - '0');
    }
    return number >= lowest && number <= highest;
  };
  // Letters count in upper case only: "A" is a key, "a" is refused.
  if (name.size() == 1 && (std::isupper(static_cast<unsigned char>(name[0])) ||
                           std::isdigit(static_cast<unsigned char>(name[0]))))
    return true;
  if (numbered("F", 1, 12) || numbered("Mouse", 0, 2)) return true;
  static const char* const kOtherKeys[] = {"Space",
                                           "Return",
                                           "Escape",
                                           "Backspace",
                                           "Tab",
                                           "BackQuote",
                                           "LeftShift",
                                           "RightShift",
                                           "LeftControl",
                                           "RightControl",
                                           "LeftAlt",
                                           "RightAlt",
                                           "UpArrow",
                                           "DownArrow",
                                           "LeftArrow",
                                           "RightArrow",
                                           "Delete",
                                           "KeypadEnter",
                                           "Minus",
                                           "Equals",
                                           "GamepadA",
                                           "GamepadB",
                                           "GamepadX",
                                           "GamepadY",
                                           "GamepadBack",
                                           "GamepadStart",
                                           "GamepadLeftStick",
                                           "GamepadRightStick",
                                           "GamepadLeftShoulder",
                                           "GamepadRightShoulder",
                                           "GamepadUp",
                                           "GamepadDown",
                                           "GamepadLeft",
                                           "GamepadRight",
                                           "GamepadLeftTrigger",
                                           "GamepadRightTrigger"};
  for (const char* key : kOtherKeys)
    if (name == key) return true;
  return false;
}

// Parse's error message lists these same names, so a new axis has to be added in both places.
bool IsAxisName(std::string_view name) {
  return name == "Horizontal" || name == "Vertical" || name == "Mouse X" || name == "Mouse Y" ||
         name == "Mouse ScrollWheel";
}

// A word that starts like a number is meant as one.
bool LooksNumeric(const std::string& word) {
  // Looks at the first character alone. A slip such as "1.5x" is thus taken for a number and
  // reported by ParseNumber instead of passing as part of an object's name.
  return !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                           word[0] == '+' || word[0] == '.');
}

// The whole word must be a finite number: "3px", "inf" and an overflowing "1e99" are refused. The
// value is written even on failure, so use it only after true.
bool ParseNumber(const std::string& word, float& value) {
  char* end = nullptr;
  value = std::strtof(word.c_str(), &end);
  return !word.empty() && *end == '\0' && std::isfinite(value);
}

// Where a line's comment begins: at the first "#" that no backslash turns into a character.
size_t CommentStart(const std::string& line) {
  // In "a\#b # c" the backslash hides the first "#", and the comment starts at the second. With no
  // comment the result is npos, which makes the caller's substr keep the whole line.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\')
      ++i;
    else if (line[i] == '#')
      return i;
  }
  return std::string::npos;
}

// A type line's text with its escapes read; false on a backslash that escapes nothing known.
bool UnescapeTypedText(const std::string& text, std::string& characters) {
  characters.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      characters += text[i];
      continue;
    }
    // A backslash at the very end has nothing after it; the zero character stands for that and
    // falls through to false.
    char next = i + 1 < text.size() ? text[++i] : '\0';
    if (next == '\\' || next == '#')
      characters += next;
    else if (next == 's')
      characters += ' ';
    else
      return false;
  }
  return true;
}
}  // namespace

// The reverse of UnescapeTypedText: " a b#" becomes "\sa b\#". In a text of nothing but spaces
// each one is escaped, since the line would lose them all.
std::string ScriptedInput::EscapeTypedText(std::string_view characters) {
  // Spaces inside the text stay as they are; at its ends the line would lose them.
  size_t first = characters.find_first_not_of(' ');
  size_t last = characters.find_last_not_of(' ');
  std::string escaped;
  for (size_t i = 0; i < characters.size(); ++i) {
    char c = characters[i];
    if (c == '\\' || c == '#') escaped += '\\';
    if (c == ' ' && (first == std::string_view::npos || i < first || i > last))
      escaped += "\\s";
    else
      escaped += c;
  }
  return escaped;
}

// Degrees around the vertical axis: 0 looks along +z and 90 along +x. The vector need not have
// unit length, so SteerLook can pass the plain difference of two points.
float ScriptedInput::View::Yaw() const {
  return std::atan2(forward.x, forward.z) * Math::kRad2Deg;
}

// Degrees above the horizon: 0 is level, 90 straight up, negative below.
float ScriptedInput::View::Pitch() const {
  return std::atan2(forward.y, std::hypot(forward.x, forward.z)) * Math::kRad2Deg;
}

// Returns an empty string on success and otherwise a message that names the file, as Parse does.
std::string ScriptedInput::Load(const std::string& path) {
  // Read as a stream up to a limit, so a pipe works and a device or a runaway file can't take
  // the machine's memory.
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": can't be read";
  std::string text;
  char chunk[1 << 16];
  // The last chunk is usually short, which makes read fail although it delivered data; the count
  // keeps that chunk. The size is checked before appending, so the text never grows past the
  // limit.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    if (text.size() + size_t(in.gcount()) > kMaxScriptBytes)
      return path + ": longer than " + std::to_string(kMaxScriptBytes >> 20) +
             " MiB; input scripts are smaller";
    text.append(chunk, size_t(in.gcount()));
  }
  // Reaching the end also leaves the stream failed, so only bad() tells a real read error from a
  // normal finish.
  if (in.bad()) return path + ": can't be read";
  return Parse(text, path);
}

// Replaces the loaded events and starts again from the first. Stops at the first faulty line with
// a "file:line: reason" message; events_ then holds the lines before it, still unsorted, so
// callers must check for an empty result before feeding.
std::string ScriptedInput::Parse(const std::string& text, const std::string& fileName) {
  events_.clear();
  next_ = 0;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    line = line.substr(0, CommentStart(line));
    std::istringstream words(line);
    Event event{};
    std::string verb;
    // A line without a leading number is fine when it is blank or all comment, and an error
    // otherwise.
    if (!(words >> event.frame)) {
      std::string rest;
      if (std::istringstream(line) >> rest)
        return fileName + ":" + std::to_string(lineNumber) + ": expected a frame number";
      continue;
    }
    auto fail = [&](const std::string& what) {
      return fileName + ":" + std::to_string(lineNumber) + ": " + what;
    };
    if (event.frame < 0) return fail("frame numbers start at 0");
    if (!(words >> verb))
      return fail(
          "expected down, up, tap, axis, move, pointer, wheel, dt, type, call, click, look, steer "
          "or quit");
    // Names may hold spaces ("Mouse X", "Select Next Weapon"): the rest of the line is the name.
    auto restOfLine = [&]() {
      // With nothing left the read fails and the result stays empty, which the callers test for.
      // Trimming the end also removes the carriage return of a file with Windows line ends.
      std::string rest;
      std::getline(words >> std::ws, rest);
      while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.pop_back();
      return rest;
    };
    if (verb == "down" || verb == "up" || verb == "tap") {
      event.kind = verb == "down" ? Kind::Down : verb == "up" ? Kind::Up : Kind::Tap;
      event.name = restOfLine();
      if (event.name.empty()) return fail("expected a button or key name");
      if (!IsPressableName(event.name))
        return fail("\"" + event.name + "\" is not a button or key the game knows");
    } else if (verb == "axis") {
      event.kind = Kind::Axis;
      std::string rest = restOfLine();
      // Split at the last space because axis names contain spaces: "Mouse X 0.5" gives "Mouse X"
      // and "0.5".
      size_t split = rest.find_last_of(' ');
      if (split == std::string::npos) return fail("expected: axis <Name> <value>");
      event.name = rest.substr(0, split);
      if (!IsAxisName(event.name))
        return fail("\"" + event.name +
                    "\" is not an axis: Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel");
      std::string number = rest.substr(split + 1);
      if (!ParseNumber(number, event.value)) return fail("\"" + number + "\" is not a number");
    } else if (verb == "move" || verb == "pointer") {
      event.kind = verb == "move" ? Kind::Move : Kind::Pointer;
      std::string x, y;
      if (!(words >> x >> y) || !ParseNumber(x, event.point.x) || !ParseNumber(y, event.point.y))
        return fail("expected: " + verb + " <x> <y>, in pixels");
    } else if (verb == "wheel" || verb == "dt") {
      event.kind = verb == "wheel" ? Kind::Wheel : Kind::FrameTime;
      std::string number = restOfLine();
      if (!ParseNumber(number, event.value)) return fail("\"" + number + "\" is not a number");
      if (event.kind == Kind::FrameTime && !(event.value > 0.0f && event.value <= 1.0f))
        return fail("a frame time is more than 0 and at most 1 second");
    } else if (verb == "type") {
      event.kind = Kind::Type;
      // Trimmed first and unescaped afterwards, so a space written as \s at either end survives.
      std::string text = restOfLine();
      if (text.empty()) return fail("expected: type <text>");
      if (!UnescapeTypedText(text, event.name))
        return fail("in \"" + text + "\": a backslash escapes only \\, # and s (a space)");
    } else if (verb == "call") {
      event.kind = Kind::Call;
      // Object and operation are single words here; whatever follows, spaces included, is the
      // argument, which may be empty.
      if (!(words >> event.name >> event.operation))
        return fail("expected: call <ObjectName> <Operation> [argument]");
      event.argument = restOfLine();
    } else if (verb == "click") {
      event.kind = Kind::Click;
      event.name = restOfLine();
      if (event.name.empty()) return fail("expected: click <object/path>");
    } else if (verb == "look" || verb == "steer") {
      // "off", "x y z", or an object path (names may hold spaces) with "dx dy dz" after it:
      // the words at the end that start like numbers are the numbers.
      const bool look = verb == "look";
      std::vector<std::string> parts;
      std::istringstream rest(restOfLine());
      for (std::string part; rest >> part;) parts.push_back(part);
      if (parts.empty())
        return fail("expected: " + verb + " <object/path> [dx dy dz], <x> <y> <z> or off");
      if (parts.size() == 1 && parts[0] == "off") {
        event.kind = look ? Kind::LookOff : Kind::SteerOff;
      } else {
        event.kind = look ? Kind::Look : Kind::Steer;
        size_t numbers = 0;
        while (numbers < parts.size() && LooksNumeric(parts[parts.size() - 1 - numbers])) ++numbers;
        // None means the object itself, three an offset from it, or a point in the world when no
        // path comes before them. "look Big Tower 0 2 0" gives the name "Big Tower" and the point
        // (0, 2, 0).
        if (numbers != 0 && numbers != 3)
          return fail("a " + verb + "'s point or offset is three numbers");
        size_t pathWords = parts.size() - numbers;
        for (size_t i = 0; i < numbers; ++i)
          if (!ParseNumber(parts[pathWords + i], event.point[int(i)]))
            return fail("\"" + parts[pathWords + i] + "\" is not a number");
        for (size_t i = 0; i < pathWords; ++i) event.name += (i ? " " : "") + parts[i];
      }
    } else if (verb == "quit") {
      event.kind = Kind::Quit;
    } else {
      return fail("unknown event \"" + verb + "\"");
    }
    events_.push_back(std::move(event));
  }
  // Feed walks the events in order and stops at the first that is not yet due, so they must be
  // sorted by frame. The sort is stable, so lines for the same frame keep their order in the file.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return {};
}

// Applies everything due up to this frame, including events of frames that were skipped. Aiming
// runs after the events, so a look or steer started on this frame acts at once.
// InputSystem::PollInput must run between two calls for a tap to be noticed.
void ScriptedInput::Feed(int64_t frame, World& world, InputSystem& input) {
  // Releases go before the new events; the other way round, the end of an earlier tap would cancel
  // a press of the same key made on this frame.
  for (auto it = pendingUps_.begin(); it != pendingUps_.end();) {
    if (it->first <= frame) {
      input.SetVirtual(it->second, false);
      it = pendingUps_.erase(it);
    } else {
      ++it;
    }
  }
  static const Name kPress("Press");
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const Event& event = events_[next_++];
    switch (event.kind) {
      case Kind::Down:
        input.SetVirtual(Name(event.name), true);
        break;
      case Kind::Up:
        input.SetVirtual(Name(event.name), false);
        break;
      case Kind::Tap:
        input.SetVirtual(Name(event.name), true);
        // Tapped on frame 10, the key is held for that frame's poll and let go by the Feed of
        // frame 11.
        pendingUps_.emplace_back(frame + 1, Name(event.name));
        break;
      case Kind::Axis:
        input.SetAxisValue(Name(event.name), event.value);
        break;
      case Kind::Move:
        input.AddAxisDelta(kMouseX, event.point.x);
        input.AddAxisDelta(kMouseY, event.point.y);
        break;
      case Kind::Wheel:
        input.AddAxisDelta(kWheel, event.value);
        break;
      case Kind::Pointer:
        input.pointerPosition = Vec2(event.point.x, event.point.y);
        break;
      case Kind::FrameTime:
        frameTime_ = event.value;
        break;
      case Kind::Type:
        input.TypeVirtualText(event.name);
        break;
      case Kind::Call:
        world.QueueCall(event.name, Name(event.operation), event.argument);
        break;
      case Kind::Click:
        // A click calls Press on the named object directly; it neither moves the pointer nor
        // presses a mouse button.
        world.QueueCall(event.name, kPress);
        break;
      case Kind::Look:
        StartLook(event, world, input);
        break;
      case Kind::LookOff:
        StopLook(input);
        break;
      case Kind::Steer:
        StartSteer(event, world, input);
        break;
      case Kind::SteerOff:
        StopSteer(input);
        break;
      case Kind::Quit:
        // Does not end the loop: other events due on this frame are still applied.
        world.Quit();
        break;
    }
  }
  if (look_.aim.on) SteerLook(input);
  if (steer_.on) SteerWheel(input);
}

// Replaces just the aim, so a look that follows another without "off" between them keeps the
// turning rate already measured. A path that finds nothing stops the look at once.
void ScriptedInput::StartLook(const Event& event, World& world, InputSystem& input) {
  look_.aim.Start(event, world);
  if (!event.name.empty() && !look_.aim.target) LoseLookTarget(input);
}

void ScriptedInput::StopLook(InputSystem& input) {
  look_ = Look{};  // the next look measures the view afresh: the game may have changed it
  // Axis values stay until changed, so without these two zeros the view would go on turning.
  input.SetAxisValue(kMouseX, 0.0f);
  input.SetAxisValue(kMouseY, 0.0f);
}

// The warning comes first because StopLook clears the path it prints.
void ScriptedInput::LoseLookTarget(InputSystem& input) {
  Log::Warning("scripted look: " + look_.aim.path + " is not an active object; the look stops");
  StopLook(input);
}

// Where the aim lies now: the fixed point, or the object's current position plus the offset, so a
// moving target is followed. The offset is along the world's axes and does not turn with the
// object. Use the result only on true; false means the object is gone or inactive.
bool ScriptedInput::Aim::Point(Vec3& out) const {
  out = point;
  if (path.empty()) return true;
  SceneObject* object = target.Get();
  if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return false;
  out += object->transform.Position();
  return true;
}

// The path is looked up once, here. If that object goes away later, another one appearing under
// the same path is not picked up.
void ScriptedInput::Aim::Start(const Event& event, World& world) {
  on = true;
  path = event.name;
  point = event.point;
  target = event.name.empty() ? nullptr : world.Find(event.name);
}

// Runs each frame while a look is on: reads where the view points, compares it with the direction
// to the target, and sets both look axes to close part of the gap.
void ScriptedInput::SteerLook(InputSystem& input) {
  Vec3 target;
  if (!look_.aim.Point(target)) return LoseLookTarget(input);
  View view;
  if (!viewSource_ || !viewSource_(view)) {
    // With no view to read, the next angle may come from somewhere else entirely, so the turn
    // across the gap must not be taken as the effect of the last command.
    look_.measuring = false;
    input.SetAxisValue(kMouseX, 0.0f);
    input.SetAxisValue(kMouseY, 0.0f);
    return;
  }
  const View wanted{view.eye, target - view.eye};
  SteerAxis(look_.yaw, view.Yaw(), wanted.Yaw(), look_.measuring);
  SteerAxis(look_.pitch, view.Pitch(), wanted.Pitch(), look_.measuring);
  // From the next frame on there is a command and an angle to measure against.
  look_.measuring = true;
  // Set as held values, these skip the pointer scale, sensitivity and inversion that apply to
  // mouse motion; 1 is a full axis.
  input.SetAxisValue(kMouseX, look_.yaw.command);
  input.SetAxisValue(kMouseY, look_.pitch.command);
}

// Learns how far one axis unit turns the view, then picks the next command. Unmeasured and 40
// degrees off, it sends 0.5 * 40 / 100 = 0.2. If the view then turns 2 degrees, the rate is 2 /
// 0.2 = 10, and the 38 degrees left ask for 1.9, clamped to 1.
void ScriptedInput::SteerAxis(LookAxis& axis, float angle, float wanted, bool measuring) {
  float rate = axis.degreesPerUnit > 0.0f ? axis.degreesPerUnit : kMaxDegreesPerUnit;
  // Judges last frame's command by the turn it caused. The threshold also keeps a zero command out
  // of the division.
  if (measuring && std::abs(axis.command) * rate >= kMinTurnToMeasure) {
    float measured = Math::DeltaAngle(axis.lastAngle, angle) / axis.command;
    // A turn the wrong way gives a negative rate and is dropped along with those out of range,
    // keeping the rate so far. Later measurements are averaged in: 10 and then 12 make 11, so one
    // odd frame shifts the rate only partly.
    if (measured >= kMinDegreesPerUnit && measured <= kMaxDegreesPerUnit)
      rate = axis.degreesPerUnit =
          axis.degreesPerUnit > 0.0f ? 0.5f * (axis.degreesPerUnit + measured) : measured;
  }
  axis.command = Math::Clamp(kLookGain * Math::DeltaAngle(angle, wanted) / rate, -1.0f, 1.0f);
  axis.lastAngle = angle;
}

// Works as StartLook does, with the steer's own aim, so a look and a steer can run together on
// different targets.
void ScriptedInput::StartSteer(const Event& event, World& world, InputSystem& input) {
  steer_.Start(event, world);
  if (!event.name.empty() && !steer_.target) LoseSteerTarget(input);
}

// Lets go of the wheel as well, since the axis would otherwise hold its last value.
void ScriptedInput::StopSteer(InputSystem& input) {
  steer_ = Aim{};
  input.SetAxisValue(kHorizontal, 0.0f);
}

void ScriptedInput::LoseSteerTarget(InputSystem& input) {
  Log::Warning("scripted steer: " + steer_.path + " is not an active object; the steer stops");
  StopSteer(input);
}

// Uses the heading alone, so the target's height does not matter, and needs no measured rate: 10
// degrees off gives 10 / 25 = 0.4 of the wheel, and 25 or more gives full lock. Without a view the
// wheel is centred and the steer stays on, to resume when the view returns.
void ScriptedInput::SteerWheel(InputSystem& input) {
  Vec3 target;
  if (!steer_.Point(target)) return LoseSteerTarget(input);
  View view;
  if (!viewSource_ || !viewSource_(view)) {
    input.SetAxisValue(kHorizontal, 0.0f);
    return;
  }
  const View wanted{view.eye, target - view.eye};
  float off = Math::DeltaAngle(view.Yaw(), wanted.Yaw());
  input.SetAxisValue(kHorizontal, Math::Clamp(off / kSteerFullLockDegrees, -1.0f, 1.0f));
}
