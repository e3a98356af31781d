/*
 * Drives the engine one fixed frame at a time and decides when the run ends. Step checks the end
 * conditions first, then RunFrame feeds the queued pointer events in and either steps the engine
 * or, while paused, only lets time pass. The pause, focus and quit flags record what was already
 * sent, so Leave can complete the closing sequence from any state.
 */
#include "app/FrameLoop.h"

#include "app/Signals.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"

namespace vk::app {

FrameLoop::FrameLoop(engine::Engine& engine, std::optional<double> limitSeconds)
    : engine_(engine), startTicks_(engine.RealTicks()) {
  if (limitSeconds) limitTicks_ = engine::SecondsToTicks(*limitSeconds);
}

bool FrameLoop::Step() {
  if (Over()) return false;
  RunFrame();
  return true;
}

FrameLoop::End FrameLoop::Why() const {
  if (engine_.QuitRequested()) return End::Quit;
  if (StopSignals::Pending() != 0) return End::Signal;
  if (limitTicks_ && RunTicks() >= *limitTicks_) return End::TimeUp;
  return End::None;
}

int64_t FrameLoop::RunTicks() const {
  // The engine does not step while paused, so the away time is added to keep a time limit running.
  return engine_.RealTicks() - startTicks_ + awayTicks_;
}

void FrameLoop::PushPointer(const PointerEvent& event) {
  pointerQueue_.push_back(event);
}

engine::Vector2 FrameLoop::WindowSize() const {
  return {float(engine_.screen.width), float(engine_.screen.height)};
}

void FrameLoop::PassAway(int64_t ticks, bool moveWallClock) {
  awayTicks_ += ticks;
  if (!moveWallClock) return;
  // Whole milliseconds, so thousands of paused frames add up to the time they stand for.
  const int64_t millis = awayTicks_ * 1000 / engine::kTicksPerSecond;
  // Advances by the difference between running totals, so fractions are not lost: frames of about
  // 16.67 ms give totals of 16 and 33, hence steps of 16 and 17.
  engine_.wallClock.Advance(double(millis - awayMillisMoved_) / 1000.0);
  awayMillisMoved_ = millis;
}

void FrameLoop::SendPause(bool paused) {
  paused_ = paused;
  engine_.SendPause(paused);
}

void FrameLoop::SendFocus(bool hasFocus) {
  focused_ = hasFocus;
  engine_.SendFocus(hasFocus);
}

bool FrameLoop::Leave() {
  if (!paused_) SendPause(true);
  if (focused_) SendFocus(false);
  if (!quitSent_) {
    quitSent_ = true;
    engine_.SendQuit();
  }
  // Saving comes after the events, so whatever their handlers change in the store is included. A
  // second call sends no events again but still saves.
  prefs::Store& store = prefs::Prefs::Current();
  const bool saved = store.Save().ok();
  store.Checkpoint();
  return saved;
}

bool FrameLoop::Screenshot(const std::filesystem::path& /*file*/, std::string* error) {
  *error = "screenshots need a window (run without --headless)";
  return false;
}

void FrameLoop::RunFrame() {
  for (const PointerEvent& event : pointerQueue_)
    pointer_.Apply(engine_, event, engine_.screen.width, engine_.screen.height);
  // Emptied even when paused, so old events do not pile up and replay on resuming.
  pointerQueue_.clear();
  if (paused_) {
    PassAway(engine::SecondsToTicks(kFrameSeconds), true);
    return;
  }
  engine_.Step(kFrameSeconds);
}

}  // namespace vk::app
