#pragma once

#include <cstdint>

namespace vk::engine {

// Game code's view of the current engine's clock, as the game's own names use it. Out of line,
// so that code which only reads the clock does not compile against the whole engine.
struct Time {
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  // Scaled seconds since start.
  static float GameTime();
  static float RealtimeSinceStartup();
  static float Scale();
  static void SetScale(float s);
  static int64_t FrameCount();
};

}  // namespace vk::engine
