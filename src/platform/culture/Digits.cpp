#include "platform/culture/Digits.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vk::culture {
namespace {

// Enough digits that rounding them again at 15 or 7 can only be wrong when the cut lands on a
// printed "5000..." (the print itself may have carried into it); that rare case is reprinted
// exactly. A double's exact decimal expansion never needs more than 767 significant digits.
constexpr int kFirstPrintDigits = 40;
constexpr int kExactDigits = 770;

struct Printed {
  std::string digits;  // mantissa digits without the point
  int exponent = 0;    // decimal exponent of the first digit
};

Printed Print(double magnitude, int digitCount) {
  std::string buffer(static_cast<size_t>(digitCount) + 16, '\0');
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", digitCount - 1, magnitude);
  buffer.resize(static_cast<size_t>(length));
  Printed out;
  const size_t e = buffer.find('e');
  for (size_t i = 0; i < e; ++i) {
    if (buffer[i] != '.') out.digits.push_back(buffer[i]);
  }
  std::from_chars(buffer.data() + e + 1 + (buffer[e + 1] == '+'), buffer.data() + buffer.size(),
                  out.exponent);
  return out;
}

bool TieAfterCut(const std::string& digits, size_t cut) {
  if (digits[cut] != '5') return false;
  return digits.find_first_not_of('0', cut + 1) == std::string::npos;
}

void StripTrailingZeros(std::string& digits) {
  const size_t last = digits.find_last_not_of('0');
  digits.resize(last == std::string::npos ? 0 : last + 1);
}

// Keeps the first `keep` digits, rounding half away from zero; returns true when the carry ran
// off the front ("999" -> "1000"): the value then has one more unit of scale, and the trailing
// zeros are for the caller to strip.
bool RoundDigits(std::string& digits, size_t keep) {
  if (keep >= digits.size()) return false;
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return false;
  for (size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

}  // namespace

Digits DigitsOf(double value, int significant) {
  Digits out;
  out.negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0 || !std::isfinite(magnitude)) return out;
  Printed printed = Print(magnitude, kFirstPrintDigits);
  const auto cut = static_cast<size_t>(significant);
  if (cut < printed.digits.size() && TieAfterCut(printed.digits, cut)) {
    printed = Print(magnitude, kExactDigits);
  }
  out.scale = printed.exponent + 1;
  if (RoundDigits(printed.digits, cut)) ++out.scale;
  StripTrailingZeros(printed.digits);
  out.digits = std::move(printed.digits);
  return out;
}

Digits DigitsOf(int64_t value) {
  Digits out;
  out.negative = value < 0;
  // Through the unsigned magnitude so that the most negative value has one.
  const uint64_t magnitude =
      out.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (magnitude == 0) return out;
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  out.digits.assign(buffer, result.ptr);
  out.scale = static_cast<int>(out.digits.size());
  StripTrailingZeros(out.digits);
  return out;
}

void RoundToFraction(Digits& number, int fractionDigits) {
  const long keep = static_cast<long>(number.scale) + fractionDigits;
  if (keep < 0 || number.digits.empty()) {
    number.digits.clear();
    return;
  }
  if (RoundDigits(number.digits, static_cast<size_t>(keep))) ++number.scale;
  StripTrailingZeros(number.digits);
}

}  // namespace vk::culture
