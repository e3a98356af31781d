#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace vk::anim {

// The source state name that matches whatever state is playing.
inline constexpr std::string_view kAnyState = "any state";

enum class UpdateMode { Normal, UnscaledTime };

enum class ConditionKind { Trigger, Bool, IntEquals, FloatGreater, FloatLess, OnExit };

// One test a transition makes. OnExit holds when the state finished a pass (a non-looping state
// reached its end, a looping one wrapped).
struct Condition {
  ConditionKind kind = ConditionKind::OnExit;
  std::string parameter;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;

  static Condition Trigger(std::string name) { return {ConditionKind::Trigger, std::move(name)}; }
  static Condition Bool(std::string name, bool value) {
    return {ConditionKind::Bool, std::move(name), value};
  }
  static Condition IntEquals(std::string name, int value) {
    return {ConditionKind::IntEquals, std::move(name), false, value};
  }
  static Condition FloatGreater(std::string name, float value) {
    return {ConditionKind::FloatGreater, std::move(name), false, 0, value};
  }
  static Condition FloatLess(std::string name, float value) {
    return {ConditionKind::FloatLess, std::move(name), false, 0, value};
  }
  static Condition OnExit() { return {}; }
};

// A small state machine of timed states. It does not move anything itself: other code (tweens,
// the renderer) reads CurrentState() and NormalizedTime(), and animation events call back at
// chosen points of a state, so an effect template can remove itself when its animation ends.
//
// Each Tick: condition transitions are checked first (those from "any state", then those from
// the current state, in the order added; the first that holds wins and consumes its triggers),
// then the state's time advances, firing the events it passes, and on-exit transitions are
// checked when the state finished a pass.
class Animator : public engine::Component {
 public:
  // Entered when the animator is enabled; empty means the first state added.
  std::string defaultState;
  float speed = 1;
  UpdateMode updateMode = UpdateMode::Normal;
  engine::Event<const std::string&> onStateEnter;

  void AddState(std::string name, float lengthSeconds, bool loop = false);
  bool HasState(std::string_view name) const;
  // `from` may be kAnyState. A transition with several conditions needs all of them.
  void AddTransition(std::string from, std::string to, Condition condition);
  void AddTransition(std::string from, std::string to, std::vector<Condition> conditions);
  // Called once per pass of the state when its normalized time reaches `normalizedTime` (clamped
  // to [0, 1]; 1 fires as the pass ends).
  void AddEvent(std::string_view state, float normalizedTime, std::function<void()> call);

  // Restarts the default state.
  void Play();
  // Starts the state from its beginning (also when it is already playing). An unknown name is
  // logged and changes nothing.
  bool Play(std::string_view state);
  // Empty before any state was entered.
  const std::string& CurrentState() const;
  bool IsInState(std::string_view state) const { return HasCurrent() && CurrentState() == state; }
  // Finished passes plus the fraction of the current one; a non-looping state stops at 1.
  float NormalizedTime() const;
  // A non-looping state that reached its end.
  bool IsFinished() const { return finished_; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool IsTriggerSet(std::string_view name) const;

  // Advances by `seconds` of animation time (before `speed`); Tick calls it with the frame's
  // delta. Public so tools and tests can drive an animator without a frame loop.
  void Advance(float seconds);

  void OnEnable() override;
  void Tick() override;

 private:
  struct AnimEvent {
    float normalizedTime;
    std::function<void()> call;
    bool fired = false;
  };
  struct State {
    std::string name;
    float length;
    bool loop;
    std::vector<AnimEvent> events;
  };
  struct Transition {
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
  };
  struct Parameter {
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    bool trigger = false;
  };

  bool HasCurrent() const { return current_ >= 0; }
  int IndexOf(std::string_view name) const;
  void Enter(int index);
  bool Holds(const Condition& c, bool passEnded) const;
  bool TryTransitions(bool passEnded);
  // False when an event callback switched the state (the rest of the pass is void then).
  bool FireEventsUpTo(float seconds);

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, Parameter, std::less<>> parameters_;
  int current_ = -1;
  float passTime_ = 0;
  int passes_ = 0;
  bool finished_ = false;
  // Bumped on every state entry, so a callback that switches state stops the work in progress.
  unsigned generation_ = 0;
};

}  // namespace vk::anim
