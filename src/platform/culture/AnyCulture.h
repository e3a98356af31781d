#pragma once

#include <optional>
#include <string_view>

#include "platform/culture/CultureInfo.h"

namespace vk::culture::detail {

// Reads text written under some culture: the preferred one first; otherwise every culture that
// can read it must agree on the value, so nothing is ever guessed.
template <typename T, typename Parse, typename Same>
std::optional<T> ReadUnderAnyCulture(std::string_view text, const CultureInfo& preferred,
                                     const CultureInfo** usedCulture, Parse parse, Same same) {
  if (usedCulture) *usedCulture = nullptr;
  if (const auto value = parse(text, preferred)) {
    if (usedCulture) *usedCulture = &preferred;
    return value;
  }
  std::optional<T> agreed;
  const CultureInfo* first = nullptr;
  for (const CultureInfo& culture : All()) {
    const auto value = parse(text, culture);
    if (!value) continue;
    if (!agreed) {
      agreed = value;
      first = &culture;
      continue;
    }
    if (!same(*value, *agreed)) return std::nullopt;
  }
  if (agreed && usedCulture) *usedCulture = first;
  return agreed;
}

}  // namespace vk::culture::detail
