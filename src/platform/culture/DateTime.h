#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/culture/CultureInfo.h"

// Naive local date and time, proleptic Gregorian, the way the game stores moments as text.
namespace vk::culture {

struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // Field order is significance order, so for valid values this is chronological order.
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

int DaysInMonth(int year, int month);
// Year 1..9999 and every field within its calendar range.
bool IsValid(const DateTime& t);

// Milliseconds since 1970-01-01 00:00:00 of the same naive clock. Fields past their range carry
// over (day 32 of January is February 1); a result beyond the int64 range saturates.
int64_t ToUnixMillis(const DateTime& t);
DateTime FromUnixMillis(int64_t millis);

// to - from, in seconds with the milliseconds as a fraction.
double SecondsBetween(const DateTime& from, const DateTime& to);
// Rounded to whole milliseconds; an enormous or infinite amount saturates, NaN adds nothing.
DateTime AddSeconds(const DateTime& t, double seconds);
DateTime AddMillis(const DateTime& t, int64_t millis);

// The machine's local time now, for the real clock only; game code takes time from the engine.
DateTime LocalNowFromSystem();

// The culture's short date, one space, its long time. Milliseconds are not part of the text.
//
//   culture  short date    long time    example (2026-12-23 01:05:07)
//   ""       MM/dd/yyyy    HH:mm:ss     12/23/2026 01:05:07
//   en-US    M/d/yyyy      h:mm:ss tt   12/23/2026 1:05:07 AM
//   de-DE    dd.MM.yyyy    HH:mm:ss     23.12.2026 01:05:07
//   fr-FR    dd/MM/yyyy    HH:mm:ss     23/12/2026 01:05:07
//   ru-RU    dd.MM.yyyy    H:mm:ss      23.12.2026 1:05:07
//   es-ES    dd/MM/yyyy    H:mm:ss      23/12/2026 1:05:07
//   pt-BR    dd/MM/yyyy    HH:mm:ss     23/12/2026 01:05:07
//   zh-CN    yyyy/M/d      H:mm:ss      2026/12/23 1:05:07
//   ja-JP    yyyy/MM/dd    H:mm:ss      2026/12/23 1:05:07
//   ko-KR    yyyy. M. d.   tt h:mm:ss   2026. 12. 23. 오전 1:05:07   (오전 AM, 오후 PM)
std::string FormatDateTime(const DateTime& t, const CultureInfo& culture);

// Strictly the culture's pattern, with white space allowed around it: yyyy is four digits, a
// doubled letter (dd, MM, HH, mm...) exactly two, a single one (d, M, H, h) one or two; tt is one
// of the culture's designators (ASCII letters in any case). The moment must exist (no month 13,
// no February 30, no 0 or 13 o'clock on a 12-hour clock); milliseconds are 0.
std::optional<DateTime> ParseDateTime(std::string_view text, const CultureInfo& culture);

// `preferred` first; otherwise accepted only when every built-in culture that reads the text
// reads the same moment. "23.12.2026 01:05:07" reads anywhere; "01/02/2026 10:00:00" is January 2
// for the invariant culture and February 1 for the day-first ones, so it is read only when one of
// them is preferred. `usedCulture`, when given, receives the culture that read it (or nullptr).
std::optional<DateTime> ParseDateTimeAnyCulture(std::string_view text, const CultureInfo& preferred,
                                                const CultureInfo** usedCulture = nullptr);

}  // namespace vk::culture
