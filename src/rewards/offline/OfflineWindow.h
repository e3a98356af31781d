#pragma once

#include "platform/engine/GameObject.h"

namespace vk::rewards {

class OfflineEarnings;

// Builds the offline window under `canvas` (its backdrop first, so it lies behind), closed at
// scale 0, wires every field of `offline` to it and its buttons to the collect operations.
// Returns the window.
engine::GameObject* BuildOfflineWindow(engine::Transform* canvas, OfflineEarnings* offline);

}  // namespace vk::rewards
