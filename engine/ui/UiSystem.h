#pragma once
// The UI layer of a world: it lays out every canvas, sends the pointer (mouse and fingers) and
// typed text to the widgets, collects the GUI hooks' drawing, and paints it all through
// Dear ImGui's draw lists into the renderer's overlay. Headless it does everything but paint.
//
//   UiSystem ui(world);
//   ui.EnablePainting();      // windowed only: loads the font; empty on success
//   world.AddModule(&ui);     // after the input system, before the render system
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Widgets.h"

class Canvas;
class UiPainter;

enum class TouchPhase { Began, Moved, Ended };

class UiSystem : public EngineModule {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  static UiSystem* Current();

  // Loads the UI font (a CJK font by default) and starts painting. Empty on success.
  std::string EnablePainting(const std::string& fontPath = {});
  bool Painting() const { return painter_ != nullptr; }

  void PollInput() override;
  void Render() override;
  void Present() override;
  void SceneUnloaded() override;

  // The mouse drives the UI unless the cursor is captured (set by the device layer).
  bool acceptMouse = true;
  // Fingers, in screen pixels from the bottom left; handled at the next PollInput.
  void FeedTouch(int id, const Vec2& screenPosition, TouchPhase phase);
  // Typed characters (UTF-8) for the focused input field.
  void FeedText(std::string_view characters);
  // The widget that would take a press at this screen point, if any; `overUi` tells whether
  // the point is over any UI element that catches the pointer.
  PointerHandler* HandlerAt(const Vec2& screenPosition, bool* overUi = nullptr) const;
  // A press, drag and release of one pointer, as the mouse or a finger would make them.
  void PointerDown(int id, const Vec2& screenPosition);
  void PointerMove(int id, const Vec2& screenPosition);
  void PointerUp(int id, const Vec2& screenPosition);
  bool PointerCaptured(int id) const;

  // GUI hook drawing (see Gui.h), in screen pixels from the top left.
  void GuiLabel(const GuiRect& rect, std::string_view text, const GUIStyle& style);
  void GuiTexture(const GuiRect& rect, const Texture* texture, const Color& tint);
  bool AcceptingGui() const { return acceptingGui_; }

 private:
  struct Pointer {
    int id;
    Handle handler;  // the behaviour pressed
    Vec2 last;
  };
  struct Touch {
    int id;
    Vec2 position;
    TouchPhase phase;
  };
  struct GuiCommand {
    GuiRect rect;
    size_t textStart, textLength;  // into guiText_
    GUIStyle style;
    const Texture* texture;
    Color tint;
    bool isTexture;
  };
  Pointer* FindPointer(int id);
  void Paint();

  World& world_;
  std::unique_ptr<UiPainter> painter_;
  std::vector<Pointer> pointers_;
  std::vector<Touch> touches_;
  std::vector<GuiCommand> gui_;
  std::string guiText_;  // every label's text this frame, one after another
  std::string typed_;
  mutable std::vector<Canvas*> canvases_;  // sorted each use, storage kept
  bool acceptingGui_ = false;
  UiSystem* previous_ = nullptr;
};

// Registers the canvas, layout and widget classes with the reflection table.
void RegisterUiClasses();
