/*
 * Turns large amounts into display text in one of four notations and keeps the notation in use as
 * process-wide state. FormatLarge takes its notation as an argument instead of reading that state,
 * so a caller can format in any form. The state changes only through SetCurrentNotation, which
 * LoadNotation also goes through, so the generation counter moves with each real change.
 */
#include "core/Notation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/prefs/Prefs.h"

namespace vk::core {

namespace {

Notation current = Notation::Short;
int generation = 0;

// Two decimals with a point in every language, as the short scale writes them.
std::string TwoDecimals(double v) {
  return fmt::format("{:.2f}", v);
}

double RoundTwo(double v) {
  return std::round(v * 100.0) / 100.0;
}

// The power of 1000 at or below `a` (a >= 1000), corrected where log10 lands a hair off.
int GroupOf(double a) {
  // The logarithm may land just beside a whole number, so the two power checks restore 1000^group
  // <= a < 1000^(group + 1).
  int group = static_cast<int>(std::floor(std::log10(a) / 3.0));
  if (std::pow(1000.0, group) > a) --group;
  if (std::pow(1000.0, group + 1) <= a) ++group;
  return group;
}

std::string GroupSuffix(int group) {
  static const char* const kShort[] = {"", "K", "M", "B", "T", "Qa", "Qi", "Sx"};
  if (group < 8) return kShort[group];
  // Past the table the suffix counts in base 26: group 34 gives past = 26 and so "ba".
  const int past = group - 8;  // 1e24 is "aa"; a double ends long before "zz"
  return {static_cast<char>('a' + past / 26 % 26), static_cast<char>('a' + past % 26)};
}

}  // namespace

Notation CurrentNotation() {
  return current;
}

void SetCurrentNotation(Notation notation) {
  if (notation == current) return;
  current = notation;
  ++generation;
}

void LoadNotation() {
  const int stored = prefs::Prefs::GetInt(kNotationKey, 0);
  // The range is tested on the int before the cast, so a stored 4 or -1 becomes Short and not a
  // value outside the enum.
  SetCurrentNotation(stored >= 0 && stored < kNotations ? static_cast<Notation>(stored)
                                                        : Notation::Short);
}

int NotationGeneration() {
  return generation;
}

const char* NotationNameKey(Notation notation) {
  switch (notation) {
    case Notation::Letters:
      return "notation_letters";
    case Notation::Scientific:
      return "notation_scientific";
    case Notation::Engineering:
      return "notation_engineering";
    case Notation::Short:
      break;
  }
  return "notation_short";
}

std::string FormatLarge(double value, Notation notation) {
  const std::string sign = value < 0 ? "-" : "";
  // What rounds up to 1000 reads as the first step of the scale ("1.00K", "1.00e3").
  const double a = std::max(std::abs(value), 1000.0);
  switch (notation) {
    case Notation::Scientific: {
      int exponent = static_cast<int>(std::floor(std::log10(a)));
      if (std::pow(10.0, exponent) > a) --exponent;
      double mantissa = RoundTwo(a / std::pow(10.0, exponent));
      // Rounding can carry the mantissa to 10: 999,999 gives 9.99999, rounds to 10.00, and is
      // written "1.00e6", not "10.00e5".
      if (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
      }
      return sign + TwoDecimals(mantissa) + "e" + std::to_string(exponent);
    }
    case Notation::Engineering:
    case Notation::Letters:
    case Notation::Short: {
      int group = GroupOf(a);
      // Short has no suffix after group 7, so the mantissa grows there instead, and the carry
      // below leaves that group alone. In lower groups 999,999 rounds to 1000.00 of group 1 and
      // becomes "1.00M".
      if (notation == Notation::Short) group = std::min(group, 7);
      double mantissa = RoundTwo(a / std::pow(1000.0, group));
      if (mantissa >= 1000.0 && (notation != Notation::Short || group < 7)) {
        mantissa /= 1000.0;
        ++group;
      }
      if (notation == Notation::Engineering)
        return sign + TwoDecimals(mantissa) + "e" + std::to_string(group * 3);
      return sign + TwoDecimals(mantissa) + GroupSuffix(group);
    }
  }
  return {};
}

}  // namespace vk::core
