#pragma once

#include <array>
#include <optional>
#include <string>

// The twelve sectors of the lucky-spin wheel and what each one pays. A turn ends five full turns
// back plus the sector drawn, so the wheel rests at minus the sector's angle (0 for the last).
namespace vk::rewards {

enum class SpinPrizeKind { Gems, Spins, BoostSeconds, TimeTravel };

struct SpinPrize {
  SpinPrizeKind kind = SpinPrizeKind::Gems;
  int amount = 0;
  const char* icon = "";  // the sprite the prize panel shows
};

inline constexpr std::array<float, 12> kSectorsAngles = {30,  60,  90,  120, 150, 180,
                                                         210, 240, 270, 300, 330, 360};

// Where a turn that drew `sectorAngle` ends, and where the wheel then rests (whole degrees).
float FinalAngleFor(float sectorAngle);
int RestingAngle(float finalAngle);

// The prize of a resting angle (0, -30, ..., -330); none for any other angle.
std::optional<SpinPrize> PrizeAt(int restingAngle);

// The words that follow the number, in the player's language ("gems", "sec 2x speed energy").
std::string PrizeWords(SpinPrizeKind kind);

// The turn's ease: 0 at the start, 1 at the end, flat at both ends.
float Smootherstep(float u);

}  // namespace vk::rewards
