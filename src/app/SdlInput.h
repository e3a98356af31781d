#pragma once

#include <optional>

#include <SDL.h>

#include "app/FrameLoop.h"
#include "app/Pointer.h"
#include "platform/engine/Input.h"

namespace vk::app {

// The key the game knows for an SDL keycode; none for keys the game has no use for.
std::optional<engine::Key> KeyFromSdl(SDL_Keycode code);

// Turns window events into what a phone would give the game: the left mouse button is the one
// finger, keys go to the keyboard state, and focus, minimising and closing become the
// application events a closing or backgrounded app sends.
class SdlInput {
 public:
  // `windowWidth` × `windowHeight` is the window in the units of mouse events.
  void Handle(const SDL_Event& event, FrameLoop& loop, int windowWidth, int windowHeight);

  bool Minimised() const { return minimised_; }

 private:
  void Pointer(FrameLoop& loop, const PointerEvent& event, int windowWidth, int windowHeight);
  void Window(const SDL_WindowEvent& event, FrameLoop& loop);
  void Focus(FrameLoop& loop, bool hasFocus);
  void Pause(FrameLoop& loop, bool paused);

  PointerState pointer_;
  // The events SDL sends overlap (a minimised window also loses focus); the game hears each
  // change once.
  bool focused_ = true;
  bool paused_ = false;
  bool minimised_ = false;
};

}  // namespace vk::app
