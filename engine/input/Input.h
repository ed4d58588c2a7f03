#pragma once
// Named input: virtual buttons ("Fire1", "Jump"), keys ("E", "Space", "Mouse0") and axes
// ("Horizontal", "Mouse X"). Devices, the on-screen touch layer and scripted input all feed
// the same names; game code only reads them.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Name.h"
#include "engine/core/World.h"

class InputSystem : public EngineModule {
 public:
  InputSystem();
  ~InputSystem() override;
  static InputSystem* Current();

  // Once a frame, before the physics steps: this frame's downs and ups.
  void PollInput() override;

  // --- reading ---
  bool Held(Name control) const;
  bool WentDown(Name control) const;
  bool WentUp(Name control) const;
  float Axis(Name axis) const;     // smoothed for keys, raw for pointers and sticks
  float AxisRaw(Name axis) const;  // -1, 0 or 1 for keys
  Vec2 pointerPosition{0.0f};      // pixels, origin bottom left
  // The player's mouse settings: pointer motion (and the stick's look) on Mouse X and Mouse Y
  // is scaled, and Mouse Y turned over when inverted. Scripted axis values are not touched.
  float pointerSensitivity = 1.0f;
  bool invertPointerY = false;
  bool AnyKeyDown() const { return anyDown_; }

  // --- feeding ---
  // A physical key or button (keyboard, mouse, gamepad) of that name.
  void SetKey(Name key, bool held);
  // Pointer motion since the last frame (added up until polled).
  void AddAxisDelta(Name axis, float delta);
  // A held analogue value: a stick, the touch stick, a scripted axis.
  void SetAxisValue(Name axis, float value);
  // The on-screen touch layer and scripted input press controls directly.
  void SetVirtual(Name control, bool held);
  void ReleaseEverything();
  // Characters typed since the last frame, as the keyboard's text events bring them (recorded)
  // or a script types them (replays itself). The UI hands them to the focused input field.
  void TypeText(std::string_view characters);
  void TypeVirtualText(std::string_view characters);
  // What was typed for this frame.
  std::string_view TypedText() const { return typed_; }

  // Which keys drive a virtual button, and which pair of keys an axis.
  void BindButton(Name button, std::vector<Name> keys);
  void BindAxis(Name axis, Name negativeKey, Name positiveKey);
  // The keys that drive a virtual button now (empty for an unknown button).
  std::vector<Name> BoundKeys(Name button) const;
  // The buttons a player may bind to keys of their own, and their keys out of the box.
  static const std::vector<Name>& RebindableButtons();
  static std::vector<Name> DefaultKeys(Name button);
  void ResetBindings();
  // How a key is written for the player: "Shift" for LeftShift, "Left mouse" for Mouse0.
  static std::string_view KeyLabel(Name key);
  // A key (not a virtual button, not the left mouse button) that went down this frame, by a
  // device or a script; empty when none did. What a key-binding row waits for.
  Name KeyWentDown() const { return keyWentDown_; }

  // Writes every frame's physical input (keys, buttons, pointer, axes, frame time) as an input
  // script that ScriptedInput replays to the same end. Null stops.
  void RecordTo(std::ostream* out);

 private:
  struct Control {
    Name name;
    bool keyHeld = false;
    bool keyPressed = false;  // went down since the last poll: a click inside a frame counts
    bool virtualHeld = false;
    bool held = false;
    bool down = false;
    bool up = false;
    // A mouse button pressed while the pointer was free went to the UI: until it is let go it
    // holds no virtual button, so a click on Resume or a panel never fires the gun.
    bool pointerButton = false;
    bool forUi = false;
    bool recordedHeld = false;
    std::vector<int> boundKeys{};  // control indices whose keys hold this button
  };
  struct AxisState {
    Name name;
    float value = 0.0f;  // smoothed
    float raw = 0.0f;
    float delta = 0.0f;       // pointer motion gathered this frame
    float pointerRaw = 0.0f;  // last frame's pointer motion
    float held = 0.0f;        // stick or scripted value
    int negativeKey = -1;
    int positiveKey = -1;
    float recordedHeld = 0.0f;
  };
  int ControlIndex(Name name, bool create);
  int AxisIndex(Name name, bool create);
  const Control* FindControl(Name name) const;
  const AxisState* FindAxis(Name name) const;

  std::vector<Control> controls_;
  std::vector<AxisState> axes_;
  std::vector<int> controlByName_;  // by Name id; -1 when unknown
  std::vector<int> axisByName_;
  void Record();

  std::string typedByKeyboard_;  // since the last poll
  std::string typedByScript_;
  std::string typed_;

  bool anyDown_ = false;
  Name keyWentDown_;
  InputSystem* previous_ = nullptr;
  std::ostream* recording_ = nullptr;
  Vec2 recordedPointer_{-1.0f};
  float recordedFrameTime_ = -1.0f;
};

// What game code calls. With no input system every control reads as released.
namespace Input {
bool GetButton(Name button);
bool GetButtonDown(Name button);
bool GetButtonUp(Name button);
inline bool GetKey(Name key) {
  return GetButton(key);
}
inline bool GetKeyDown(Name key) {
  return GetButtonDown(key);
}
inline bool GetKeyUp(Name key) {
  return GetButtonUp(key);
}
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
float GetAxis(Name axis);
float GetAxisRaw(Name axis);
Vec2 MousePosition();
}  // namespace Input

// The --input file: one event per line, "#" starts a comment.
//   <frame> down|up|tap <Name>
//   <frame> axis <Name> <value>
//   <frame> move <dx> <dy>          (pointer motion in pixels, as the mouse makes it)
//   <frame> wheel <steps>
//   <frame> pointer <x> <y>         (the pointer's place in pixels from the bottom left)
//   <frame> dt <seconds>            (the frame time from this frame on)
//   <frame> type <text>             (characters for the focused input field; \\ \# \s escape
//                                    a backslash, a "#" and a space that would be lost)
//   <frame> call <ObjectName> <Operation> [argument]
//   <frame> click <object/path>
//   <frame> look <object/path> [dx dy dz]   (the object's position plus an offset in metres)
//   <frame> look <x> <y> <z>
//   <frame> look off
//   <frame> steer <object/path> [dx dy dz] | <x> <y> <z> | off
//   <frame> quit
// Frame N is the frame during which Time::FrameCount() is N (the first frame is 1). Key names
// act as the physical key would: "tap C" crouches through the Crouch binding.
// A look turns the view toward its target every frame through Mouse X and Mouse Y, as a hand
// on the mouse would, until "look off" (the axes then rest at 0) or until its object is gone.
// A steer holds the Horizontal axis turned toward its target, by how far to the side of the
// view it lies, as a driver's hands on the wheel would; "steer off" lets go (the axis rests at
// 0), as does the loss of its object.
class ScriptedInput {
 public:
  // Where the view is and which way it looks, in the world.
  struct View {
    Vec3 eye{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    float Yaw() const;    // degrees, positive to the right of +Z
    float Pitch() const;  // degrees, positive up
  };
  // Named input knows no cameras: the executable says where the view is (false: no view now).
  using ViewSource = std::function<bool(View& view)>;
  void SetViewSource(ViewSource source) { viewSource_ = std::move(source); }

  // Empty string on success, otherwise "<file>:<line>: <what is wrong>".
  std::string Load(const std::string& path);
  static constexpr size_t kMaxScriptBytes = size_t(64) << 20;
  std::string Parse(const std::string& text, const std::string& fileName);
  // Applies the events of `frame` (and any earlier ones not yet applied), then steers a look
  // in progress. Call before the frame.
  void Feed(int64_t frame, World& world, InputSystem& input);
  // Typed characters as a type line's text, escaped so that the line reads them back whole.
  static std::string EscapeTypedText(std::string_view characters);
  bool Finished() const { return next_ >= events_.size() && pendingUps_.empty(); }
  // The frame time the script sets (a recorded session's), else `otherwise`.
  float FrameTime(float otherwise) const { return frameTime_ > 0.0f ? frameTime_ : otherwise; }

 private:
  enum class Kind {
    Down,
    Up,
    Tap,
    Axis,
    Move,
    Wheel,
    Pointer,
    FrameTime,
    Type,
    Call,
    Click,
    Look,
    LookOff,
    Steer,
    SteerOff,
    Quit
  };
  struct Event {
    int64_t frame;
    Kind kind;
    std::string name;
    std::string operation;
    std::string argument;
    float value = 0.0f;
    Vec3 point{0.0f};  // a look's fixed point, or its offset from the named object
  };
  // How one look axis turns the view: the controller measures it as it goes, since the game
  // scales the look by its sensitivity, the field of view and the stance.
  struct LookAxis {
    float degreesPerUnit = 0.0f;  // 0 until measured
    float command = 0.0f;         // the axis value given last frame
    float lastAngle = 0.0f;       // the view's angle when it was given
  };
  // Where a look or a steer goes: a fixed point, or an object's position plus an offset.
  struct Aim {
    bool on = false;
    Ref<SceneObject> target;
    std::string path;  // of the target; empty for a fixed point
    Vec3 point{0.0f};
    void Start(const Event& event, World& world);
    // False once the object is gone or inactive.
    bool Point(Vec3& out) const;
  };
  struct Look {
    Aim aim;
    bool measuring = false;  // last frame's angles and commands are this view's
    LookAxis yaw;
    LookAxis pitch;
  };
  void StartLook(const Event& event, World& world, InputSystem& input);
  void StopLook(InputSystem& input);
  void LoseLookTarget(InputSystem& input);
  void SteerLook(InputSystem& input);
  static void SteerAxis(LookAxis& axis, float angle, float wanted, bool measuring);
  void StartSteer(const Event& event, World& world, InputSystem& input);
  void StopSteer(InputSystem& input);
  void LoseSteerTarget(InputSystem& input);
  void SteerWheel(InputSystem& input);

  std::vector<Event> events_;
  std::vector<std::pair<int64_t, Name>> pendingUps_;  // taps release on the next frame
  size_t next_ = 0;
  float frameTime_ = 0.0f;
  ViewSource viewSource_;
  Look look_;
  Aim steer_;
};
