#pragma once

#include "platform/engine/Transform.h"

namespace vk::ui {

class LayoutRebuilder {
 public:
  // Lays out the subtree now: sizes bottom-up, then positions top-down, width then height.
  static void ForceRebuildLayoutImmediate(engine::RectTransform* root);
  // Asks for a layout pass before the next drawing. The pass starts at the outermost layout
  // that contains `rect`, since a child growing can grow its parents.
  static void MarkLayoutForRebuild(engine::RectTransform* rect);
};

}  // namespace vk::ui
