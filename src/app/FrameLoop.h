#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Pointer.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Forward.h"
#include "platform/engine/Math.h"

namespace vk::app {

// The frames of one run, as the runner and the automation script share them: fixed 1/60 s
// steps, the limits that end the run, and the application events a closing app sends.
class FrameLoop {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  enum class End { None, Quit, TimeUp, Signal };

  // `limitSeconds` counts frame time from now; none runs until quit or a stop signal.
  explicit FrameLoop(engine::Engine& engine, std::optional<double> limitSeconds = std::nullopt);
  virtual ~FrameLoop() = default;
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  engine::Engine& GetEngine() const { return engine_; }

  // One frame, unless the run is over; then false and nothing happens.
  bool Step();
  bool Over() const { return Why() != End::None; }
  // Quit wins over the other reasons: it is what the game asked for.
  End Why() const;
  bool HasLimit() const { return limitTicks_.has_value(); }
  // Time since the loop began: frame time, plus the time spent paused (away from the game).
  double ElapsedSeconds() const { return engine::TicksToSeconds(RunTicks()); }
  int64_t RunTicks() const;

  // The mouse, in window coordinates. Headless, the events reach the input at the start of the
  // next frame; a window puts them into SDL's own queue, so they take the player's way in.
  virtual void PushPointer(const PointerEvent& event);
  // The window's size in the units of its mouse events; headless, the phone-shaped screen.
  virtual engine::Vector2 WindowSize() const;
  bool Paused() const { return paused_; }

  // The application events, remembered so that leaving does not send them twice.
  void SendPause(bool paused);
  void SendFocus(bool hasFocus);

  // What a closing app does: pause, lose focus, quit, then save the preferences and checkpoint
  // them. False when the save failed (the store has logged why).
  bool Leave();

  // A picture of the current frame. Only a loop that draws can; the others say so.
  virtual bool Screenshot(const std::filesystem::path& file, std::string* error);

 protected:
  // Headless: the queued pointer events, then one engine step. While paused no game frame
  // runs: the frame's time passes away from the game, on the wall clock too. A drawing loop adds
  // its events, drawing and pacing.
  virtual void RunFrame();
  // Time that passed while the app was paused; `moveWallClock` when nothing else moves it.
  void PassAway(int64_t ticks, bool moveWallClock);

 private:
  engine::Engine& engine_;
  int64_t startTicks_;
  std::optional<int64_t> limitTicks_;
  std::vector<PointerEvent> pointerQueue_;
  PointerState pointer_;
  int64_t awayTicks_ = 0;
  int64_t awayMillisMoved_ = 0;
  bool paused_ = false;
  bool focused_ = true;
  bool quitSent_ = false;
};

}  // namespace vk::app
