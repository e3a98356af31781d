#pragma once

#include "platform/engine/Transform.h"

namespace vk::services {

class AdsController;

// Builds the windows the ad controller owns and hands them to it: the no-internet window, the
// dark backdrop (the one already set on the controller is kept) and the not-enough-gems window.
// The canvas also becomes the place where ads are drawn. The windows start hidden.
void BuildSharedWindows(engine::Transform* canvas, AdsController* ads);

}  // namespace vk::services
