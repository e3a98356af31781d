/*
 * Gives local wall-clock milliseconds, either pinned or taken from the system with the zone's
 * offset and an adjustable shift added.
 */
#include "platform/engine/Clock.h"

#include <ctime>

namespace vk::engine {

int64_t WallClock::NowLocalMillis() const {
  if (fixed_) return fixedMillis_;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  const int64_t utcMillis = int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  return utcMillis + int64_t(local.tm_gmtoff) * 1000 + offsetMillis_;
}

void WallClock::Advance(double seconds) {
  // The half, signed like the input, makes the truncating cast round to nearest.
  const auto ms = static_cast<int64_t>(seconds * 1000.0 + (seconds < 0 ? -0.5 : 0.5));
  if (fixed_)
    fixedMillis_ += ms;
  else
    offsetMillis_ += ms;
}

}  // namespace vk::engine
