/*
 * Maps a drawn sector to the angle where the wheel stops, and that resting angle to its prize.
 * FinalAngleFor and RestingAngle are used in turn, and PrizeAt takes the result of the second.
 */
#include "rewards/spin/SpinPrizes.h"

#include <cmath>

#include "localization/LocalizationController.h"

namespace vk::rewards {

namespace {

struct Sector {
  int restingAngle;
  SpinPrize prize;
};

// The angles here must equal minus those in kSectorsAngles, with 360 standing as 0; a sector
// without a match would pay nothing.
constexpr std::array<Sector, 12> kSectors = {{
    {-30, {SpinPrizeKind::Gems, 3, "ico_diamond"}},
    {-60, {SpinPrizeKind::Spins, 1, "ico_spin"}},
    {-90, {SpinPrizeKind::BoostSeconds, 500, "ico_speed"}},
    {-120, {SpinPrizeKind::TimeTravel, 120, "ico_time"}},
    {-150, {SpinPrizeKind::Gems, 6, "ico_diamond"}},
    {-180, {SpinPrizeKind::Spins, 1, "ico_spin"}},
    {-210, {SpinPrizeKind::BoostSeconds, 200, "ico_speed"}},
    {-240, {SpinPrizeKind::TimeTravel, 700, "ico_time"}},
    {-270, {SpinPrizeKind::Gems, 12, "ico_diamond"}},
    {-300, {SpinPrizeKind::Spins, 1, "ico_spin"}},
    {-330, {SpinPrizeKind::BoostSeconds, 100, "ico_speed"}},
    {0, {SpinPrizeKind::TimeTravel, 120, "ico_time"}},
}};

}  // namespace

float FinalAngleFor(float sectorAngle) {
  return -(sectorAngle + 1800.0f);
}

// fmod keeps the sign of its first argument: -1830 gives -30, and -2160 gives 0.
int RestingAngle(float finalAngle) {
  return static_cast<int>(std::fmod(finalAngle, 360.0f));
}

std::optional<SpinPrize> PrizeAt(int restingAngle) {
  for (const Sector& s : kSectors)
    if (s.restingAngle == restingAngle) return s.prize;
  return std::nullopt;
}

std::string PrizeWords(SpinPrizeKind kind) {
  using localization::LocalizationController;
  switch (kind) {
    case SpinPrizeKind::Gems:
      return LocalizationController::GetTranslate("diamonds");
    case SpinPrizeKind::Spins:
      return LocalizationController::GetTranslate("spin");
    case SpinPrizeKind::BoostSeconds:
      return LocalizationController::GetTranslate("sec") + " " +
             LocalizationController::GetTranslate("2x_speed_energy");
    case SpinPrizeKind::TimeTravel:
      return LocalizationController::GetTranslate("sec_short") + " " +
             LocalizationController::GetTranslate("time_travel");
  }
  return "";
}

// Expects u from 0 to 1; the caller caps the time to keep it there. Halfway, 0.125 * (0.5 * (3 -
// 15) + 10) is 0.5.
float Smootherstep(float u) {
  return u * u * u * (u * (6 * u - 15) + 10);
}

}  // namespace vk::rewards
