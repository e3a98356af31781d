#pragma once

#include <functional>

// The one door through which the reward features hand out boost seconds and time travel. Both
// are run by the ad controller's boost windows; a feature never keeps a boost of its own.
namespace vk::rewards {

// Seconds added to the speed-boost reservoir, without a cap.
void AddBoostSeconds(float seconds);
// A time travel of `seconds`, opened without a video.
void OpenTimeTrevelWithoutAds(float seconds);

// Where a time travel goes until the ad controller hosts its window. Tests and the scene set it.
struct TimeTravelOpener {
  static inline std::function<void(float)> open;
  static void ResetStatics() { open = nullptr; }
};

}  // namespace vk::rewards
