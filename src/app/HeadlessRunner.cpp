#include "app/Runner.h"
#include "app/Signals.h"

namespace vk::app {

RunOutcome HeadlessRunner::Run(engine::Engine& engine, const RunPlan& plan) {
  FrameLoop loop(engine, plan.seconds);
  return RunOn(loop, plan);
}

RunOutcome RunOn(FrameLoop& loop, const RunPlan& plan) {
  RunOutcome outcome;
  if (plan.script) outcome.script = plan.script->Run(loop);
  // After the script, --seconds may still ask for more; without a script it is all there is.
  if (outcome.script.status != Script::Status::Failed && (plan.seconds || !plan.script)) {
    while (loop.Step()) {
    }
  }
  outcome.end = loop.Why();
  outcome.signal = StopSignals::Pending();
  outcome.saved = loop.Leave();
  return outcome;
}

}  // namespace vk::app
