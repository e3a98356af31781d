#pragma once

#include "platform/engine/Engine.h"

namespace vk::services {

class AdsController;

// Builds the windows the ad controller owns and hands them to it: the no-internet window, the
// dark backdrop (the one already set on the controller is kept), the not-enough-gems window and
// the tap-value upgrade panel ("costUpgrade", "ammoUpgradePanel_money", "ammoUpgradePanel_ads")
// under `ammoPanelParent` (the canvas when none is given). The canvas also becomes the place
// where ads are drawn. The windows start hidden.
void BuildSharedWindows(engine::Transform* canvas, AdsController* ads,
                        engine::Transform* ammoPanelParent = nullptr);

}  // namespace vk::services
