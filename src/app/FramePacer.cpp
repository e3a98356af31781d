#include "app/FramePacer.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "platform/render/Renderer.h"

namespace vk::app {

FramePacer::FramePacer(SDL_Window* window, SDL_Renderer* renderer)
    : renderer_(renderer),
      framesPerSecond_(DisplayRate(window)),
      frequency_(SDL_GetPerformanceFrequency()),
      interval_(uint64_t(double(frequency_) / framesPerSecond_)) {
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
  const uint64_t now = SDL_GetPerformanceCounter();
  // A frame that ran late starts the count afresh: catching up would only draw frames in a
  // burst that nobody sees.
  if (due_ == 0 || now > due_ + interval_) due_ = now;
  if (now < due_) {
    const double seconds = double(due_ - now) / double(frequency_);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  due_ += interval_;
}

}  // namespace vk::app
