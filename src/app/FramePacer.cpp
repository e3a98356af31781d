#include "app/FramePacer.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "platform/render/Renderer.h"

namespace vk::app {

FramePacer::FramePacer(SDL_Window* window, SDL_Renderer* renderer, PacerClock clock)
    : FramePacer(DisplayRate(window), renderer, std::move(clock)) {}

FramePacer::FramePacer(double framesPerSecond, SDL_Renderer* renderer, PacerClock clock)
    : renderer_(renderer),
      framesPerSecond_(framesPerSecond),
      clock_(std::move(clock)),
      interval_(uint64_t(double(clock_.frequency) / framesPerSecond_)) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  // Where a GPU and a display pace the swap, its queue is the driver's business.
  waitForRenderer_ =
      name == "offscreen" || name == "dummy" || render::Renderer::RasterisesInSoftware(renderer);
}

double FramePacer::DisplayRate(SDL_Window* window) {
  constexpr double kDefault = 60;
  const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
  SDL_DisplayMode mode{};
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return kDefault;
  // Nobody sees more than this, and a driver reporting nonsense must not stall the game.
  return mode.refresh_rate >= 24 && mode.refresh_rate <= 360 ? double(mode.refresh_rate) : kDefault;
}

void FramePacer::EndFrame() {
  if (waitForRenderer_ && renderer_) {
    const SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }
  const uint64_t now = clock_.now();
  // A frame more than a frame late starts the count afresh: catching up would only draw frames
  // in a burst that nobody sees.
  if (!started_ || now > due_ + interval_) due_ = now;
  started_ = true;
  if (now < due_) Sleep(due_ - now);
  due_ += interval_;
}

void FramePacer::Sleep(uint64_t ticks) {
  if (clock_.sleep) {
    clock_.sleep(ticks);
    return;
  }
  std::this_thread::sleep_for(
      std::chrono::duration<double>(double(ticks) / double(clock_.frequency)));
}

}  // namespace vk::app
