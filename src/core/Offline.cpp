/*
 * Turns an absence into money: the close time is stored as local date text, read back as a span in
 * seconds, and priced from the income, the gear and the unlocked guns.
 */
#include "core/Offline.h"

#include <algorithm>
#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/culture/Culture.h"
#include "platform/prefs/Prefs.h"

namespace vk::core {

namespace {
// Guns 1..7 raise the ceiling; the later ones do not.
constexpr int kCeilingGuns = 7;
// Seven times this is 700,000,000, which still fits an int.
constexpr int kCeilingPerGun = 100000000;
}  // namespace

std::string FormatCloseTime(int64_t localMillis) {
  return culture::FormatDateTime(culture::FromUnixMillis(localMillis), culture::Current());
}

std::optional<double> SecondsSinceClose(std::string_view closeTime, int64_t nowLocalMillis) {
  const auto then = culture::ParseDateTimeAnyCulture(closeTime, culture::Current());
  if (!then) return std::nullopt;
  return culture::SecondsBetween(*then, culture::FromUnixMillis(nowLocalMillis));
}

float HowMuchReward(float time) {
  const float minutes = std::min(UiController::maxTimeOffline, time / 60.0f);
  const float r =
      ((GameController::curMoneyInSecond * minutes) * static_cast<float>(UiController::curGear)) /
      10.0f;
  // The highest unlocked number counts, not how many are unlocked: Gun_1 and Gun_3 alone give 3, a
  // ceiling of 300,000,000. With none unlocked it stays 1.
  int guns = 1;
  for (int i = 1; i <= kCeilingGuns; ++i)
    if (prefs::Prefs::GetInt("Gun_" + std::to_string(i), 0) == 1) guns = i;
  const float ceiling = static_cast<float>(guns * kCeilingPerGun);
  return r > ceiling ? ceiling : r;
}

}  // namespace vk::core
