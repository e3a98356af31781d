#pragma once

#include "platform/engine/Component.h"

namespace vk::tutorial {

// The hand's pulse: it swells by `size` and back, for as long as it lives.
class tutor_hand : public engine::Component {
 public:
  float size = 0.3f;
  static constexpr float kPulseSeconds = 0.4f;

  void OnFirstFrame() override;
};

}  // namespace vk::tutorial
