#pragma once

#include "platform/engine/Component.h"

namespace vk::ui {

// Clips the object's children to its box, for drawing and for touches (a scroll view's viewport).
class ClipMask : public engine::Component {};

}  // namespace vk::ui
