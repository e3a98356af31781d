/*
 * Lines children up side by side through LineLayout's non-vertical mode.
 */
#pragma once

#include "platform/ui/LineLayout.h"

namespace vk::ui {

class RowLayout : public LineLayout {
 public:
  RowLayout() : LineLayout(false) {}
};

}  // namespace vk::ui
