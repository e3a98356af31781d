#pragma once

#include "platform/engine/Math.h"
#include "platform/ui/LayoutGroup.h"

namespace vk::ui {

// Equal cells, filled row by row from the upper left.
class GridLayout : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  engine::Vector2 cellSize{100, 100};
  engine::Vector2 spacing{};
  Constraint constraint = Constraint::FixedColumnCount;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 private:
  // Columns and rows for `count` cells in the current box.
  void CellCounts(int count, int* columns, int* rows) const;
};

}  // namespace vk::ui
