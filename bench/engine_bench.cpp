#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

// Heap allocations of the whole program, to report how many a steady frame makes (the budget is
// none). The replacements stay out of line so that no caller sees malloc paired with delete.
namespace {
int64_t gAllocations = 0;
}

__attribute__((noinline)) void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

using vk::engine::Component;
using vk::engine::Engine;
using vk::engine::Routine;
using vk::engine::Wait;

constexpr int kComponents = 2000;
constexpr double kFrame = 1.0 / 60.0;

enum Work { kRoutines = 1, kTweens = 2 };

// A row of the main screen, roughly: an earning cycle in a routine and a pulsing icon.
struct Row : Component {
  int index = 0;
  int work = 0;
  uint64_t earned = 0;

  Routine Earn() {
    // Rows were bought at different times, so their cycles do not all end in the same frame.
    co_await Wait(float(index % 30) / 60.0f);
    for (;;) {
      earned = earned * 31 + uint64_t(index) + uint64_t(transform->LocalScale().x * 1000);
      co_await Wait(0.5f);
    }
  }
  void Start() override {
    if (work & kRoutines) StartCoroutine(Earn());
    if (work & kTweens) {
      vk::tween::Scale(transform, 1.15f, 0.4f + 0.01f * float(index % 20))
          .SetEase(vk::tween::Ease::InOutSine)
          .SetLoops(-1, vk::tween::LoopType::Yoyo);
    }
  }
};

void BM_EngineFrame(benchmark::State& state) {
  const int work = int(state.range(0));
  Engine engine(1);
  for (int i = 0; i < kComponents; ++i) {
    auto* row = engine.CreateObject("row")->AddComponent<Row>();
    row->index = i;
    row->work = work;
  }
  engine.StepFrames(120);  // every routine and tween made, every wait armed once

  std::vector<double> frameMicros;
  frameMicros.reserve(1 << 20);
  const int64_t allocationsBefore = gAllocations;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Step(kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    if (frameMicros.size() < frameMicros.capacity())
      frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  const int64_t allocations = gAllocations - allocationsBefore;

  std::sort(frameMicros.begin(), frameMicros.end());
  const auto at = [&](double q) {
    return frameMicros.empty() ? 0.0 : frameMicros[size_t(q * double(frameMicros.size() - 1))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = frameMicros.empty() ? 0.0 : frameMicros.back();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.SetLabel(work == (kRoutines | kTweens) ? "2000 routines + 2000 tweens"
                 : work == kRoutines           ? "2000 routines"
                                               : "2000 tweens");
}

BENCHMARK(BM_EngineFrame)
    ->Arg(kRoutines | kTweens)
    ->Arg(kRoutines)
    ->Arg(kTweens)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
