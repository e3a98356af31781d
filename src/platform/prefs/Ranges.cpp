#include "platform/prefs/Ranges.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/culture/CultureInfo.h"
#include "platform/culture/NumberFormat.h"
#include "platform/log/Quote.h"

namespace vk::prefs {
namespace {

enum class Match { Exact, Row };  // Row: the prefix, then the row and gun numbers ("lvl3-1")

struct Range {
  std::string_view key;
  Match match;
  Type type;
  double min;
  double max;
};

// Far above any balance a player reaches, far below what overflows: a finished part adds a gem
// to an int, and a second's income, times a doubled speed and a prestige of 10^7 % (10^5 times),
// must stay a finite float; offline pay multiplies it by up to 916 minutes and 100 % again.
constexpr double kGems = 1e9;
constexpr double kIncome = 1e30;
constexpr double kPrestige = 1e7;
// A double has room for this and whatever a run adds, and its 15-digit text reads back (the
// largest doubles round up past the range when written so, and could not be read again).
constexpr double kMoney = 1e300;
constexpr double kCount = 1e9;

constexpr Range kRanges[] = {
    {"curGems", Match::Exact, Type::Int, 0, kGems},
    {"curMoney", Match::Exact, Type::String, 0, kMoney},
    {"curMoneyInSecond", Match::Exact, Type::Float, 0, kIncome},
    {"curGear", Match::Exact, Type::Int, 0, 100},
    {"maxTimeOffline", Match::Exact, Type::Float, 0, 55000},
    {"cellProduction", Match::Exact, Type::Float, 0, 1.5e8},
    {"curPrestigeLvl", Match::Exact, Type::Float, 0, kPrestige},
    {"tempPrestige", Match::Exact, Type::Float, 0, kPrestige},
    {"lvlShootingGallery", Match::Exact, Type::Int, 0, 1e6},
    {"howSpin", Match::Exact, Type::Int, 0, kCount},
    {"countTurned", Match::Exact, Type::Int, 0, kCount},
    {"DaysCount", Match::Exact, Type::Int, 0, kCount},
    // A part row: its level, progress (percent), price and the income it adds.
    {"lvl", Match::Row, Type::Float, 0, 1e7},
    {"curProgres", Match::Row, Type::Float, 0, 100},
    {"curPrice_", Match::Row, Type::Float, 0, 3.4e38},
    {"countMoneyInSeconds", Match::Row, Type::Float, 0, kIncome},
    {"countMoneyInSecondsAdded", Match::Row, Type::Float, 0, kIncome},
};

bool RowNumbers(std::string_view rest) {
  if (rest.empty()) return false;
  for (const char c : rest)
    if (c != '-' && (c < '0' || c > '9')) return false;
  return true;
}

const Range* RangeOf(std::string_view key) {
  for (const Range& range : kRanges) {
    if (range.match == Match::Exact
            ? key == range.key
            : key.starts_with(range.key) && RowNumbers(key.substr(range.key.size())))
      return &range;
  }
  return nullptr;
}

// As the wallet reads its money: the current culture, then any that agrees. "1E+19" is the one
// text it reads as a spoiled balance and starts from nothing.
std::optional<double> Money(const std::string& text, std::string* why) {
  if (text == "1E+19") {
    *why = "the balance the game reads as spoiled";
    return std::nullopt;
  }
  const std::optional<double> v = culture::ParseNumberAnyCulture(text, culture::Current());
  if (!v || !std::isfinite(*v)) {
    *why = "text the game does not read as a number";
    return std::nullopt;
  }
  return v;
}

}  // namespace

std::string OutOfRange(std::string_view key, const Value& value) {
  const Range* range = RangeOf(key);
  if (!range) return "";
  const std::string name = log::Quote(key);
  if (TypeOf(value) != range->type)
    return fmt::format("\"{}\" holds a {}, where the game keeps an {}", name,
                       TypeName(TypeOf(value)), TypeName(range->type));
  double v = 0;
  std::string shown;
  if (const int* i = std::get_if<int>(&value)) {
    v = *i;
    shown = std::to_string(*i);
  } else if (const float* f = std::get_if<float>(&value)) {
    v = *f;
    shown = fmt::format("{}", *f);
  } else {
    const std::string& text = std::get<std::string>(value);
    std::string why;
    const std::optional<double> money = Money(text, &why);
    if (!money) return fmt::format("\"{}\" holds \"{}\", {}", name, log::Quote(text), why);
    v = *money;
    shown = log::Quote(text);
  }
  if (v < range->min)
    return fmt::format("\"{}\" holds {}, less than the game can hold ({})", name, shown,
                       range->min);
  if (v > range->max)
    return fmt::format("\"{}\" holds {}, more than the game can hold ({})", name, shown,
                       range->max);
  return "";
}

}  // namespace vk::prefs
