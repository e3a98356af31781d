/*
 * Answers what size an object asks for on one axis, and gives layout groups their shared tools for
 * picking children, storing totals, aligning a block and placing a child. Sizes flow upward: a
 * group stores its totals through SetLayoutInput, and the layout functions read them back when the
 * parent measures that object, so a child group must calculate before its parent does. Enabling,
 * disabling or a changed child count queues a rebuild.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/DisplayWork.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/Text.h"

namespace vk::ui {

namespace {

const LayoutElement* ElementOf(const engine::RectTransform& rect) {
  const auto* e = rect.gameObject->GetComponent<LayoutElement>();
  return e && e->IsEnabled() ? e : nullptr;
}
const LayoutGroup* GroupOf(const engine::RectTransform& rect) {
  const auto* g = rect.gameObject->GetComponent<LayoutGroup>();
  return g && g->IsEnabled() ? g : nullptr;
}
const Text* TextOf(const engine::RectTransform& rect) {
  const auto* t = rect.gameObject->GetComponent<Text>();
  return t && t->IsEnabled() ? t : nullptr;
}

}  // namespace

namespace layout {

float MinSize(const engine::RectTransform& rect, int axis) {
  if (const auto* e = ElementOf(rect)) {
    const float v = axis == 0 ? e->minWidth : e->minHeight;
    if (v >= 0) return v;
  }
  if (const auto* g = GroupOf(rect)) return g->TotalMinSize(axis);
  // Text is not asked for a minimum, so a bare label can be squeezed to nothing.
  return 0;
}

float PreferredSize(const engine::RectTransform& rect, int axis) {
  float preferred = -1;
  if (const auto* e = ElementOf(rect))
    preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
  if (preferred < 0) {
    // A group wins over a text on the same object.
    if (const auto* g = GroupOf(rect))
      preferred = g->TotalPreferredSize(axis);
    else if (const auto* t = TextOf(rect))
      preferred = axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
    else
      preferred = 0;
  }
  // Preferred never falls below the minimum: a minWidth of 100 with a preferredWidth of 60 gives
  // 100.
  return std::max(preferred, MinSize(rect, axis));
}

float FlexibleSize(const engine::RectTransform& rect, int axis) {
  if (const auto* e = ElementOf(rect)) {
    const float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  if (const auto* g = GroupOf(rect)) return g->TotalFlexibleSize(axis);
  return 0;
}

}  // namespace layout

namespace {
engine::RectTransform* TakingPart(engine::Transform* t) {
  auto* rect = engine::RectOf(t);
  if (!rect || !rect->gameObject->ActiveInHierarchy()) return nullptr;
  if (const auto* e = ElementOf(*rect); e && e->ignoreLayout) return nullptr;
  return rect;
}
}  // namespace

std::vector<engine::RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<engine::RectTransform*> out;
  for (engine::Transform* t : transform->Children())
    if (auto* rect = TakingPart(t)) out.push_back(rect);
  return out;
}

int LayoutGroup::CountLayoutChildren() const {
  int count = 0;
  for (engine::Transform* t : transform->Children()) count += TakingPart(t) ? 1 : 0;
  return count;
}

engine::RectTransform* LayoutGroup::OwnRect() const {
  return gameObject->Rect();
}

void LayoutGroup::SetLayoutInput(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required =
      requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
  const auto* rect = OwnRect();
  const float available = rect ? (axis == 0 ? rect->Size().x : rect->Size().y) : 0;
  const float surplus = available - required;
  // With 200 available, padding 10 on both sides and a block of 100, the surplus is 80; an
  // alignment factor of 0.5 gives 10 + 40 = 50.
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(engine::RectTransform& child, int axis, float position,
                                    float size) {
  if (axis == 0) {
    child.anchorMin.x = child.anchorMax.x = 0;
    child.sizeDelta.x = size;
    // The anchored position is that of the pivot: position 10, size 40 and pivot 0.5 give 30.
    child.anchoredPosition.x = position + size * child.pivot.x;
  } else {
    child.anchorMin.y = child.anchorMax.y = 1;
    child.sizeDelta.y = size;
    // Layout counts down from the top while y grows upward, hence the signs: position 10, size 40
    // and pivot 0.5 give -30.
    child.anchoredPosition.y = -position - size * (1 - child.pivot.y);
  }
}

void LayoutGroup::SetChildPositionAlongAxis(engine::RectTransform& child, int axis,
                                            float position) {
  // Read before the anchors change, so a stretched child keeps its present size as a fixed one.
  const float size = axis == 0 ? child.Size().x : child.Size().y;
  SetChildAlongAxis(child, axis, position, size);
}

void LayoutGroup::OnEnable() {
  if (auto* rect = OwnRect()) LayoutRebuildQueue::Queue(rect);
}

void LayoutGroup::OnDisable() {
  auto* rect = OwnRect();
  if (!rect) return;
  // The parent measured this object through its group, which no longer counts once disabled.
  if (auto* parent = engine::RectOf(rect->Parent())) LayoutRebuildQueue::Queue(parent);
}

// Children shown, hidden, added or removed change the layout without anyone asking for it.
void LayoutGroup::AfterTick() {
  // Returns before the count is stored, so a change made meanwhile is still noticed later.
  if (DisplayWork::Deferred()) return;
  const int count = CountLayoutChildren();
  // The stored count starts at -1, so the first check queues a layout even without children.
  if (count == laidOutChildren_) return;
  laidOutChildren_ = count;
  if (auto* rect = OwnRect()) LayoutRebuildQueue::Queue(rect);
}

}  // namespace vk::ui
