#pragma once

// The flying reward box's tap multiplier, with its class default; the box itself comes later.
namespace vk::rewards {
struct FlyRewardController {
  static inline int cellProdKof = 1;
  static void ResetStatics() { cellProdKof = 1; }
};
}  // namespace vk::rewards
