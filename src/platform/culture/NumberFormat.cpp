/*
 * Turns floating-point values into general number text and reads such text back. Writing goes from
 * DigitsOf, which rounds to a fixed count of significant digits, to GeneralText, which only places
 * those digits, the sign and the separator. Reading peels the text from the left through a
 * shrinking string view, rebuilds it in a culture-free spelling and leaves the arithmetic to
 * from_chars. The any-culture reader runs that same parser and supplies the test for two results
 * being equal.
 */
#include "platform/culture/NumberFormat.h"

#include "platform/culture/AnyCulture.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/culture/Digits.h"

namespace vk::culture {
namespace {

constexpr int kDoublePrecision = 15;
constexpr int kFloatPrecision = 7;

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Folds only ASCII capitals in `text`; `lowerWord` must already be in lower case.
bool EqualsNoCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != lowerWord[i]) return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Cuts the leading run of digits off the caller's view and returns it; the result may be empty and
// points into the same characters.
std::string_view TakeDigits(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  const std::string_view digits = text.substr(0, n);
  text.remove_prefix(n);
  return digits;
}

// The decimal exponent of the leading digit, only its sign matters: it tells an overflow from an
// underflow once the conversion has said the value is out of range.
bool ExponentIsPositive(std::string_view whole, std::string_view fraction, std::string_view exp,
                        bool negativeExp) {
  long exponent = 0;
  for (const char c : exp) {
    exponent = std::min(exponent * 10 + (c - '0'), 1L << 40);
  }
  if (negativeExp) exponent = -exponent;
  // Leading zeros carry no weight: "0012" with e-1 counts as 2 - 1 = 1, while "0.001" with e-400
  // counts as -400 - 2 = -402.
  const size_t firstWhole = whole.find_first_not_of('0');
  if (firstWhole != std::string_view::npos) {
    return exponent + static_cast<long>(whole.size() - firstWhole) > 0;
  }
  const size_t firstFraction = fraction.find_first_not_of('0');
  return exponent - static_cast<long>(firstFraction) > 0;
}

}  // namespace

std::string NonFiniteText(double value) {
  // NaN compares false with everything, so without this test it would come out as "Infinity".
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

std::string GeneralText(const Digits& number, int precision, const CultureInfo& culture) {
  std::string out;
  // Written before the zero test, so a zero flagged negative gives "-0".
  if (number.negative) out += culture.negativeSign;
  const std::string& d = number.digits;
  if (d.empty()) return out + "0";
  // The scale belongs to 0.d1d2, the exponent to d1.d2: 1500 is "15" with scale 4, so its exponent
  // is 3.
  const int exponent = number.scale - 1;
  if (exponent >= precision || exponent < -5) {
    out += d[0];
    if (d.size() > 1) {
      out += culture.decimalSeparator;
      out.append(d, 1);
    }
    out += 'E';
    out += exponent < 0 ? std::string(culture.negativeSign) : std::string("+");
    out += fmt::format("{:02}", std::abs(exponent));
    return out;
  }
  if (number.scale <= 0) {
    out += '0';
    out += culture.decimalSeparator;
    // 0.00001 is "1" with scale -4, so four zeros go between the separator and the digit.
    out.append(static_cast<size_t>(-number.scale), '0');
    return out + d;
  }
  const auto whole = static_cast<size_t>(number.scale);
  // Digits carry no trailing zeros, so "15" with scale 4 needs two put back to read 1500.
  if (d.size() <= whole) return out + d + std::string(whole - d.size(), '0');
  out.append(d, 0, whole);
  out += culture.decimalSeparator;
  out.append(d, whole);
  return out;
}

std::string FormatGeneral(double value, const CultureInfo& culture) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  return GeneralText(DigitsOf(value, kDoublePrecision), kDoublePrecision, culture);
}

std::string FormatGeneral(float value, const CultureInfo& culture) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // Widening is exact and exposes the float's binary tail; rounding to 7 digits drops it, so 0.1f
  // gives "0.1".
  return GeneralText(DigitsOf(static_cast<double>(value), kFloatPrecision), kFloatPrecision,
                     culture);
}

std::optional<double> ParseNumber(std::string_view text, const CultureInfo& culture) {
  text = Trimmed(text);
  bool negative = false;
  // An empty sign would match every text and make every number negative.
  if (!culture.negativeSign.empty() && text.starts_with(culture.negativeSign)) {
    negative = true;
    text.remove_prefix(culture.negativeSign.size());
  } else if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  if (EqualsNoCase(text, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  if (EqualsNoCase(text, "nan")) return std::numeric_limits<double>::quiet_NaN();

  const std::string_view whole = TakeDigits(text);
  std::string_view fraction;
  if (!culture.decimalSeparator.empty() && text.starts_with(culture.decimalSeparator)) {
    text.remove_prefix(culture.decimalSeparator.size());
    fraction = TakeDigits(text);
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  std::string_view exponent;
  bool negativeExponent = false;
  if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      negativeExponent = text.front() == '-';
      text.remove_prefix(1);
    }
    exponent = TakeDigits(text);
    if (exponent.empty()) return std::nullopt;
  }
  // Anything left over, such as a group separator or a second decimal separator, refuses the whole
  // text.
  if (!text.empty()) return std::nullopt;

  // The conversion itself works on a culture-free spelling, so neither the C locale nor the
  // culture's symbols can change what is read.
  std::string plain;
  // The 4 covers a supplied "0", the point and "e-".
  plain.reserve(whole.size() + fraction.size() + exponent.size() + 4);
  plain.append(whole.empty() ? "0" : whole);
  plain += '.';
  plain.append(fraction);
  if (!exponent.empty()) {
    plain += negativeExponent ? "e-" : "e";
    plain.append(exponent);
  }
  double value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars reports too large and too small with the same error: "1e400" is refused here,
    // "1e-400" becomes zero.
    if (ExponentIsPositive(whole, fraction, exponent, negativeExponent)) return std::nullopt;
    value = 0;
  } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
    return std::nullopt;
  }
  // Negating last keeps the sign of a zero, so "-0" and a negative underflow both give -0.0.
  return negative ? -value : value;
}

std::optional<double> ParseNumberAnyCulture(std::string_view text, const CultureInfo& preferred,
                                            const CultureInfo** usedCulture) {
  return detail::ReadUnderAnyCulture<double>(
      text, preferred, usedCulture,
      [](std::string_view t, const CultureInfo& c) { return ParseNumber(t, c); },
      [](double a, double b) {
        // Comparing bits tells 0 from -0; NaN needs its own test because its payload bits may
        // differ.
        return (std::isnan(a) && std::isnan(b)) ||
               std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
      });
}

}  // namespace vk::culture
