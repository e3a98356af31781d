/*
 * Runs a state machine whose states have a length and timed events. Tick first tries the
 * transitions, then Advance moves the time of the current state, fires the events it passes and
 * tries the transitions again whenever a pass ends. Play and TryTransitions both switch state
 * through Enter, which bumps generation_. Callbacks may call back into the animator, so the code
 * that runs them compares generation_ afterwards and abandons its work if the state was entered
 * anew.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"

namespace vk::anim {

namespace {
// CurrentState returns a reference, so its empty answer needs storage that outlives the call.
const std::string kNoState;
}

void Animator::AddState(std::string name, float lengthSeconds, bool loop) {
  if (lengthSeconds < 0) {
    log::Warn("Animator: state '{}' has a negative length, using 0", name);
    lengthSeconds = 0;
  }
  // Adding a known name again changes it in place: its events stay and its index, which current_
  // may hold, remains valid.
  if (const int i = IndexOf(name); i >= 0) {
    states_[size_t(i)].length = lengthSeconds;
    states_[size_t(i)].loop = loop;
    return;
  }
  states_.push_back({std::move(name), lengthSeconds, loop, {}});
}

bool Animator::HasState(std::string_view name) const {
  return IndexOf(name) >= 0;
}

void Animator::AddTransition(std::string from, std::string to, Condition condition) {
  AddTransition(std::move(from), std::move(to), std::vector<Condition>{std::move(condition)});
}

void Animator::AddTransition(std::string from, std::string to, std::vector<Condition> conditions) {
  transitions_.push_back({std::move(from), std::move(to), std::move(conditions)});
}

void Animator::AddEvent(std::string_view state, float normalizedTime, std::function<void()> call) {
  const int i = IndexOf(state);
  if (i < 0) {
    log::Warn("Animator: no state '{}' for an animation event", state);
    return;
  }
  auto& events = states_[size_t(i)].events;
  const float t = std::clamp(normalizedTime, 0.0f, 1.0f);
  // Kept in time order so that one long step fires them in the order they were meant.
  const auto at =
      std::upper_bound(events.begin(), events.end(), t,
                       [](float v, const AnimEvent& e) { return v < e.normalizedTime; });
  // upper_bound places an event behind those with an equal time, so two events at 0.5 fire in the
  // order they were added.
  events.insert(at, AnimEvent{t, std::move(call)});
}

void Animator::Play() {
  if (states_.empty()) return;
  if (defaultState.empty()) {
    Enter(0);
    return;
  }
  Play(defaultState);
}

bool Animator::Play(std::string_view state) {
  const int i = IndexOf(state);
  if (i < 0) {
    log::Warn("Animator: no state '{}' to play", state);
    return false;
  }
  Enter(i);
  return true;
}

// The reference points into states_, so copy the name if it must survive a later AddState.
const std::string& Animator::CurrentState() const {
  return HasCurrent() ? states_[size_t(current_)].name : kNoState;
}

// A 2-second loop that is 0.5 s into its fourth pass gives 3 + 0.5 / 2 = 3.25. A zero-length loop
// counts whole passes, and a zero-length state that does not loop reads 0 until Advance finishes
// it, then 1.
float Animator::NormalizedTime() const {
  if (!HasCurrent()) return 0;
  const State& s = states_[size_t(current_)];
  if (!s.loop) {
    if (finished_) return 1;
    return s.length > 0 ? passTime_ / s.length : 0.0f;
  }
  return s.length <= 0 ? float(passes_) : float(passes_) + passTime_ / s.length;
}

// Creates the parameter if needed. The trigger stays set until a transition consumes it or
// ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
  parameters_[std::string(name)].trigger = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto it = parameters_.find(name); it != parameters_.end()) it->second.trigger = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  parameters_[std::string(name)].boolValue = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  parameters_[std::string(name)].intValue = value;
}

void Animator::SetFloat(std::string_view name, float value) {
  parameters_[std::string(name)].floatValue = value;
}

bool Animator::GetBool(std::string_view name) const {
  const auto it = parameters_.find(name);
  return it != parameters_.end() && it->second.boolValue;
}

int Animator::GetInteger(std::string_view name) const {
  const auto it = parameters_.find(name);
  return it == parameters_.end() ? 0 : it->second.intValue;
}

float Animator::GetFloat(std::string_view name) const {
  const auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.floatValue;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const auto it = parameters_.find(name);
  return it != parameters_.end() && it->second.trigger;
}

// Enabling again restarts the default state but keeps the parameters, including triggers still
// set.
void Animator::OnEnable() {
  Play();
}

void Animator::Tick() {
  const engine::Engine& engine = gameObject->GetEngine();
  const float dt =
      updateMode == UpdateMode::UnscaledTime ? engine.UnscaledDeltaTime() : engine.DeltaTime();
  // Passing finished_ lets a state that ended earlier still leave by an OnExit transition whose
  // other conditions come true only now. A state entered here already receives this frame's time
  // below.
  TryTransitions(finished_);
  Advance(dt);
}

void Animator::Advance(float seconds) {
  if (!HasCurrent() || finished_) return;
  const unsigned gen = generation_;
  const size_t index = size_t(current_);
  // A negative speed holds the state still; time does not run backwards.
  float t = passTime_ + std::max(0.0f, seconds * speed);
  while (true) {
    // Re-read each time: a callback may have added states and moved the vector.
    const float length = states_[index].length;
    if (t < length) {
      if (!FireEventsUpTo(t)) return;
      passTime_ = t;
      return;
    }
    // Events at normalized time 1 fire here, before the pass is counted or any transition is
    // tried.
    if (!FireEventsUpTo(length)) return;
    if (!states_[index].loop) {
      passTime_ = length;
      // Set before the transitions are tried, because Enter clears it; set afterwards, it would
      // mark the newly entered state as finished.
      finished_ = true;
      TryTransitions(true);
      return;
    }
    ++passes_;
    passTime_ = 0;
    // The rest of the step carries into the next pass: with length 1, passTime_ 0.75 and a step of
    // 1.5, t starts at 2.25, two passes end and 0.25 remains. If a transition is taken, the
    // remainder is dropped and the new state starts at 0.
    t -= length;
    for (auto& e : states_[index].events) e.fired = false;
    if (TryTransitions(true) || generation_ != gen) return;
    // A zero-length loop makes one pass per step rather than spinning forever.
    if (length <= 0) return;
  }
}

int Animator::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

// Needs a valid index. All fields are reset before onStateEnter runs, so a handler sees the new
// state and may itself call Play.
void Animator::Enter(int index) {
  current_ = index;
  passTime_ = 0;
  passes_ = 0;
  finished_ = false;
  ++generation_;
  for (auto& e : states_[size_t(index)].events) e.fired = false;
  const std::string name = states_[size_t(index)].name;  // a handler may add states
  onStateEnter.Invoke(name);
}

bool Animator::Holds(const Condition& c, bool passEnded) const {
  if (c.kind == ConditionKind::OnExit) return passEnded;
  const auto it = parameters_.find(c.parameter);
  // A parameter that was never set reads as false or 0, so Bool(name, false) and IntEquals(name,
  // 0) hold from the start.
  const Parameter p = it == parameters_.end() ? Parameter{} : it->second;
  switch (c.kind) {
    case ConditionKind::Trigger:
      return p.trigger;
    case ConditionKind::Bool:
      return p.boolValue == c.boolValue;
    case ConditionKind::IntEquals:
      return p.intValue == c.intValue;
    case ConditionKind::FloatGreater:
      return p.floatValue > c.floatValue;
    case ConditionKind::FloatLess:
      return p.floatValue < c.floatValue;
    case ConditionKind::OnExit:
      break;
  }
  return passEnded;
}

bool Animator::TryTransitions(bool passEnded) {
  if (!HasCurrent()) return false;
  const std::string current = CurrentState();
  // "any state" first so that a global trigger (a hit, a reset) wins over a state's own way out.
  for (const bool fromAny : {true, false}) {
    for (size_t i = 0; i < transitions_.size(); ++i) {
      const Transition& tr = transitions_[i];
      if (fromAny != (tr.from == kAnyState)) continue;
      if (!fromAny && tr.from != current) continue;
      const bool byTrigger =
          std::any_of(tr.conditions.begin(), tr.conditions.end(),
                      [](const Condition& c) { return c.kind == ConditionKind::Trigger; });
      // Without a trigger an "any state" transition into the playing state would restart it
      // every frame.
      if (fromAny && tr.to == current && !byTrigger) continue;
      // An empty condition list counts as fulfilled, so such a transition is taken at the first
      // check that reaches it.
      const bool all = std::all_of(tr.conditions.begin(), tr.conditions.end(),
                                   [&](const Condition& c) { return Holds(c, passEnded); });
      if (!all) continue;
      // An unknown target is skipped before any trigger is consumed, so later transitions can
      // still use them.
      const int target = IndexOf(tr.to);
      if (target < 0) {
        log::Warn("Animator: transition from '{}' to unknown state '{}'", tr.from, tr.to);
        continue;
      }
      // Triggers are cleared before Enter so that one set again by an onStateEnter handler is
      // kept. `tr` must not be used after Enter, since a handler may add transitions and move the
      // vector.
      for (const Condition& c : tr.conditions)
        if (c.kind == ConditionKind::Trigger) ResetTrigger(c.parameter);
      Enter(target);
      return true;
    }
  }
  return false;
}

bool Animator::FireEventsUpTo(float seconds) {
  const unsigned gen = generation_;
  const size_t index = size_t(current_);
  for (size_t i = 0; i < states_[index].events.size(); ++i) {
    AnimEvent& e = states_[index].events[i];
    // `seconds` counts from the start of the pass: in a 2-second state an event at 0.25 fires once
    // `seconds` reaches 0.5. The fired flag keeps later steps of the same pass from repeating it.
    if (e.fired || e.normalizedTime * states_[index].length > seconds) continue;
    // Marked before the call, because afterwards `e` may dangle, or the flags may have been
    // cleared by a restart.
    e.fired = true;
    const auto call = e.call;  // the callback may add events and move the vector
    if (call) call();
    // Comparing generations rather than indices also catches a callback that restarts the same
    // state.
    if (generation_ != gen) return false;
  }
  return true;
}

}  // namespace vk::anim
