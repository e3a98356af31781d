#include "platform/culture/Digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vk::culture {
namespace {

// Enough digits that rounding them again at 15 or 7 can only be wrong when the cut lands on a
// printed "5000..." (the print itself may have carried into it); that rare case is reprinted
// exactly. A double's exact decimal expansion never needs more than 767 significant digits.
constexpr int kFirstPrintDigits = 40;
constexpr int kExactDigits = 770;

// The mantissa digits (without the point) and the decimal exponent of the first one, in a
// buffer of the caller's: numbers are formatted every few frames, and a heap string per print
// would be an allocation each time.
int Print(double magnitude, int digitCount, char* digits, int* exponent) {
  char text[kExactDigits + 16];
  const int length = std::snprintf(text, sizeof text, "%.*e", digitCount - 1, magnitude);
  const std::string_view printed(text, static_cast<size_t>(length));
  const size_t e = printed.find('e');
  int count = 0;
  for (size_t i = 0; i < e; ++i)
    if (printed[i] != '.') digits[count++] = printed[i];
  std::from_chars(printed.data() + e + 1 + (printed[e + 1] == '+'), printed.data() + printed.size(),
                  *exponent);
  return count;
}

bool TieAfterCut(std::string_view digits, size_t cut) {
  if (digits[cut] != '5') return false;
  return digits.find_first_not_of('0', cut + 1) == std::string_view::npos;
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
  char first[kFirstPrintDigits + 1];
  int exponent = 0;
  const int count = Print(magnitude, kFirstPrintDigits, first, &exponent);
  const auto cut = static_cast<size_t>(significant);
  const std::string_view head(first, static_cast<size_t>(count));
  if (cut < head.size() && TieAfterCut(head, cut)) {
    // The rare tie: the exact expansion decides (its string is allowed to allocate).
    std::string exact(kExactDigits + 1, '\0');
    exact.resize(static_cast<size_t>(Print(magnitude, kExactDigits, exact.data(), &exponent)));
    out.scale = exponent + 1;
    if (RoundDigits(exact, cut)) ++out.scale;
    StripTrailingZeros(exact);
    out.digits = std::move(exact);
    return out;
  }
  // Rounded in place, as RoundDigits does, so that only the kept digits reach the string: at
  // most `significant` of them, which a short string holds without the heap.
  out.scale = exponent + 1;
  size_t keep = head.size();
  if (cut < keep) {
    keep = cut;
    if (first[cut] >= '5') {
      size_t i = keep;
      while (i > 0 && first[i - 1] == '9') first[--i] = '0';
      if (i == 0) {
        first[0] = '1';  // "999" -> "1000": one more unit of scale, the zeros go below
        keep = 1;
        ++out.scale;
      } else {
        ++first[i - 1];
      }
    }
  }
  while (keep > 0 && first[keep - 1] == '0') --keep;
  out.digits.assign(first, keep);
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
