/*
 * A LineLayout constructed with true, adding no state or behaviour.
 */
#pragma once

#include "platform/ui/LineLayout.h"

namespace vk::ui {

class ColumnLayout : public LineLayout {
 public:
  ColumnLayout() : LineLayout(true) {}
};

}  // namespace vk::ui
