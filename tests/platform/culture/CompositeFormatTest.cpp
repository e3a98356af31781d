/*
 * Checks Format, which fills the numbered items of a pattern with arguments written by the rules
 * of a culture. Most tests build a table of finished results and expected texts and hand it to
 * ExpectAll. Valid patterns are meant to leave the log empty, so several tests clear it first and
 * look at it last. Malformed items are the opposite case: they stay in the output as written and
 * must log a warning.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/culture/Culture.h"
#include "platform/log/Log.h"

namespace vk::culture {
namespace {

// For built-in names only: Find returns null for a name it does not know, and the result is
// dereferenced unchecked.
const CultureInfo& C(const char* name) {
  return *Find(name);
}

// With got as a std::string, the comparison with want is by text and not by pointer.
struct Case {
  std::string got;
  const char* want;
};

// The results are computed while the list is being built, before the first comparison. The row
// number, counted from 0, tells which entry failed, since the pattern itself is no longer known
// here.
void ExpectAll(const std::initializer_list<Case> cases) {
  int row = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want) << "row " << row;
    ++row;
  }
}

TEST(Format, IntegerPatterns) {
  log::ClearRecent();
  const CultureInfo& inv = Invariant();
  // D pads the digits and leaves the sign out of the count, so -5 under D2 is -05. The smallest
  // int64_t is included because its magnitude does not fit the signed type, so simply negating it
  // would overflow. In 0-00 the digits are filled from the right around the literal dash: 123
  // gives 1-23.
  ExpectAll({
      {Format("{0:D2}", {5}, inv), "05"},
      {Format("{0:D2}", {123}, inv), "123"},
      {Format("{0:D2}", {-5}, inv), "-05"},
      {Format("{0:d3}", {0}, inv), "000"},
      {Format("{0:D}", {std::numeric_limits<int64_t>::min()}, inv), "-9223372036854775808"},
      {Format("{0}", {std::numeric_limits<int64_t>::max()}, inv), "9223372036854775807"},
      {Format("{0}", {size_t{42}}, inv), "42"},
      {Format("{0:#,##0}", {1234567}, inv), "1,234,567"},
      {Format("{0:#,##0}", {1234567}, C("de-DE")), "1.234.567"},
      {Format("{0:#,##0}", {1234567}, C("fr-FR")), "1\u202F234\u202F567"},
      {Format("{0:#,##0}", {1234567}, C("ru-RU")), "1\u00A0234\u00A0567"},
      {Format("{0:#,##0}", {999}, inv), "999"},
      {Format("{0:#,##0}", {0}, inv), "0"},
      {Format("{0:#,##0}", {-1234}, inv), "-1,234"},
      {Format("{0:#,#}", {std::numeric_limits<int64_t>::max()}, inv), "9,223,372,036,854,775,807"},
      {Format("{0:N0}", {1234567}, C("es-ES")), "1.234.567"},
      {Format("{0:F2}", {5}, C("de-DE")), "5,00"},
      {Format("{0:0}", {7}, inv), "7"},
      {Format("{0:000}", {7}, inv), "007"},
      {Format("{0:0-00}", {123}, inv), "1-23"},
      {Format("{0:G2}", {1234}, inv), "1.2E+03"},
  });
  // An empty log shows that no pattern above was treated as malformed.
  EXPECT_TRUE(log::Recent().empty());
}

TEST(Format, DecimalPatternsRoundHalfAwayFromZeroAtFifteenDigits) {
  log::ClearRecent();
  const CultureInfo& inv = Invariant();
  // The double nearest to 2.675 lies slightly below it, so rounding the exact value would give
  // 2.67. Brought to fifteen digits first it is 2.675 again, and the half then goes away from zero
  // to 2.68. 2.675f is about 2.67499995, which fifteen digits would still show as too low, so a
  // float needs its own, shorter precision. A negative value that rounds to zero loses its sign:
  // -0.001 gives 0.00, while -0.5 under N keeps it.
  ExpectAll({
      {Format("{0:0.00}", {2.675}, inv), "2.68"},
      {Format("{0:0.00}", {1.005}, inv), "1.01"},
      {Format("{0:F2}", {2.675}, inv), "2.68"},
      {Format("{0:F2}", {1.005}, inv), "1.01"},
      {Format("{0:F2}", {2.675f}, inv), "2.68"},
      {Format("{0:0.00}", {0.125f}, inv), "0.13"},
      {Format("{0:0.00}", {1}, inv), "1.00"},
      {Format("{0:0.00}", {-1.234}, inv), "-1.23"},
      {Format("{0:0.00}", {0.005}, inv), "0.01"},
      {Format("{0:0.00}", {-0.001}, inv), "0.00"},
      {Format("{0:F2}", {-0.001}, inv), "0.00"},
      {Format("{0:0.00}", {2.675}, C("de-DE")), "2,68"},
      {Format("{0:0.#}", {1.25}, inv), "1.3"},
      {Format("{0:0.#}", {1.05}, inv), "1.1"},
      {Format("{0:0.#}", {1.0}, inv), "1"},
      {Format("{0:0.#}", {0.04}, inv), "0"},
      {Format("{0:0.##}", {0.5}, C("fr-FR")), "0,5"},
      {Format("{0:#.##}", {0.5}, inv), ".5"},
      {Format("{0:#.##}", {0.0}, inv), ""},
      {Format("{0:00.0}", {1.5}, inv), "01.5"},
      {Format("{0:0}", {0.5}, inv), "1"},
      {Format("{0:0}", {1.5}, inv), "2"},
      {Format("{0:0}", {2.5}, inv), "3"},
      {Format("{0:0}", {-2.5}, inv), "-3"},
      {Format("{0:0}", {0.49}, inv), "0"},
      {Format("{0:0}", {-0.4}, inv), "0"},
      {Format("{0:F0}", {2.5}, inv), "3"},
      {Format("{0:F}", {1.0 / 3}, inv), "0.33"},
      {Format("{0:F3}", {1e21}, inv), "1000000000000000000000.000"},
      {Format("{0:F1}", {0.05}, inv), "0.1"},
      {Format("{0:#,##0.00}", {1234567.891}, inv), "1,234,567.89"},
      {Format("{0:#,##0.00}", {1234567.891}, C("de-DE")), "1.234.567,89"},
      {Format("{0:N0}", {1234567.5}, inv), "1,234,568"},
      {Format("{0:N2}", {1234.5}, C("de-DE")), "1.234,50"},
      {Format("{0:N}", {-0.5}, inv), "-0.50"},
      {Format("{0:n1}", {999999.96}, inv), "1,000,000.0"},
      {Format("{0:0%}", {0.256}, inv), "26%"},
      {Format("{0:0.0%}", {0.1234}, C("de-DE")), "12,3%"},
      {Format("{0:0' pts'}", {5.0}, inv), "5 pts"},
      {Format("{0:\"x\"0}", {5.0}, inv), "x5"},
      {Format("{0:\\#0}", {5.0}, inv), "#5"},
  });
  EXPECT_TRUE(log::Recent().empty());
}

TEST(Format, GeneralTextStringsAndSpecialValues) {
  const CultureInfo& inv = Invariant();
  // G turns to scientific form once the exponent reaches the precision: 1234.5 has exponent 3, so
  // G3 gives 1.23E+03 while G4 gives 1235. The float 0.1f must not show the extra digits it gains
  // when widened to double. Strings, NaN and the infinities ignore a numeric pattern.
  ExpectAll({
      {Format("{0}", {1e19}, inv), "1E+19"},
      {Format("{0}", {0.1f}, inv), "0.1"},
      {Format("{0}", {1.5}, C("de-DE")), "1,5"},
      {Format("{0:G}", {0.1}, inv), "0.1"},
      {Format("{0:G3}", {1234.5}, inv), "1.23E+03"},
      {Format("{0:G4}", {1234.5}, inv), "1235"},
      {Format("{0:G}", {5}, inv), "5"},
      {Format("{0}", {"text"}, inv), "text"},
      {Format("{0:0.00}", {std::string("as is")}, inv), "as is"},
      {Format("{0}", {std::numeric_limits<double>::quiet_NaN()}, inv), "NaN"},
      {Format("{0:0.00}", {std::numeric_limits<double>::infinity()}, inv), "Infinity"},
      {Format("{0:N2}", {-std::numeric_limits<float>::infinity()}, inv), "-Infinity"},
  });
}

TEST(Format, CompositeItemsEscapesAndAlignment) {
  log::ClearRecent();
  // The commas and points inside the items are pattern syntax and stay the same for each culture;
  // the culture decides what is written in their place.
  const char* pattern = "Level {0}: {1:#,##0} coins ({2:0.0}%)";
  // A positive width pads on the left and a negative one on the right, after the value has been
  // formatted: 1.25 becomes 1.3 and then gets three spaces to fill six. Text already as long as
  // the width is left whole. Doubled braces give one literal brace, and an argument that no item
  // uses is no error.
  ExpectAll({
      {Format(pattern, {3, 12345, 45.678}, Invariant()), "Level 3: 12,345 coins (45.7%)"},
      {Format(pattern, {3, 12345, 45.678}, C("de-DE")), "Level 3: 12.345 coins (45,7%)"},
      {Format("{{0}} = {0}", {7}, Invariant()), "{0} = 7"},
      {Format("}}{{", {}, Invariant()), "}{"},
      {Format("{1}{0}{1}", {"a", "b"}, Invariant()), "bab"},
      {Format("[{0,5}]", {42}, Invariant()), "[   42]"},
      {Format("[{0,-5}]", {42}, Invariant()), "[42   ]"},
      {Format("[{0,6:0.0}]", {1.25}, Invariant()), "[   1.3]"},
      {Format("[{0,3}]", {"\u00E9t\u00E9"}, Invariant()), "[\u00E9t\u00E9]"},
      {Format("[{0 , 4 :D2}]", {5}, Invariant()), "[  05]"},
      {Format("no items", {1}, Invariant()), "no items"},
      {Format("", {}, Invariant()), ""},
  });
  EXPECT_TRUE(log::Recent().empty());
}

TEST(Format, MalformedItemsStayAsWrittenWithAWarning) {
  // The one argument is the double 1.5, which is why index 1 is out of range and D2, an integer
  // format, is refused. A bad item does not spoil its neighbours: in the row with three items the
  // first and last are still filled in.
  const struct {
    const char* pattern;
    const char* want;
  } cases[] = {
      {"{1}", "{1}"},
      {"a{0", "a{0"},
      {"a}b", "a}b"},
      {"{x}", "{x}"},
      {"{}", "{}"},
      {"{-1}", "{-1}"},
      {"{0:D2}", "{0:D2}"},
      {"{0:Q}", "{0:Q}"},
      {"{0:X4}", "{0:X4}"},
      {"{0:0;(0)}", "{0:0;(0)}"},
      {"{0:0.0E+00}", "{0:0.0E+00}"},
      {"{0:0,}", "{0:0,}"},
      {"{0:'abc}", "{0:'abc}"},
      {"{0,}", "{0,}"},
      {"{0,99999}", "{0,99999}"},
      {"{0 x}", "{0 x}"},
      {"{0}-{1}-{0:F1}", "1.5-{1}-1.5"},
      {"{0:{0}}", "{0:{0}}"},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so that a warning from an earlier pattern cannot satisfy the check for
    // this one.
    log::ClearRecent();
    EXPECT_EQ(Format(c.pattern, {1.5}, Invariant()), c.want) << c.pattern;
    EXPECT_TRUE(log::RecentContains("W: culture:")) << c.pattern;
  }
}

}  // namespace
}  // namespace vk::culture
