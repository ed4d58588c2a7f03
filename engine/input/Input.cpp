#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Time.h"

namespace {
InputSystem* current = nullptr;

// Keyboard axes ease in and out like a thumb on a stick would.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// Mouse motion in pixels becomes look units.
constexpr float kPointerScale = 0.1f;

struct DefaultButton {
  const char* button;
  std::vector<const char*> keys;
};

const DefaultButton kDefaultButtons[] = {
    {"Fire1", {"Mouse0", "LeftControl", "GamepadRightTrigger"}},
    {"Fire2", {"Mouse1", "LeftAlt", "GamepadLeftTrigger"}},
    {"Jump", {"Space", "GamepadA"}},
    {"Sprint", {"LeftShift", "GamepadLeftStick"}},
    {"Crouch", {"C", "GamepadB"}},
    {"GoProne", {"Z", "GamepadRightStick"}},
    {"Select Next Weapon", {"Tab", "GamepadY"}},
    {"Submit", {"Return", "GamepadStart"}},
    {"Cancel", {"Escape", "GamepadBack"}},
};
}  // namespace

InputSystem::InputSystem() {
  previous_ = current;
  current = this;
  for (const DefaultButton& binding : kDefaultButtons) {
    std::vector<Name> keys;
    for (const char* key : binding.keys) keys.emplace_back(key);
    BindButton(binding.button, keys);
  }
  BindAxis("Horizontal", "A", "D");
  BindAxis("Vertical", "S", "W");
  AxisIndex("Mouse X", true);
  AxisIndex("Mouse Y", true);
  AxisIndex("Mouse ScrollWheel", true);
}

InputSystem::~InputSystem() {
  if (current == this) current = previous_;
}

InputSystem* InputSystem::Current() {
  return current;
}

int InputSystem::ControlIndex(Name name, bool create) {
  size_t id = size_t(name.Id());
  if (id < controlByName_.size() && controlByName_[id] >= 0) return controlByName_[id];
  if (!create) return -1;
  if (id >= controlByName_.size()) controlByName_.resize(id + 1, -1);
  controlByName_[id] = int(controls_.size());
  controls_.push_back(Control{name});
  return controlByName_[id];
}

int InputSystem::AxisIndex(Name name, bool create) {
  size_t id = size_t(name.Id());
  if (id < axisByName_.size() && axisByName_[id] >= 0) return axisByName_[id];
  if (!create) return -1;
  if (id >= axisByName_.size()) axisByName_.resize(id + 1, -1);
  axisByName_[id] = int(axes_.size());
  axes_.push_back(AxisState{name});
  return axisByName_[id];
}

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

void InputSystem::BindButton(Name button, std::vector<Name> keys) {
  int index = ControlIndex(button, true);
  std::vector<int> bound;
  for (Name key : keys) bound.push_back(ControlIndex(key, true));
  controls_[size_t(index)].boundKeys = std::move(bound);
}

void InputSystem::BindAxis(Name axis, Name negativeKey, Name positiveKey) {
  int negative = ControlIndex(negativeKey, true);
  int positive = ControlIndex(positiveKey, true);
  AxisState& state = axes_[size_t(AxisIndex(axis, true))];
  state.negativeKey = negative;
  state.positiveKey = positive;
}

void InputSystem::SetKey(Name key, bool held) {
  controls_[size_t(ControlIndex(key, true))].keyHeld = held;
}

void InputSystem::SetVirtual(Name control, bool held) {
  controls_[size_t(ControlIndex(control, true))].virtualHeld = held;
}

void InputSystem::AddAxisDelta(Name axis, float delta) {
  axes_[size_t(AxisIndex(axis, true))].delta += delta;
}

void InputSystem::SetAxisValue(Name axis, float value) {
  axes_[size_t(AxisIndex(axis, true))].held = value;
}

void InputSystem::ReleaseEverything() {
  for (Control& control : controls_) control.keyHeld = control.virtualHeld = false;
  for (AxisState& axis : axes_) axis.held = axis.delta = 0.0f;
}

void InputSystem::PollInput() {
  anyDown_ = false;
  for (Control& control : controls_) {
    bool held = control.keyHeld || control.virtualHeld;
    for (int key : control.boundKeys) held |= controls_[size_t(key)].keyHeld;
    control.down = held && !control.held;
    control.up = !held && control.held;
    control.held = held;
    anyDown_ |= control.down;
  }
  float dt = Time::UnscaledDeltaTime();
  for (AxisState& axis : axes_) {
    float keys = 0.0f;
    if (axis.positiveKey >= 0 && controls_[size_t(axis.positiveKey)].held) keys += 1.0f;
    if (axis.negativeKey >= 0 && controls_[size_t(axis.negativeKey)].held) keys -= 1.0f;
    if (keys != 0.0f) {
      // Reversing snaps through zero rather than drifting across it.
      if (keys * axis.value < 0.0f) axis.value = 0.0f;
      axis.value = Math::MoveTowards(axis.value, keys, kAxisSensitivity * dt);
    } else {
      axis.value = Math::MoveTowards(axis.value, 0.0f, kAxisGravity * dt);
    }
    axis.raw = keys;
    axis.pointerRaw = axis.delta * kPointerScale;
    axis.delta = 0.0f;
  }
}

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

float InputSystem::Axis(Name axis) const {
  const AxisState* found = FindAxis(axis);
  if (!found) return 0.0f;
  return Math::Clamp(found->value + found->held, -1.0f, 1.0f) + found->pointerRaw;
}

float InputSystem::AxisRaw(Name axis) const {
  const AxisState* found = FindAxis(axis);
  if (!found) return 0.0f;
  return Math::Clamp(found->raw + found->held, -1.0f, 1.0f) + found->pointerRaw;
}

namespace Input {
namespace {
Name MouseButtonName(int button) {
  static const Name names[] = {Name("Mouse0"), Name("Mouse1"), Name("Mouse2")};
  return button >= 0 && button < 3 ? names[button] : Name();
}
}  // namespace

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
Vec2 MousePosition() {
  return current ? current->pointerPosition : Vec2(0.0f);
}
}  // namespace Input

// ---------------------------------------------------------------------------------------

std::string ScriptedInput::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return path + ": can't be read";
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

std::string ScriptedInput::Parse(const std::string& text, const std::string& fileName) {
  events_.clear();
  next_ = 0;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    Event event{};
    std::string verb;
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
    if (!(words >> verb)) return fail("expected down, up, tap, axis, call, click or quit");
    // Names may hold spaces ("Mouse X", "Select Next Weapon"): the rest of the line is the name.
    auto restOfLine = [&]() {
      std::string rest;
      std::getline(words >> std::ws, rest);
      while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.pop_back();
      return rest;
    };
    if (verb == "down" || verb == "up" || verb == "tap") {
      event.kind = verb == "down" ? Kind::Down : verb == "up" ? Kind::Up : Kind::Tap;
      event.name = restOfLine();
      if (event.name.empty()) return fail("expected a button, key or axis name");
    } else if (verb == "axis") {
      event.kind = Kind::Axis;
      std::string rest = restOfLine();
      size_t split = rest.find_last_of(' ');
      if (split == std::string::npos) return fail("expected: axis <Name> <value>");
      event.name = rest.substr(0, split);
      char* end = nullptr;
      std::string number = rest.substr(split + 1);
      event.value = std::strtof(number.c_str(), &end);
      if (*end != '\0' || number.empty()) return fail("\"" + number + "\" is not a number");
    } else if (verb == "call") {
      event.kind = Kind::Call;
      if (!(words >> event.name >> event.operation))
        return fail("expected: call <ObjectName> <Operation> [argument]");
      event.argument = restOfLine();
    } else if (verb == "click") {
      event.kind = Kind::Click;
      event.name = restOfLine();
      if (event.name.empty()) return fail("expected: click <object/path>");
    } else if (verb == "quit") {
      event.kind = Kind::Quit;
    } else {
      return fail("unknown event \"" + verb + "\"");
    }
    events_.push_back(std::move(event));
  }
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return {};
}

void ScriptedInput::Feed(int64_t frame, World& world, InputSystem& input) {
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
        pendingUps_.emplace_back(frame + 1, Name(event.name));
        break;
      case Kind::Axis:
        input.SetAxisValue(Name(event.name), event.value);
        break;
      case Kind::Call:
        world.QueueCall(event.name, Name(event.operation), event.argument);
        break;
      case Kind::Click:
        world.QueueCall(event.name, kPress);
        break;
      case Kind::Quit:
        world.Quit();
        break;
    }
  }
}
