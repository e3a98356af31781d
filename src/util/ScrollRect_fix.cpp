#include "util/ScrollRect_fix.h"

#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/Scrollbar.h"

namespace vk::util {

void ScrollRect_fix::setValue(float value) {
  SetVerticalNormalizedPosition(1);
  if (verticalScrollbar) {
    verticalScrollbar->SetValue(value);
    // The bar may not be linked to the list yet (it links on its first frame); follow it here.
    SetVerticalNormalizedPosition(verticalScrollbar->value);
  }
  if (content) ui::LayoutRebuildQueue::RebuildNow(content);
}

void ScrollRect_fix::RefreshScrollBar() {
  if (content) ui::LayoutRebuildQueue::RebuildNow(content);
  SetVerticalNormalizedPosition(1);
  if (verticalScrollbar) verticalScrollbar->SetValue(1, false);
  if (content) ui::LayoutRebuildQueue::RebuildNow(content);
}

}  // namespace vk::util
