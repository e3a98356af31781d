#pragma once

namespace vk::app {

// SIGINT and SIGTERM ask the run to stop at the next frame boundary, so the game still leaves as
// a closing app does and saves. The handlers only set a flag; the loop does the rest.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop while the handlers were installed, or 0.
  static int Pending();
};

}  // namespace vk::app
