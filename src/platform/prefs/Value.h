#pragma once

#include <string>
#include <variant>

namespace vk::prefs {

enum class Type { Int, Float, String };

// The alternatives are in the order of Type, so index() is the type.
using Value = std::variant<int, float, std::string>;

inline Type TypeOf(const Value& value) {
  return static_cast<Type>(value.index());
}

}  // namespace vk::prefs
