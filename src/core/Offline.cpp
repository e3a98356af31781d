/*
 * Writes and reads stored moments as text and works out the money earned while the game was
 * closed. FormatCloseTime produces the fixed form that ParseInvariantForm accepts; ReadStoredTime
 * tries that form first and falls back to culture date texts, and SecondsSinceClose builds on it.
 * HowMuchReward stands apart: it takes seconds and reads the game state and the gun preferences
 * itself.
 */
#include "core/Offline.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/culture/Culture.h"
#include "platform/culture/DateTime.h"
#include "platform/prefs/Prefs.h"

namespace vk::core {

namespace {
// Guns 1..7 raise the ceiling; the later ones do not.
constexpr int kCeilingGuns = 7;
constexpr int kCeilingPerGun = 100000000;
}  // namespace

namespace {

// Moves `text` forward only on success; after a failure `value` may hold some of the digits, so
// the caller must drop it.
bool TakeDigits(std::string_view& text, int count, int& value) {
  if (text.size() < static_cast<size_t>(count)) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(static_cast<size_t>(count));
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

std::optional<culture::DateTime> ParseInvariantForm(std::string_view text) {
  culture::DateTime t;
  // The && chain consumes the fields strictly left to right and stops at the first mismatch; the
  // final empty() turns down trailing text.
  if (!TakeDigits(text, 4, t.year) || !TakeChar(text, '-') || !TakeDigits(text, 2, t.month) ||
      !TakeChar(text, '-') || !TakeDigits(text, 2, t.day) || !TakeChar(text, 'T') ||
      !TakeDigits(text, 2, t.hour) || !TakeChar(text, ':') || !TakeDigits(text, 2, t.minute) ||
      !TakeChar(text, ':') || !TakeDigits(text, 2, t.second) || !text.empty())
    return std::nullopt;
  // Digit counts alone would let a month of 13 through.
  if (!culture::IsValid(t)) return std::nullopt;
  return t;
}

}  // namespace

std::string FormatCloseTime(int64_t localMillis) {
  const culture::DateTime t = culture::FromUnixMillis(localMillis);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                     t.minute, t.second);
}

std::optional<StoredTime> ReadStoredTime(std::string_view text, int64_t nowLocalMillis) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (const auto t = ParseInvariantForm(text)) return StoredTime{culture::ToUnixMillis(*t), false};

  const culture::CultureInfo& current = culture::Current();
  if (const auto t = culture::ParseDateTime(text, current)) {
    const int64_t millis = culture::ToUnixMillis(*t);
    // A future reading is not accepted yet, since another culture may read the same text as a past
    // date.
    if (millis <= nowLocalMillis) return StoredTime{millis, true};
  }
  bool readable = false;
  std::optional<int64_t> latestPast;
  for (const culture::CultureInfo& c : culture::All()) {
    const auto t = culture::ParseDateTime(text, c);
    if (!t) continue;
    readable = true;
    const int64_t millis = culture::ToUnixMillis(*t);
    // With now at 10 March 2027, "03/04/2027" is 3 April read day-first and 4 March read
    // month-first; only the second is past, so it is kept.
    if (millis <= nowLocalMillis && (!latestPast || millis > *latestPast)) latestPast = millis;
  }
  if (latestPast) return StoredTime{*latestPast, true};
  if (readable) return StoredTime{nowLocalMillis, true};
  return std::nullopt;
}

std::optional<double> SecondsSinceClose(std::string_view closeTime, int64_t nowLocalMillis) {
  const auto then = ReadStoredTime(closeTime, nowLocalMillis);
  if (!then) return std::nullopt;
  // The subtraction stays in whole milliseconds and only then becomes seconds: 90,500 gives 90.5.
  return static_cast<double>(nowLocalMillis - then->localMillis) / 1000.0;
}

float HowMuchReward(float time) {
  const float minutes = std::min(core::Game().economy.maxTimeOffline, time / 60.0f);
  // With 120 minutes counted, an income of 200 and a gear of 5, this is 200 * 120 * 5 / 10 =
  // 12,000.
  const float r = ((core::Game().wallet.curMoneyInSecond * minutes) *
                   static_cast<float>(core::Game().economy.curGear)) /
                  10.0f;
  int guns = 1;
  // The highest index set to 1 wins, not the number of them: with only Gun_1 and Gun_4 set, the
  // ceiling is 400,000,000. With none set it is that of one gun.
  for (int i = 1; i <= kCeilingGuns; ++i)
    if (prefs::Prefs::GetInt("Gun_" + std::to_string(i), 0) == 1) guns = i;
  const float ceiling = static_cast<float>(guns * kCeilingPerGun);
  return r > ceiling ? ceiling : r;
}

}  // namespace vk::core
