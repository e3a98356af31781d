#pragma once

#include "platform/engine/Engine.h"

namespace vk::ui {
class Image;
}

namespace vk::core {

// Drains the speed-boost reservoir and turns the earning tick's extra base income on while it
// lasts. The reservoir is not saved: a boost does not outlive the session.
class SpeedBoostStep : public engine::Component {
 public:
  // Seconds of boost left; other features add to it directly. It may end a fraction of a frame
  // below zero.
  static inline float curTimeX2Speed = 0;

  float maxTimeX2Speed = 300;
  ui::Image* sliderSpeed = nullptr;

  void Update() override;

  static void ResetStatics() { curTimeX2Speed = 0; }
};

}  // namespace vk::core
