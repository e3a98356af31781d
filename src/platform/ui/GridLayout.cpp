/*
 * Reports a grid's size to the layout pass and places its children, one axis at a time. Both steps
 * take their columns and rows from CellCounts, so the reported size and the placement follow the
 * same rule; in Flexible mode that rule depends on the rect's current width.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace vk::ui {

namespace {

int CeilDiv(int a, int b) {
  return b <= 0 ? 0 : (a + b - 1) / b;
}

}  // namespace

void GridLayout::CellCounts(int count, int* columns, int* rows) const {
  const int fixed = std::max(1, constraintCount);
  const auto* rect = OwnRect();
  const engine::Vector2 size = rect ? rect->Size() : engine::Vector2{};
  int x = 1;
  if (constraint == Constraint::FixedColumnCount) {
    x = fixed;
  } else if (constraint == Constraint::FixedRowCount) {
    x = CeilDiv(count, fixed);
  } else if (cellSize.x + spacing.x > 0) {
    // The last column has no gap after it, so one spacing is added to the width first: 320 wide,
    // cells 100, spacing 10, no padding gives 330 / 110 = 3 columns. The 0.001 keeps rounding
    // error from losing a column that just fits.
    x = static_cast<int>(std::floor((size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                    (cellSize.x + spacing.x)));
  }
  *columns = std::clamp(x, 1, std::max(1, count));
  *rows = std::max(1, CeilDiv(count, *columns));
}

void GridLayout::CalculateLayoutInput(int axis) {
  const int count = CountLayoutChildren();
  int columns = 1, rows = 1;
  CellCounts(count, &columns, &rows);
  if (count == 0) columns = rows = 0;
  const float cell = axis == 0 ? cellSize.x : cellSize.y;
  const float gap = axis == 0 ? spacing.x : spacing.y;
  const int cells = axis == 0 ? columns : rows;
  const float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
  // An empty grid would give minus one gap here; the max leaves just the padding.
  const float size = pad + std::max(0.0f, (cell + gap) * cells - gap);
  SetLayoutInput(size, size, 0, axis);
}

void GridLayout::SetLayout(int axis) {
  const auto children = LayoutChildren();
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  int columns = 1, rows = 1;
  CellCounts(count, &columns, &rows);
  const float cell = axis == 0 ? cellSize.x : cellSize.y;
  const float gap = axis == 0 ? spacing.x : spacing.y;
  const int cells = axis == 0 ? columns : rows;
  const float start = StartOffset(axis, cells * cell + (cells - 1) * gap);
  for (int i = 0; i < count; ++i) {
    // Row by row: with 3 columns, child 4 lands in column 1, row 1.
    const int index = axis == 0 ? i % columns : i / columns;
    SetChildAlongAxis(*children[static_cast<size_t>(i)], axis, start + (cell + gap) * index, cell);
  }
}

}  // namespace vk::ui
