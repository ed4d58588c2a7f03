#pragma once
// UI widgets: images, raw images and text that draw, and the buttons, sliders and input fields
// that answer the pointer. Widget events are bound in scene data as calls: a target object and
// an operation name, delivered as a by-name message (see UiCall).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextMarkup.h"

class Texture;

// One pointer on the UI: the mouse (id -1) or a finger.
struct PointerEvent {
  int pointerId = -1;
  Vec2 position{0.0f};        // canvas units of the handler's canvas
  Vec2 screenPosition{0.0f};  // pixels, origin bottom left
  Vec2 delta{0.0f};           // pixels since the last event of this pointer
};

// What a widget implements to receive the pointer. A press goes to the topmost element under
// it that has a handler (or to its nearest ancestor with one); drags and the release follow
// the same handler.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  // `inside`: released over the element it was pressed on.
  virtual void OnPointerUp(const PointerEvent&, bool /*inside*/) {}
  virtual void OnScroll(float /*amount*/) {}
};

// A binding: when the widget fires, `operation` is sent to `target` by name. The argument is
// `argument` when given; otherwise sliders pass their value and input fields their text.
struct UiCall {
  Ref<SceneObject> target;
  Name operation;
  std::string argument;
  static void Reflect(StructBuilder<UiCall>& s);
};
// Fires each call in order; `value` is the argument for calls that have none of their own.
void InvokeCalls(const std::vector<UiCall>& calls, const std::string& value = {});

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Anything drawn: a colour (tint) and whether it catches the pointer.
class Graphic : public Behaviour {
 public:
  Color color{1.0f};
  bool raycastTarget = true;
  static void Reflect(ClassBuilder<Graphic>& c);
  void SetColor(const std::vector<float>& rgba);
  // Multiplied into the colour by a selectable's states (normal, pressed, disabled).
  Color stateTint{1.0f};
};

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

// A sprite (texture asset) or a plain colour rectangle (a panel), optionally filled partly.
class Image : public Graphic {
 public:
  std::string sprite;  // empty: a plain rectangle
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
  // 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Awake() override;
  static void Reflect(ClassBuilder<Image>& c);
  void SetSprite(const std::string& name);
  const Texture* SpriteTexture() const { return texture_.get(); }

 private:
  std::shared_ptr<Texture> texture_;
};

// A texture shown as it is, with a rectangle of it (u, v, width, height).
class RawImage : public Graphic {
 public:
  std::string texture;
  Vec4 uvRect{0, 0, 1, 1};

  // Looked up on the first frame, when cameras have made their target textures.
  void Start() override;
  static void Reflect(ClassBuilder<RawImage>& c);
  void SetTexture(const std::string& name);
  void SetTexture(std::shared_ptr<Texture> shown);
  const Texture* ShownTexture() const { return texture_.get(); }

 private:
  std::shared_ptr<Texture> texture_;
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool shadow = false;  // a dark copy one pixel down-right, for text over the world

  static void Reflect(ClassBuilder<Text>& c);
  void SetText(const std::string& value) { text = value; }

  // The painter's parse of `text`, redone only when the text or its style changes.
  mutable std::vector<TextRun> parsed;
  mutable std::string parsedFrom;
  mutable Color parsedColor{-1.0f};
  mutable float parsedSize = -1.0f;
};

// Base of the widgets that can be switched off (greyed) and tint their target graphic.
class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: the first graphic on this object
  Color normalColor{1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  static void Reflect(ClassBuilder<Selectable>& c);
  void LateUpdate() override;
  void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
  void OnPointerUp(const PointerEvent&, bool) override { pressed_ = false; }
  bool IsPressed() const { return pressed_; }

 protected:
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  std::vector<UiCall> onClick;

  static void Reflect(ClassBuilder<Button>& c);
  void OnPointerUp(const PointerEvent& event, bool inside) override;
  // What a click does; also the by-name operation "Press" (scripted `click`).
  void Press();
  int clicks = 0;  // presses so far, for tests and --watch
};

enum class SliderDirection { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  float value = 0.0f;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<SceneObject> fillRect;    // its anchors follow the value
  Ref<SceneObject> handleRect;  // placed at the value
  std::vector<UiCall> onValueChanged;

  void Awake() override;
  void LateUpdate() override;
  static void Reflect(ClassBuilder<Slider>& c);
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;

  // Clamps (and rounds for whole numbers); fires onValueChanged when the value changes.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  float NormalizedValue() const;

 private:
  void FromPointer(const PointerEvent& event);
  void PlaceParts();
  float shown_ = -1.0f;
};

class InputField : public Selectable {
 public:
  std::string text;
  int characterLimit = 0;          // 0: no limit
  Ref<SceneObject> textComponent;  // the Text that shows what is typed
  Ref<SceneObject> placeholder;    // shown while empty
  std::vector<UiCall> onValueChanged;
  std::vector<UiCall> onEndEdit;
  std::vector<UiCall> onSubmit;

  static void Reflect(ClassBuilder<InputField>& c);
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerUp(const PointerEvent& event, bool inside) override;

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Typed text (UTF-8) and editing keys while focused.
  void Type(const std::string& characters);
  void Backspace();
  // Return pressed: the submit handling (onSubmit, then onEndEdit), then focus is left.
  // A subclass may add its own after calling this.
  virtual void OnSubmit();
  void Submit() { OnSubmit(); }  // by-name "Submit"
  void SetText(const std::string& value);
  static InputField* Focused();

 private:
  bool focused_ = false;
};
