/*
 * Converts between calendar fields and milliseconds since 1970, and does date arithmetic on that
 * count. ToUnixMillis brings the month into range, turns the date into a day number and adds the
 * time of day; FromUnixMillis goes back with floor division, so moments before 1970 work too.
 * AddSeconds goes through AddMillis, which converts there and back, so fields past their range
 * come out normalized.
 */
#include "platform/culture/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace vk::culture {
namespace {

constexpr int64_t kMillisPerDay = 86'400'000;

// Rounds toward negative infinity where plain division rounds toward zero: FloorDiv(-1, 12) is -1,
// not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days since 1970-01-01 of a proleptic Gregorian date, counted in 400-year eras from March so
// that the leap day falls at the end of the era's year.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as the last months of the year before. 1970-01-01 thus becomes year
  // 1969, which is era 4, year 369 and day 306 of it; that makes 719468 days since 0000-03-01, and
  // the last constant brings it to 0.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, DateTime& t) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t dayOfEra = days - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460 of an era is the February 29 that
  // ends year 3, but 1460 / 365 would already give 4.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2));
}

// An addition overflows only when both operands have the same sign, so the sign of b tells which
// end was passed.
int64_t SaturatedAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatedMul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                            : std::numeric_limits<int64_t>::max();
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap);
}

bool IsValid(const DateTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59 && t.millisecond >= 0 &&
         t.millisecond <= 999;
}

int64_t ToUnixMillis(const DateTime& t) {
  // Months past 12 (or below 1) move whole years first, since the day count wants 1..12.
  const int64_t monthIndex = int64_t{t.month} - 1;
  // Month 14 of 2025 has index 13 and becomes month 2 of 2026; month 0 has index -1 and becomes
  // December of the year before.
  const int64_t year = int64_t{t.year} + FloorDiv(monthIndex, 12);
  const int64_t month = monthIndex - FloorDiv(monthIndex, 12) * 12 + 1;
  // The day is added after converting the first of the month, so that a day number past the
  // month's end carries over.
  const int64_t days = DaysFromCivil(year, month, 1) + (int64_t{t.day} - 1);
  const int64_t withinDay = int64_t{t.hour} * 3'600'000 + int64_t{t.minute} * 60'000 +
                            int64_t{t.second} * 1000 + t.millisecond;
  return SaturatedAdd(SaturatedMul(days, kMillisPerDay), withinDay);
}

DateTime FromUnixMillis(int64_t millis) {
  const int64_t days = FloorDiv(millis, kMillisPerDay);
  // From the remainder rather than days * kMillisPerDay, which overflows near the int64 ends.
  int64_t rest = millis % kMillisPerDay;
  // For -1 ms the day is -1 and the rest becomes 86399999, which is 1969-12-31 23:59:59.999.
  if (rest < 0) rest += kMillisPerDay;
  DateTime t;
  CivilFromDays(days, t);
  t.hour = static_cast<int>(rest / 3'600'000);
  rest %= 3'600'000;
  t.minute = static_cast<int>(rest / 60'000);
  rest %= 60'000;
  t.second = static_cast<int>(rest / 1000);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

double SecondsBetween(const DateTime& from, const DateTime& to) {
  // Exact in double for any realistic moment, and free of int64 overflow for saturated ones.
  return (static_cast<double>(ToUnixMillis(to)) - static_cast<double>(ToUnixMillis(from))) / 1000.0;
}

DateTime AddSeconds(const DateTime& t, double seconds) {
  // 9e15 ms is far past year 9999 yet well inside int64, so the conversion below is defined.
  constexpr double kLimit = 9e15;
  double millis = std::round(seconds * 1000.0);
  // NaN has to go before the clamp: fmin and fmax return their other operand for it, which would
  // turn it into the upper limit.
  if (std::isnan(millis)) millis = 0;
  millis = std::fmax(-kLimit, std::fmin(kLimit, millis));
  return AddMillis(t, static_cast<int64_t>(millis));
}

DateTime AddMillis(const DateTime& t, int64_t millis) {
  return FromUnixMillis(SaturatedAdd(ToUnixMillis(t), millis));
}

DateTime LocalNowFromSystem() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm counts years from 1900 and months from 0, and its second can be 60 for a leap second, which
  // IsValid would reject.
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          std::min(local.tm_sec, 59),
          static_cast<int>(now.tv_nsec / 1'000'000)};
}

}  // namespace vk::culture
