#include "app/FrameLoop.h"

#include "app/Signals.h"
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
  if (limitTicks_ && engine_.RealTicks() - startTicks_ >= *limitTicks_) return End::TimeUp;
  return End::None;
}

double FrameLoop::ElapsedSeconds() const {
  return engine::TicksToSeconds(engine_.RealTicks() - startTicks_);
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
  prefs::Store& store = prefs::Prefs::Current();
  const bool saved = store.Save();
  store.Checkpoint();
  return saved;
}

bool FrameLoop::Screenshot(const std::filesystem::path& /*file*/, std::string* error) {
  *error = "no renderer in this build";
  return false;
}

void FrameLoop::RunFrame() {
  engine_.Step(kFrameSeconds);
}

}  // namespace vk::app
