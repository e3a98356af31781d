#include "app/WindowLoop.h"

#include "platform/log/Log.h"
#include "platform/sdk/Device.h"

namespace vk::app {
namespace {

// How long one sleep of a backgrounded window lasts before it looks at the stop signals again.
constexpr int kBackgroundWaitMs = 250;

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
  // The system clipboard, for what the game copies and what a player pastes.
  sdk::Device::clipboardWriter = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
  sdk::Device::clipboardReader = []() -> std::optional<std::string> {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
  };
}

WindowLoop::~WindowLoop() {
  sdk::Device::clipboardWriter = nullptr;
  sdk::Device::clipboardReader = nullptr;
}

bool WindowLoop::Screenshot(const std::filesystem::path& file, std::string* error) {
  engine::Engine& engine = GetEngine();
  painter_.Draw(engine, engine.screen.width, engine.screen.height);
  return painter_.SaveScreenshot(file, error);
}

void WindowLoop::RunFrame() {
  engine::Engine& engine = GetEngine();
  PollEvents();
  // Closing the window ends the run here; the loop's leaving sends the rest.
  if (engine.QuitRequested()) return;
  if (input_.Minimised() || Paused()) {
    Sleep();
    return;
  }
  const uint64_t counter = clock_.now();
  const double seconds =
      fixedFrame_.value_or(double(counter - lastCounter_) / double(clock_.frequency));
  lastCounter_ = counter;
  FollowWindowSize();
  engine.Step(seconds);
  painter_.Draw(engine, engine.screen.width, engine.screen.height);
  SDL_RenderPresent(renderer_);
  ++framesDrawn_;
  // The moment a player first sees anything: the start benchmark times the process by it.
  if (!drawnOnce_) {
    drawnOnce_ = true;
    log::Info("first frame drawn");
  }
  if (pacer_) {
    pacer_->EndFrame();
    ++wakeUps_;
  }
}

void WindowLoop::Sleep() {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE)
    SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
  ++wakeUps_;
  // The time away is the wall clock's own; counted here only so --seconds and a script's wait
  // see it pass. The first frame back steps one ordinary frame, not the whole absence.
  const uint64_t counter = clock_.now();
  PassAway(engine::SecondsToTicks(double(counter - lastCounter_) / double(clock_.frequency)),
           false);
  lastCounter_ = counter;
}

void WindowLoop::PushPointer(const PointerEvent& event) {
  SDL_Event e{};
  const int x = int(event.x), y = int(event.y);
  switch (event.kind) {
    case PointerEvent::Kind::Move:
      e.type = SDL_MOUSEMOTION;
      e.motion.x = x;
      e.motion.y = y;
      break;
    case PointerEvent::Kind::Down:
    case PointerEvent::Kind::Up:
      e.type = event.kind == PointerEvent::Kind::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = event.kind == PointerEvent::Kind::Down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
      break;
    case PointerEvent::Kind::Wheel:
      e.type = SDL_MOUSEWHEEL;
      e.wheel.y = int(event.wheel);
      e.wheel.preciseY = event.wheel;
      e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      break;
  }
  e.common.timestamp = SDL_GetTicks();
  if (window_) {
    const Uint32 id = SDL_GetWindowID(window_);
    e.motion.windowID = e.type == SDL_MOUSEMOTION ? id : e.motion.windowID;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = id;
    if (e.type == SDL_MOUSEWHEEL) e.wheel.windowID = id;
  }
  SDL_PushEvent(&e);
}

engine::Vector2 WindowLoop::WindowSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {float(width), float(height)};
}

void WindowLoop::PollEvents() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  // A wait that timed out leaves SDL's end-of-poll marker in the queue, and the next poll would
  // stop at it before reading what came in since.
  SDL_FlushEvent(SDL_POLLSENTINEL);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
      painter_.PictureLost();
    // Full screen is the desktop's business, not the game's: the scene never hears the key.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
      if (!event.key.repeat) ToggleFullScreen();
      continue;
    }
    input_.Handle(event, *this, width, height);
  }
}

void WindowLoop::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    log::Warn("full screen: {}", SDL_GetError());
  painter_.PictureLost();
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
