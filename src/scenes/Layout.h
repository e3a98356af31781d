#pragma once

// Where the bands of the main screen sit, in reference units measured down from the top of the
// 1080 × 1920 canvas. The bands follow each other without overlap; windows float above them.
namespace vk::scenes {

inline constexpr float kTopBarHeight = 150;
inline constexpr float kIncomeTop = 150;  // the income pill under the bar
inline constexpr float kIncomeHeight = 100;
inline constexpr float kGunViewTop = 260;  // the 3D view of the gun and its controls
inline constexpr float kGunViewHeight = 640;
inline constexpr float kAmmoStripTop = 900;  // the ammo upgrade, between the view and the tabs
inline constexpr float kTabsBottom = 800;  // measured up from the bottom: the tabs sit on the list
inline constexpr float kTabsHeight = 120;
inline constexpr float kListHeight = 800;  // the scrolling list fills the bottom

}  // namespace vk::scenes
