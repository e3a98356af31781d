#pragma once

#include <cstdint>

namespace vk::engine {

// Game time is counted in whole ticks so that long runs do not drift: 720,000 a second divides
// the usual frame lengths (1/30, 1/60, 1/120, 1/144 s) and the 0.02 s fixed step exactly.
constexpr int64_t kTicksPerSecond = 720000;
constexpr int64_t kFixedStepTicks = kTicksPerSecond / 50;

inline int64_t SecondsToTicks(double seconds) {
  // A NaN or absurd span from content or a caller must not become undefined behaviour.
  if (!(seconds == seconds)) return 0;
  constexpr double kLimit = 1e12;  // about 31,700 years
  seconds = seconds > kLimit ? kLimit : (seconds < -kLimit ? -kLimit : seconds);
  const double t = seconds * double(kTicksPerSecond);
  return static_cast<int64_t>(t < 0 ? t - 0.5 : t + 0.5);
}
inline double TicksToSeconds(int64_t ticks) {
  return double(ticks) / double(kTicksPerSecond);
}

// "Now" on the device's wall clock, in local time, as milliseconds since 1970-01-01 00:00 local.
// Real by default; tests and the automation script fix it or move it (time spent away).
class WallClock {
 public:
  int64_t NowLocalMillis() const;
  void UseSystem() {
    fixed_ = false;
    offsetMillis_ = 0;
  }
  void SetFixed(int64_t localMillis) {
    fixed_ = true;
    fixedMillis_ = localMillis;
  }
  void Advance(double seconds);
  bool IsFixed() const { return fixed_; }

 private:
  bool fixed_ = false;
  int64_t fixedMillis_ = 0;
  int64_t offsetMillis_ = 0;
};

}  // namespace vk::engine
