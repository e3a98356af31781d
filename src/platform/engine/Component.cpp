#include "platform/engine/Component.h"

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"

namespace vk::engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, so in an inactive object the change is only remembered and the
  // engine is not told.
  if (!gameObject || !gameObject->ActiveInHierarchy() || destroyed_) return;
  if (enabled)
    gameObject->GetEngine().ActivateComponent(this);
  else
    gameObject->GetEngine().DeactivateComponent(this, /*stopRoutines=*/false);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject && gameObject->ActiveInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine) {
  return gameObject->GetEngine().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
  gameObject->GetEngine().StopRoutine(id);
}

void Component::StopAllCoroutines() {
  gameObject->GetEngine().StopRoutinesOf(this);
}

bool Component::IsRunning(RoutineId id) const {
  return gameObject->GetEngine().IsRoutineRunning(id);
}

void Component::RegisterInvokable(std::string name, std::function<void()> call) {
  for (auto& [n, f] : invokables_) {
    // Registering a name again replaces its operation, so names stay unique.
    if (n == name) {
      f = std::move(call);
      return;
    }
  }
  invokables_.emplace_back(std::move(name), std::move(call));
}

bool Component::CallInvokable(std::string_view name) {
  for (auto& [n, f] : invokables_) {
    if (n == name) {
      f();
      return true;
    }
  }
  return false;
}

void Component::Invoke(std::string_view name, float delaySeconds) {
  // A repeat of 0 stands for a single call.
  InvokeRepeating(name, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
  bool known = false;
  // Checked when scheduling, so a misspelt name is logged at once and not when the delay ends.
  for (const auto& entry : invokables_) known = known || entry.first == name;
  if (!known) {
    log::Warn("Invoke: {} has no operation named \"{}\"", gameObject ? gameObject->name : "?",
              name);
    return;
  }
  gameObject->GetEngine().ScheduleInvoke(this, std::string(name), delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
  gameObject->GetEngine().CancelInvokes(this, {});
}

void Component::CancelInvoke(std::string_view name) {
  // The overload without a name passes an empty one to cancel everything, so an empty name must
  // not get that far.
  if (name.empty()) return;
  gameObject->GetEngine().CancelInvokes(this, name);
}

bool Component::IsInvoking(std::string_view name) const {
  return gameObject->GetEngine().IsInvoking(this, name);
}

void Routine::promise_type::unhandled_exception() {
  try {
    // The language calls this function inside a handler, so a bare throw raises the routine's
    // exception again to learn its type; both handlers keep it from spreading to whoever resumed
    // the routine.
    throw;
  } catch (const std::exception& e) {
    log::Error("a routine stopped on an exception: {}", e.what());
  } catch (...) {
    log::Error("a routine stopped on an unknown exception");
  }
}

}  // namespace vk::engine
