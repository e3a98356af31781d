#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace vk::guns {

// Lets a finger drag its object around a point, after every other update of the frame.
class CameraOrbit : public engine::Component {
 public:
  bool ignoreGuiFingers = true;  // leave out fingers that went down over a control
  int requiredFingerCount = 0;   // not read: any finger that counts turns the object
  float sensitivity = 0.25f;     // degrees per canvas unit of drag
  float min = 45;                // bounds of the x and y Euler angles, degrees
  float max = 315;
  engine::Vector3 target{};

  void AfterTick() override;

  // The drag of this frame in canvas units from the fingers that count, or zero.
  engine::Vector2 FingerDrag() const;
};

}  // namespace vk::guns
