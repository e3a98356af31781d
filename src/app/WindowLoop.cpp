#include "app/WindowLoop.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/sdk/Device.h"
#include "platform/tween/Tween.h"
#include "scenes/Scenes.h"

namespace vk::app {
namespace {

// How long one sleep of a backgrounded window lasts before it looks at the stop signals again.
constexpr int kBackgroundWaitMs = 250;
// A still wait that overran this far beyond what it asked for (the machine was suspended, the
// process stopped) plays no more of it than a stalled frame would.
constexpr double kLongestStallSeconds = 1.0 / 3.0;
// The game's cycles fall due a few milliseconds apart; a still loop wakes once for those this
// close together, each shown at most this late (its game time is exact all the same).
constexpr double kGatherSeconds = 0.1;

int PostOnEvent(void* signal, SDL_Event* /*event*/) {
  SDL_SemPost(static_cast<SDL_sem*>(signal));
  return 1;
}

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
  sdk::Device::clipboardWriter = [](const std::string& text) {
    SDL_SetClipboardText(text.c_str());
  };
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
  if (queueWatched_) SDL_DelEventWatch(PostOnEvent, queueSignal_);
  if (queueSignal_) SDL_DestroySemaphore(queueSignal_);
}

bool WindowLoop::Screenshot(const std::filesystem::path& file, std::string* error) {
  engine::Engine& engine = GetEngine();
  painter_.Draw(engine, engine.screen.width, engine.screen.height);
  return painter_.SaveScreenshot(file, error);
}

void WindowLoop::RunFrame() {
  engine::Engine& engine = GetEngine();
  const int events = PollEvents();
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
  const bool changed = painter_.LastDrawChanged();
  // A frame like the last one leaves the window's picture as it is; any event (an expose among
  // them) shows it again.
  if (!sleepWhenStill_ || changed || events > 0) {
    painter_.Present(renderer_);
    ++framesDrawn_;
  }
  // The moment a player first sees anything: the start benchmark times the process by it.
  if (!drawnOnce_) {
    drawnOnce_ = true;
    log::Info("first frame drawn");
  }
  // Objects made or gone in the frame: a scene being built (the loader's, one part a frame) or
  // torn down, which may not show in every frame's picture but wants the next frame at once.
  const bool building = engine.ObjectCount() != objectsSeen_;
  objectsSeen_ = engine.ObjectCount();
  if (!pacer_) return;
  // The loader builds the game one part a frame: held to the display's rate, those frames would
  // sleep through most of the start.
  if (building && engine.GetScene(scenes::kLoaderScene)) return;
  if (sleepWhenStill_ && !changed && events == 0 && !building && !Moving()) {
    WaitForChange();
    return;
  }
  pacer_->EndFrame();
  ++wakeUps_;
}

void WindowLoop::SleepWhenStill(bool on, EventWait wait) {
  sleepWhenStill_ = on;
  eventWait_ = std::move(wait);
  tween::SetPacing(GetEngine(), on);
}

bool WindowLoop::Moving() const {
  const engine::Engine& engine = GetEngine();
  return tween::NeedsEveryFrame() || engine.input.TouchCount() > 0 || engine.WantsNextFrame();
}

void WindowLoop::WaitForChange() {
  engine::Engine& engine = GetEngine();
  // The stop signals only set a flag, so a still loop looks at them as often as a backgrounded
  // one does.
  int64_t ticks = engine::SecondsToTicks(kBackgroundWaitMs / 1000.0);
  if (const std::optional<int64_t> next =
          engine.TicksToNextTimedChange(engine::SecondsToTicks(kGatherSeconds)))
    ticks = std::min(ticks, *next);
  if (const std::optional<int64_t> step = tween::TicksToNextStep()) ticks = std::min(ticks, *step);
  // Rounded up, so the wait ends with its change due rather than a hair before it.
  const int waitMs = int((ticks * 1000 + engine::kTicksPerSecond - 1) / engine::kTicksPerSecond);
  // Something due within a frame is as good as an animation: the pacer's own wait is the one.
  if (fixedFrame_ || double(waitMs) < 1000.0 / pacer_->FramesPerSecond()) {
    pacer_->EndFrame();
    ++wakeUps_;
    return;
  }
  WaitForEvent(waitMs);
  ++wakeUps_;
  const uint64_t counter = clock_.now();
  const double waited = std::min(double(counter - lastCounter_) / double(clock_.frequency),
                                 waitMs / 1000.0 + kLongestStallSeconds);
  lastCounter_ = counter;
  // The time slept is played now, before the events that ended it, which came at its end.
  const int64_t total = engine::SecondsToTicks(waited);
  const int64_t frameTicks = engine::SecondsToTicks(kFrameSeconds);
  const int64_t frames = std::max<int64_t>(1, (total + frameTicks - 1) / frameTicks);
  for (int64_t i = 0; i < frames && !engine.QuitRequested(); ++i)
    engine.Step(engine::TicksToSeconds(total * (i + 1) / frames - total * i / frames));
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

void WindowLoop::WaitForEvent(int milliseconds) {
  if (eventWait_) {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) eventWait_(milliseconds);
    return;
  }
  // Where the video driver cannot wait for its input (offscreen, dummy), SDL's wait polls the
  // queue every millisecond: a thousand wake-ups a second for a loop that wants none. There the
  // only events are those pushed into the queue, and a watch on it wakes the loop at once.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE)
      SDL_WaitEventTimeout(nullptr, milliseconds);
    return;
  }
  if (!queueSignal_) queueSignal_ = SDL_CreateSemaphore(0);
  if (!queueSignal_) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
    return;
  }
  if (!queueWatched_) {
    SDL_AddEventWatch(PostOnEvent, queueSignal_);
    queueWatched_ = true;
  }
  // What was posted for events already read must not cut this wait short.
  while (SDL_SemTryWait(queueSignal_) == 0) {
  }
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE)
    SDL_SemWaitTimeout(queueSignal_, Uint32(milliseconds));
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

int WindowLoop::PollEvents() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  // A wait that timed out leaves SDL's end-of-poll marker in the queue, and the next poll would
  // stop at it before reading what came in since.
  SDL_FlushEvent(SDL_POLLSENTINEL);
  SDL_Event event;
  int count = 0;
  while (SDL_PollEvent(&event)) {
    ++count;
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
      painter_.PictureLost();
    // Full screen is the desktop's business, not the game's: the scene never hears the key.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
      if (!event.key.repeat) ToggleFullScreen();
      continue;
    }
    input_.Handle(event, *this, width, height);
  }
  return count;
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
