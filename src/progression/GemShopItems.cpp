#include "progression/GemShopItems.h"

namespace vk::progression {

const std::vector<GemShopItem>& GemShopItems() {
  // The time travels sit in the middle of the list, where a scroll value of 0.6 shows them.
  static const std::vector<GemShopItem> items = {
      {"storeItem_spin_1", typeBoost::spin, 8, 1, ""},
      {"storeItem_spin_5", typeBoost::spin, 35, 5, ""},
      {"storeItem_timeTrevel_3600", typeBoost::timeTravel, 30, 3600, "time_travel_1h"},
      {"storeItem_timeTrevel_14400", typeBoost::timeTravel, 100, 14400, "time_travel_4h"},
      {"storeItem_timeTrevel_86400", typeBoost::timeTravel, 500, 86400, "time_travel_24h"},
      {"storeItem_earn_50000", typeBoost::earn, 20, 50000, ""},
  };
  return items;
}

}  // namespace vk::progression
