/*
 * Turns the calendar's JSON text into a list of reward days, or into a refusal that names the
 * fault. LoadCalendar fetches the text from the resources and passes it to ParseCalendar, which
 * checks the outer shape first, then each day in order.
 */
#include "rewards/daily/Calendar.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"

namespace vk::rewards {

namespace {

constexpr const char* kCalendarFile = "Rewards/daily";

// The names are matched exactly, so "time_travel" is refused: the calendar's own spelling is
// "time_trevel".
std::optional<typeDaily> TypeNamed(const std::string& name) {
  if (name == "time_trevel") return typeDaily::time_travel;
  if (name == "x2_speed") return typeDaily::x2_speed;
  if (name == "spins") return typeDaily::spins;
  if (name == "diamonds") return typeDaily::diamonds;
  return std::nullopt;
}

// Every refusal names the file, so the line in the log says where to look.
Failure Refuse(std::string_view message) {
  return vk::Fail(fmt::format("{}.json: {}", kCalendarFile, message));
}

}  // namespace

// All or nothing: the first bad day ends the reading, and the days before it are dropped.
Result<std::vector<CalendarDay>> ParseCalendar(std::string_view json) {
  // With exceptions switched off, a broken text comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) return Refuse("not valid JSON");
  // The key is looked for before it is read, because [] on a const object must not be given a
  // missing key.
  if (!doc.is_object() || !doc.contains("days") || !doc["days"].is_array())
    return Refuse("needs a \"days\" list");
  const nlohmann::json& days = doc["days"];
  if (days.empty()) return Refuse("the calendar has no days");
  std::vector<CalendarDay> out;
  for (size_t i = 0; i < days.size(); ++i) {
    const nlohmann::json& d = days[i];
    const std::string where = fmt::format("day {}", i + 1);
    if (!d.is_object() || !d.contains("type") || !d["type"].is_string())
      return Refuse(where + ": needs a \"type\"");
    const std::optional<typeDaily> type = TypeNamed(d["type"].get<std::string>());
    if (!type)
      return Refuse(where + ": type \"" + d["type"].get<std::string>() +
                    "\" is not time_trevel, x2_speed, spins or diamonds");
    if (!d.contains("value") || !d["value"].is_number())
      return Refuse(where + ": needs a number \"value\"");
    const double value = d["value"].get<double>();
    // 0 is refused and 1e9 still passes.
    if (!std::isfinite(value) || value <= 0 || value > 1e9)
      return Refuse(where + ": value must be above 0 and at most 1e9");
    out.push_back({*type, static_cast<float>(value)});
  }
  return out;
}

Result<std::vector<CalendarDay>> LoadCalendar() {
  const std::optional<std::string> text = engine::resources::LoadText(kCalendarFile);
  if (!text) return Refuse("missing or unreadable");
  return ParseCalendar(*text);
}

}  // namespace vk::rewards
