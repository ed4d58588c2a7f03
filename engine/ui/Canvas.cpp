/*
 * Works out where UI rectangles land, from anchors up to screen pixels, and keeps the list of
 * enabled canvases. Layout climbs to the canvas, LayoutIn then places each element on the way back
 * down, and CanvasRect and ScreenRect convert the result. Nothing is cached, so each query walks
 * the ancestors again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

namespace {
std::vector<Canvas*>& Canvases() {
  static auto* list = new std::vector<Canvas*>();  // outlives every world
  return *list;
}
}  // namespace

void RectTransform::Reflect(ClassBuilder<RectTransform>& c) {
  c.Field<&RectTransform::anchorMin>("anchorMin")
      .Field<&RectTransform::anchorMax>("anchorMax")
      .Field<&RectTransform::pivot>("pivot")
      .Field<&RectTransform::sizeDelta>("sizeDelta");
}

Vec2 RectTransform::AnchoredPosition() const {
  return Vec2(Owner().transform.LocalPosition());
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
  Vec3 local = Owner().transform.LocalPosition();
  Owner().transform.SetLocalPosition(Vec3(position, local.z));
}

// With position 0, pivot 0.5 and anchors at 0.5 in an 800x600 parent, a sizeDelta of 100x100 gives
// (350, 250) to (450, 350). With anchors at 0 and 1 the size follows the parent, and a sizeDelta
// of -20 leaves a width of 780.
UiRect RectTransform::LocalRect(const UiRect& parentRect) const {
  Vec2 parentSize = parentRect.Size();
  Vec2 a0 = parentRect.min + anchorMin * parentSize;
  Vec2 a1 = parentRect.min + anchorMax * parentSize;
  Vec2 size = (a1 - a0) + sizeDelta;
  Vec2 pivotPoint = a0 + (a1 - a0) * pivot + AnchoredPosition();
  UiRect rect;
  rect.min = pivotPoint - size * pivot;
  rect.max = rect.min + size;
  return rect;
}

Canvas* RectTransform::OwnerCanvas() const {
  for (const Transform* t = &Owner().transform; t; t = t->Parent())
    if (Canvas* canvas = t->Owner().GetBehaviour<Canvas>()) return canvas;
  return nullptr;
}

void RectTransform::Layout(UiRect& rect, UiFrame& frame) const {
  const Transform* parent = Owner().transform.Parent();
  RectTransform* parentRect = parent ? parent->Owner().GetBehaviour<RectTransform>() : nullptr;
  Canvas* canvas = Owner().GetBehaviour<Canvas>();
  UiRect outer;
  UiFrame parentFrame;
  if (canvas) {
    // The canvas itself fills the screen whatever its own numbers say.
    rect = canvas->Rect();
    frame = UiFrame{};
    return;
  }
  // Under a parent without a RectTransform the element is placed against the whole canvas with an
  // unscaled frame, or against an empty rectangle when no canvas is found.
  if (parentRect) {
    parentRect->Layout(outer, parentFrame);
  } else if (Canvas* found = OwnerCanvas()) {
    outer = found->Rect();
  }
  LayoutIn(outer, parentFrame, rect, frame);
}

void RectTransform::LayoutIn(const UiRect& parentRect, const UiFrame& parentFrame, UiRect& rect,
                             UiFrame& frame) const {
  rect = LocalRect(parentRect);
  Vec2 scale = Vec2(Owner().transform.LocalScale());
  Vec2 pivotPoint = rect.min + rect.Size() * pivot;
  frame.scale = parentFrame.scale * scale;
  // Solves for the offset that keeps the pivot where the parent's frame puts it. With pivot 400,
  // scale 2 and an identity parent it is 400 - 800 = -400, so local 350 to 450 lands at 300 to
  // 500.
  frame.offset = parentFrame.ToCanvas(pivotPoint) - pivotPoint * frame.scale;
}

UiRect RectTransform::CanvasRect() const {
  UiRect rect;
  UiFrame frame;
  Layout(rect, frame);
  UiRect out{frame.ToCanvas(rect.min), frame.ToCanvas(rect.max)};
  // A negative scale mirrors the corners, while Size and Contains need min below max.
  if (out.min.x > out.max.x) std::swap(out.min.x, out.max.x);
  if (out.min.y > out.max.y) std::swap(out.min.y, out.max.y);
  return out;
}

UiRect RectTransform::ScreenRect() const {
  UiRect rect = CanvasRect();
  Canvas* canvas = OwnerCanvas();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  return {rect.min * scale, rect.max * scale};
}

// ---------------------------------------------------------------------------------------

void Canvas::Reflect(ClassBuilder<Canvas>& c) {
  c.Field<&Canvas::sortingOrder>("sortingOrder");
}

void Canvas::OnEnable() {
  // The slot doubles as the mark of being listed, so a second enable cannot add the canvas twice.
  if (slot >= 0) return;
  slot = int(Canvases().size());
  Canvases().push_back(this);
}

void Canvas::OnDisable() {
  auto& list = Canvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Erasing shifts later canvases down; renumbering keeps each slot equal to its list index.
  for (size_t i = 0; i < list.size(); ++i) list[i]->slot = int(i);
  slot = -1;
}

const std::vector<Canvas*>& Canvas::All() {
  return Canvases();
}

float Canvas::ScaleFactor() const {
  const CanvasScaler* scaler = Owner().GetBehaviour<CanvasScaler>();
  return scaler ? scaler->ScaleFor(Screen::Width(), Screen::Height()) : 1.0f;
}

UiRect Canvas::Rect() const {
  float scale = ScaleFactor();
  return {Vec2(0.0f), Vec2(float(Screen::Width()), float(Screen::Height())) / scale};
}

void CanvasScaler::Reflect(ClassBuilder<CanvasScaler>& c) {
  c.Field<&CanvasScaler::uiScaleMode>("uiScaleMode")
      .Field<&CanvasScaler::scaleFactor>("scaleFactor")
      .Field<&CanvasScaler::referenceResolution>("referenceResolution")
      .Field<&CanvasScaler::matchWidthOrHeight>("matchWidthOrHeight");
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
  // The floor keeps the factor above zero, since Canvas::Rect divides by it.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-3f);
  // Blend of the width and height ratios in log space, so 0.5 sits between them fairly.
  float w = std::log2(float(screenWidth) / std::max(referenceResolution.x, 1.0f));
  // A 1600x600 screen on an 800x600 reference gives w = 1 and h = 0, so a match of 0.5 yields
  // 2^0.5, about 1.41.
  float h = std::log2(float(screenHeight) / std::max(referenceResolution.y, 1.0f));
  float t = Math::Clamp01(matchWidthOrHeight);
  return std::max(std::exp2(w + (h - w) * t), 1e-3f);
}
