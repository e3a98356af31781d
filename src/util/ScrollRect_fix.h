#pragma once

#include "platform/ui/ScrollRect.h"

namespace vk::util {

// The scroll view with two helpers that put its bar (and so the list) at a given place and bring
// the layout up to date at once, for lists whose size changed this frame.
class ScrollRect_fix : public ui::ScrollRect {
 public:
  // Top first, then the bar's value decides where the list ends up.
  void setValue(float value);
  void setValueScrollbar(float value) { setValue(value); }
  // Lays the content out again, then shows its top.
  void RefreshScrollBar();
};

}  // namespace vk::util
