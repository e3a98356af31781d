/*
 * Keeps one counter for each impulse kind and raises it before onImpulse, so a handler reads a
 * count including its own impulse.
 */
#include "platform/sdk/Haptics.h"

namespace vk::sdk {

int Haptics::Count(ImpulseKind kind) {
  return kind == ImpulseKind::Light ? lightCount_ : selectionCount_;
}

void Haptics::ResetStatics() {
  enabled_ = true;
  lightCount_ = 0;
  selectionCount_ = 0;
}

void Haptics::Impulse(ImpulseKind kind) {
  if (!enabled_) return;
  if (kind == ImpulseKind::Light)
    ++lightCount_;
  else
    ++selectionCount_;
  onImpulse.Invoke(kind);
}

}  // namespace vk::sdk
