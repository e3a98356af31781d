#pragma once

#include <functional>

#include "core/GameState.h"
#include "platform/engine/Component.h"

namespace vk::progression {

enum class typeBoost : int { timeTravel = 0, earn = 1, spin = 2 };

// One item of the gem shop: a price in gems and what it gives, both set per item in the scene.
class GetBoostWithGems : public engine::Component {
 public:
  int costGems = 0;
  double valueReward = 0;  // seconds of time travel, money, or spins, by type
  typeBoost curType = typeBoost::timeTravel;

  // From this price on the shop asks once before it spends: a big sum is never one stray tap.
  static constexpr int kConfirmFrom = 100;
  // Shows the shop's confirmation for this item; it calls Pay() on yes. Without it, no item of
  // that price is sold (nothing is charged).
  struct Confirm {
    std::function<void(GetBoostWithGems&)> askToConfirm;
  };
  static std::function<void(GetBoostWithGems&)>& askToConfirm() {
    return core::Game().Of<Confirm>().askToConfirm;
  }

  // The buy button: a price from kConfirmFrom on asks first.
  void Buy();
  // Spends the gems and grants the item, if the gems (still) suffice.
  void Pay();
};

}  // namespace vk::progression
