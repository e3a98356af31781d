/*
 * Cuts typed text into words and numbers, reporting refusal as nullopt. The number readers share
 * one template, which drops a leading plus, runs from_chars and insists that all the text was
 * used. They do not trim, so " 5" is refused unless it goes through Trim first. Trim and
 * SplitFirst return views into the caller's text, which must outlive them.
 */
#include "app/Text.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace vk::app {
namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

// A leading '+' is how many people write a positive number; from_chars does not take it.
std::string_view WithoutPlus(std::string_view text) {
  // "+-5" keeps its plus, so from_chars refuses it rather than reading -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') return text.substr(1);
  return text;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  text = WithoutPlus(text);
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "12x" parses as 12 but stops at the x, so ptr falls short of end.
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::pair<std::string_view, std::string_view> SplitFirst(std::string_view text) {
  text = Trim(text);
  const size_t space = text.find_first_of(kSpace);
  if (space == std::string_view::npos) return {text, {}};
  return {text.substr(0, space), Trim(text.substr(space))};
}

std::optional<int> ParseInt(std::string_view text) {
  return ParseWhole<int>(text);
}

std::optional<uint64_t> ParseUint64(std::string_view text) {
  // from_chars would read "-1" as an error anyway, but say so before it wraps in anyone's head.
  if (!text.empty() && text.front() == '-') return std::nullopt;
  return ParseWhole<uint64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
  const auto value = ParseWhole<float>(text);
  // from_chars accepts "inf" and "nan" as floats, so they are turned away here.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(std::string_view text) {
  const auto value = ParseWhole<double>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string ShortestText(float value) {
  return fmt::format("{}", value);
}

}  // namespace vk::app
