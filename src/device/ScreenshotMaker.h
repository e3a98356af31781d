#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace vk::device {

// A developer aid: while one is in the scene, each press of the space key (under --developer)
// saves the screen as "Screen_{w}x{h}_{filetime}.png" in the data dir's screenshots folder.
class ScreenshotMaker : public engine::Component {
 public:
  // Where the pictures go and what takes them; the program sets both for a window. Without
  // them (headless, tests) a press only logs that nothing can be taken.
  static inline std::filesystem::path folder;
  static inline std::function<bool(const std::filesystem::path&, std::string* error)> capture;

  void Tick() override;
  // The picture's path for a screen of w × h pixels at this file time.
  static std::filesystem::path PathFor(int width, int height, int64_t fileTime);
  // 100-nanosecond ticks since 1601-01-01 00:00 UTC of a moment given in local milliseconds
  // since 1970 and the local offset from UTC in seconds.
  static int64_t FileTime(int64_t localMillis, int64_t utcOffsetSeconds);
  // The picture itself; false with *error when it could not be saved.
  static bool Take(int width, int height, int64_t fileTime, std::string* error);
};

}  // namespace vk::device
