#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "rewards/daily/DailyRewardController.h"

namespace vk::rewards {

struct CalendarDay {
  typeDaily type = typeDaily::diamonds;
  float value = 0;
};

// The calendar from its JSON text: {"days": [{"type": "diamonds", "value": 3}, ...]}, types
// "time_trevel", "x2_speed", "spins", "diamonds", values above zero. A broken text is refused
// naming the day and what is wrong.
Result<std::vector<CalendarDay>> ParseCalendar(std::string_view json);
// assets/Rewards/daily.json.
Result<std::vector<CalendarDay>> LoadCalendar();

}  // namespace vk::rewards
