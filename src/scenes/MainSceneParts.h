#pragma once

#include "platform/engine/Engine.h"

// The main screen is built in parts, one file each; they share the canvas and the palette.
namespace vk::scenes {

struct MainScreen {
  engine::Transform* canvas;
};

void ResetGameStatics();
void BuildTopBar(MainScreen& screen);
void BuildSettings(MainScreen& screen);

namespace palette {
inline constexpr const char* kBackground = "#1B2838";
inline constexpr const char* kBar = "#223A52";
inline constexpr const char* kPanel = "#2E4A66";
inline constexpr const char* kAccent = "#F2B233";
inline constexpr const char* kButton = "#3D7EBF";
inline constexpr const char* kText = "#F4F7FA";
inline constexpr const char* kMuted = "#9FB3C8";
inline constexpr const char* kOff = "#D64545";
}  // namespace palette

}  // namespace vk::scenes
