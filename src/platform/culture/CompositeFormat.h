#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/culture/CultureInfo.h"

// Composite formatting: "Level {0}: {1:#,##0} coins ({2:0.0}%)" with numbered items.
//
// An item is {index[,alignment][:format]}; "{{" and "}}" are literal braces. Formats:
//   D[n]     integers only: at least n digits, "-05"
//   F[n]     fixed, n decimals (default 2), no grouping
//   N[n]     like F with group separators
//   G[n]     general form, n significant digits (default: the type's 15 / 7, integers whole)
//   custom   0 (digit or zero), # (digit if any), . (decimal separator), , between integer
//            placeholders (grouping by threes), % (times 100), '...' "..." and \x literal text,
//            anything else literal
// Strings ignore the format. The culture's decimal and group separators are used.
//
// Rounding is half away from zero on the decimal value, after a double has been taken to its
// 15-significant-digit form (a float to 7): 2.675 is 2.67499999999999982... in binary but
// 2.67500000000000 at 15 digits, so "{0:0.00}" and "{0:F2}" give "2.68"; 1.005 gives "1.01".
// A value that rounds to zero is shown without a sign ("-0.001" with "0.00" is "0.00").
// NaN and the infinities are shown as in FormatGeneral whatever the format.
//
// Format never throws: a malformed or unsupported item (bad index, unclosed brace, unknown
// standard letter, D on a non-integer, ';' sections, exponent patterns) is logged as a warning
// and its text is kept as written, so the rest of the pattern is still formatted.
namespace vk::culture {

// One argument. Text is held as a view: Args are meant to live for the Format call only.
class Arg {
 public:
  enum class Kind { Integer, Float, Double, Text };

  Arg(int v) : kind_(Kind::Integer), integer_(v) {}
  Arg(long v) : kind_(Kind::Integer), integer_(v) {}
  Arg(long long v) : kind_(Kind::Integer), integer_(v) {}
  Arg(unsigned v) : kind_(Kind::Integer), integer_(v) {}
  // Counts beyond the signed range do not occur in the game; they saturate rather than wrap.
  Arg(unsigned long v) : kind_(Kind::Integer), integer_(Saturated(v)) {}
  Arg(unsigned long long v) : kind_(Kind::Integer), integer_(Saturated(v)) {}
  Arg(float v) : kind_(Kind::Float), real_(v) {}
  Arg(double v) : kind_(Kind::Double), real_(v) {}
  Arg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  Arg(const char* v) : kind_(Kind::Text), text_(v) {}
  Arg(const std::string& v) : kind_(Kind::Text), text_(v) {}

  Kind GetKind() const { return kind_; }
  int64_t Integer() const { return integer_; }
  double Real() const { return real_; }
  std::string_view Text() const { return text_; }

 private:
  static int64_t Saturated(unsigned long long v) {
    return v > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
  }

  Kind kind_;
  int64_t integer_ = 0;
  double real_ = 0;
  std::string_view text_;
};

std::string Format(std::string_view pattern, std::initializer_list<Arg> args,
                   const CultureInfo& culture = Current());

// One value with one format ("0.00", "N0", ...), the way an item formats it. Returns false (and
// leaves `out` alone) when the format does not apply to the value.
bool FormatValue(const Arg& value, std::string_view format, const CultureInfo& culture,
                 std::string& out);

}  // namespace vk::culture
