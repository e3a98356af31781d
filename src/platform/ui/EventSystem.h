#pragma once

#include <cstdint>

#include "platform/engine/Forward.h"
#include "platform/engine/Math.h"

namespace vk::ui {

// Turns the engine's single finger into UI events each frame, before Tick: press, release and
// click to the control under the finger (the nearest Selectable above the touched graphic), and
// drags to the nearest ScrollRect (or the Scrollbar pressed) once the finger has moved past
// dragThreshold. A drag takes the click away from the press it began with, and ends the press.
//
// Inside a scrolling list a touch may be the start of a scroll, so the press reaches the control
// only once the finger has stayed put for pressDelay, or when it lifts without having dragged
// (then the release follows on the next frame, so the control lives through one held frame as
// with any tap). That way scrolling a list of buy buttons never buys anything.
class EventSystem {
 public:
  explicit EventSystem(engine::Engine& engine) : engine_(engine) {}

  // Once per engine; later calls return the same system.
  static EventSystem& Install(engine::Engine& engine);
  static EventSystem* Get(engine::Engine& engine);

  float dragThreshold = 20;  // canvas units
  float pressDelay = 0.1f;   // seconds of real time, for controls inside a scrolling list

  // Whether the finger is over a UI graphic now (the camera orbit ignores such touches).
  bool IsPointerOverUi() const;
  // Whether the finger that is down went down over UI.
  bool PressStartedOverUi() const { return pressing_ && pressOverUi_; }
  bool IsDragging() const { return dragging_; }

  void Process();

 private:
  template <typename T>
  T* Lookup(uint64_t objectId) const;
  void Hover(uint64_t objectId);
  void Wheel(engine::Vector2 position, float notches);
  void Press(engine::Vector2 position, uint64_t underId, bool overUi, uint64_t scrollId,
             bool isScrollbar);
  void DeliverPress();
  void Release(uint64_t underId);
  void Forget();
  void BeginDrag(engine::Vector2 delta);
  void Drag(engine::Vector2 delta);
  void EndDrag();

  engine::Engine& engine_;
  uint64_t pressedId_ = 0;
  uint64_t dragId_ = 0;
  uint64_t hoveredId_ = 0;
  engine::Vector2 pressPosition_{};
  float heldSeconds_ = 0;
  bool pressing_ = false;
  bool pressDelivered_ = false;
  bool dragging_ = false;
  bool dragIsScrollbar_ = false;
  bool clickEligible_ = false;
  bool pressOverUi_ = false;
  // A tap in a list: the press went out on the lift, the release goes out on the next frame.
  bool releasePending_ = false;
  bool releaseOver_ = false;
};

}  // namespace vk::ui
