#pragma once

#include <cstdint>
#include <functional>

#include <SDL.h>

namespace vk::app {

// The time a FramePacer goes by and how it waits; SDL's counter and a thread sleep unless a
// test brings its own.
struct PacerClock {
  std::function<uint64_t()> now = [] { return SDL_GetPerformanceCounter(); };
  uint64_t frequency = SDL_GetPerformanceFrequency();
  std::function<void(uint64_t ticks)> sleep;  // empty: the thread sleeps
};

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
  FramePacer(SDL_Window* window, SDL_Renderer* renderer, PacerClock clock = {});
  // For a given rate, without a window to ask.
  FramePacer(double framesPerSecond, SDL_Renderer* renderer, PacerClock clock);

  void EndFrame();
  double FramesPerSecond() const { return framesPerSecond_; }
  // The display's refresh rate, or 60 when it has none (offscreen) or does not say.
  static double DisplayRate(SDL_Window* window);

 private:
  void Sleep(uint64_t ticks);

  SDL_Renderer* renderer_;
  double framesPerSecond_;
  bool waitForRenderer_;
  PacerClock clock_;
  uint64_t interval_;
  uint64_t due_ = 0;
  bool started_ = false;
};

}  // namespace vk::app
