#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Strict readers for what people type on a command line or in a script: the whole text must be
// the value, or it is refused.
namespace vk::app {

std::string_view Trim(std::string_view text);
// The first word and the rest of the text, both trimmed.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view text);

std::optional<int> ParseInt(std::string_view text);
std::optional<uint64_t> ParseUint64(std::string_view text);
// Finite values only: no infinity, no NaN, nothing beyond the type's range.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// The shortest text that reads back as the same float ("0.1", "10", "1e+20").
std::string ShortestText(float value);

}  // namespace vk::app
