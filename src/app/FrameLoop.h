#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"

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
  // Frame time since the loop began.
  double ElapsedSeconds() const;

  // The application events, remembered so that leaving does not send them twice.
  void SendPause(bool paused);
  void SendFocus(bool hasFocus);

  // What a closing app does: pause, lose focus, quit, then save the preferences and checkpoint
  // them. False when the save failed (the store has logged why).
  bool Leave();

  // A picture of the current frame. Only a loop that draws can; the others say so.
  virtual bool Screenshot(const std::filesystem::path& file, std::string* error);

 protected:
  // Headless: one engine step. A drawing loop adds its events, drawing and pacing.
  virtual void RunFrame();

 private:
  engine::Engine& engine_;
  int64_t startTicks_;
  std::optional<int64_t> limitTicks_;
  bool paused_ = false;
  bool focused_ = true;
  bool quitSent_ = false;
};

}  // namespace vk::app
