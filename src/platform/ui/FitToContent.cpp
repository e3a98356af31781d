/*
 * Sizes the object's rect, one axis per call, to its minimum or preferred layout size, and queues
 * a layout rebuild when the component is enabled.
 */
#include "platform/ui/FitToContent.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuildQueue.h"

namespace vk::ui {

void FitToContent::SetLayout(int axis) {
  auto* rect = gameObject->Rect();
  if (!rect) return;
  const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  // Returning here leaves the size on this axis untouched.
  if (fit == FitMode::Unconstrained) return;
  const float size =
      fit == FitMode::MinSize ? layout::MinSize(*rect, axis) : layout::PreferredSize(*rect, axis);
  rect->SetSizeWithCurrentAnchors(axis == 1, size);
}

void FitToContent::OnEnable() {
  if (auto* rect = gameObject->Rect()) LayoutRebuildQueue::Queue(rect);
}

}  // namespace vk::ui
