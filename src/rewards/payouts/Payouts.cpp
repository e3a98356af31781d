/*
 * Adds boost seconds straight to the speed-boost reservoir and hands time travel to the opener, or
 * logs a warning when none is set.
 */
#include "rewards/payouts/Payouts.h"

#include "core/SpeedBoost.h"
#include "platform/log/Log.h"

namespace vk::rewards {

void AddBoostSeconds(float seconds) {
  core::SpeedBoostStep::curTimeX2Speed += seconds;
}

void OpenTimeTrevelWithoutAds(float seconds) {
  if (TimeTravelOpener::open) {
    TimeTravelOpener::open(seconds);
    return;
  }
  log::Warn("time travel of {} s: no time-travel window to open", seconds);
}

}  // namespace vk::rewards
