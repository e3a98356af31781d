#include <benchmark/benchmark.h>

#include <cstdint>

#include "FrameStats.h"
#include "platform/engine/EngineCore.h"
#include "platform/tween/Tween.h"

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
  void OnFirstFrame() override {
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

  vk::bench::FrameStats stats(1e6);
  for (auto _ : state) stats.Frame([&] { engine.Step(kFrame); });
  stats.Report(state, "us");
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
