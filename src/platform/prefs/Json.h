#pragma once

#include <string>
#include <string_view>

namespace vk::prefs {

// The shortest text that reads back as the same float, always with a decimal point or an
// exponent so that a reader can tell a float key from an int key (10 -> "10.0", 0.1f -> "0.1").
// Non-finite values have no JSON spelling and come out as "null"; the store never holds them.
std::string FloatToJson(float value);

// A JSON string literal, quotes included. Bytes that are not valid UTF-8 become U+FFFD so that a
// damaged value still prints.
std::string StringToJson(std::string_view text);

}  // namespace vk::prefs
