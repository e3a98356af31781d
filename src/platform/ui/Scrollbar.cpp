/*
 * Turns drags and direct calls into a handle position, stored as two fractions: where the handle
 * is and how much of the bar it covers. SetValue updates the handle before it tells listeners, so
 * they see a bar already in step, while SetSize raises no event. AfterTick reruns UpdateHandle,
 * which picks up fields written directly.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace vk::ui {

void Scrollbar::SetValue(float v, bool notify) {
  // NaN differs even from itself, so once stored it would make the next call count as a change.
  v = std::isnan(v) ? 0.0f : math::Clamp01(v);
  const bool changed = v != value;
  value = v;
  UpdateHandle();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Scrollbar::SetSize(float s) {
  size = std::isnan(s) ? 0.0f : math::Clamp01(s);
  UpdateHandle();
}

void Scrollbar::OnDrag(engine::Vector2 delta) {
  if (!IsInteractive()) return;
  const auto* rect = gameObject->Rect();
  if (!rect) return;
  const engine::Vector2 barSize = rect->Size();
  // The handle can move only over the part it does not cover: a 200-unit bar with size 0.2 leaves
  // 160, so a drag of 40 adds 0.25.
  const float travel = (IsVertical() ? barSize.y : barSize.x) * (1 - size);
  if (travel <= 0) return;
  float along = IsVertical() ? delta.y : delta.x;
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) along = -along;
  SetValue(value + along / travel);
}

void Scrollbar::UpdateHandle() {
  if (!handleRect) return;
  const int axis = IsVertical() ? 1 : 0;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float v = reversed ? 1 - value : value;
  // Value 0.5 with size 0.2 gives anchors 0.4 to 0.6; value 1 gives 0.8 to 1, still inside the
  // bar.
  const float start = v * (1 - size);
  engine::Vector2 anchorMin{0, 0}, anchorMax{1, 1};
  (axis == 0 ? anchorMin.x : anchorMin.y) = start;
  (axis == 0 ? anchorMax.x : anchorMax.y) = start + size;
  handleRect->anchorMin = anchorMin;
  handleRect->anchorMax = anchorMax;
}

}  // namespace vk::ui
