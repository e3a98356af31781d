#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextAlignment.h"

namespace vk::ui {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

// Arranges the active children of its object. A rebuild first asks every group, deepest first,
// for its sizes (CalculateLayoutInput), then lets them place children, outermost first
// (SetLayout); width before height, since wrapped text is as tall as its width makes it.
class LayoutGroup : public engine::Component {
 public:
  RectOffset padding;
  TextAlignment childAlignment = TextAlignment::UpperLeft;

  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

  float TotalMinSize(int axis) const { return totalMin_[axis]; }
  float TotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float TotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }

  // Children that take part: active, and not opted out with LayoutElement::ignoreLayout.
  std::vector<engine::RectTransform*> LayoutChildren() const;
  // How many LayoutChildren would return, without building the list.
  int CountLayoutChildren() const;

  void OnEnable() override;
  void OnDisable() override;
  void AfterTick() override;

 protected:
  engine::RectTransform* OwnRect() const;
  void SetLayoutInput(float min, float preferred, float flexible, int axis);
  // Offset from the top/left of the inner box that aligns a block of `requiredSpace`.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Puts a child at `position` from the top/left edge with the given size (its anchors become
  // top-left so that later parent resizes do not move it).
  static void SetChildAlongAxis(engine::RectTransform& child, int axis, float position, float size);
  static void SetChildPositionAlongAxis(engine::RectTransform& child, int axis, float position);

 private:
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
  int laidOutChildren_ = -1;
};

// What an object asks of its parent's layout on one axis (0 = width, 1 = height).
namespace layout {
float MinSize(const engine::RectTransform& rect, int axis);
float PreferredSize(const engine::RectTransform& rect, int axis);
float FlexibleSize(const engine::RectTransform& rect, int axis);
}  // namespace layout

}  // namespace vk::ui
