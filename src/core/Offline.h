#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::core {

inline constexpr std::string_view kTimeWhenCloseKey = "timeWhenClose";

// A stored moment (the close time, the last daily reward) in the one form every culture reads
// alike: the local date and time as "2027-01-03T14:05:07".
std::string FormatCloseTime(int64_t localMillis);

struct StoredTime {
  int64_t localMillis = 0;
  // Read from a culture's own date text, as older versions stored it: worth writing again in
  // the invariant form.
  bool fromCultureText = false;
};

// A stored moment, in the invariant form or as a culture's date text: read under the current
// culture, then under every other. A text is read as no moment in the future that another
// culture reads as a past one (of those, the latest), and a text that only reads as a future
// moment is taken as now: a day-first date read month-first must not stop the calendar. An
// invariant moment in the future is the clock set back and stays as it is. Nothing when no
// culture reads the text.
std::optional<StoredTime> ReadStoredTime(std::string_view text, int64_t nowLocalMillis);

// Seconds from a stored close time to `nowLocalMillis` (negative when the clock went back).
std::optional<double> SecondsSinceClose(std::string_view closeTime, int64_t nowLocalMillis);

// The money earned over `time` seconds away: base income per minute, up to the offline limit,
// times the offline percentage, capped by how many guns are unlocked.
float HowMuchReward(float time);

}  // namespace vk::core
