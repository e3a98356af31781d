/*
 * Holds the table of quality presets and clamps each requested level to it, so an out-of-range
 * number picks the nearest end.
 */
#include "platform/engine/Quality.h"

#include <algorithm>

namespace vk::engine {

namespace {
// The row index is the level number, so the order must agree with the header's constants: row 2 is
// the last without supersampling, row 3 the default.
constexpr std::array<QualityLevel, QualitySettings::kLevelCount> kLevels = {{
    {"Fastest", false, 0.25f, 0.5f, false},
    {"Fast", false, 0.5f, 0.75f, false},
    {"Simple", false, 1.0f, 1.0f, true},
    {"Good", true, 1.0f, 1.0f, true},
    {"Beautiful", true, 1.5f, 1.0f, true},
    {"Fantastic", true, 2.0f, 1.5f, true},
}};
}  // namespace

const QualityLevel& QualitySettings::Level(int level) {
  return kLevels[static_cast<size_t>(std::clamp(level, 0, kLevelCount - 1))];
}

void QualitySettings::SetQualityLevel(int level) {
  level_ = std::clamp(level, 0, kLevelCount - 1);
}

}  // namespace vk::engine
