// The game logic of the full main scene: every row of every gun built, all cycles running,
// headless. Budget: a median frame well under 0.5 ms.
#include <benchmark/benchmark.h>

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
  for (auto _ : state) engine.Step(1.0 / 60);
  state.counters["objects"] = double(engine.ObjectCount());
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
