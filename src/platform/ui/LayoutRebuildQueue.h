#pragma once

#include "platform/engine/Forward.h"
#include "platform/engine/Transform.h"

namespace vk::ui {

class LayoutRebuildQueue {
 public:
  // Lays out the subtree now: sizes bottom-up, then positions top-down, width then height.
  static void RebuildNow(engine::RectTransform* root);
  // Asks for a layout pass before the next drawing. The pass starts at the outermost layout
  // that contains `rect`, since a child growing can grow its parents.
  static void Queue(engine::RectTransform* rect);
  // The pass that was asked for, now rather than at the frame's drawing step.
  static void RunPending(engine::Engine& engine);
};

}  // namespace vk::ui
