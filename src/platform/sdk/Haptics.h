#pragma once

#include "platform/engine/Event.h"

// The device's haptic feedback. There is no motor on a desktop: impulses are counted, and the
// window listens to onImpulse to nudge the screen instead.
namespace vk::sdk {

enum class ImpulseKind { Light, Selection };

class Haptics {
 public:
  // While off, every impulse request does nothing: not counted, not raised.
  static void SetEnabled(bool enabled) { enabled_ = enabled; }
  static bool IsEnabled() { return enabled_; }

  static void LightImpulse() { Impulse(ImpulseKind::Light); }
  static void SelectionImpulse() { Impulse(ImpulseKind::Selection); }

  // Impulses felt since the last reset.
  static int LightCount() { return lightCount_; }
  static int SelectionCount() { return selectionCount_; }
  static int Count(ImpulseKind kind);

  // Raised for each impulse felt.
  static inline engine::Event<ImpulseKind> onImpulse;

  // On, counters at zero. The handlers of onImpulse stay: the window's nudge outlives scenes.
  static void ResetStatics();

 private:
  static void Impulse(ImpulseKind kind);

  static inline bool enabled_ = true;
  static inline int lightCount_ = 0;
  static inline int selectionCount_ = 0;
};

}  // namespace vk::sdk
