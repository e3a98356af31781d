#pragma once

#include <vector>

#include "platform/engine/Forward.h"
#include "platform/engine/Transform.h"

namespace vk::guns {

class UiUpgradeContainer;

inline constexpr const char* kSlotTemplate = "UiUpgradeContainer";

// The upgrade slot card (1000 × 170, stacked by a layout group):
//   UiUpgradeContainer      Image, LayoutElement, UiUpgradeContainer
//     ico                   Image
//     mainLabel, infoText   Text
//     panelLvl              percentLvl_fill (horizontal fill), percentLvl_label
//     bt_for_ads            Button: UpgradeWithAds
//     upgradeBt             Button + Image with the active / inactive sprites; press and release
//       costBt              hold-to-repeat, the price text
//       pivotForParticle
// The template is built inactive: a part slot learns its row only after it exists, and must not
// load its keys before that.
void RegisterSlotTemplate(engine::Engine& engine);

// The upgrade tab's three slots (offline percentage, offline time limit, tap value), in that
// order, under `parent` and active.
std::vector<UiUpgradeContainer*> BuildUpgradeTabSlots(engine::Engine& engine,
                                                      engine::Transform* parent);

}  // namespace vk::guns
