#pragma once

#include <cstdint>

#include <SDL.h>

namespace vk::app {

// Keeps a window to the display's frame rate where vsync does not: on the offscreen driver, on
// a compositor that ignores the swap interval, on a software GL. Without it the loop draws as
// fast as it can, burns several cores, and a GL that queues its work (Mesa's llvmpipe) piles up
// frames it has not drawn yet until the process holds gigabytes.
//
// After each present the pacer waits for the renderer to finish the frame where nothing else
// would (a one-pixel readback cannot be queued), then sleeps until the next frame is due. Under
// a working vsync the present has already waited and the pacer finds nothing left to sleep.
class FramePacer {
 public:
  FramePacer(SDL_Window* window, SDL_Renderer* renderer);

  void EndFrame();
  double FramesPerSecond() const { return framesPerSecond_; }
  // The display's refresh rate, or 60 when it has none (offscreen) or does not say.
  static double DisplayRate(SDL_Window* window);

 private:
  SDL_Renderer* renderer_;
  double framesPerSecond_;
  bool waitForRenderer_;
  uint64_t frequency_;
  uint64_t interval_;
  uint64_t due_ = 0;
};

}  // namespace vk::app
