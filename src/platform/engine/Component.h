#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Routine.h"

namespace vk::engine {

class GameObject;
class Transform;
class Engine;

// Base of every behaviour. The engine calls, in this order:
// - OnCreate: once, when the component exists in an active object (at creation, or when its
//   object first becomes active).
// - OnEnable: each time it becomes enabled in an active object (right after OnCreate at first).
// - OnFirstFrame: once, at the beginning of the first frame in which it is enabled and active.
// - FixedTick: at each 0.02 s step of scaled time, before Tick, 0..n times a frame.
// - Tick: every frame.
// - AfterTick: every frame, after routines and tweens.
// - OnDisable: when it is disabled, its object deactivated, or before destruction.
// - OnDestroy: once, when it is destroyed (only if it had woken).
// And, to every created component of an active object: OnAppPause, OnAppFocus
// and OnAppQuit as the app is paused, loses or gains focus, and quits.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Set by the engine when the component is added; never null while the component lives.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  template <typename T>
  T* GetComponent() const;

  // Runs the routine at once up to its first wait.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  bool IsRunning(RoutineId id) const;

  // Delayed calls by name, in scaled seconds. The name must have been registered with
  // RegisterInvokable (usually in the constructor); an unknown name is logged and ignored.
  void Invoke(std::string_view name, float delaySeconds);
  void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool CallInvokable(std::string_view name);

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  // The engine steps only the components whose class overrides a step: the base versions mark
  // themselves when called, and a component found running one leaves that step's list.
  virtual void FixedTick() { baseSteps_ |= kFixedStep; }
  virtual void Tick() { baseSteps_ |= kUpdateStep; }
  virtual void AfterTick() { baseSteps_ |= kLateStep; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*hasFocus*/) {}
  virtual void OnAppQuit() {}

 protected:
  void RegisterInvokable(std::string name, std::function<void()> call);

 private:
  friend class Engine;
  friend class GameObject;
  static constexpr uint8_t kFixedStep = 1, kUpdateStep = 2, kLateStep = 4;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  size_t updateSlot_ = 0;
  uint64_t serial_ = 0;    // creation order, which is the order of every step
  uint8_t baseSteps_ = 0;  // steps this class does not override
  uint8_t steppedIn_ = 0;  // step lists it is in
  int liveRoutines_ = 0;
  std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

}  // namespace vk::engine
