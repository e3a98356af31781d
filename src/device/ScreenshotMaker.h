#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace vk::device {

// A developer aid: while one is in the scene, each press of the space key (under --developer)
// saves the screen as "Screen_{w}x{h}_{local time}.png" ("Screen_540x960_2027-01-04_17-25-30.png",
// "_2" and on for more in the same second) in the desktop's pictures folder.
class ScreenshotMaker : public engine::Component {
 public:
  // Where the pictures go and what takes them; the program sets both for a window. Without
  // them (headless, tests) a press only logs that nothing can be taken.
  static inline std::filesystem::path folder;
  static inline std::function<bool(const std::filesystem::path&, std::string* error)> capture;

  void Tick() override;
  // The picture's path for a screen of w × h pixels at this local time (milliseconds since
  // 1970 on the local clock): the first name of that second not taken yet.
  static std::filesystem::path PathFor(int width, int height, int64_t localMillis);
  // The picture itself; false with *error when it could not be saved.
  static bool Take(int width, int height, int64_t localMillis, std::string* error);
};

}  // namespace vk::device
