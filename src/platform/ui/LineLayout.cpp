/*
 * Measures and places children in a row or column with the same code for both. Along the line,
 * sizes and spacing add up; across it, the largest child decides. CalculateLayoutInput must run
 * before SetLayout on an axis, because SetLayout shares out space by the stored totals, and both
 * ask SizesOf so that the sums match the children.
 */
#include "platform/ui/LineLayout.h"

#include <algorithm>

namespace vk::ui {

LineLayout::ChildSizes LineLayout::SizesOf(const engine::RectTransform& child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  ChildSizes s{};
  if (control) {
    s.min = layout::MinSize(child, axis);
    s.preferred = layout::PreferredSize(child, axis);
    s.flexible = layout::FlexibleSize(child, axis);
  } else {
    // Equal minimum and preferred sizes mean the child's own size is neither squeezed nor grown by
    // the min-to-preferred blend.
    s.min = s.preferred = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
    s.flexible = 0;
  }
  // Force-expand grants at least one share of the surplus; a child that asks for 3 keeps 3.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void LineLayout::CalculateLayoutInput(int axis) {
  const float paddingOnAxis = axis == 0 ? padding.Horizontal() : padding.Vertical();
  const bool across = isVertical_ != (axis == 1);  // the axis the children do not line up on
  float totalMin = paddingOnAxis, totalPreferred = paddingOnAxis, totalFlexible = 0;
  const auto children = LayoutChildren();
  for (const auto* child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    if (across) {
      totalMin = std::max(s.min + paddingOnAxis, totalMin);
      totalPreferred = std::max(s.preferred + paddingOnAxis, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  // The loop added a spacing per child, but three children have two gaps: with spacing 10, 30
  // becomes 20.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetLayoutInput(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void LineLayout::SetLayout(int axis) {
  const auto* own = OwnRect();
  if (!own) return;
  const float size = axis == 0 ? own->Size().x : own->Size().y;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool across = isVertical_ != (axis == 1);
  const float alignment = AlignmentOnAxis(childAlignment, axis);
  const auto children = LayoutChildren();

  if (across) {
    const float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
    for (auto* child : children) {
      const ChildSizes s = SizesOf(*child, axis);
      // For size 200 and inner 180, a child preferring 50 gets 50, or 180 if it is flexible.
      const float space = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      const float start = StartOffset(axis, space);
      if (control) {
        SetChildAlongAxis(*child, axis, start, space);
      } else {
        const float ownSize = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
        SetChildPositionAlongAxis(*child, axis, start + (space - ownSize) * alignment);
      }
    }
    return;
  }

  float position = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  const float surplus = size - TotalPreferredSize(axis);
  if (surplus > 0) {
    // Nobody takes the surplus, so the block is aligned as a whole. StartOffset adds the padding
    // itself, so it is taken off here.
    if (TotalFlexibleSize(axis) == 0)
      position = StartOffset(
          axis, TotalPreferredSize(axis) - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
    else
      flexibleMultiplier = surplus / TotalFlexibleSize(axis);
  }
  float minToPreferred = 0;
  // Equal totals would divide by zero. Otherwise, size 150 between totals 100 and 200 gives 0.5,
  // and a child with minimum 20 and preferred 60 gets 40.
  if (TotalMinSize(axis) != TotalPreferredSize(axis))
    minToPreferred = math::Clamp01((size - TotalMinSize(axis)) /
                                   (TotalPreferredSize(axis) - TotalMinSize(axis)));
  for (auto* child : children) {
    const ChildSizes s = SizesOf(*child, axis);
    const float childSize =
        math::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      const float ownSize = axis == 0 ? child->sizeDelta.x : child->sizeDelta.y;
      SetChildPositionAlongAxis(*child, axis, position + (childSize - ownSize) * alignment);
    }
    // Advances by the allotted space, even when an uncontrolled child is smaller or larger than
    // that.
    position += childSize + spacing;
  }
}

}  // namespace vk::ui
