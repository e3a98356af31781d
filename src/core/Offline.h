#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk::core {

inline constexpr std::string_view kTimeWhenCloseKey = "timeWhenClose";

// The close time as the device shows a local date and time, in the current culture.
std::string FormatCloseTime(int64_t localMillis);

// Seconds from a stored close time to `nowLocalMillis` (negative when the clock went back).
// The text is read under the current culture first and, when the device's language changed since
// it was written, under the one culture that reads it unambiguously; nothing otherwise.
std::optional<double> SecondsSinceClose(std::string_view closeTime, int64_t nowLocalMillis);

// The money earned over `time` seconds away: base income per minute, up to the offline limit,
// times the offline percentage, capped by how many guns are unlocked.
float HowMuchReward(float time);

}  // namespace vk::core
