#pragma once

#include <functional>

#include "platform/engine/Engine.h"

namespace vk::progression {

enum class typeBoost : int { timeTrevel = 0, earn = 1, spin = 2 };

// One item of the gem shop: a price in gems and what it gives, both set per item in the scene.
class GetBoostWithGems : public engine::Component {
 public:
  int costGems = 0;
  double valueReward = 0;  // seconds of time travel, money, or spins, by type
  typeBoost curType = typeBoost::timeTrevel;

  // Adds turns to the lucky spin's count; the lucky spin sets it when it starts. Without it an
  // item of spins is not sold (nothing is charged).
  static inline std::function<void(int)> addSpins;

  void Buy();

  static void ResetStatics() { addSpins = nullptr; }
};

}  // namespace vk::progression
