/*
 * Checks the conversion between calendar fields and milliseconds since 1970, the arithmetic and
 * ordering of moments, and the reading and writing of dates as text in different cultures. The
 * numeric tests use fixed moments, a long day-by-day walk and fields outside their ranges. The
 * text tests then send values through FormatDateTime and ParseDateTime, and finally through
 * ParseDateTimeAnyCulture, which also reports the culture that read the text. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/culture/Culture.h"

namespace vk::culture {
namespace {

// Find gives a pointer that is dereferenced here, so the name must be one it knows.
const CultureInfo& C(const char* name) {
  return *Find(name);
}

TEST(DateTime, UnixMillisAtKnownMoments) {
  // Before 1970 the count is negative while the fields still run forwards, so 23:59:59.999 on 31
  // December 1969 is -1. The first of March 2000 is 11,017 days after the epoch, and 11,017 *
  // 86,400,000 gives 951,868,800,000; it would be a day short if 2000 were not a leap year.
  const struct {
    DateTime t;
    int64_t millis;
  } cases[] = {
      {{1970, 1, 1, 0, 0, 0, 0}, 0},
      {{1969, 12, 31, 23, 59, 59, 999}, -1},
      {{2000, 3, 1, 0, 0, 0, 0}, 951'868'800'000},
      {{2024, 2, 29, 12, 0, 0, 0}, 1'709'208'000'000},
      {{2026, 12, 23, 1, 5, 7, 250}, 1'797'987'907'250},
      {{1, 1, 1, 0, 0, 0, 0}, -62'135'596'800'000},
      {{9999, 12, 31, 23, 59, 59, 999}, 253'402'300'799'999},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUnixMillis(c.t), c.millis) << c.millis;
    EXPECT_EQ(FromUnixMillis(c.millis), c.t) << c.millis;
  }
}

// Walking day by day through four centuries checks the day count against the calendar itself.
TEST(DateTime, ConsecutiveDaysFollowTheCalendar) {
  // Noon leaves a remainder within the day, so an error in splitting days from time of day shows
  // up too. Starting in 1600 keeps the count negative until the walk reaches 1970.
  DateTime expected{1600, 1, 1, 12, 0, 0, 0};
  int64_t millis = ToUnixMillis(expected);
  // A Gregorian cycle has 400 * 365 + 97 = 146,097 days, which leads from 1600-01-01 to
  // 2000-01-01. The further 400 days cross 29 February 2000 and end in early 2001.
  for (int i = 0; i < 146097 + 400; ++i) {
    // An ASSERT stops at the first wrong day; otherwise one slip could be reported again for the
    // days that follow it.
    ASSERT_EQ(FromUnixMillis(millis), expected) << i;
    millis += 86'400'000;
    // The length is looked up for the month being left, before the month advances. 29 February
    // 1600 therefore stays, and the day after it becomes 1 March.
    if (++expected.day > DaysInMonth(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
}

TEST(DateTime, CalendarRulesAndCarries) {
  // A century year is a leap year only when 400 divides it, hence 28 days for 1900 and 29 for
  // 2000.
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  // A month outside the calendar has length 0, which no day number from 1 upwards can fit.
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_TRUE(IsValid({2024, 2, 29, 23, 59, 59, 999}));
  EXPECT_FALSE(IsValid({2023, 2, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValid({2023, 13, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValid({0, 1, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValid({2023, 1, 1, 24, 0, 0, 0}));
  EXPECT_FALSE(IsValid({2023, 1, 1, 0, 0, 0, 1000}));

  // The conversion accepts fields that IsValid refuses and carries the excess: 32 January is 1
  // February, month 0 is December of the year before, and hour 25 is 01:00 on the next day.
  EXPECT_EQ(ToUnixMillis({2026, 1, 32, 0, 0, 0, 0}), ToUnixMillis({2026, 2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(ToUnixMillis({2026, 13, 1, 0, 0, 0, 0}), ToUnixMillis({2027, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(ToUnixMillis({2026, 0, 1, 0, 0, 0, 0}), ToUnixMillis({2025, 12, 1, 0, 0, 0, 0}));
  EXPECT_EQ(ToUnixMillis({2026, 1, 1, 25, 0, 0, 0}), ToUnixMillis({2026, 1, 2, 1, 0, 0, 0}));
  // This year would need about 6.8e19 milliseconds, while int64 ends near 9.2e18, so the result
  // stops at the maximum instead of wrapping.
  EXPECT_EQ(ToUnixMillis({std::numeric_limits<int>::max(), 1, 1, 0, 0, 0, 0}),
            std::numeric_limits<int64_t>::max());
  // The int64 ends are far outside the calendar, but the time of day still comes out whole.
  for (const int64_t end :
       {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
    const DateTime t = FromUnixMillis(end);
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23 && t.millisecond >= 0 && t.millisecond <= 999) << end;
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31) << end;
  }
}

TEST(DateTime, ArithmeticAndOrder) {
  const DateTime newYearsEve{2025, 12, 31, 23, 59, 59, 500};
  // 59.5 + 1.5 seconds makes 61, which carries through minute, hour, day and month into the new
  // year.
  EXPECT_EQ(AddSeconds(newYearsEve, 1.5), (DateTime{2026, 1, 1, 0, 0, 1, 0}));
  EXPECT_EQ(AddSeconds(newYearsEve, -86400), (DateTime{2025, 12, 30, 23, 59, 59, 500}));
  // 0.4 ms is below half the smallest unit and changes nothing; NaN likewise leaves the moment as
  // it was.
  EXPECT_EQ(AddSeconds(newYearsEve, 0.0004), newYearsEve);
  EXPECT_EQ(AddSeconds(newYearsEve, std::nan("")), newYearsEve);
  // Infinite offsets give a moment outside years 1 to 9999, on the side of their sign.
  EXPECT_GT(AddSeconds(newYearsEve, std::numeric_limits<double>::infinity()).year, 9999);
  EXPECT_LT(AddSeconds(newYearsEve, -std::numeric_limits<double>::infinity()).year, 1);
  EXPECT_EQ(AddMillis(newYearsEve, 500), (DateTime{2026, 1, 1, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(SecondsBetween(newYearsEve, {2026, 1, 1, 0, 0, 0, 0}), 0.5);
  // The result is the second moment minus the first. 29 February 2024 lies between these two, so
  // the gap is two days, or -172,800 seconds.
  EXPECT_DOUBLE_EQ(SecondsBetween({2024, 3, 1, 0, 0, 0, 0}, {2024, 2, 28, 0, 0, 0, 0}), -172800);

  EXPECT_LT(newYearsEve, (DateTime{2026, 1, 1, 0, 0, 0, 0}));
  EXPECT_LT((DateTime{2026, 1, 1, 0, 0, 0, 0}), (DateTime{2026, 1, 1, 0, 0, 0, 1}));
  EXPECT_GT((DateTime{2026, 2, 1, 0, 0, 0, 0}), (DateTime{2026, 1, 31, 23, 59, 59, 999}));
}

TEST(DateTime, LocalNowIsAValidMoment) {
  const DateTime now = LocalNowFromSystem();
  EXPECT_TRUE(IsValid(now));
  EXPECT_GE(now.year, 2024);
}

TEST(DateTimeText, EachCultureFormatsItsDefaultPattern) {
  // The 999 ms show that the text drops the fraction instead of rounding it: the seconds stay 07.
  const DateTime night{2026, 12, 23, 1, 5, 7, 999};
  // Single-digit day, month and second tell padded patterns from unpadded ones, and hour 13 tells
  // a 24-hour clock from a 12-hour one.
  const DateTime afternoon{2026, 1, 2, 13, 0, 9, 0};
  const struct {
    const char* culture;
    const char* night;
    const char* afternoon;
  } cases[] = {
      {"", "12/23/2026 01:05:07", "01/02/2026 13:00:09"},
      {"en-US", "12/23/2026 1:05:07 AM", "1/2/2026 1:00:09 PM"},
      {"de-DE", "23.12.2026 01:05:07", "02.01.2026 13:00:09"},
      {"fr-FR", "23/12/2026 01:05:07", "02/01/2026 13:00:09"},
      {"ru-RU", "23.12.2026 1:05:07", "02.01.2026 13:00:09"},
      {"es-ES", "23/12/2026 1:05:07", "02/01/2026 13:00:09"},
      {"pt-BR", "23/12/2026 01:05:07", "02/01/2026 13:00:09"},
      {"zh-CN", "2026/12/23 1:05:07", "2026/1/2 13:00:09"},
      {"ja-JP", "2026/12/23 1:05:07", "2026/01/02 13:00:09"},
      {"ko-KR", "2026. 12. 23. 오전 1:05:07", "2026. 1. 2. 오후 1:00:09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(night, C(c.culture)), c.night) << c.culture;
    EXPECT_EQ(FormatDateTime(afternoon, C(c.culture)), c.afternoon) << c.culture;
  }
  // On a 12-hour clock both hour 0 and hour 12 are written as 12, and the marker alone separates
  // them.
  EXPECT_EQ(FormatDateTime({2026, 5, 6, 0, 30, 0, 0}, C("en-US")), "5/6/2026 12:30:00 AM");
  EXPECT_EQ(FormatDateTime({2026, 5, 6, 12, 30, 0, 0}, C("en-US")), "5/6/2026 12:30:00 PM");
  EXPECT_EQ(FormatDateTime({33, 5, 6, 12, 30, 0, 0}, Invariant()), "05/06/0033 12:30:00");
}

TEST(DateTimeText, EachCultureReadsBackWhatItWrote) {
  // The patterns write no milliseconds, so these moments must have none to compare equal after the
  // round trip.
  const DateTime moments[] = {
      {2026, 12, 23, 1, 5, 7, 0},    {2026, 1, 2, 13, 0, 9, 0},    {2024, 2, 29, 0, 0, 0, 0},
      {2024, 2, 29, 12, 0, 0, 0},    {2024, 2, 29, 23, 59, 59, 0}, {1, 1, 1, 0, 0, 0, 0},
      {9999, 12, 31, 23, 59, 59, 0},
  };
  for (const CultureInfo& culture : All()) {
    for (const DateTime& t : moments) {
      const std::string text = FormatDateTime(t, culture);
      EXPECT_EQ(ParseDateTime(text, culture), t) << culture.name << " " << text;
    }
  }
  // Reading is a little looser than writing: the case of the AM/PM marker and whitespace around
  // the text don't matter, and ru-RU takes the hour 01 although it writes 1.
  EXPECT_EQ(ParseDateTime("1/2/2026 1:00:09 pm", C("en-US")), (DateTime{2026, 1, 2, 13, 0, 9, 0}));
  EXPECT_EQ(ParseDateTime(" 02.01.2026 13:00:09\n", C("de-DE")),
            (DateTime{2026, 1, 2, 13, 0, 9, 0}));
  EXPECT_EQ(ParseDateTime("02.01.2026 01:00:09", C("ru-RU")), (DateTime{2026, 1, 2, 1, 0, 9, 0}));
}

TEST(DateTimeText, RefusesWhatIsNotTheCulturesPatternOrNotADate) {
  // The rows cover impossible dates, padding that the pattern requires, missing or extra parts and
  // foreign separators. With a marker the hour must be 1 to 12, so both 0 AM and 13 PM fail.
  const struct {
    const char* text;
    const char* culture;
  } cases[] = {
      {"30.02.2026 10:00:00", "de-DE"},
      {"29.02.2023 10:00:00", "de-DE"},
      {"01.13.2026 10:00:00", "de-DE"},
      {"00.01.2026 10:00:00", "de-DE"},
      {"01.01.2026 24:00:00", "de-DE"},
      {"01.01.2026 10:60:00", "de-DE"},
      {"01.01.2026 10:00:60", "de-DE"},
      {"1.1.2026 10:00:00", "de-DE"},
      {"01.01.26 10:00:00", "de-DE"},
      {"01.01.2026 10:00", "de-DE"},
      {"01.01.2026", "de-DE"},
      {"01.01.2026 10:00:00 x", "de-DE"},
      {"01.01.2026  10:00:00", "de-DE"},
      {"01/01/2026 10:00:00", "de-DE"},
      {"", "de-DE"},
      {"abc", "de-DE"},
      {"13/1/2026 1:00:00 AM", "en-US"},
      {"1/1/2026 13:00:00 PM", "en-US"},
      {"1/1/2026 0:00:00 AM", "en-US"},
      {"1/1/2026 1:00:00", "en-US"},
      {"1/1/2026 1:00:00 XM", "en-US"},
      {"2026. 1. 2. 1:00:09", "ko-KR"},
      {"0000/01/01 1:00:00", "ja-JP"},
      {"2026/1/2 1:00:00", "ja-JP"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDateTime(c.text, C(c.culture)), std::nullopt) << c.culture << " " << c.text;
  }
}

TEST(DateTimeText, AnyCultureReadsOnlyWhenTheReadersAgree) {
  // The preferred culture wins if it can read the text, even when others would differ. Otherwise
  // the remaining readers must give the same moment: 01/02 is 2 January in one culture and 1
  // February in another, so de-DE gets nothing, while 13/02 has one possible reading.
  const struct {
    const char* text;
    const char* preferred;
    std::optional<DateTime> want;
    const char* used;
  } cases[] = {
      {"23.12.2026 01:05:07", "en-US", DateTime{2026, 12, 23, 1, 5, 7, 0}, "de-DE"},
      {"23.12.2026 01:05:07", "ja-JP", DateTime{2026, 12, 23, 1, 5, 7, 0}, "de-DE"},
      {"23.12.2026 1:05:07", "fr-FR", DateTime{2026, 12, 23, 1, 5, 7, 0}, "ru-RU"},
      {"12/23/2026 1:05:07 AM", "de-DE", DateTime{2026, 12, 23, 1, 5, 7, 0}, "en-US"},
      {"2026/12/23 1:05:07", "de-DE", DateTime{2026, 12, 23, 1, 5, 7, 0}, "zh-CN"},
      {"2026. 12. 23. 오후 1:05:07", "en-US", DateTime{2026, 12, 23, 13, 5, 7, 0}, "ko-KR"},
      {"13/02/2026 10:00:00", "de-DE", DateTime{2026, 2, 13, 10, 0, 0, 0}, "fr-FR"},
      {"01/02/2026 10:00:00", "", DateTime{2026, 1, 2, 10, 0, 0, 0}, ""},
      {"01/02/2026 10:00:00", "fr-FR", DateTime{2026, 2, 1, 10, 0, 0, 0}, "fr-FR"},
      {"01/02/2026 10:00:00", "pt-BR", DateTime{2026, 2, 1, 10, 0, 0, 0}, "pt-BR"},
      {"01/02/2026 10:00:00", "de-DE", std::nullopt, nullptr},
      {"01/02/2026 10:00:00", "en-US", std::nullopt, nullptr},
      {"01/02/2026 10:00:00", "ko-KR", std::nullopt, nullptr},
      {"30.02.2026 10:00:00", "en-US", std::nullopt, nullptr},
      {"yesterday", "en-US", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    // Starting from a non-null pointer proves that a failed read resets it to null.
    const CultureInfo* used = &Invariant();
    EXPECT_EQ(ParseDateTimeAnyCulture(c.text, C(c.preferred), &used), c.want)
        << c.text << " / " << c.preferred;
    if (!c.used) {
      EXPECT_EQ(used, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(used, nullptr) << c.text;
    EXPECT_EQ(used->name, c.used) << c.text << " / " << c.preferred;
  }
}

}  // namespace
}  // namespace vk::culture
