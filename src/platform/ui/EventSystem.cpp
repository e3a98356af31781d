#include "platform/ui/EventSystem.h"

#include <cmath>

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
  if (objectId == 0) return nullptr;
  auto* obj = engine_.ObjectById(objectId);
  return obj && !obj->IsDestroyed() ? obj->GetComponent<T>() : nullptr;
}

bool EventSystem::IsPointerOverUi() const {
  return RaycastUi(engine_, engine_.input.PointerPosition()) != nullptr;
}

void EventSystem::Hover(uint64_t objectId) {
  if (objectId == hoveredId_) return;
  if (auto* old = Lookup<Selectable>(hoveredId_)) old->SetHovered(false);
  hoveredId_ = objectId;
  if (auto* now = Lookup<Selectable>(hoveredId_)) now->SetHovered(true);
}

void EventSystem::Process() {
  const engine::Input& input = engine_.input;
  const engine::Vector2 position = input.PointerPosition();
  Graphic* hit = RaycastUi(engine_, position);
  Selectable* under = hit ? hit->gameObject->GetComponentInParent<Selectable>() : nullptr;
  Hover(under ? under->gameObject->id : 0);

  if (input.PointerDown()) {
    pressing_ = true;
    dragging_ = false;
    clickEligible_ = true;
    pressOverUi_ = hit != nullptr;
    pressPosition_ = position;
    pressedId_ = under ? under->gameObject->id : 0;
    dragIsScrollbar_ = dynamic_cast<Scrollbar*>(under) != nullptr;
    auto* scroll =
        hit && !dragIsScrollbar_ ? hit->gameObject->GetComponentInParent<ScrollRect>() : nullptr;
    dragId_ = dragIsScrollbar_ ? pressedId_ : (scroll ? scroll->gameObject->id : 0);
    if (under) under->PointerDown();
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
    if (dragId_ != 0 && std::hypot(moved.x, moved.y) >= dragThreshold) BeginDrag(moved);
    return;
  }

  if (auto* pressed = Lookup<Selectable>(pressedId_))
    pressed->PointerUp(clickEligible_ && under == pressed);
  if (dragging_) EndDrag();
  pressing_ = false;
  dragging_ = false;
  pressedId_ = dragId_ = 0;
}

void EventSystem::BeginDrag(engine::Vector2 delta) {
  dragging_ = true;
  clickEligible_ = false;
  if (!dragIsScrollbar_)
    if (auto* scroll = Lookup<ScrollRect>(dragId_)) scroll->OnBeginDrag();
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
