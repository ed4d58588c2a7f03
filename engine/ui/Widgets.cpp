/*
 * Gives the widgets their behaviour: images look up their textures, buttons, sliders and input
 * fields turn pointer events and typed text into state changes, and those changes go out as
 * by-name messages through InvokeCalls. Handlers update the widget's own state before firing the
 * bound calls, so a receiver sees the new value. LateUpdate then carries state over to what is
 * drawn: tints, slider anchors, the field's label and its placeholder. Input fields share one
 * file-level pointer to the focused field, which activating, deactivating and disabling keep in
 * step with each field's own flag.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextMarkup.h"

namespace {

// At most one field has the focus; null when none does.
InputField* focusedField = nullptr;

// An empty name is a valid choice and gives null silently. A name that is not found also gives
// null, but is logged with the owner's name and the widget kind.
std::shared_ptr<Texture> LookUpTexture(const std::string& name, const SceneObject& owner,
                                       const char* what) {
  if (name.empty()) return nullptr;
  auto found = RenderAssets::FindTexture(name);
  if (!found) Log::Error(owner.name + ": " + what + ": no texture \"" + name + "\"");
  return found;
}

// Starts from opaque white, so missing components stay 1: {1, 0, 0} gives opaque red. Values past
// the fourth are ignored.
Color ColorFrom(const std::vector<float>& rgba) {
  Color c(1.0f);
  for (size_t i = 0; i < rgba.size() && i < 4; ++i) c[int(i)] = rgba[i];
  return c;
}

}  // namespace

void UiCall::Reflect(StructBuilder<UiCall>& s) {
  s.Field<&UiCall::target>("target")
      .Field<&UiCall::operation>("operation")
      .Field<&UiCall::argument>("argument");
}

void InvokeCalls(const std::vector<UiCall>& calls, const std::string& value) {
  // A call may load a scene or destroy the widget: copy what is needed first.
  for (size_t i = 0; i < calls.size(); ++i) {
    UiCall call = calls[i];
    SceneObject* target = call.target.Get();
    if (!target) {
      Log::Error("UI call " + std::string(call.operation.Text()) + ": its target is gone");
      // Only this call is dropped; the ones after it still run.
      continue;
    }
    // The binding's own argument wins over the widget's value. If both are empty the message goes
    // out with no argument at all, as when an emptied input field ends its edit.
    const std::string& argument = call.argument.empty() ? value : call.argument;
    if (argument.empty()) {
      SendMessage(*target, call.operation);
    } else {
      SendMessage(*target, call.operation, MessageArg(argument));
    }
  }
}

void Graphic::Reflect(ClassBuilder<Graphic>& c) {
  c.Field<&Graphic::color>("color")
      .Field<&Graphic::raycastTarget>("raycastTarget")
      .Operation<&Graphic::SetColor>("SetColor");
}

void Graphic::SetColor(const std::vector<float>& rgba) {
  color = ColorFrom(rgba);
}

void Image::Reflect(ClassBuilder<Image>& c) {
  c.Field<&Image::sprite>("sprite")
      .Field<&Image::type>("type")
      .Field<&Image::fillMethod>("fillMethod")
      .Field<&Image::fillAmount>("fillAmount")
      .Field<&Image::fillOrigin>("fillOrigin")
      .Field<&Image::fillClockwise>("fillClockwise")
      .Field<&Image::preserveAspect>("preserveAspect")
      .Operation<&Image::SetSprite>("SetSprite");
}

void Image::Awake() {
  texture_ = LookUpTexture(sprite, Owner(), "Image");
}

// The texture is replaced even when the lookup fails, so an unknown name leaves none rather than
// the old one.
void Image::SetSprite(const std::string& name) {
  sprite = name;
  texture_ = LookUpTexture(sprite, Owner(), "Image");
}

void RawImage::Reflect(ClassBuilder<RawImage>& c) {
  c.Field<&RawImage::texture>("texture").Field<&RawImage::uvRect>("uvRect");
}

void RawImage::Start() {
  // A texture set before the first frame is kept, not looked up again by name.
  if (!texture_) texture_ = LookUpTexture(texture, Owner(), "RawImage");
}

void RawImage::SetTexture(const std::string& name) {
  texture = name;
  texture_ = LookUpTexture(texture, Owner(), "RawImage");
}

void RawImage::SetTexture(std::shared_ptr<Texture> shown) {
  // The name is read before the move below empties `shown`. A null texture clears the name too.
  texture = shown ? shown->Name() : std::string();
  texture_ = std::move(shown);
}

void Text::Reflect(ClassBuilder<Text>& c) {
  c.Field<&Text::text>("text")
      .Field<&Text::fontSize>("fontSize")
      .Field<&Text::alignment>("alignment")
      .Field<&Text::richText>("richText")
      .Field<&Text::wrap>("wrap")
      .Field<&Text::lineSpacing>("lineSpacing")
      .Field<&Text::shadow>("shadow")
      .Operation<&Text::SetText>("SetText");
}

// ---------------------------------------------------------------------------------------

void Selectable::Reflect(ClassBuilder<Selectable>& c) {
  c.Field<&Selectable::interactable>("interactable")
      .Field<&Selectable::targetGraphic>("targetGraphic")
      .Field<&Selectable::normalColor>("normalColor")
      .Field<&Selectable::highlightedColor>("highlightedColor")
      .Field<&Selectable::pressedColor>("pressedColor")
      .Field<&Selectable::disabledColor>("disabledColor");
}

void Selectable::LateUpdate() {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) graphic = Owner().GetBehaviour<Graphic>();
  if (!graphic) return;
  // Disabled wins over pressed. The tint is written anew each frame, so a value set elsewhere does
  // not last.
  graphic->stateTint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::Reflect(ClassBuilder<Button>& c) {
  c.Field<&Button::onClick>("onClick").Field<&Button::clicks>("clicks").Operation<&Button::Press>(
      "Press");
}

void Button::OnPointerUp(const PointerEvent& event, bool inside) {
  // The pressed state is cleared first, since the calls fired by Press may destroy this button.
  Selectable::OnPointerUp(event, inside);
  if (inside) Press();
}

void Button::Press() {
  // Checked here and not only on the pointer path, because Press can also be sent by name.
  if (!interactable || !IsActiveAndEnabled()) return;
  ++clicks;
  InvokeCalls(onClick);
}

// ---------------------------------------------------------------------------------------

void Slider::Reflect(ClassBuilder<Slider>& c) {
  c.Field<&Slider::minValue>("minValue")
      .Field<&Slider::maxValue>("maxValue")
      .Field<&Slider::wholeNumbers>("wholeNumbers")
      .Field<&Slider::value>("value")
      .Field<&Slider::direction>("direction")
      .Field<&Slider::fillRect>("fillRect")
      .Field<&Slider::handleRect>("handleRect")
      .Field<&Slider::onValueChanged>("onValueChanged")
      .Operation<&Slider::SetValue>("SetValue");
}

void Slider::Awake() {
  SetValueWithoutNotify(value);
  PlaceParts();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Game code may write `value` directly: keep it in range and the parts in place.
  if (value != shown_) {
    // A direct write is corrected without firing onValueChanged; only SetValue notifies.
    SetValueWithoutNotify(value);
    PlaceParts();
  }
}

float Slider::NormalizedValue() const {
  // An empty or inverted range gives 0, which also avoids dividing by zero.
  return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

// Changes `value` alone. The parts follow when PlaceParts runs, at the latest in LateUpdate, which
// sees that `value` differs from `shown_`.
void Slider::SetValueWithoutNotify(float newValue) {
  // Sorted so that the clamp gets its bounds in order even when minValue exceeds maxValue.
  float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  newValue = Math::Clamp(newValue, low, high);
  if (wholeNumbers) newValue = std::round(newValue);
  value = newValue;
}

void Slider::SetValue(float newValue) {
  float before = value;
  SetValueWithoutNotify(newValue);
  PlaceParts();
  // Compared after clamping and rounding, so dragging past an end or within one whole step fires
  // nothing. The value is sent as text with six decimals, such as "2.500000".
  if (value != before) InvokeCalls(onValueChanged, std::to_string(value));
}

void Slider::PlaceParts() {
  // Remembers which value the parts stand for; LateUpdate compares against it.
  shown_ = value;
  float t = NormalizedValue();
  bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // Index into the anchors: 0 is x, 1 is y. The other axis is left as laid out.
  int axis = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  if (SceneObject* fill = fillRect.Get()) {
    if (auto* rect = fill->GetBehaviour<RectTransform>()) {
      // The fill grows from the end where the value is lowest. With 3 in a range of 0 to 10, t is
      // 0.3: left to right spans 0 to 0.3, right to left 0.7 to 1.
      rect->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
      rect->anchorMax[axis] = reversed ? 1.0f : t;
    }
  }
  if (SceneObject* handle = handleRect.Get()) {
    if (auto* rect = handle->GetBehaviour<RectTransform>()) {
      float at = reversed ? 1.0f - t : t;
      rect->anchorMin[axis] = rect->anchorMax[axis] = at;
    }
  }
}

// Maps the pointer's place along the slider to a value. On an area starting at x 100 and 200 long,
// a pointer at 150 gives t 0.25, so 2.5 in a range of 0 to 10, or 7.5 when right to left.
void Slider::FromPointer(const PointerEvent& event) {
  auto* rect = Owner().GetBehaviour<RectTransform>();
  if (!rect || !interactable) return;
  UiRect area = rect->CanvasRect();
  int axis = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  float length = area.Size()[axis];
  // A rectangle with no length has no position to measure, and would divide by zero.
  if (length <= 0.0f) return;
  float t = Math::Clamp01((event.position[axis] - area.min[axis]) / length);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
    t = 1.0f - t;
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  // The value jumps to the pressed point at once, without waiting for a drag.
  FromPointer(event);
}

void Slider::OnPointerDrag(const PointerEvent& event) {
  FromPointer(event);
}

// ---------------------------------------------------------------------------------------

void InputField::Reflect(ClassBuilder<InputField>& c) {
  c.Field<&InputField::text>("text")
      .Field<&InputField::characterLimit>("characterLimit")
      .Field<&InputField::textComponent>("textComponent")
      .Field<&InputField::placeholder>("placeholder")
      .Field<&InputField::onValueChanged>("onValueChanged")
      .Field<&InputField::onEndEdit>("onEndEdit")
      .Field<&InputField::onSubmit>("onSubmit")
      .Operation<&InputField::Submit>("Submit")
      .Operation<&InputField::SetText>("SetText")
      .Operation<&InputField::ActivateInputField>("ActivateInputField");
}

InputField* InputField::Focused() {
  return focusedField;
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (focused_ && !IsActiveAndEnabled()) DeactivateInputField();
  if (SceneObject* shown = textComponent.Get()) {
    if (auto* label = shown->GetBehaviour<Text>()) {
      // A caret that blinks twice a second while focused.
      bool caret = focused_ && std::fmod(Time::RealTime(), 1.0f) < 0.5f;
      // Rebuilt from `text` each frame, so the caret is added to the label only and never enters
      // the field's own text.
      label->text.assign(text);
      if (caret) label->text += '|';
      // Typed markup is shown as plain characters.
      label->richText = false;
    }
  }
  if (SceneObject* hint = placeholder.Get()) {
    bool show = text.empty() && !focused_;
    // Switched only on a change, not every frame.
    if (hint->ActiveSelf() != show) hint->SetActive(show);
  }
}

// Drops the focus without firing onEndEdit, unlike DeactivateInputField.
void InputField::OnDisable() {
  if (focusedField == this) focusedField = nullptr;
  focused_ = false;
}

void InputField::OnPointerUp(const PointerEvent& event, bool inside) {
  Selectable::OnPointerUp(event, inside);
  if (inside && interactable) ActivateInputField();
}

void InputField::ActivateInputField() {
  // The previous field ends its edit first, so its onEndEdit fires before this field takes the
  // focus.
  if (focusedField && focusedField != this) focusedField->DeactivateInputField();
  focusedField = this;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  // Makes onEndEdit fire once per focus. The flags are cleared before the calls, so a receiver
  // that calls back in returns here.
  if (!focused_) return;
  focused_ = false;
  if (focusedField == this) focusedField = nullptr;
  InvokeCalls(onEndEdit, text);
}

void InputField::Type(const std::string& characters) {
  std::string added;
  for (char c : characters)
    if (c != '\n' && c != '\r') added += c;
  if (added.empty()) return;
  // The limit counts UTF-8 characters, not bytes. With a limit of 5 and "abc" present, typing
  // "défg" keeps "dé", which is two characters in three bytes.
  if (characterLimit > 0) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) TextMarkup::NextCodePoint(text, i);
    std::string kept;
    for (size_t i = 0; i < added.size() && count < size_t(characterLimit); ++count) {
      size_t start = i;
      TextMarkup::NextCodePoint(added, i);
      kept.append(added, start, i - start);
    }
    added = kept;
    // Nothing fitted, so the text is unchanged and onValueChanged stays silent.
    if (added.empty()) return;
  }
  text += added;
  InvokeCalls(onValueChanged, text);
}

void InputField::Backspace() {
  if (text.empty()) return;
  // Drop one whole UTF-8 character.
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // `end` is now at the character's first byte. For "aé", three bytes, it steps back from 2 to 1
  // and leaves "a".
  text.erase(end);
  InvokeCalls(onValueChanged, text);
}

void InputField::OnSubmit() {
  InvokeCalls(onSubmit, text);
  // Does nothing if a receiver of onSubmit has already taken the focus away, so onEndEdit is not
  // fired twice.
  DeactivateInputField();
}

void InputField::SetText(const std::string& value) {
  // Setting the same text fires nothing, which also stops a receiver that writes the text back
  // from looping.
  if (text == value) return;
  text = value;
  InvokeCalls(onValueChanged, text);
}
