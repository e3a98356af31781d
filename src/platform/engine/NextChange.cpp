/*
 * Works out how long the engine can wait before something timed falls due, and whether a routine
 * needs the very next frame anyway. One walk over routines, invokes and queued destroys serves
 * both passes of the deadline search.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/EngineCore.h"

namespace vk::engine {

template <typename F>
void Engine::ForEachTimedChange(F&& at) const {
  // A scaled deadline comes in real time at the scale's pace; a stopped clock never brings it.
  const auto scaledAt = [&](int64_t deadline) {
    if (timeScale_ <= 0) return;
    // Rounded up so the deadline has passed on arrival: 100 scaled ticks at scale 3 give 34 real
    // ones.
    at(int64_t(std::ceil(double(deadline - scaledTicks_) / double(timeScale_))));
  };
  for (const RoutineSlot& slot : routines_) {
    if (!slot.handle || slot.stopped || slot.running) continue;
    const WaitKind kind = slot.handle.promise().wait;
    if (kind == WaitKind::Scaled)
      scaledAt(slot.deadline);
    else if (kind == WaitKind::Realtime)
      at(slot.deadline - realTicks_);
  }
  for (const InvokeSlot& invoke : invokes_)
    if (!invoke.cancelled) scaledAt(invoke.due);
  for (const PendingDestroy& destroy : destroyQueue_) scaledAt(destroy.due);
}

// Nullopt when no deadline can come. Otherwise changes close behind the first share one wake-up:
// with changes at 10, 13 and 20 and a gather of 5, the answer is 13.
std::optional<int64_t> Engine::TicksToNextTimedChange(int64_t gatherTicks) const {
  std::optional<int64_t> first;
  ForEachTimedChange([&first](int64_t ticks) {
    // An overdue change counts as due now.
    ticks = std::max<int64_t>(0, ticks);
    first = first ? std::min(*first, ticks) : ticks;
  });
  if (!first || gatherTicks <= 0) return first;
  int64_t last = *first;
  ForEachTimedChange([&](int64_t ticks) {
    if (ticks <= *first + gatherTicks) last = std::max(last, ticks);
  });
  return last;
}

bool Engine::WantsNextFrame() const {
  for (const RoutineSlot& slot : routines_) {
    if (!slot.handle || slot.stopped || slot.running) continue;
    const WaitKind kind = slot.handle.promise().wait;
    if (kind == WaitKind::NextFrame || kind == WaitKind::EndOfFrame) return true;
  }
  return false;
}

}  // namespace vk::engine
