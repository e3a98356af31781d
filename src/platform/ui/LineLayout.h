#pragma once

#include "platform/ui/LayoutGroup.h"

namespace vk::ui {

// Children in a row or a column. With childControlWidth/Height the group sizes the children
// from what they ask for (min, preferred, flexible); without, it only moves them.
class LineLayout : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit LineLayout(bool isVertical) : isVertical_(isVertical) {}

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes SizesOf(const engine::RectTransform& child, int axis) const;
  bool isVertical_;
};

}  // namespace vk::ui
