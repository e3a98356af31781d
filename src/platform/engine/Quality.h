#pragma once

#include <array>

namespace vk::engine {

// What one graphics quality level draws. The renderer, particles and fly-ins read the current
// level every frame, so a change shows at once.
struct QualityLevel {
  const char* name;
  bool supersampling;     // draw at twice the size and scale down, where the renderer can
  float particleDensity;  // share of the particles a system emits
  float flyInDensity;     // share of the coins and crystals that fly to the counters
  bool stageGlow;         // the soft glow behind the gun
};

// The engine's quality levels, 0 (fastest) to 5 (finest).
class QualitySettings {
 public:
  static constexpr int kLevelCount = 6;
  static constexpr int kDefault = 3;          // full effects, smoothed where it can be
  static constexpr int kNoSupersampling = 2;  // the finest level that draws at 1x

  static const QualityLevel& Level(int level);
  static const QualityLevel& Current() { return Level(level_); }
  static int GetQualityLevel() { return level_; }
  // Kept within 0..5.
  static void SetQualityLevel(int level);
  static void IncreaseLevel() { SetQualityLevel(level_ + 1); }
  static void DecreaseLevel() { SetQualityLevel(level_ - 1); }
  // The level a new player starts at on this machine; the window sets it from its renderer.
  static inline int machineDefault = kDefault;

  static void ResetStatics() { level_ = kDefault; }

 private:
  static inline int level_ = kDefault;
};

}  // namespace vk::engine
