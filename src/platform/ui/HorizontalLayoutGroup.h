/*
 * Picks the row form of the shared row-or-column layout by passing false.
 */
#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace vk::ui {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace vk::ui
