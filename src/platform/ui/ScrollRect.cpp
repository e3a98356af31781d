/*
 * Moves a content box behind a view box by drag, wheel, glide or scrollbar. Moves go through
 * MoveContent; Clamp pulls drag, wheel and glide back within the ends, and Refresh then updates
 * the scrollbars and reports a changed position. AfterTick turns the dragged distance into a
 * velocity, which carries the content on after release when inertia is set. OnBeginDrag must come
 * before OnDrag, which does nothing otherwise. The scrollbar callbacks point at this object, so
 * OnDestroy removes them.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/engine/EngineCore.h"
#include "platform/ui/DisplayWork.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Scrollbar.h"

namespace vk::ui {

namespace {

// Overhangs and corrections up to about this size count as none, which absorbs rounding.
constexpr float kEpsilon = 0.001f;

// How far the content overhangs the view on one axis.
float Hidden(const engine::Rect& content, const engine::Rect& view, int axis) {
  return axis == 0 ? content.width - view.width : content.height - view.height;
}

}  // namespace

engine::RectTransform* ScrollRect::View() const {
  return viewport ? viewport : gameObject->Rect();
}

std::optional<ScrollRect::Boxes> ScrollRect::MeasureBoxes() const {
  const auto* view = View();
  if (!content || !view) return std::nullopt;
  return Boxes{WorldRectOf(*content), WorldRectOf(*view)};
}

// Position runs from 0 at the left or bottom end to 1 at the right or top. Content 500 high in a
// view of 200 hides 300; with its bottom 75 below the view's, y is 0.25. An axis with nothing
// hidden reports its start: left, or top.
engine::Vector2 ScrollRect::NormalizedPositionOf(const std::optional<Boxes>& boxes) {
  if (!boxes) return {0, 1};
  const float hiddenX = Hidden(boxes->content, boxes->view, 0);
  const float hiddenY = Hidden(boxes->content, boxes->view, 1);
  return {hiddenX <= kEpsilon ? 0 : (boxes->view.x - boxes->content.x) / hiddenX,
          hiddenY <= kEpsilon ? 1 : (boxes->view.y - boxes->content.y) / hiddenY};
}

engine::Vector2 ScrollRect::NormalizedPosition() const {
  return NormalizedPositionOf(MeasureBoxes());
}

float ScrollRect::VerticalNormalizedPosition() const {
  return NormalizedPositionOf(MeasureBoxes()).y;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  const auto* view = View();
  // NaN is refused here, before it can reach the content's position.
  if (!content || !view || std::isnan(value)) return;
  const engine::Rect cb = WorldRectOf(*content), vb = WorldRectOf(*view);
  const float hidden = Hidden(cb, vb, 1);
  if (hidden <= kEpsilon) return;
  // The inverse of NormalizedPositionOf: with the view's bottom at 0 and 300 hidden, value 1 puts
  // the content's bottom at -300, so the tops meet.
  const float wantedBottom = vb.y - math::Clamp01(value) * hidden;
  MoveContent({0, wantedBottom - cb.y});
  Refresh();
}

float ScrollRect::HorizontalNormalizedPosition() const {
  return NormalizedPositionOf(MeasureBoxes()).x;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  const auto* view = View();
  if (!content || !view || std::isnan(value)) return;
  const engine::Rect cb = WorldRectOf(*content), vb = WorldRectOf(*view);
  const float hidden = Hidden(cb, vb, 0);
  if (hidden <= kEpsilon) return;
  const float wantedLeft = vb.x - math::Clamp01(value) * hidden;
  MoveContent({wantedLeft - cb.x, 0});
  Refresh();
}

void ScrollRect::MoveContent(engine::Vector2 worldDelta) {
  if (!content) return;
  // anchoredPosition is in the parent's units; undo the parent's scale.
  const auto* parent = content->Parent();
  const engine::Vector3 scale = parent ? parent->LossyScale() : engine::Vector3::One();
  // A zero scale cannot be undone, so that axis stays put. Under a scale of 2, a world step of 10
  // becomes 5.
  if (scale.x != 0) content->anchoredPosition.x += worldDelta.x / scale.x;
  if (scale.y != 0) content->anchoredPosition.y += worldDelta.y / scale.y;
}

engine::Vector2 ScrollRect::Clamp() {
  std::optional<Boxes> boxes = MeasureBoxes();
  return Clamp(boxes);
}

// Returns the correction it made, zero where none was needed. After a move it measures again, so
// the caller's boxes match the new place.
engine::Vector2 ScrollRect::Clamp(std::optional<Boxes>& boxes) {
  if (!boxes) return {};
  engine::Rect& cb = boxes->content;
  const engine::Rect& vb = boxes->view;
  engine::Vector2 fix{};
  if (vertical) {
    const float top = cb.y + cb.height, viewTop = vb.y + vb.height;
    if (cb.height <= vb.height || top < viewTop)
      fix.y = viewTop - top;  // short content stays at the top
    else if (cb.y > vb.y)
      fix.y = vb.y - cb.y;
  }
  if (horizontal) {
    const float right = cb.x + cb.width, viewRight = vb.x + vb.width;
    // Short content stays at the left, and a gap at the left edge is closed the same way.
    if (cb.width <= vb.width || cb.x > vb.x)
      fix.x = vb.x - cb.x;
    else if (right < viewRight)
      fix.x = viewRight - right;
  }
  // Tiny corrections are dropped, as AfterTick would take them for hitting an end and stop the
  // glide.
  if (std::fabs(fix.x) < kEpsilon) fix.x = 0;
  if (std::fabs(fix.y) < kEpsilon) fix.y = 0;
  if (fix.x != 0 || fix.y != 0) {
    MoveContent(fix);
    boxes = MeasureBoxes();
  }
  return fix;
}

void ScrollRect::OnBeginDrag() {
  if (!IsActiveAndEnabled() || !content) return;
  dragging_ = true;
  // Taking hold of the content stops a glide that is still running.
  velocity = {};
  draggedThisFrame_ = {};
}

void ScrollRect::OnDrag(engine::Vector2 delta) {
  if (!dragging_ || !IsActiveAndEnabled()) return;
  const engine::Vector2 before = content->anchoredPosition;
  MoveContent({horizontal ? delta.x : 0, vertical ? delta.y : 0});
  Clamp();
  // Counts the movement left after clamping, so pushing against an end builds up no speed.
  draggedThisFrame_ = draggedThisFrame_ + (content->anchoredPosition - before);
  Refresh();
}

void ScrollRect::OnEndDrag() {
  dragging_ = false;
}

void ScrollRect::OnScroll(float notches) {
  // A drag in progress takes precedence over the wheel.
  if (!IsActiveAndEnabled() || !content || dragging_) return;
  const float step = notches * scrollSensitivity;
  // Content moves the opposite way to the view: showing earlier rows lowers the content.
  MoveContent({horizontal && !vertical ? step : 0, vertical ? -step : 0});
  velocity = {};
  Clamp();
  Refresh();
}

void ScrollRect::AfterTick() {
  if (!content) return;
  // Deferred display work skips only a resting list; a drag or glide goes on.
  if (DisplayWork::Deferred() && !dragging_ && velocity.x == 0 && velocity.y == 0) return;
  const float dt = gameObject->GetEngine().UnscaledDeltaTime();
  // The boxes cost a walk up the hierarchy each; a resting list measures them once a frame.
  std::optional<Boxes> boxes;
  if (dragging_) {
    // A zero time step would divide by zero, so the velocity is left as it was.
    if (dt > 0) {
      const engine::Vector2 frameVelocity = draggedThisFrame_ * (1 / dt);
      // Blending evens out jerky frames: at dt 0.02 the velocity moves a fifth of the way to this
      // frame's, from 0 to 100 if that is 500.
      const float t = std::min(1.0f, dt * 10);
      velocity = velocity + (frameVelocity - velocity) * t;
    }
    draggedThisFrame_ = {};
    boxes = MeasureBoxes();
  } else if (!inertia) {
    velocity = {};
    boxes = MeasureBoxes();
    Clamp(boxes);
  } else {
    // The rate is the share of speed kept per second, so the slowdown does not depend on frame
    // rate: a rate of 0.25 over half a second keeps 0.5.
    const float keep = std::pow(math::Clamp01(decelerationRate), dt);
    velocity = velocity * keep;
    // The decay alone would only creep towards zero; the cut-off ends the glide.
    if (std::fabs(velocity.x) < 1) velocity.x = 0;
    if (std::fabs(velocity.y) < 1) velocity.y = 0;
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    if (velocity.x != 0 || velocity.y != 0) MoveContent(velocity * dt);
    boxes = MeasureBoxes();
    const engine::Vector2 fix = Clamp(boxes);
    if (fix.x != 0) velocity.x = 0;  // hit an end
    if (fix.y != 0) velocity.y = 0;
  }
  Refresh(boxes);
}

void ScrollRect::Refresh() {
  Refresh(MeasureBoxes());
}

void ScrollRect::Refresh(const std::optional<Boxes>& boxes) {
  Subscribe();
  const engine::Vector2 position = NormalizedPositionOf(boxes);
  // The first refresh has nothing to compare with, so it records the position and raises no event.
  const bool moved = reportedPosition_ && !(*reportedPosition_ == position);
  reportedPosition_ = position;

  if (boxes) {
    const engine::Rect& cb = boxes->content;
    const engine::Rect& vb = boxes->view;
    // While this is set, the callbacks from Subscribe return at once, so updating a bar cannot
    // scroll the content in turn.
    syncingBars_ = true;
    if (verticalScrollbar) {
      verticalScrollbar->SetSize(cb.height > 0 ? vb.height / cb.height : 1);
      verticalScrollbar->SetValue(position.y, false);
    }
    if (horizontalScrollbar) {
      horizontalScrollbar->SetSize(cb.width > 0 ? vb.width / cb.width : 1);
      horizontalScrollbar->SetValue(position.x, false);
    }
    syncingBars_ = false;
  }
  // Comes last, so a listener that scrolls again finds the new position recorded and the bars up
  // to date.
  if (moved) onValueChanged.Invoke(position);
}

// Called on every refresh, so a scrollbar that is assigned or swapped later gets linked; an
// unchanged one returns early.
void ScrollRect::Subscribe() {
  auto& engine = gameObject->GetEngine();
  auto link = [&](BarLink& l, Scrollbar* bar, bool isVertical) {
    if (l.bar == bar) return;
    // The old bar may be destroyed already, so its id is checked before the pointer is used.
    if (l.bar && engine.IsAlive(l.objectId)) l.bar->onValueChanged.Remove(l.token);
    l = {};
    if (!bar) return;
    l.bar = bar;
    l.objectId = bar->gameObject->id;
    l.token = bar->onValueChanged.Add([this, isVertical](float v) {
      if (syncingBars_) return;
      if (isVertical)
        SetVerticalNormalizedPosition(v);
      else
        SetHorizontalNormalizedPosition(v);
    });
  };
  link(verticalLink_, verticalScrollbar, true);
  link(horizontalLink_, horizontalScrollbar, false);
}

void ScrollRect::Unsubscribe() {
  auto& engine = gameObject->GetEngine();
  for (BarLink* l : {&verticalLink_, &horizontalLink_}) {
    if (l->bar && engine.IsAlive(l->objectId)) l->bar->onValueChanged.Remove(l->token);
    *l = {};
  }
}

void ScrollRect::OnDisable() {
  // After being enabled again, the list rests until a new OnBeginDrag or other input.
  dragging_ = false;
  velocity = {};
}

void ScrollRect::OnDestroy() {
  Unsubscribe();
}

}  // namespace vk::ui
