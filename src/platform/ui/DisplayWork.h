#pragma once

#include "platform/engine/Forward.h"

namespace vk::ui {

// Frame work whose only outcome is on a screen: the layout's change checks (a text or a list of
// children that changed since the last pass), a resting scroll view's clamping and bars, and
// the hover look of the control under a resting finger. A run without a screen may defer it;
// CatchUp then does it at once, before anything reads the canvas (a finger going down), so that
// every control is where a run that did all of it each frame would have put it.
class DisplayWork {
 public:
  static bool Deferred() { return deferred_; }
  static void SetDeferred(bool deferred) { deferred_ = deferred; }
  static void CatchUp(engine::Engine& engine);

  // The hover look alone needs no catching up: the next finger that moves sets it again.
  static bool HoverIgnored() { return hoverIgnored_; }
  static void SetHoverIgnored(bool ignored) { hoverIgnored_ = ignored; }

 private:
  static inline bool deferred_ = false;
  static inline bool hoverIgnored_ = false;
};

}  // namespace vk::ui
