/*
 * Pins the exact text shown for amounts, prices and durations. Most tests walk a table of inputs
 * and expected strings through one static UiController formatter, streaming the input so that a
 * failing row names itself. FormattingNum is called with both float and double, and the two paths
 * round differently, so the type of the argument decides what is tested. The current culture, the
 * current notation and the bound preference store outlive a test; one that changes them restores
 * them at its end, since the other tables expect the Short form.
 */
#include <gtest/gtest.h>

#include "core/Notation.h"
#include "core/UiController.h"
#include "platform/culture/Culture.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/Store.h"

using vk::core::Notation;
using vk::core::SetCurrentNotation;
using vk::core::UiController;

namespace {

// The input stays a float so that the call takes the 32-bit path. Brace initialisation rejects an
// integer constant a float cannot hold exactly, hence the f suffix on values such as 123456789.0f.
struct FloatCase {
  float in;
  const char* out;
};
struct DoubleCase {
  double in;
  const char* out;
};

TEST(FormattingNumTest, FloatForm) {
  // Whole numbers are floored, so -3.5 gives -4 where truncation would give -3. The unit is picked
  // before the two decimals are rounded: 999999 / 1000 = 999.999 prints as 1000.00K. 1e15 still
  // reads in T here, while the double path has moved on to Qa.
  const FloatCase cases[] = {
      {0, "0"},
      {999, "999"},
      {999.9f, "999"},
      {999.99f, "999"},
      {-3.5f, "-4"},
      {-0.0f, "0"},
      {1000, "1.00K"},
      {1500, "1.50K"},
      {999999, "1000.00K"},
      {1000000, "1.00M"},
      {123456789.0f, "123.46M"},
      {999999999.0f, "1.00B"},
      {5e11f, "500.00B"},
      {1e12f, "1.00T"},
      {1e15f, "1000.00T"},
      {1e21f, "1.00Sx"},
      {2.5e22f, "25.00Sx"},
      {3e38f, "300000000549776000.00Sx"},
  };
  for (const auto& c : cases) EXPECT_EQ(UiController::FormattingNum(c.in), c.out) << c.in;
}

TEST(FormattingNumTest, DoubleForm) {
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. A negative amount gets no suffix in
  // this form, so -5e6 is written out in full.
  const DoubleCase cases[] = {
      {0, "0"},
      {2.5, "2"},
      {3.5, "4"},
      {-2.5, "-2"},
      {999.6, "1000"},
      {999.99, "1000"},
      {1000, "1.00K"},
      {999999, "1000.00K"},
      {999999999, "1000.00M"},
      {1e12, "1.00T"},
      {1e15, "1.00Qa"},
      {5e17, "500.00Qa"},
      {1e18, "1.00Qi"},
      {1e21, "1.00Sx"},
      {2.5e22, "25.00Sx"},
      {-5e6, "-5000000"},
      // What rounds to nothing shows as nothing, not as a negative zero.
      {-0.4, "0"},
      {-0.0, "0"},
      {-1e-9, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(UiController::FormattingNum(c.in), c.out) << c.in;
}

// A part that costs under one unit would floor to "0" and read as free.
TEST(FormattingNumTest, PricesUnderOneShowTheirCentsRoundedUp) {
  // Between 0 and 1 the price is rounded up to cents, so 0.001 shows 0.01 and 0.999 shows 1.00.
  // Zero stays "0", and from 1 up the usual flooring applies: 6.5 shows 6.
  const FloatCase cases[] = {
      {0.65f, "0.65"}, {0.001f, "0.01"}, {0.999f, "1.00"}, {0.5f, "0.50"},
      {0, "0"},        {1, "1"},         {6.5f, "6"},      {1500, "1.50K"},
  };
  for (const auto& c : cases) EXPECT_EQ(UiController::FormattingPrice(c.in), c.out) << c.in;
}

TEST(FormattingNumTest, PointWhateverTheDeviceCulture) {
  // German writes a decimal comma, so a formatter that followed the current culture would give
  // "1,50K".
  vk::culture::SetCurrent(*vk::culture::Find("de-DE"));
  EXPECT_EQ(UiController::FormattingNum(1500.0f), "1.50K");
  EXPECT_EQ(UiController::FormattingNum(1234567.0), "1.23M");
  vk::culture::SetCurrent(vk::culture::Invariant());
}

// The player's other notations, each through both paths, at the edges of the scale. Below 1000
// every form reads whole numbers, the 32-bit path flooring and the 64-bit one rounding as the
// short scale does.
TEST(FormattingNumTest, TheOtherNotationsAtTheEdges) {
  struct Case {
    double in;
    const char* letters;
    const char* scientific;
    const char* engineering;
  };
  // Letter pairs start at aa for 1e24 and advance every three powers of ten: 1e102 is (102 - 24) /
  // 3 = 26 steps on, just past az, hence ba. Engineering keeps the exponent a multiple of three,
  // so 123456 is 123.46e3 but 1.23e5 in scientific.
  const Case doubles[] = {
      {999.4, "999", "999", "999"},
      {999.995, "1.00K", "1.00e3", "1.00e3"},  // rounds to 1000: the first step, not "1000"
      {1e3, "1.00K", "1.00e3", "1.00e3"},
      {123456, "123.46K", "1.23e5", "123.46e3"},
      {999999, "1.00M", "1.00e6", "1.00e6"},  // no "1000.00K" before a step
      {1e21, "1.00Sx", "1.00e21", "1.00e21"},
      {999.999e21, "1.00aa", "1.00e24", "1.00e24"},
      {1e24, "1.00aa", "1.00e24", "1.00e24"},
      {4.56e27, "4.56ab", "4.56e27", "4.56e27"},
      {1e102, "1.00ba", "1.00e102", "1.00e102"},
      {1e300, "1.00do", "1.00e300", "1.00e300"},
      {-5e6, "-5.00M", "-5.00e6", "-5.00e6"},
      {-0.4, "0", "0", "0"},
  };
  const Case floats[] = {
      {999.99f, "999", "999", "999"},  // floored, as the short scale's 32-bit path
      {16777216.0f, "16.78M", "1.68e7", "16.78e6"},
      {3e38f, "300.00ae", "3.00e38", "300.00e36"},
  };
  for (const Notation form : {Notation::Letters, Notation::Scientific, Notation::Engineering}) {
    SetCurrentNotation(form);
    const auto pick = [form](const Case& c) {
      return form == Notation::Letters      ? c.letters
             : form == Notation::Scientific ? c.scientific
                                            : c.engineering;
    };
    for (const Case& c : doubles) EXPECT_EQ(UiController::FormattingNum(c.in), pick(c)) << c.in;
    for (const Case& c : floats)
      EXPECT_EQ(UiController::FormattingNum(static_cast<float>(c.in)), pick(c)) << c.in;
  }
  SetCurrentNotation(Notation::Short);
  // The short scale ends at Sx, so 1e24 counts 1000 of them instead of moving to letters.
  EXPECT_EQ(UiController::FormattingNum(1e24), "1000.00Sx") << "the default form is as it was";
  EXPECT_EQ(UiController::FormattingNum(999999.0f), "1000.00K");
}

TEST(FormattingNumTest, AStoredNotationThatIsNoneReadsAsTheShortScale) {
  const auto store = vk::prefs::Store::InMemory();
  vk::prefs::Prefs::Bind(store.get());
  for (const int stored : {-1, 4, 99}) {
    vk::prefs::Prefs::SetInt(vk::core::kNotationKey, stored);
    vk::core::LoadNotation();
    EXPECT_EQ(vk::core::CurrentNotation(), Notation::Short) << stored;
  }
  // A valid value must still load; without this step, a LoadNotation that ignored the store would
  // pass the loop above.
  vk::prefs::Prefs::SetInt(vk::core::kNotationKey, 3);
  vk::core::LoadNotation();
  EXPECT_EQ(vk::core::CurrentNotation(), Notation::Engineering);
  SetCurrentNotation(Notation::Short);
  // Prefs was given a raw pointer, so it is unbound before the local store is destroyed.
  vk::prefs::Prefs::Bind(nullptr);
}

TEST(FormatTimeTest, HoursMinutesSeconds) {
  // Hours run past a day instead of wrapping: 90061 = 25 * 3600 + 60 + 1. 59.9996 carries into the
  // next minute while 59.4 stays at 59 seconds, and NaN reads as zero.
  const FloatCase cases[] = {
      {3600, "01:00:00"},  {59.4f, "00:00:59"},   {59.9996f, "00:01:00"},
      {90061, "25:01:01"}, {360000, "100:00:00"}, {0, "00:00:00"},
      {7200, "02:00:00"},  {-59.4f, "00:00:-59"}, {NAN, "00:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(UiController::FormatTime(c.in), c.out) << c.in;
}

}  // namespace
