#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

// Timed routines as C++20 coroutines. A routine is started on a component (which owns it and
// stops it when the component is destroyed or its object is deactivated); it runs at once up to
// its first wait, then the engine resumes it when the wait is over:
//
//   Routine GameController::Earn() {
//     for (;;) {
//       AddMoney(pay);
//       co_await Wait(1.0f);
//     }
//   }
//
// A routine must be a member function (or capture nothing that dies before it): its frame holds
// `this`, and the owner's lifetime bounds the routine's.
namespace vk::engine {

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, Scaled, Realtime, Routine, Until };

struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;     // for timed waits; turned into a deadline by the scheduler
    uint64_t waitFor = 0;  // routine id, for WaitKind::Routine
    std::function<bool()> until;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from recycled room (RoutineFrames.cpp): the game starts routines all the time,
    // and a steady frame must not reach the heap for them.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// The awaitables. Each records what it waits for in the routine's promise; the scheduler does the
// rest at frame boundaries.
struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  uint64_t routine = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.seconds = seconds;
    p.waitFor = routine;
    p.until = std::move(until);
  }
  void await_resume() const noexcept {}
};

// Scaled game seconds (stops while the time scale is 0). Always at least until the next frame.
inline WaitAwaiter Wait(float seconds) {
  return {WaitKind::Scaled, seconds, 0, {}};
}
// Real seconds, whatever the time scale.
inline WaitAwaiter WaitRealtime(float seconds) {
  return {WaitKind::Realtime, seconds, 0, {}};
}
// Resumes after the Tick of the next frame.
inline WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0, 0, {}};
}
// Resumes at the end of this frame, after everything is drawn.
inline WaitAwaiter EndOfFrame() {
  return {WaitKind::EndOfFrame, 0, 0, {}};
}
// Resumes in the first frame in which the condition holds.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0, 0, std::move(condition)};
}
// Resumes once the other routine has finished or was stopped.
inline WaitAwaiter WaitFor(RoutineId other) {
  return {WaitKind::Routine, 0, other.value, {}};
}

}  // namespace vk::engine
