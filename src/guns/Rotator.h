#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace vk::guns {

// Turns the gun models slowly about their own up axis while the full view is shown.
class Rotator : public engine::Component {
 public:
  float speedRotate = 0;  // degrees per second
  // Kept from the swipe-to-turn version of the showcase; nothing reads them.
  bool touch = false;
  engine::Vector2 touchPosition{};
  engine::Quaternion rotateY{};
  float rotateSpeedSwipe = 0.1f;

  void Tick() override;
};

}  // namespace vk::guns
