#pragma once

#include "platform/engine/Component.h"

namespace vk::ui {

// Overrides what a layout group reads from an object. A negative value leaves that size to the
// object's other parts (its own layout group or text).
class LayoutElement : public engine::Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
};

}  // namespace vk::ui
