#pragma once

#include "platform/engine/Forward.h"

namespace vk::app {

// One thing the mouse did, in window coordinates (the units of SDL's mouse events, origin at the
// top left). The window gets these from SDL's queue; a headless run gets the same ones from the
// script, so both reach the game through one path.
struct PointerEvent {
  enum class Kind { Move, Down, Up, Wheel };
  Kind kind = Kind::Move;
  float x = 0;
  float y = 0;
  float wheel = 0;  // notches, positive away from the player (SDL's sign)
};

// The left button as the one finger: remembers whether it is down between events.
class PointerState {
 public:
  void Apply(engine::Engine& engine, const PointerEvent& event, int windowWidth, int windowHeight);
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace vk::app
