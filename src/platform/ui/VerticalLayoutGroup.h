/*
 * Stacks children vertically by passing true to the base that does the layout.
 */
#pragma once

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace vk::ui {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace vk::ui
