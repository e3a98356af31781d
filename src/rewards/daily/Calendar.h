#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rewards/daily/DailyRewardController.h"

namespace vk::rewards {

struct CalendarDay {
  typeDaily type = typeDaily::diamonds;
  float value = 0;
};

// The calendar from its JSON text: {"days": [{"type": "diamonds", "value": 3}, ...]}, types
// "time_trevel", "x2_speed", "spins", "diamonds", values above zero. Nothing, with *error naming
// the day and what is wrong, for a broken text.
std::optional<std::vector<CalendarDay>> ParseCalendar(std::string_view json, std::string* error);
// assets/Rewards/daily.json.
std::optional<std::vector<CalendarDay>> LoadCalendar(std::string* error);

}  // namespace vk::rewards
