#pragma once
// Canvases and rect layout. A Canvas is the root of a screen overlay; every element below it
// has a RectTransform placing it inside its parent's rectangle by anchors, pivot and size.
// Canvas units have their origin at the bottom left, y up; the CanvasScaler maps them to
// pixels. An element's anchored position is its Transform's local position (x, y), and its
// Transform's local scale scales it (and its children) about its pivot.
#include "engine/core/Reflection.h"

struct UiRect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
  }
};

// Where an element's own layout space lands in canvas units: canvas = offset + local * scale.
struct UiFrame {
  Vec2 offset{0.0f};
  Vec2 scale{1.0f};
  Vec2 ToCanvas(const Vec2& local) const { return offset + local * scale; }
};

class Canvas;

class RectTransform : public Behaviour {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  static void Reflect(ClassBuilder<RectTransform>& c);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vec2& position);
  // The element's rectangle in its parent's layout space (before its own scale).
  UiRect LocalRect(const UiRect& parentRect) const;
  // The element's rectangle on its canvas, in canvas units (scales applied).
  UiRect CanvasRect() const;
  // The same in screen pixels, origin at the bottom left.
  UiRect ScreenRect() const;
  // Its rectangle (own layout space) and how that space maps to the canvas.
  void Layout(UiRect& rect, UiFrame& frame) const;
  // The same, given the parent's (a walk down the tree needs no walk up).
  void LayoutIn(const UiRect& parentRect, const UiFrame& parentFrame, UiRect& rect,
                UiFrame& frame) const;
  Canvas* OwnerCanvas() const;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;  // higher draws on top and is hit first

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(ClassBuilder<Canvas>& c);

  // Canvas units per screen pixel, from a CanvasScaler on the same object (else 1).
  float ScaleFactor() const;
  // The canvas rectangle in canvas units: the screen divided by the scale factor.
  UiRect Rect() const;
  static const std::vector<Canvas*>& All();  // enabled canvases
  int slot = -1;
};

class CanvasScaler : public Behaviour {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;  // 0 match width, 1 match height, between: a blend

  static void Reflect(ClassBuilder<CanvasScaler>& c);
  float ScaleFor(int screenWidth, int screenHeight) const;
};
