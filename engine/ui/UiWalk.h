#pragma once
// Internal to engine/ui: a walk over a canvas in drawing order (parents before children,
// children in order), with each element's rectangle in canvas units and the clip it is under.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollList.h"

namespace UiWalk {

inline UiRect Intersect(const UiRect& a, const UiRect& b) {
  return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// visit(object, rectOnCanvas, clipOnCanvas) returns false to skip the object's children.
template <class Visit>
void Walk(const SceneObject& object, const UiRect& parentRect, const UiFrame& parentFrame,
          const UiRect& clip, const Visit& visit) {
  if (!object.ActiveInHierarchy()) return;
  UiRect rect = parentRect;
  UiFrame frame = parentFrame;
  if (auto* layout = object.GetBehaviour<RectTransform>())
    layout->LayoutIn(parentRect, parentFrame, rect, frame);
  UiRect onCanvas{frame.ToCanvas(rect.min), frame.ToCanvas(rect.max)};
  if (onCanvas.min.x > onCanvas.max.x) std::swap(onCanvas.min.x, onCanvas.max.x);
  if (onCanvas.min.y > onCanvas.max.y) std::swap(onCanvas.min.y, onCanvas.max.y);
  if (!visit(object, onCanvas, clip)) return;
  UiRect inner = clip;
  if (object.GetBehaviour<ScrollList>()) inner = Intersect(clip, onCanvas);
  for (const Transform* child : object.transform.Children())
    Walk(child->Owner(), rect, frame, inner, visit);
}

template <class Visit>
void WalkCanvas(const Canvas& canvas, const Visit& visit) {
  UiRect whole = canvas.Rect();
  const SceneObject& root = canvas.Owner();
  if (!visit(root, whole, whole)) return;
  for (const Transform* child : root.transform.Children())
    Walk(child->Owner(), whole, UiFrame{}, whole, visit);
}

// Canvases, lowest sorting order first (drawing order).
inline void Sorted(std::vector<Canvas*>& canvases) {
  canvases.assign(Canvas::All().begin(), Canvas::All().end());
  // A handful of canvases: an insertion sort keeps equal orders as enabled, without the
  // buffer std::stable_sort asks the heap for.
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder > canvases[j]->sortingOrder; --j)
      std::swap(canvases[j - 1], canvases[j]);
}

}  // namespace UiWalk
