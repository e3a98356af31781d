#pragma once

namespace vk::ui {

// Where text sits in its box and where a layout group puts its children.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// 0, 0.5 or 1 along x (left to right) or y (top to bottom).
inline float AlignmentOnAxis(TextAlignment anchor, int axis) {
  const int index = static_cast<int>(anchor);
  const int cell = axis == 0 ? index % 3 : index / 3;
  return cell * 0.5f;
}

}  // namespace vk::ui
