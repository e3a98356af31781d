#include "platform/prefs/Json.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vk::prefs {

std::string FloatToJson(float value) {
  if (!std::isfinite(value)) return "null";
  // fmt picks the shortest round-trip form for a float argument (not for the widened double).
  std::string text = fmt::format("{}", value);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string StringToJson(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vk::prefs
