/*
 * Catches SIGINT and SIGTERM while a StopSignals lives, keeping the latest signal's number in one
 * file-wide variable that Pending reads.
 */
#include "app/Signals.h"

#include <csignal>

namespace vk::app {
namespace {

volatile std::sig_atomic_t pendingSignal = 0;
struct sigaction previousInt {};
struct sigaction previousTerm {};

void OnStopSignal(int signal) {
  pendingSignal = signal;
}

}  // namespace

StopSignals::StopSignals() {
  pendingSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The earlier handlers are saved here so the destructor can restore them.
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

StopSignals::~StopSignals() {
  pendingSignal = 0;
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

int StopSignals::Pending() {
  return pendingSignal;
}

}  // namespace vk::app
