#pragma once
// A recycling scroll list: `totalCount` items of one template, of which only the cells that
// fit the view exist; scrolling moves cells from one end to the other and tells each its new
// index with the by-name message "ScrollCellIndex" (an int). The list clips its cells.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

class ScrollList : public Behaviour, public PointerHandler {
 public:
  std::string itemTemplate;  // template name of a cell
  int totalCount = 0;
  Vec2 cellSize{100.0f, 100.0f};
  float spacing = 4.0f;
  bool vertical = true;       // cells top to bottom; otherwise left to right
  float scrollSpeed = 40.0f;  // canvas units per wheel step

  static void Reflect(ClassBuilder<ScrollList>& c);
  void OnPointerDrag(const PointerEvent& event) override;
  void OnScroll(float amount) override;

  // Builds the cells again from the first item.
  void RefillCells();
  void ClearCells();
  // How far the view has scrolled, canvas units from the first item.
  float Offset() const { return offset_; }
  void SetOffset(float offset);
  // The live cells and the item index each shows.
  const std::vector<Ref<SceneObject>>& Cells() const { return cells_; }
  int CellIndex(size_t cell) const { return cell < indices_.size() ? indices_[cell] : -1; }

 private:
  void Place();
  float Step() const { return (vertical ? cellSize.y : cellSize.x) + spacing; }
  int VisibleCount() const;
  std::vector<Ref<SceneObject>> cells_;
  std::vector<int> indices_;
  float offset_ = 0.0f;
};
