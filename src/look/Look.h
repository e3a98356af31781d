#pragma once

#include "platform/engine/Math.h"

// The game's visual language in one place, so that every screen and window built in code agrees:
// colours, type sizes (canvas units of the 1080 × 1920 reference canvas), spacing and corners.
namespace vk::look {

constexpr engine::Color Rgb(unsigned rgb, float alpha = 1.0f) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
          float(rgb & 0xFF) / 255.0f, alpha};
}

namespace colour {
// Surfaces, darkest first.
inline constexpr engine::Color kBackground = Rgb(0x121C28);
inline constexpr engine::Color kBar = Rgb(0x1A2A3C);
inline constexpr engine::Color kCard = Rgb(0x22374E);
inline constexpr engine::Color kCardRaised = Rgb(0x2C4764);
inline constexpr engine::Color kWell = Rgb(0x172536);  // sunken: progress tracks, inputs
inline constexpr engine::Color kBackdrop = Rgb(0x05090E, 0.72f);

// Meaning.
inline constexpr engine::Color kMoney = Rgb(0xF6C24A);      // coins, the buy button
inline constexpr engine::Color kMoneyDeep = Rgb(0xD9901E);  // coin rims, pressed buy
inline constexpr engine::Color kGem = Rgb(0x4FD8EB);
inline constexpr engine::Color kGemDeep = Rgb(0x2A9DB8);
inline constexpr engine::Color kIncome = Rgb(0x5CD68A);      // per-second figures, success
inline constexpr engine::Color kIncomeDeep = Rgb(0x17803F);  // progress fills under white text
// Deep enough that white text on them reads at 4.5:1 or better.
inline constexpr engine::Color kAction = Rgb(0x1F66D1);  // neutral actions
inline constexpr engine::Color kVideo = Rgb(0x7B3FE4);   // anything paid with a video
inline constexpr engine::Color kAlert = Rgb(0xF0524F);   // marks, "off", not enough
inline constexpr engine::Color kDisabled = Rgb(0x44566B);

// Type.
inline constexpr engine::Color kText = Rgb(0xF4F7FA);
inline constexpr engine::Color kTextMuted = Rgb(0x93A8BE);
inline constexpr engine::Color kTextOnLight = Rgb(0x2A1B04);  // on the money and gem colours
}  // namespace colour

namespace type {
inline constexpr float kHuge = 84;
inline constexpr float kTitle = 64;
inline constexpr float kHeading = 50;
inline constexpr float kBody = 40;
inline constexpr float kSmall = 32;
inline constexpr float kTiny = 28;  // 14 px at the smallest window scale of 540 wide
}  // namespace type

namespace space {
inline constexpr float kXs = 8;
inline constexpr float kS = 16;
inline constexpr float kM = 24;
inline constexpr float kL = 40;
inline constexpr float kXl = 64;
}  // namespace space

}  // namespace vk::look
