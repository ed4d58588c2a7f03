/*
 * Carries input to the widgets and paints the canvases and the GUI hook commands. PollInput
 * replays queued touches, then the mouse, then typed text; a press finds its widget through
 * HandlerAt, and moves and the release go to that same widget wherever the pointer is. Render
 * opens the recording of GUI commands, and Present closes it and paints: canvases in sorted order,
 * then the commands on top. Screen positions are pixels from the bottom left, and dividing them by
 * a canvas's scale gives canvas units.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Readouts.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TargetIndicator.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiWalk.h"

namespace {
// The newest living system. Each one remembers its predecessor in previous_, so systems should be
// destroyed in the reverse order of their making.
UiSystem* current = nullptr;

// The first enabled behaviour that handles pointers, or null. Disabled ones are passed over, so a
// later enabled one on the same object can still answer.
PointerHandler* HandlerOf(const SceneObject& object) {
  for (Behaviour* behaviour : object.Behaviours()) {
    if (!behaviour->IsEnabled()) continue;
    if (auto* handler = dynamic_cast<PointerHandler*>(behaviour)) return handler;
  }
  return nullptr;
}

// Wider than HandlerOf: a plain graphic with raycastTarget also stops the pointer, although it
// does nothing with it.
bool CatchesPointer(const SceneObject& object) {
  if (HandlerOf(object)) return true;
  for (Behaviour* behaviour : object.Behaviours())
    if (auto* graphic = dynamic_cast<Graphic*>(behaviour))
      if (graphic->IsEnabled() && graphic->raycastTarget) return true;
  return false;
}

// Crosses from the handler interface to the behaviour that implements it, which is where the
// handle and the owner are found.
Behaviour* AsBehaviour(PointerHandler* handler) {
  return dynamic_cast<Behaviour*>(handler);
}
}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  previous_ = current;
  current = this;
}

UiSystem::~UiSystem() {
  world_.RemoveModule(this);
  if (current == this) current = previous_;
}

UiSystem* UiSystem::Current() {
  return current;
}

// Returns an empty string on success, else the problem. Without a painter, input still works,
// while GUI commands are dropped and Present paints nothing.
std::string UiSystem::EnablePainting(const std::string& fontPath) {
  std::string problem;
  painter_ = UiPainter::Create(fontPath, problem);
  return painter_ ? std::string() : problem;
}

// Forgets every press without sending a release, as the pressed widgets go with the scene.
void UiSystem::SceneUnloaded() {
  pointers_.clear();
}

// The result points into pointers_, so it is good just until an entry is added or removed.
UiSystem::Pointer* UiSystem::FindPointer(int id) {
  for (Pointer& pointer : pointers_)
    if (pointer.id == id) return &pointer;
  return nullptr;
}

// True when the press landed on a widget that still exists. The handle is resolved on every call,
// so a widget destroyed in the middle of a press no longer counts.
bool UiSystem::PointerCaptured(int id) const {
  for (const Pointer& pointer : pointers_)
    if (pointer.id == id) return Handles::ResolveBehaviour(pointer.handler) != nullptr;
  return false;
}

// Finds the topmost thing under a screen position and the handler responsible for it. `overUi` may
// be null; it is set to true even when the thing hit has no handler, so a null result alone
// doesn't mean the pointer is off the UI.
PointerHandler* UiSystem::HandlerAt(const Vec2& screen, bool* overUi) const {
  if (overUi) *overUi = false;
  UiWalk::Sorted(canvases_);
  // Canvases are painted in sorted order, so going backwards meets the topmost first.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
    const Canvas& canvas = **it;
    Vec2 point = screen / canvas.ScaleFactor();
    const SceneObject* hit = nullptr;
    UiWalk::WalkCanvas(canvas,
                       [&](const SceneObject& object, const UiRect& rect, const UiRect& clip) {
                         // The canvas's own object is left out, or its rectangle would catch the
                         // pointer across the whole canvas. The clip is tested too, so parts that
                         // aren't visible can't be hit.
                         if (&object != &canvas.Owner() && rect.Contains(point) &&
                             clip.Contains(point) && CatchesPointer(object))
                           hit = &object;  // later in drawing order is on top
                         return true;
                       });
    if (!hit) continue;
    if (overUi) *overUi = true;
    // Climbs from the object hit to the canvas, so a press on a label inside a button reaches the
    // button.
    for (const Transform* t = &hit->transform; t; t = t->Parent()) {
      if (PointerHandler* handler = HandlerOf(t->Owner())) return handler;
      if (&t->Owner() == &canvas.Owner()) break;
    }
    return nullptr;  // something catches the pointer here but does nothing with it
  }
  return nullptr;
}

// Starts a press. The widget found here owns the pointer until PointerUp, even if the pointer
// leaves it.
void UiSystem::PointerDown(int id, const Vec2& screen) {
  PointerHandler* handler = HandlerAt(screen);
  Pointer* pointer = FindPointer(id);
  if (!pointer) {
    // The entry is made even when nothing was hit; `pointer` is taken after the push_back, which
    // may move the others.
    pointers_.push_back({id, {}, screen});
    pointer = &pointers_.back();
  }
  pointer->last = screen;
  // Cleared first, so a second press with the same id that hits nothing doesn't keep the old
  // widget.
  pointer->handler = {};
  if (!handler) {
    // A press outside every input field ends the typing.
    if (InputField* field = InputField::Focused()) field->DeactivateInputField();
    return;
  }
  Behaviour* behaviour = AsBehaviour(handler);
  // Kept as a handle, not a pointer, because the widget may be destroyed before the release. It is
  // stored before the callback runs, and `pointer` isn't used after that, since the callback may
  // change pointers_.
  pointer->handler = behaviour->GetHandle();
  Canvas* canvas = nullptr;
  if (auto* rect = behaviour->Owner().GetBehaviour<RectTransform>()) canvas = rect->OwnerCanvas();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  handler->OnPointerDown({id, screen / scale, screen, Vec2(0.0f)});
}

// Sends a drag to the pressed widget. A pointer that isn't down has no entry, so plain hovering
// does nothing.
void UiSystem::PointerMove(int id, const Vec2& screen) {
  Pointer* pointer = FindPointer(id);
  if (!pointer) return;
  Vec2 delta = screen - pointer->last;
  // Updated even if no drag is sent, so each delta covers just the latest step.
  pointer->last = screen;
  Behaviour* behaviour = Handles::ResolveBehaviour(pointer->handler);
  if (!behaviour || delta == Vec2(0.0f)) return;
  auto* handler = dynamic_cast<PointerHandler*>(behaviour);
  if (!handler) return;
  auto* rect = behaviour->Owner().GetBehaviour<RectTransform>();
  Canvas* canvas = rect ? rect->OwnerCanvas() : nullptr;
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Position and delta are both in canvas units: 10 pixels at scale 2 are a drag of 5.
  handler->OnPointerDrag({id, screen / scale, screen, delta / scale});
}

void UiSystem::PointerUp(int id, const Vec2& screen) {
  Pointer* pointer = FindPointer(id);
  if (!pointer) return;
  Handle pressed = pointer->handler;
  // The entry goes before the callback, so code run by the release finds the pointer free. The
  // handle was copied first because the erase removes it.
  pointers_.erase(pointers_.begin() + (pointer - pointers_.data()));
  Behaviour* behaviour = Handles::ResolveBehaviour(pressed);
  if (!behaviour) return;
  auto* handler = dynamic_cast<PointerHandler*>(behaviour);
  if (!handler) return;
  // Tells a click from a drag that ended elsewhere: true if the release is over the same handler
  // that took the press.
  bool inside = HandlerAt(screen) == handler;
  auto* rect = behaviour->Owner().GetBehaviour<RectTransform>();
  Canvas* canvas = rect ? rect->OwnerCanvas() : nullptr;
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  handler->OnPointerUp({id, screen / scale, screen, Vec2(0.0f)}, inside);
}

// Touches are queued and reach the widgets, in the order fed, at the next PollInput.
void UiSystem::FeedTouch(int id, const Vec2& screenPosition, TouchPhase phase) {
  touches_.push_back({id, screenPosition, phase});
}

void UiSystem::FeedText(std::string_view characters) {
  typed_.append(characters);
}

void UiSystem::PollInput() {
  static const Name kMouse0("Mouse0"), kScroll("Mouse ScrollWheel"), kBackspace("Backspace"),
      kReturn("Return"), kKeypadEnter("KeypadEnter");
  for (const Touch& touch : touches_) {
    switch (touch.phase) {
      case TouchPhase::Began:
        PointerDown(touch.id, touch.position);
        break;
      case TouchPhase::Moved:
        PointerMove(touch.id, touch.position);
        break;
      case TouchPhase::Ended:
        PointerUp(touch.id, touch.position);
        break;
    }
  }
  touches_.clear();

  InputSystem* input = InputSystem::Current();
  // A captured pointer aims: its clicks belong to the game, never to a button.
  if (input && acceptMouse && !Cursor::Captured()) {
    Vec2 mouse = input->pointerPosition;
    // The mouse uses id -1. Press, move and release are tested in this order so a click that
    // starts and ends within one frame is complete; the move right after the press has a delta of
    // zero and is dropped.
    if (input->WentDown(kMouse0)) PointerDown(-1, mouse);
    PointerMove(-1, mouse);
    if (input->WentUp(kMouse0)) PointerUp(-1, mouse);
    float scroll = input->AxisRaw(kScroll);
    if (scroll != 0.0f)
      if (PointerHandler* handler = HandlerAt(mouse)) handler->OnScroll(scroll);
  } else if (FindPointer(-1)) {
    // The mouse was taken away in the middle of a press, so it is released at (-1, -1), off the
    // screen, and no entry stays behind.
    PointerUp(-1, Vec2(-1.0f));
  }

  // The keyboard's text and a script's typing come through named input, which records them.
  if (input) typed_.append(input->TypedText());
  // The focus is read after the pointers, because a press may have just ended the typing. Text
  // goes in before Backspace and Return, so a submit in the same frame includes it.
  if (InputField* field = InputField::Focused()) {
    if (!typed_.empty()) field->Type(typed_);
    if (input && input->WentDown(kBackspace)) field->Backspace();
    if (input && (input->WentDown(kReturn) || input->WentDown(kKeypadEnter))) field->OnSubmit();
  }
  // Cleared even if no field has the focus, so old typing doesn't turn up in a field focused
  // later.
  typed_.clear();
}

// Draws nothing itself: it empties last frame's GUI commands and accepts new ones until Present.
void UiSystem::Render() {
  gui_.clear();
  guiText_.clear();
  acceptingGui_ = true;
}

void UiSystem::GuiLabel(const GuiRect& rect, std::string_view text, const GUIStyle& style) {
  if (!acceptingGui_ || !painter_) return;
  // The text is stored as an offset and a length in guiText_, because growing the buffer may move
  // it. After "HP" at 0, "Ammo" starts at 2 with length 4. The offset is read before the text is
  // appended.
  gui_.push_back({rect, guiText_.size(), text.size(), style, nullptr, Color(1.0f), false});
  guiText_.append(text);
}

void UiSystem::GuiTexture(const GuiRect& rect, const Texture* texture, const Color& tint) {
  // Commands outside Render and Present are dropped, as are those made with no painter. Just the
  // texture's pointer is recorded, so the texture must still exist when it is painted.
  if (!acceptingGui_ || !painter_) return;
  gui_.push_back({rect, 0, 0, GUIStyle{}, texture, tint, true});
}

void UiSystem::Present() {
  acceptingGui_ = false;
  if (!painter_) return;
  Paint();
  // A text with characters new to the font is painted again once they are in it, so no frame
  // shows it with gaps.
  if (painter_->AtlasStale() && RenderSystem::Current()) {
    // The first pass has already filled the overlay, so it is emptied or everything would be drawn
    // twice. The second Begin rebuilds the atlas. There is one repeat and no loop.
    RenderSystem::Current()->Overlay().Clear();
    Paint();
  }
}

// Paints one whole frame into the overlay. It leaves gui_ and guiText_ as they are, so Present can
// run it a second time with the same commands.
void UiSystem::Paint() {
  RenderSystem* render = RenderSystem::Current();
  if (!render) return;
  int width = Screen::Width(), height = Screen::Height();
  painter_->Begin(width, height);
  UiWalk::Sorted(canvases_);
  std::vector<TargetIndicator::Marker>& markers = painter_->markers;
  for (Canvas* canvas : canvases_) {
    float scale = canvas->ScaleFactor();
    UiWalk::WalkCanvas(
        *canvas, [&](const SceneObject& object, const UiRect& rect, const UiRect& clip) {
          // Set for each object, since the clip may differ from one to the next.
          painter_->SetClip(clip, scale);
          for (Behaviour* behaviour : object.Behaviours()) {
            if (!behaviour->IsEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(behaviour)) {
              painter_->DrawImage(*image, rect, scale);
            } else if (auto* raw = dynamic_cast<RawImage*>(behaviour)) {
              painter_->DrawRawImage(*raw, rect, scale);
            } else if (auto* text = dynamic_cast<Text*>(behaviour)) {
              painter_->DrawText(*text, rect, scale);
            } else if (auto* indicator = dynamic_cast<TargetIndicator*>(behaviour)) {
              // Markers are projected through the main camera, so without one none are drawn.
              if (Camera* camera = Camera::Main()) {
                indicator->ComputeMarkers(*camera, canvas->Rect().Size(), scale, markers);
                painter_->DrawMarkers(*indicator, markers, scale);
              }
            }
          }
          return true;
        });
  }
  // The hook commands use the whole screen and must not inherit the last widget's clip.
  painter_->ResetClip();
  // Painted in the order they were made, over all canvases.
  for (const GuiCommand& command : gui_) {
    if (command.isTexture) {
      painter_->DrawGuiTexture(command.rect, command.texture, command.tint);
    } else {
      painter_->DrawGuiLabel(
          command.rect, std::string_view(guiText_).substr(command.textStart, command.textLength),
          command.style);
    }
  }
  painter_->End(render->Overlay());
}

// ---------------------------------------------------------------------------------------

namespace GUI {
// Does nothing when there is no current system, so callers needn't check.
void Label(const GuiRect& rect, std::string_view text, const GUIStyle& style) {
  if (UiSystem* ui = UiSystem::Current()) ui->GuiLabel(rect, text, style);
}
void DrawTexture(const GuiRect& rect, const Texture* texture, const Color& tint) {
  if (UiSystem* ui = UiSystem::Current()) ui->GuiTexture(rect, texture, tint);
}
void DrawTexture(const GuiRect& rect, std::string_view textureName, const Color& tint) {
  UiSystem* ui = UiSystem::Current();
  // Tested before the lookup, so no texture is searched for when the command would be dropped.
  if (!ui || !ui->AcceptingGui() || !ui->Painting()) return;
  if (auto texture = RenderAssets::FindTexture(textureName))
    ui->GuiTexture(rect, texture.get(), tint);
}
// A null texture makes the painter fill the rectangle with the plain colour.
void Box(const GuiRect& rect, const Color& color) {
  if (UiSystem* ui = UiSystem::Current()) ui->GuiTexture(rect, nullptr, color);
}
}  // namespace GUI

// ---------------------------------------------------------------------------------------

void RegisterUiClasses() {
  RegisterEnum<ScaleMode>("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
  // The painter takes these values apart as row * 3 + column, so they must keep this order:
  // LowerCenter is 2 * 3 + 1 = 7.
  RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                          {"UpperCenter", 1},
                                          {"UpperRight", 2},
                                          {"MiddleLeft", 3},
                                          {"MiddleCenter", 4},
                                          {"MiddleRight", 5},
                                          {"LowerLeft", 6},
                                          {"LowerCenter", 7},
                                          {"LowerRight", 8}});
  RegisterEnum<ImageType>("ImageType", {{"Simple", 0}, {"Filled", 3}});
  RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}});
  RegisterEnum<SliderDirection>(
      "SliderDirection",
      {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  RegisterStruct<UiCall>("UiCall");
  RegisterStruct<IndicatorStyle>("IndicatorStyle");
  RegisterClass<RectTransform>("RectTransform");
  RegisterClass<Canvas>("Canvas");
  RegisterClass<CanvasScaler>("CanvasScaler");
  // Graphic and Selectable are registered ahead of the classes that name them as their base.
  RegisterClass<Graphic>("Graphic");
  RegisterClass<Image, Graphic>("Image");
  RegisterClass<RawImage, Graphic>("RawImage");
  RegisterClass<Text, Graphic>("Text");
  RegisterClass<Selectable>("Selectable");
  RegisterClass<Button, Selectable>("Button");
  RegisterClass<Slider, Selectable>("Slider");
  RegisterClass<InputField, Selectable>("InputField");
  RegisterClass<ScrollList>("ScrollList");
  RegisterClass<TargetIndicator>("TargetIndicator");
  RegisterClass<StatsLabel>("StatsLabel");
  RegisterClass<CallCounter>("CallCounter");
}
