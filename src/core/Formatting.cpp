#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "core/Notation.h"
#include "core/UiController.h"
#include "platform/culture/Culture.h"

namespace vk::core {

namespace {

std::string TwoDecimals(float v, const char* suffix) {
  return culture::Format("{0:0.00}", {v}, culture::Invariant()) + suffix;
}

std::string TwoDecimals(double v, const char* suffix) {
  return culture::Format("{0:0.00}", {v}, culture::Invariant()) + suffix;
}

// The three rows above K are compared and divided in 64 bits in both notations.
std::string WideRows(double d) {
  if (d < 1e15) return TwoDecimals(d / 1e12, "T");
  if (d < 1e18) return TwoDecimals(d / 1e15, "Qa");
  if (d < 1e21) return TwoDecimals(d / 1e18, "Qi");
  return TwoDecimals(d / 1e21, "Sx");
}

std::string Whole(double wholeValue) {
  // A sum that rounds to nothing is nothing: never "-0".
  if (wholeValue == 0) return "0";
  return fmt::format("{:.0f}", wholeValue);
}

}  // namespace

std::string UiController::FormattingNum(float num) {
  num = std::floor(num);
  if (const Notation form = CurrentNotation(); form != Notation::Short && std::isfinite(num))
    return std::abs(num) < 1000.0f ? Whole(num) : FormatLarge(num, form);
  if (num < 1000.0f) return Whole(num);
  if (num < 1e6f) return TwoDecimals(num / 1e3f, "K");
  if (num < 1e9f) return TwoDecimals(num / 1e6f, "M");
  if (num < 1e12f) return TwoDecimals(num / 1e9f, "B");
  return WideRows(static_cast<double>(num));
}

std::string UiController::FormattingPrice(float price) {
  // The short notation floors, which would show a part that costs 0.65 as free ("0"): a price
  // under one shows its cents, rounded up, so a part that costs something never reads as free.
  if (price > 0.0f && price < 1.0f) return TwoDecimals(std::ceil(price * 100.0f) / 100.0f, "");
  return FormattingNum(price);
}

std::string UiController::FormattingNum(double num) {
  if (const Notation form = CurrentNotation(); form != Notation::Short && std::isfinite(num)) {
    const float whole = std::nearbyint(static_cast<float>(num));
    return std::abs(whole) < 1000.0f ? Whole(whole) : FormatLarge(num, form);
  }
  if (num < 1000.0) {
    // Ties go to the even neighbour, after narrowing: 2.5 is 2, 3.5 is 4.
    return Whole(std::nearbyint(static_cast<float>(num)));
  }
  if (num < 1e6) return TwoDecimals(num / 1e3, "K");
  if (num < 1e9) return TwoDecimals(num / 1e6, "M");
  if (num < 1e12) return TwoDecimals(num / 1e9, "B");
  return WideRows(num);
}

std::string UiController::FormatTime(float time) {
  // A NaN or a duration beyond what the clock can count would otherwise be undefined; show the
  // nearest thing that makes sense instead (0, or the longest representable time).
  double ms = std::round(static_cast<double>(time) * 1000.0);
  if (std::isnan(ms)) ms = 0;
  constexpr double kLimit = 9.2e18;
  ms = std::clamp(ms, -kLimit, kLimit);
  const auto total = static_cast<int64_t>(ms);
  const int64_t hours = total / 3600000;
  const int64_t minutes = (total / 60000) % 60;
  const int64_t seconds = (total / 1000) % 60;
  return culture::Format("{0:D2}:{1:D2}:{2:D2}", {hours, minutes, seconds}, culture::Invariant());
}

}  // namespace vk::core
