#include "app/Runner.h"
#include "app/Signals.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/DisplayWork.h"

namespace vk::app {

RunOutcome HeadlessRunner::Run(engine::Engine& engine, const RunPlan& plan) {
  FrameLoop loop(engine, plan.seconds);
  // Without a script nothing looks at the canvas and no finger lands on it: the work whose only
  // outcome is on a screen (layout checks, resting lists, where the tutorial's hand stands)
  // waits, as a run without one may. A script's taps and checks need it done every frame.
  const bool unseen = !plan.script;
  if (unseen) ui::DisplayWork::SetDeferred(true);
  RunOutcome outcome = RunOn(loop, plan);
  if (unseen) ui::DisplayWork::SetDeferred(false);
  return outcome;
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
