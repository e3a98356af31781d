/*
 * Runs a small state machine over the pointer, one step per Process call. Each step raycasts,
 * updates the hover, finishes a release left from the previous frame, and then starts, continues
 * or ends a press. Press records what was touched; from there the touch becomes either a delivered
 * press or a drag, and Release or Forget closes it. Targets are kept as object ids between frames
 * and looked up at each use, so one destroyed in the meantime is simply skipped.
 */
#include "platform/ui/EventSystem.h"

#include <cmath>

#include "platform/ui/DisplayWork.h"
#include "platform/ui/EngineLocal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Raycast.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Selectable.h"

namespace vk::ui {

EventSystem& EventSystem::Install(engine::Engine& engine) {
  return EngineLocal<EventSystem>::Get(engine, engine::Phase::Input,
                                       [](EventSystem& system) { system.Process(); });
}

EventSystem* EventSystem::Get(engine::Engine& engine) {
  return EngineLocal<EventSystem>::Find(engine);
}

template <typename T>
T* EventSystem::Lookup(uint64_t objectId) const {
  // Id 0 stands for no object, which lets callers pass an unset pressedId_, dragId_ or hoveredId_
  // without checking.
  if (objectId == 0) return nullptr;
  auto* obj = engine_.ObjectById(objectId);
  return obj && !obj->IsDestroyed() ? obj->GetComponent<T>() : nullptr;
}

bool EventSystem::IsPointerOverUi() const {
  return RaycastUi(engine_, engine_.input.PointerPosition()) != nullptr;
}

void EventSystem::Hover(uint64_t objectId) {
  if (objectId == hoveredId_) return;
  // The old control is told first, so two controls are not marked hovered at once.
  if (auto* old = Lookup<Selectable>(hoveredId_)) old->SetHovered(false);
  hoveredId_ = objectId;
  if (auto* now = Lookup<Selectable>(hoveredId_)) now->SetHovered(true);
}

void EventSystem::Process() {
  const engine::Input& input = engine_.input;
  // A resting finger only moves the hover look, which waits while display work is deferred.
  if ((DisplayWork::Deferred() || DisplayWork::HoverIgnored()) && !pressing_ && !releasePending_ &&
      !input.PointerDown() && input.WheelDelta() == 0)
    return;
  // No pointer yet (a headless run, a window the mouse never entered): no walk of the whole UI.
  if (!input.PointerSeen() && !pressing_ && !releasePending_ && input.WheelDelta() == 0) return;
  const engine::Vector2 position = input.PointerPosition();
  Graphic* hit = RaycastUi(engine_, position);
  Selectable* under = hit ? hit->gameObject->GetComponentInParent<Selectable>() : nullptr;
  const uint64_t underId = under ? under->gameObject->id : 0;
  Hover(underId);

  // This comes before the PointerDown check because Press overwrites pressedId_: a quick second
  // tap would otherwise lose the first one's release.
  if (releasePending_) {
    if (auto* pressed = Lookup<Selectable>(pressedId_)) pressed->PointerUp(releaseOver_);
    Forget();
  }
  // The wheel is ignored during a press, so it cannot move the list under a held finger.
  if (input.WheelDelta() != 0 && !pressing_) Wheel(position, input.WheelDelta());

  if (input.PointerDown()) {
    const bool isScrollbar = dynamic_cast<Scrollbar*>(under) != nullptr;
    auto* scroll =
        hit && !isScrollbar ? hit->gameObject->GetComponentInParent<ScrollRect>() : nullptr;
    // A press and a lift between two frames is still a whole tap: the lift is read next frame.
    Press(position, underId, hit != nullptr, scroll ? scroll->gameObject->id : 0, isScrollbar);
    return;
  }
  if (!pressing_) return;

  if (input.PointerHeld()) {
    if (dragging_) {
      const engine::Vector2 delta = input.PointerDelta();
      if (delta.x != 0 || delta.y != 0) Drag(delta);
      return;
    }
    const engine::Vector2 moved = position - pressPosition_;
    // The distance is measured from the press point, not per frame, so slow movement adds up: an
    // offset of (12, 16) has length 20 and starts a drag at the default threshold. With dragId_ 0
    // there is nothing to drag and the touch remains a press.
    if (dragId_ != 0 && std::hypot(moved.x, moved.y) >= dragThreshold) {
      BeginDrag(moved);
      return;
    }
    if (!pressDelivered_) {
      // Counting starts on the frame after the press. With 0.04 s frames and the default delay,
      // the total reaches 0.12 on the third held frame and the press is delivered.
      heldSeconds_ += engine_.UnscaledDeltaTime();
      if (heldSeconds_ >= pressDelay) DeliverPress();
    }
    return;
  }
  // Reached when a press is in progress but the pointer is neither newly down nor held.
  Release(underId);
}

void EventSystem::Wheel(engine::Vector2 position, float notches) {
  Graphic* hit = RaycastUi(engine_, position);
  if (!hit) return;
  if (auto* scroll = hit->gameObject->GetComponentInParent<ScrollRect>()) scroll->OnScroll(notches);
}

void EventSystem::Press(engine::Vector2 position, uint64_t underId, bool overUi, uint64_t scrollId,
                        bool isScrollbar) {
  pressing_ = true;
  dragging_ = false;
  clickEligible_ = true;
  pressOverUi_ = overUi;
  pressPosition_ = position;
  pressedId_ = underId;
  heldSeconds_ = 0;
  dragIsScrollbar_ = isScrollbar;
  // A scrollbar is dragged itself; otherwise the drag goes to the enclosing ScrollRect, or to
  // nothing when scrollId is 0.
  dragId_ = isScrollbar ? underId : scrollId;
  pressDelivered_ = false;
  // Outside a list nothing can turn the touch into a scroll: the control hears it at once.
  if (isScrollbar || scrollId == 0) DeliverPress();
}

void EventSystem::DeliverPress() {
  pressDelivered_ = true;
  if (auto* control = Lookup<Selectable>(pressedId_)) control->PointerDown();
}

void EventSystem::Release(uint64_t underId) {
  // A click needs the lift to be over the same control as the press, with no drag in between.
  const bool over = clickEligible_ && underId == pressedId_;
  if (dragging_) EndDrag();
  // The finger lifted before pressDelay ran out. The ids must survive until the next Process call
  // sends PointerUp, so this path clears the flags itself and returns without calling Forget.
  if (!pressDelivered_ && over && pressedId_ != 0) {
    DeliverPress();
    releasePending_ = true;
    releaseOver_ = true;
    pressing_ = false;
    dragging_ = false;
    return;
  }
  if (pressDelivered_)
    if (auto* pressed = Lookup<Selectable>(pressedId_)) pressed->PointerUp(over);
  Forget();
}

void EventSystem::Forget() {
  pressing_ = false;
  dragging_ = false;
  pressDelivered_ = false;
  releasePending_ = false;
  // hoveredId_ is left alone because the hover outlives the touch; the other press fields are set
  // again by Press.
  pressedId_ = dragId_ = 0;
}

void EventSystem::BeginDrag(engine::Vector2 delta) {
  dragging_ = true;
  clickEligible_ = false;
  // The finger is scrolling now, not pressing: whatever the press started (a held purchase) ends.
  if (!dragIsScrollbar_) {
    if (pressDelivered_)
      if (auto* pressed = Lookup<Selectable>(pressedId_)) pressed->PointerUp(false);
    // With these cleared, Release sends no second PointerUp when the scroll ends. A scrollbar drag
    // skips this block, so its control still gets PointerUp(false) on the lift.
    pressDelivered_ = false;
    pressedId_ = 0;
    if (auto* scroll = Lookup<ScrollRect>(dragId_)) scroll->OnBeginDrag();
  }
  // The whole way from the press, so the content stays under the finger.
  Drag(delta);
}

void EventSystem::Drag(engine::Vector2 delta) {
  if (dragIsScrollbar_) {
    if (auto* bar = Lookup<Scrollbar>(dragId_)) bar->OnDrag(delta);
  } else if (auto* scroll = Lookup<ScrollRect>(dragId_)) {
    scroll->OnDrag(delta);
  }
}

void EventSystem::EndDrag() {
  if (dragIsScrollbar_) return;
  if (auto* scroll = Lookup<ScrollRect>(dragId_)) scroll->OnEndDrag();
}

}  // namespace vk::ui
