#pragma once

#include "platform/engine/Event.h"

// The device's haptic feedback. There is no motor on a desktop: impulses are counted and raised,
// and nothing is felt.
namespace vk::sdk {

enum class ImpulseKind { Light, Selection };

class Haptics {
 public:
  // Whether the device has a motor to feel impulses with: a desktop has none, so the settings
  // offer no switch for it. A device, not a scene, so ResetStatics leaves it (a test standing for
  // a phone says it has one).
  static bool HasMotor() { return hasMotor_; }
  static void SetHasMotor(bool hasMotor) { hasMotor_ = hasMotor; }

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

  static inline bool hasMotor_ = false;
  static inline bool enabled_ = true;
  static inline int lightCount_ = 0;
  static inline int selectionCount_ = 0;
};

}  // namespace vk::sdk
