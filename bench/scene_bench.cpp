// The game logic of the full main scene: every row of every gun built, all cycles running,
// headless. Budgets: a median frame well under 0.5 ms, no allocation in a steady frame.
#include <benchmark/benchmark.h>

#include "FrameStats.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "scenes/Scenes.h"

namespace {

void BM_MainSceneFrame(benchmark::State& state) {
  vk::prefs::Prefs::Bind(nullptr);
  vk::audio::Audio::Set(nullptr);
  vk::engine::Engine engine(1);
  engine.wallClock.SetFixed(1797940800000);
  vk::scenes::RegisterScenes(engine);
  engine.LoadScene(vk::scenes::kMainScene);
  engine.StepFrames(180);  // past start-up: the gun is on screen, every cycle has run
  vk::bench::FrameStats stats(1e6);
  for (auto _ : state) stats.Frame([&] { engine.Step(1.0 / 60); });
  stats.Report(state, "us");
  state.counters["objects"] = double(engine.ObjectCount());
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
