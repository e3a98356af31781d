#pragma once

#include <string>
#include <vector>

#include "progression/GetBoostWithGems.h"

namespace vk::progression {

// One item of the gem shop as the shop lists it, top first (docs/gem-shop.md gives the reasons
// for the prices).
struct GemShopItem {
  std::string name;  // the item's object name
  typeBoost type;
  int costGems;
  double valueReward;
  std::string amountKey;  // the translated amount; empty: the amount is written as a number
};

const std::vector<GemShopItem>& GemShopItems();

// The item that the shop's "open at the item" brings into view: the first time travel.
inline constexpr int kGemShopTargetIndex = 2;

}  // namespace vk::progression
