/*
 * Shows a long list through a small fixed set of cells. RefillCells creates them, and every scroll
 * goes through SetOffset, which clamps the offset and calls Place to position the cells and hand
 * out item indices. Scrolling never creates cells, so a changed count, cell size or view needs
 * RefillCells again.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/World.h"

void ScrollList::Reflect(ClassBuilder<ScrollList>& c) {
  c.Field<&ScrollList::itemTemplate>("itemTemplate")
      .Field<&ScrollList::totalCount>("totalCount")
      .Field<&ScrollList::cellSize>("cellSize")
      .Field<&ScrollList::spacing>("spacing")
      .Field<&ScrollList::vertical>("vertical")
      .Field<&ScrollList::scrollSpeed>("scrollSpeed")
      .Operation<&ScrollList::RefillCells>("RefillCells")
      .Operation<&ScrollList::ClearCells>("ClearCells");
}

int ScrollList::VisibleCount() const {
  auto* rect = Owner().GetBehaviour<RectTransform>();
  float view = rect ? rect->CanvasRect().Size()[vertical ? 1 : 0] : 0.0f;
  // The extra cell covers the one partly scrolled out: a view of 300 with a step of 104 needs 3
  // cells at rest, but 4 at offset 100.
  int fit = int(std::ceil(view / std::max(Step(), 1.0f))) + 1;
  return std::clamp(fit, 0, std::max(0, totalCount));
}

void ScrollList::ClearCells() {
  World& world = Owner().GetWorld();
  for (const Ref<SceneObject>& cell : cells_)
    if (SceneObject* object = cell.Get()) world.Destroy(*object);
  cells_.clear();
  indices_.clear();
}

void ScrollList::RefillCells() {
  ClearCells();
  offset_ = 0.0f;
  if (totalCount <= 0) return;
  World& world = Owner().GetWorld();
  const SceneObject* original = world.Template(itemTemplate);
  if (!original) {
    Log::Error(Owner().name + ": ScrollList: no template \"" + itemTemplate + "\"");
    return;
  }
  int count = VisibleCount();
  for (int i = 0; i < count; ++i) {
    SceneObject& cell = world.Instantiate(*original, &Owner().transform);
    auto* rect = cell.GetBehaviour<RectTransform>();
    if (!rect) rect = cell.AddBehaviour<RectTransform>();
    rect->anchorMin = rect->anchorMax = Vec2(0.0f, 1.0f);
    rect->pivot = Vec2(0.0f, 1.0f);
    rect->sizeDelta = cellSize;
    cells_.push_back(&cell);
    // No item has index -1, so the first Place sends every used cell its index.
    indices_.push_back(-1);
  }
  Place();
}

void ScrollList::SetOffset(float offset) {
  auto* rect = Owner().GetBehaviour<RectTransform>();
  float view = rect ? rect->CanvasRect().Size()[vertical ? 1 : 0] : 0.0f;
  float content = float(totalCount) * Step() - spacing;
  // Ten items at step 104 with spacing 4 span 1036, so a view of 300 stops at 736. Content shorter
  // than the view stays at 0.
  offset_ = Math::Clamp(offset, 0.0f, std::max(0.0f, content - view));
  Place();
}

void ScrollList::Place() {
  int first = int(std::floor(offset_ / std::max(Step(), 1.0f)));
  for (size_t k = 0; k < cells_.size(); ++k) {
    SceneObject* cell = cells_[k].Get();
    if (!cell) continue;
    // Cell k shows item first + k, so crossing a step changes the index of every cell. Those past
    // the last item are hidden but keep their old index, and get no message if they return to that
    // same item.
    int index = first + int(k);
    bool used = index < totalCount;
    if (cell->ActiveSelf() != used) cell->SetActive(used);
    float along = float(index) * Step() - offset_;
    cell->transform.SetLocalPosition(vertical ? Vec3(0.0f, -along, 0.0f) : Vec3(along, 0.0f, 0.0f));
    if (used && indices_[k] != index) {
      indices_[k] = index;
      SendMessage(*cell, "ScrollCellIndex", index, Receiver::NotRequired);
    }
  }
}

void ScrollList::OnPointerDrag(const PointerEvent& event) {
  Vec2 delta = event.delta;
  // The signs make the cells move by the drag delta itself, until the clamp stops them.
  SetOffset(offset_ + (vertical ? delta.y : -delta.x));
}

void ScrollList::OnScroll(float amount) {
  SetOffset(offset_ - amount * scrollSpeed);
}
