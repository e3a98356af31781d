/*
 * Checks how numbers are written with a culture's decimal separator and read back, for double at
 * 15 significant digits and float at 7. Tables fix the exact text and the accepted or refused
 * input, while a randomised test compares the round trip with a reference built on the C library's
 * rounding. That reference treats exact ties differently from FormatGeneral, so IsExactTie filters
 * them out first. The last tests cover ParseNumberAnyCulture, which falls back to other cultures
 * and reports the one it used.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "platform/culture/Culture.h"

namespace vk::culture {
namespace {

// The reference comes from dereferencing Find's result, so the name has to be a known culture.
const CultureInfo& C(const char* name) {
  return *Find(name);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatGeneral, DoubleTable) {
  // The form depends on the exponent after rounding to 15 digits: from 1E+15 upwards and below
  // 0.00001 it is scientific, with at least two exponent digits. Trailing zeros go, which turns
  // 0.1 + 0.2 into 0.3. Cultures change the decimal separator but add no grouping, and NaN and
  // Infinity keep the same words.
  const struct {
    double value;
    const char* culture;
    const char* want;
  } cases[] = {
      {1e19, "", "1E+19"},
      {1e15, "", "1E+15"},
      {123456789012345.0, "", "123456789012345"},
      {123456789012345.6, "", "123456789012346"},
      {999999999999999.9, "", "1E+15"},                  // the rounding carry decides the form
      {1000000000000005.0, "", "1.00000000000001E+15"},  // exact tie: away from zero
      {0.0001, "", "0.0001"},
      {0.00001, "", "0.00001"},
      {0.000001, "", "1E-06"},
      {0.00009999999999999995, "", "0.0001"},
      {1.5e100, "", "1.5E+100"},
      {-1.5e-100, "", "-1.5E-100"},
      {-5, "", "-5"},
      {0.1, "", "0.1"},
      {0.1 + 0.2, "", "0.3"},
      {1.0 / 3, "", "0.333333333333333"},
      {2.0 / 3, "", "0.666666666666667"},
      {100, "", "100"},
      {0, "", "0"},
      {-0.0, "", "-0"},
      {std::numeric_limits<double>::max(), "", "1.79769313486232E+308"},
      {std::numeric_limits<double>::denorm_min(), "", "4.94065645841247E-324"},
      {std::nan(""), "de-DE", "NaN"},
      {kInf, "de-DE", "Infinity"},
      {-kInf, "fr-FR", "-Infinity"},
      {1.5, "de-DE", "1,5"},
      {-1.5e-10, "de-DE", "-1,5E-10"},
      {1234.5, "fr-FR", "1234,5"},
      {1234567.25, "ru-RU", "1234567,25"},
      {0.25, "ja-JP", "0.25"},
      {0.001, "pt-BR", "0,001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, C(c.culture)), c.want) << c.culture << " " << c.want;
  }
}

TEST(FormatGeneral, FloatTable) {
  // With 7 digits the switch to scientific form comes at 1E+07. 6952058.5 is exactly representable
  // as a float, so it is a true tie: rounding to even would give 6952058, rounding away from zero
  // gives 6952059.
  const struct {
    float value;
    const char* culture;
    const char* want;
  } cases[] = {
      {1e7f, "", "1E+07"},
      {1234567.0f, "", "1234567"},
      {6952058.5f, "", "6952059"},  // exact ties round away from zero
      {-6952058.5f, "", "-6952059"},
      {1.00000005e-3f, "", "0.001"},
      {12345678.0f, "", "1.234568E+07"},
      {0.1f, "", "0.1"},
      {3.14159265f, "", "3.141593"},
      {0.0001f, "", "0.0001"},
      {1e-5f, "", "0.00001"},
      {1e-6f, "", "1E-06"},
      {-0.0f, "", "-0"},
      {std::numeric_limits<float>::max(), "", "3.402823E+38"},
      {2.5f, "de-DE", "2,5"},
      {-1e-7f, "es-ES", "-1E-07"},
      {std::numeric_limits<float>::infinity(), "", "Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatGeneral(c.value, C(c.culture)), c.want) << c.culture << " " << c.want;
  }
}

// The value rounded to `digits` significant digits, by the C library: an independent reference
// that rounds exact ties to even, so the caller leaves those to the tables above.
double RoundedReference(double value, int digits) {
  char buffer[64];
  // %e prints one digit before the point, so 15 significant digits need a precision of 14.
  // from_chars expects a point as separator, which snprintf writes in the C locale that a program
  // starts with.
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  double out = 0;
  std::from_chars(buffer, buffer + std::char_traits<char>::length(buffer), out);
  return out;
}

bool IsExactTie(double value, int digits) {
  // 780 digits hold the exact expansion of any double.
  char buffer[800];
  // Sign, digit, point, 780 digits, exponent and terminator stay below 800 characters.
  std::snprintf(buffer, sizeof buffer, "%.780e", value);
  const std::string text(buffer);
  const std::string mantissa = text.substr(0, text.find('e'));
  // The index names the first digit that rounding drops. For 6952058.5 and 7 digits the text is
  // 6.9520585000..., and index 7 + 0 + 1 = 8 holds the 5; a minus sign shifts it by one.
  const size_t cut = static_cast<size_t>(digits) + (value < 0) + 1;  // sign, first digit, point
  // A tie needs a 5 followed by nothing but zeros; a later non-zero digit puts the value above the
  // midpoint, where both rounding rules agree.
  return mantissa[cut] == '5' && mantissa.find_first_not_of('0', cut + 1) == std::string::npos;
}

TEST(FormatGeneral, ParsesBackToTheRoundedValueInEveryCulture) {
  // The fixed seed repeats the same values on each run with the same standard library. The
  // generator is shared by the loops, so each culture continues the sequence instead of restarting
  // it.
  std::mt19937_64 random(20261223);
  // The range reaches into the subnormal doubles at the bottom, and at the top the product can
  // overflow to infinity, which the loop skips.
  std::uniform_int_distribution<int> exponent(-320, 308);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (const CultureInfo& culture : All()) {
    for (int i = 0; i < 400; ++i) {
      const double value = (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
      if (!std::isfinite(value) || value == 0 || IsExactTie(value, 15)) continue;
      const std::string text = FormatGeneral(value, culture);
      const auto back = ParseNumber(text, culture);
      ASSERT_TRUE(back) << text;
      EXPECT_EQ(*back, RoundedReference(value, 15)) << text;

      // Converting a double beyond the float range is undefined behaviour, so this test must come
      // before the cast.
      if (std::fabs(value) > std::numeric_limits<float>::max()) continue;
      const auto single = static_cast<float>(value);
      // Values too small for a float become zero and no longer test anything about its digits.
      if (single == 0) continue;
      if (IsExactTie(static_cast<double>(single), 7)) continue;
      const std::string floatText = FormatGeneral(single, culture);
      const auto floatBack = ParseNumber(floatText, culture);
      ASSERT_TRUE(floatBack) << floatText;
      // The text holds 7 digits of a float but is parsed as a double, so both sides are narrowed
      // the same way before comparing.
      EXPECT_EQ(static_cast<float>(*floatBack),
                static_cast<float>(RoundedReference(static_cast<double>(single), 7)))
          << floatText;
    }
  }
  for (const double exact : {1e19, 0.5, -0.0, 123456789012345.0, 1e-300, 9007199254740992.0}) {
    const auto back = ParseNumber(FormatGeneral(exact, Invariant()), Invariant());
    ASSERT_TRUE(back);
    // 2 to the power 53 has 16 digits, one more than the format keeps, so it comes back as
    // 9.00719925474099e15.
    if (exact == 9007199254740992.0) {
      EXPECT_EQ(*back, 9.00719925474099e15);
      continue;
    }
    EXPECT_EQ(*back, exact);
    // -0.0 compares equal to 0.0, so the sign needs its own check.
    EXPECT_EQ(std::signbit(*back), std::signbit(exact));
  }
}

TEST(ParseNumber, StrictTable) {
  // Outer whitespace, a leading plus and a point with digits on one side are accepted; grouping is
  // refused in any form, even where the culture is known for it. Underflow and overflow differ:
  // 1e-400 reads as 0, but 1e400 has no value. A zero mantissa stays 0 however large its exponent.
  const struct {
    // A std::string rather than a pointer, because the last row is assembled at run time: 1
    // followed by 400 zeros, which overflows without an exponent.
    std::string text;
    const char* culture;
    std::optional<double> want;
  } cases[] = {
      {"1.5", "", 1.5},
      {" 1.5 ", "", 1.5},
      {"\t-2\n", "", -2},
      {"+3", "", 3},
      {".5", "", 0.5},
      {"5.", "", 5},
      {"1e5", "", 1e5},
      {"1E+19", "", 1e19},
      {"1E-05", "", 1e-5},
      {"-1,5E-10", "de-DE", -1.5e-10},
      {"1,5", "de-DE", 1.5},
      {"000123", "", 123},
      {"1e-400", "", 0},
      {"0e999999999999", "", 0},
      {"1,5", "", std::nullopt},
      {"1.5", "de-DE", std::nullopt},
      {"1,234", "", std::nullopt},
      {"1.234,5", "de-DE", std::nullopt},
      {"1\u202F234", "fr-FR", std::nullopt},
      {"1 000", "", std::nullopt},
      {"", "", std::nullopt},
      {"   ", "", std::nullopt},
      {"abc", "", std::nullopt},
      {"1.2.3", "", std::nullopt},
      {".", "", std::nullopt},
      {"-", "", std::nullopt},
      {"--1", "", std::nullopt},
      {"- 1", "", std::nullopt},
      {"1e", "", std::nullopt},
      {"1e+", "", std::nullopt},
      {"e5", "", std::nullopt},
      {"1.5x", "", std::nullopt},
      {"0x10", "", std::nullopt},
      {"Inf", "", std::nullopt},
      {"1e400", "", std::nullopt},
      {"-1e400", "", std::nullopt},
      {"1" + std::string(400, '0'), "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumber(c.text, C(c.culture)), c.want) << '"' << c.text << "\" " << c.culture;
  }
}

TEST(ParseNumber, SpecialValuesAndSignedZero) {
  // NaN is unequal to itself, so it can't sit in the table above and is tested with isnan.
  EXPECT_TRUE(std::isnan(*ParseNumber("NaN", Invariant())));
  EXPECT_TRUE(std::isnan(*ParseNumber("nan", C("de-DE"))));
  EXPECT_EQ(*ParseNumber("Infinity", Invariant()), kInf);
  EXPECT_EQ(*ParseNumber("-Infinity", C("ko-KR")), -kInf);
  EXPECT_EQ(*ParseNumber(" INFINITY ", Invariant()), kInf);
  EXPECT_TRUE(std::signbit(*ParseNumber("-0", Invariant())));
  // Underflow keeps the sign: the result is negative zero.
  EXPECT_TRUE(std::signbit(*ParseNumber("-1e-400", Invariant())));
  EXPECT_FALSE(std::signbit(*ParseNumber("0", Invariant())));
}

TEST(ParseNumberAnyCulture, ReadsOtherSeparatorConventions) {
  // The preferred culture is tried first, so 1.5 is credited to en-US when that was asked for, but
  // to another culture when de-DE was. Text with both separators fails everywhere, since neither
  // may serve as grouping.
  const struct {
    const char* text;
    const char* preferred;
    std::optional<double> want;
    const char* used;  // nullptr with no value
  } cases[] = {
      {"1,5", "en-US", 1.5, "de-DE"},
      {"1.5", "de-DE", 1.5, ""},
      {"1.5", "en-US", 1.5, "en-US"},
      {"2", "de-DE", 2, "de-DE"},
      {"-2,5E+20", "ja-JP", -2.5e20, "de-DE"},
      {"1,5.3", "en-US", std::nullopt, nullptr},
      {"1.234,5", "en-US", std::nullopt, nullptr},
      {"1,234.5", "de-DE", std::nullopt, nullptr},
      {"abc", "de-DE", std::nullopt, nullptr},
      {"", "en-US", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    // A non-null start value makes the null check below meaningful for text that nobody can read.
    const CultureInfo* used = &Invariant();
    EXPECT_EQ(ParseNumberAnyCulture(c.text, C(c.preferred), &used), c.want) << c.text;
    if (!c.used) {
      EXPECT_EQ(used, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(used, nullptr) << c.text;
    EXPECT_EQ(used->name, c.used) << c.text;
  }
  // The output argument may be left out.
  EXPECT_EQ(ParseNumberAnyCulture("3,25", Invariant()), 3.25);
}

TEST(ParseNumberAnyCulture, ReadsWhatAnyCultureWrote) {
  // Each value has far fewer than 15 significant digits, so the text loses nothing and exact
  // equality is a fair test for each pair of writer and reader.
  const double values[] = {1.5, -0.001, 123456.789, 1e19, 2.5e-8};
  for (const CultureInfo& writer : All()) {
    for (const CultureInfo& reader : All()) {
      for (const double v : values) {
        EXPECT_EQ(ParseNumberAnyCulture(FormatGeneral(v, writer), reader), v)
            << writer.name << " -> " << reader.name << " " << v;
      }
    }
  }
}

}  // namespace
}  // namespace vk::culture
