#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/FrameLoop.h"
#include "app/Script.h"

namespace vk::app {

struct RunPlan {
  const Script* script = nullptr;
  // Total frame time of the run. None: until the script ends, or (without one) until quit.
  std::optional<double> seconds;
  // Where a window keeps its place between runs (empty: nowhere).
  std::filesystem::path windowPlaceFile;
};

struct RunOutcome {
  FrameLoop::End end = FrameLoop::End::None;  // None: the script ended and nothing else did
  Script::Result script;                      // when there was a script
  int signal = 0;                             // when a signal stopped the run
  bool saved = true;                          // the preferences were written when leaving
};

// Runs the loaded scene until the plan is over, then leaves as a closing app does.
class Runner {
 public:
  virtual ~Runner() = default;
  virtual RunOutcome Run(engine::Engine& engine, const RunPlan& plan) = 0;
  // A failure that stops the start, shown where the player looks: a game started from a menu
  // has no terminal. stderr has it already.
  virtual void ShowError(const std::string& /*text*/) {}
};

// Fixed 1/60 s frames as fast as the processor allows, nothing drawn.
class HeadlessRunner : public Runner {
 public:
  RunOutcome Run(engine::Engine& engine, const RunPlan& plan) override;
};

// The window: nullptr and *error when this build has no window backend.
std::unique_ptr<Runner> MakeWindowRunner(std::string* error);

// The plan on a loop of either kind: the script, then any --seconds left, then leaving.
RunOutcome RunOn(FrameLoop& loop, const RunPlan& plan);

}  // namespace vk::app
