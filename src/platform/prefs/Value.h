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

// The names the file uses for the types.
constexpr const char* TypeName(Type type) {
  switch (type) {
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::String:
      return "string";
  }
  return "";
}

}  // namespace vk::prefs
