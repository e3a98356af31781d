/*
 * Formats one argument under a format string and appends the text to `out`. FormatValue settles
 * text, non-finite values and the empty format first, then sends a letter with up to two digits to
 * StandardText and everything else to CustomText. Both reduce the value to decimal Digits, round
 * those and place them one by one. A custom pattern is first split into tokens, then measured into
 * a Shape, and only then filled in. False means the format is not supported, and it is returned
 * before anything has been appended.
 */
#include <cmath>
#include <vector>

#include "platform/culture/CompositeFormat.h"
#include "platform/culture/Digits.h"
#include "platform/culture/NumberFormat.h"

namespace vk::culture {
namespace {

constexpr int kDoublePrecision = 15;
constexpr int kFloatPrecision = 7;
constexpr int kDefaultDecimals = 2;
// More digits than any int64 has, so "G" never puts an integer in exponent form.
constexpr int kWholeInteger = 20;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Text yields an empty Digits, which reads as zero; FormatValue deals with text before any digits
// are asked for.
Digits DigitsOfArg(const Arg& value) {
  switch (value.GetKind()) {
    case Arg::Kind::Integer:
      return DigitsOf(value.Integer());
    case Arg::Kind::Float:
      return DigitsOf(value.Real(), kFloatPrecision);
    case Arg::Kind::Double:
      return DigitsOf(value.Real(), kDoublePrecision);
    case Arg::Kind::Text:
      break;
  }
  return {};
}

// Digit i of the number counted from the left of its integer part (negative: leading zeros).
char DigitAt(const Digits& number, long i) {
  // Both ends read as zeros, since Digits stores none: 1500 is "15" with scale 4, and places 2 and
  // 3 come from here.
  if (i < 0 || i >= static_cast<long>(number.digits.size())) return '0';
  return number.digits[static_cast<size_t>(i)];
}

// Empty for a value below 1, whose scale is zero or less; callers that need a "0" add it
// themselves.
std::string IntegerDigits(const Digits& number) {
  std::string out;
  for (long i = 0; i < number.scale; ++i) out += DigitAt(number, i);
  return out;
}

// Appends digit k of `whole` and, when grouping, the separator that follows it.
void AppendDigit(const std::string& whole, size_t k, std::string_view group, std::string& out) {
  out += whole[k];
  // Groups count from the right: in "1234567" a separator follows the digits with 6 and 3 still to
  // come, giving 1,234,567.
  const size_t remaining = whole.size() - 1 - k;
  if (!group.empty() && remaining > 0 && remaining % 3 == 0) out += group;
}

std::string FixedText(Digits number, int decimals, bool grouped, const CultureInfo& culture) {
  // Rounding comes before the integer digits are taken because a carry can add one: 999.996 at two
  // decimals becomes 1000.00.
  RoundToFraction(number, decimals);
  std::string whole = IntegerDigits(number);
  if (whole.empty()) whole = "0";
  std::string out;
  // Tested after rounding, so -0.001 at two decimals gives "0.00" without a sign.
  if (number.negative && !number.digits.empty()) out += culture.negativeSign;
  const std::string_view group = grouped ? culture.groupSeparator : std::string_view();
  for (size_t k = 0; k < whole.size(); ++k) AppendDigit(whole, k, group, out);
  if (decimals > 0) {
    out += culture.decimalSeparator;
    // The first decimal sits at index `scale`: 0.05 is "5" with scale -1, so index -1 gives '0'
    // and index 0 gives '5'.
    for (int i = 0; i < decimals; ++i) out += DigitAt(number, number.scale + i);
  }
  return out;
}

// `letter` must be upper case. `precision` is 0 when none was written, and `hasPrecision` tells
// that apart from a written 0.
bool StandardText(const Arg& value, char letter, int precision, bool hasPrecision,
                  const CultureInfo& culture, std::string& out) {
  const bool integer = value.GetKind() == Arg::Kind::Integer;
  switch (letter) {
    case 'D': {
      if (!integer) return false;
      const Digits number = DigitsOf(value.Integer());
      std::string whole = IntegerDigits(number);
      // Precision is a minimum digit count that leaves out the sign: -7 under "D3" gives "-007".
      if (whole.size() < static_cast<size_t>(precision)) {
        whole.insert(0, static_cast<size_t>(precision) - whole.size(), '0');
      }
      if (whole.empty()) whole = "0";
      if (number.negative) out += culture.negativeSign;
      out += whole;
      return true;
    }
    case 'F':
    case 'N':
      out += FixedText(DigitsOfArg(value), hasPrecision ? precision : kDefaultDecimals,
                       letter == 'N', culture);
      return true;
    case 'G': {
      // "G" and "G0" both land here and use the natural precision of the argument's kind.
      if (precision == 0) {
        const bool single = value.GetKind() == Arg::Kind::Float;
        const int shown = integer ? kWholeInteger : (single ? kFloatPrecision : kDoublePrecision);
        out += GeneralText(DigitsOfArg(value), shown, culture);
        return true;
      }
      Digits number = integer ? DigitsOf(value.Integer()) : DigitsOf(value.Real(), precision);
      // Integers arrive unrounded, so the cut is made here: 12345 under "G2" has scale 5, is
      // rounded at -3 decimals to 12000 and prints as 1.2E+04.
      if (integer) RoundToFraction(number, precision - number.scale);
      out += GeneralText(number, precision, culture);
      return true;
    }
    default:
      return false;
  }
}

// One element of a custom pattern; `text` is filled only for a Literal.
struct Token {
  enum class Type { Zero, Hash, Point, Comma, Percent, Literal };
  Type type;
  std::string text;
};

bool IsPlaceholder(const Token& t) {
  return t.type == Token::Type::Zero || t.type == Token::Type::Hash;
}

// Splits a custom pattern; false for what it cannot honour (sections, exponents, broken quotes).
bool Tokenize(std::string_view format, std::vector<Token>& tokens) {
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    switch (c) {
      case '0':
        tokens.push_back({Token::Type::Zero, {}});
        continue;
      case '#':
        tokens.push_back({Token::Type::Hash, {}});
        continue;
      case '.':
        tokens.push_back({Token::Type::Point, {}});
        continue;
      case ',':
        tokens.push_back({Token::Type::Comma, {}});
        continue;
      case '%':
        tokens.push_back({Token::Type::Percent, {}});
        continue;
      case ';':
        return false;
      case '\\':
        // The character after a backslash is taken literally even if it is a placeholder; a
        // backslash at the very end has nothing to escape.
        if (++i == format.size()) return false;
        tokens.push_back({Token::Type::Literal, std::string(1, format[i])});
        continue;
      case '\'':
      case '"': {
        // Only the same kind of quote closes the run, so the other kind can stand inside it.
        const size_t close = format.find(c, i + 1);
        if (close == std::string_view::npos) return false;
        tokens.push_back({Token::Type::Literal, std::string(format.substr(i + 1, close - i - 1))});
        // Leaves `i` on the closing quote; the loop's own step moves past it.
        i = close;
        continue;
      }
      case 'E':
      case 'e':
        if (i + 1 < format.size() &&
            (format[i + 1] == '0' || format[i + 1] == '+' || format[i + 1] == '-')) {
          return false;
        }
        break;
      default:
        break;
    }
    // Plain characters go in byte by byte, and since output follows token order, a multi-byte
    // character comes out whole.
    tokens.push_back({Token::Type::Literal, std::string(1, c)});
  }
  return true;
}

// What a custom pattern asks for, read before any digit is placed.
struct Shape {
  size_t integerSlots = 0;
  size_t forcedInteger = 0;  // integer slots from the first '0' on
  size_t fractionSlots = 0;
  size_t forcedFraction = 0;  // fraction slots up to the last '0'
  bool grouped = false;
  bool percent = false;
};

bool ReadShape(const std::vector<Token>& tokens, Shape& shape) {
  bool inFraction = false;
  for (size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    if (token.type == Token::Type::Point) inFraction = true;
    if (token.type == Token::Type::Percent) shape.percent = true;
    if (token.type == Token::Type::Comma) {
      // Only a comma between integer digits groups; the thousands-scaling kind is not honoured.
      bool slotAfter = false;
      // Looks ahead no further than the decimal point, so "0,.0" counts as having no integer slot
      // after the comma and is refused.
      for (size_t u = t + 1; u < tokens.size() && tokens[u].type != Token::Type::Point; ++u) {
        slotAfter = slotAfter || IsPlaceholder(tokens[u]);
      }
      if (inFraction || shape.integerSlots == 0 || !slotAfter) return false;
      shape.grouped = true;
    }
    if (!IsPlaceholder(token)) continue;
    const bool zero = token.type == Token::Type::Zero;
    if (inFraction) {
      ++shape.fractionSlots;
      // Overwritten at each '0', so it ends at the last one: ".0#0#" forces three of its four
      // slots.
      if (zero) shape.forcedFraction = shape.fractionSlots;
    } else {
      ++shape.integerSlots;
      // Once a '0' is seen, later '#' slots count as forced too: "#00#" forces three.
      if (zero || shape.forcedInteger > 0) ++shape.forcedInteger;
    }
  }
  return true;
}

// Integer slot `slot` shows one digit of `whole`, aligned from the right; the first slot also
// takes every digit the pattern has no room for (`extra` of them).
void AppendIntegerSlot(const std::string& whole, long extra, long slot, std::string_view group,
                       std::string& out) {
  // `extra` is negative when the pattern has spare slots. With "#,##0", 1234567 has extra 3, so
  // slot 0 writes four digits; 12 has extra -2, so slots 0 and 1 write nothing.
  const long begin = slot == 0 ? 0 : extra + slot;
  for (long k = std::max(begin, 0L); k <= extra + slot; ++k) {
    AppendDigit(whole, static_cast<size_t>(k), group, out);
  }
}

bool CustomText(const Arg& value, std::string_view format, const CultureInfo& culture,
                std::string& out) {
  // Money texts are formatted every half second; the list keeps its room between calls (the
  // function never runs inside itself).
  static thread_local std::vector<Token> tokens;
  tokens.clear();
  Shape shape;
  if (!Tokenize(format, tokens) || !ReadShape(tokens, shape)) return false;

  Digits number = DigitsOfArg(value);
  // Multiplies by 100 by moving the point, before rounding: 0.125 under "0.0%" becomes 12.5%.
  if (shape.percent && !number.digits.empty()) number.scale += 2;
  RoundToFraction(number, static_cast<int>(shape.fractionSlots));
  std::string whole = IntegerDigits(number);
  if (whole.size() < shape.forcedInteger) {
    whole.insert(0, shape.forcedInteger - whole.size(), '0');
  }
  // Every slot gets a digit first, then trailing zeros are dropped down to the forced count: 1.5
  // under "0.0#" keeps "5", under "0.00" it keeps "50".
  std::string fraction;
  for (size_t i = 0; i < shape.fractionSlots; ++i) {
    fraction += DigitAt(number, number.scale + static_cast<long>(i));
  }
  while (fraction.size() > shape.forcedFraction && fraction.back() == '0') fraction.pop_back();

  // The sign precedes the whole pattern, literals included, and a value rounded to zero has none.
  if (number.negative && !number.digits.empty()) out += culture.negativeSign;
  const std::string_view group = shape.grouped ? culture.groupSeparator : std::string_view();
  const long extra = static_cast<long>(whole.size()) - static_cast<long>(shape.integerSlots);
  long integerSlot = 0;
  size_t fractionSlot = 0;
  bool pastPoint = false;
  for (const Token& token : tokens) {
    switch (token.type) {
      case Token::Type::Literal:
        out += token.text;
        break;
      case Token::Type::Percent:
        out += '%';
        break;
      case Token::Type::Comma:
        break;
      case Token::Type::Point:
        // The separator appears only when a decimal is left to show, so 3 under "0.##" is "3".
        if (!pastPoint && !fraction.empty()) out += culture.decimalSeparator;
        pastPoint = true;
        break;
      case Token::Type::Zero:
      case Token::Type::Hash:
        if (!pastPoint) {
          AppendIntegerSlot(whole, extra, integerSlot++, group, out);
        } else if (fractionSlot < fraction.size()) {
          out += fraction[fractionSlot++];
        }
        break;
    }
  }
  return true;
}

}  // namespace

bool FormatValue(const Arg& value, std::string_view format, const CultureInfo& culture,
                 std::string& out) {
  if (value.GetKind() == Arg::Kind::Text) {
    out += value.Text();
    return true;
  }
  const bool integer = value.GetKind() == Arg::Kind::Integer;
  // Must come before any digits are taken, because Digits describes finite numbers only.
  if (!integer && !std::isfinite(value.Real())) {
    out += NonFiniteText(value.Real());
    return true;
  }
  if (format.empty()) {
    if (integer) return StandardText(value, 'D', 0, false, culture, out);
    // The cast back to float selects the overload that rounds to 7 digits instead of 15.
    out += value.GetKind() == Arg::Kind::Float
               ? FormatGeneral(static_cast<float>(value.Real()), culture)
               : FormatGeneral(value.Real(), culture);
    return true;
  }
  // "N2" and "F10" match; "N100" and "0.00" do not and are read as custom patterns.
  const bool standard = IsLetter(format[0]) && format.size() <= 3 &&
                        (format.size() < 2 || IsDigit(format[1])) &&
                        (format.size() < 3 || IsDigit(format[2]));
  if (!standard) return CustomText(value, format, culture, out);
  int precision = 0;
  for (size_t i = 1; i < format.size(); ++i) precision = precision * 10 + (format[i] - '0');
  // Clearing this bit turns an ASCII lower-case letter into its capital, so "n2" equals "N2".
  const char letter = static_cast<char>(format[0] & ~0x20);
  return StandardText(value, letter, precision, format.size() > 1, culture, out);
}

}  // namespace vk::culture
