#include "app/WindowLoop.h"

namespace vk::app {
namespace {

// A minimised window has nothing to show and vsync no longer paces it; waiting for its events
// this long keeps the game ticking without spinning a core.
constexpr int kMinimisedWaitMs = 100;

}  // namespace

WindowLoop::WindowLoop(engine::Engine& engine, std::optional<double> limitSeconds,
                       SDL_Window* window, SDL_Renderer* renderer, FramePainter& painter,
                       FrameClock clock)
    : FrameLoop(engine, limitSeconds),
      window_(window),
      renderer_(renderer),
      painter_(painter),
      clock_(std::move(clock)),
      lastCounter_(clock_.now()) {
  FollowWindowSize();
}

bool WindowLoop::Screenshot(const std::filesystem::path& file, std::string* error) {
  engine::Engine& engine = GetEngine();
  painter_.Draw(engine, engine.screen.width, engine.screen.height);
  return painter_.SaveScreenshot(file, error);
}

void WindowLoop::RunFrame() {
  engine::Engine& engine = GetEngine();
  if (input_.Minimised()) SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
  PollEvents();
  // Closing the window ends the run here; the loop's leaving sends the rest.
  if (engine.QuitRequested()) return;
  const uint64_t counter = clock_.now();
  const double seconds = double(counter - lastCounter_) / double(clock_.frequency);
  lastCounter_ = counter;
  FollowWindowSize();
  engine.Step(seconds);
  painter_.Draw(engine, engine.screen.width, engine.screen.height);
  SDL_RenderPresent(renderer_);
}

void WindowLoop::PollEvents() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  SDL_Event event;
  while (SDL_PollEvent(&event)) input_.Handle(event, *this, width, height);
}

void WindowLoop::FollowWindowSize() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
    return;
  engine::Engine& engine = GetEngine();
  engine.screen.width = width;
  engine.screen.height = height;
}

}  // namespace vk::app
