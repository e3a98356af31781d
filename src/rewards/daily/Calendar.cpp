#include "rewards/daily/Calendar.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"

namespace vk::rewards {

namespace {

constexpr const char* kCalendarFile = "Rewards/daily";

std::optional<typeDaily> TypeNamed(const std::string& name) {
  if (name == "time_trevel") return typeDaily::time_travel;
  if (name == "x2_speed") return typeDaily::x2_speed;
  if (name == "spins") return typeDaily::spins;
  if (name == "diamonds") return typeDaily::diamonds;
  return std::nullopt;
}

std::nullopt_t Fail(std::string* error, std::string message) {
  if (error) *error = fmt::format("{}.json: {}", kCalendarFile, message);
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<CalendarDay>> ParseCalendar(std::string_view json, std::string* error) {
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) return Fail(error, "not valid JSON");
  if (!doc.is_object() || !doc.contains("days") || !doc["days"].is_array())
    return Fail(error, "needs a \"days\" list");
  const nlohmann::json& days = doc["days"];
  if (days.empty()) return Fail(error, "the calendar has no days");
  std::vector<CalendarDay> out;
  for (size_t i = 0; i < days.size(); ++i) {
    const nlohmann::json& d = days[i];
    const std::string where = fmt::format("day {}", i + 1);
    if (!d.is_object() || !d.contains("type") || !d["type"].is_string())
      return Fail(error, where + ": needs a \"type\"");
    const std::optional<typeDaily> type = TypeNamed(d["type"].get<std::string>());
    if (!type)
      return Fail(error, where + ": type \"" + d["type"].get<std::string>() +
                             "\" is not time_trevel, x2_speed, spins or diamonds");
    if (!d.contains("value") || !d["value"].is_number())
      return Fail(error, where + ": needs a number \"value\"");
    const double value = d["value"].get<double>();
    if (!std::isfinite(value) || value <= 0 || value > 1e9)
      return Fail(error, where + ": value must be above 0 and at most 1e9");
    out.push_back({*type, static_cast<float>(value)});
  }
  return out;
}

std::optional<std::vector<CalendarDay>> LoadCalendar(std::string* error) {
  const std::optional<std::string> text = engine::resources::LoadText(kCalendarFile);
  if (!text) return Fail(error, "missing or unreadable");
  return ParseCalendar(*text, error);
}

}  // namespace vk::rewards
