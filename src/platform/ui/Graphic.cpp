/*
 * Finds the axis-aligned box around a rect transform's four world corners; a graphic without a
 * rect gets an empty box.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace vk::ui {

engine::Rect WorldRectOf(const engine::RectTransform& rect) {
  engine::Vector3 corners[4];
  rect.GetWorldCorners(corners);
  // Starting from a corner rather than zero keeps the origin out of the box.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const auto& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

engine::Rect Graphic::WorldRect() const {
  const auto* rect = Rect();
  return rect ? WorldRectOf(*rect) : engine::Rect{};
}

}  // namespace vk::ui
