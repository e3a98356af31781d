#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <SDL.h>

#include "app/FrameLoop.h"
#include "app/FramePacer.h"
#include "app/SdlInput.h"

namespace vk::app {

// What the window draws a frame with: the renderer in the program, a stand-in in tests.
class FramePainter {
 public:
  virtual ~FramePainter() = default;
  virtual void Draw(engine::Engine& engine, int pixelWidth, int pixelHeight) = 0;
  // The frame last drawn, as a PNG.
  virtual bool SaveScreenshot(const std::filesystem::path& png, std::string* error) = 0;
  // The renderer lost the textures it drew into (a reset device): the next frame is drawn whole.
  virtual void PictureLost() {}
  // Whether the last Draw changed the picture; a painter that cannot tell says it did.
  virtual bool LastDrawChanged() const { return true; }
  // Shows the last Draw in the window.
  virtual void Present(SDL_Renderer* renderer) { SDL_RenderPresent(renderer); }
};

// A performance counter and its ticks per second; SDL's unless a test brings its own.
struct FrameClock {
  std::function<uint64_t()> now = [] { return SDL_GetPerformanceCounter(); };
  uint64_t frequency = SDL_GetPerformanceFrequency();
};

// The frames of a window run: the window's events, one engine step of the real time since the
// last frame, the drawing, and the wait for the display that vsync brings.
class WindowLoop : public FrameLoop {
 public:
  WindowLoop(engine::Engine& engine, std::optional<double> limitSeconds, SDL_Window* window,
             SDL_Renderer* renderer, FramePainter& painter, FrameClock clock = {});
  // The loop lends the game the system clipboard for as long as it runs.
  ~WindowLoop() override;

  // Draws the current state again, so the picture is the frame the script stands at.
  bool Screenshot(const std::filesystem::path& file, std::string* error) override;
  // Into SDL's event queue, read at the start of the next frame with the player's own events.
  void PushPointer(const PointerEvent& event) override;
  engine::Vector2 WindowSize() const override;
  SDL_Renderer* Target() const { return renderer_; }
  // Every frame steps exactly this much game time, whatever the wall clock says: for a benchmark
  // that runs frames back to back yet wants them to play as paced ones do (once-a-second events
  // as often per frame as in play). None: the wall clock's time, as a player gets.
  void FixFrameTime(std::optional<double> seconds) { fixedFrame_ = seconds; }
  // For the benchmarks: frames drawn and shown, and the times the loop came back from a sleep
  // (a pacer's, an idle or a backgrounded wait) to look at its events.
  int64_t FramesDrawn() const { return framesDrawn_; }
  int64_t WakeUps() const { return wakeUps_; }
  // Frames held to the display's rate (app/FramePacer.h); off for a loop on a test's clock.
  void PaceFrames(bool on) {
    if (on)
      pacer_.emplace(window_, renderer_);
    else
      pacer_.reset();
  }
  // The same, on a test's clock and sleep.
  void PaceFrames(PacerClock clock) { pacer_.emplace(window_, renderer_, std::move(clock)); }
  // How a still loop waits for its next event, at most this long; SDL's wait unless a test
  // brings its own (which moves its clock).
  using EventWait = std::function<void(int milliseconds)>;
  // A paced loop whose last frame changed nothing on screen, with no input, tween, finger down
  // or object made or destroyed, shows nothing new and sleeps until the engine's next timed change
  // or the next event, instead of drawing at the display's rate. Off, every frame is shown (a
  // script's frames are its own to count). Slow tweens that allow it then show in their steps only
  // (tween::SetPacing).
  void SleepWhenStill(bool on, EventWait wait = {});

 protected:
  void RunFrame() override;

 private:
  // The window's events into the game; how many there were.
  int PollEvents();
  // Whether something is under way that the picture of one frame cannot show: a tween that moves
  // every frame (it may still be in its delay), a finger on the glass, a routine working a frame
  // at a time. A paced tween's next step is a timed change instead.
  bool Moving() const;
  // The sleep of a still loop, and the game time it stands for, played at once in frames of a
  // paced length, so routines, timers and fixed steps see the frames a drawing loop gives them.
  void WaitForChange();
  void WaitForEvent(int milliseconds);
  // Minimised (or paused by a script), a phone app is in the background: no game time passes
  // and nothing is drawn, and the process sleeps until the window's next event.
  void Sleep();
  void FollowWindowSize();
  void ToggleFullScreen();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  FramePainter& painter_;
  FrameClock clock_;
  uint64_t lastCounter_;
  SdlInput input_;
  std::optional<FramePacer> pacer_;
  std::optional<double> fixedFrame_;
  bool drawnOnce_ = false;
  bool sleepWhenStill_ = false;
  EventWait eventWait_;
  // Where SDL's own wait would poll (see WaitForEvent): posted by a watch on the event queue.
  SDL_sem* queueSignal_ = nullptr;
  bool queueWatched_ = false;
  size_t objectsSeen_ = 0;
  int64_t framesDrawn_ = 0;
  int64_t wakeUps_ = 0;
};

}  // namespace vk::app
