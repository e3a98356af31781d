// The game logic of the full main scene: every row of every gun built, all cycles running,
// headless. Budgets: a median frame well under 0.5 ms, no allocation in a steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FrameStats.h"
#include "core/GameController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/Store.h"
#include "platform/ui/Graphic.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace {

// Past start-up and past the windows that open once in a session (the rate prompt at 3 and 8
// minutes, the share prompt at 6 and about 12): what they allocate the first time (new keys,
// labels that start) is counted apart, as warmup_allocs, so steady frames are measured as such.
constexpr int kWarmupFrames = 15 * 60 * 60;

// The main scene at a fixed moment, three seconds in: the gun is on screen, every cycle has run,
// and the first prompt does not cover the list yet.
void StartMainScene(vk::engine::Engine& engine) {
  vk::audio::Audio::Set(nullptr);
  engine.wallClock.SetFixed(1797940800000);
  vk::scenes::RegisterScenes(engine);
  engine.LoadScene(vk::scenes::kMainScene);
  engine.StepFrames(180);
}

void RunMainScene(benchmark::State& state, vk::prefs::Store* store) {
  vk::prefs::Prefs::Bind(store);
  {
    vk::engine::Engine engine(1);
    StartMainScene(engine);
    const int64_t before = vk::bench::Allocations();
    engine.StepFrames(kWarmupFrames);
    const int64_t warmup = vk::bench::Allocations() - before;
    vk::bench::FrameStats stats(1e6);
    for (auto _ : state) stats.Frame([&] { engine.Step(1.0 / 60); });
    stats.Report(state, "us");
    state.counters["warmup_allocs"] = double(warmup);
    state.counters["objects"] = double(engine.ObjectCount());
  }
  vk::prefs::Prefs::Bind(nullptr);
}

void BM_MainSceneFrame(benchmark::State& state) {
  RunMainScene(state, nullptr);
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The same with the store on disk, as the game runs: each second's save goes through SQLite.
void BM_MainSceneFrameOnDisk(benchmark::State& state) {
  const vk::test::TempDir dir;
  auto opened = vk::prefs::Store::Open(dir.Path());
  if (!opened) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  std::unique_ptr<vk::prefs::Store> store = std::move(opened).value();
  RunMainScene(state, store.get());
}
BENCHMARK(BM_MainSceneFrameOnDisk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// A player holding the buy button of the first row: a purchase every 0.2 s, each with its
// burst, its "+N" and the icon flying up, the row's texts and keys rewritten. A figure, not a
// budget (that is for the steady frame): what purchases still cost the heap with the effects
// pooled. `spent` and `income_gained` show that the button was really held.
void BM_MainSceneHoldingBuy(benchmark::State& state) {
  vk::prefs::Prefs::Bind(nullptr);
  {
    vk::engine::Engine engine(1);
    StartMainScene(engine);
    vk::engine::GameObject* button = engine.Find("Row_0_-1/upgrade_bt");
    if (!button || !button->Rect()) {
      state.SkipWithError("no buy button on the first row");
      return;
    }
    const vk::engine::Rect r = vk::ui::WorldRectOf(*button->Rect());
    const vk::engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    vk::core::Game().wallet.curMoney = 1e12;
    engine.input.SetPointer(at, false);
    engine.Step(1.0 / 60);
    engine.input.SetPointer(at, true);
    engine.StepFrames(60);  // the first purchases, whose texts grow to their length
    vk::bench::FrameStats stats(1e6);
    const double money = vk::core::Game().wallet.curMoney;
    const double income = vk::core::Game().wallet.curMoneyInSecond;
    for (auto _ : state) stats.Frame([&] { engine.Step(1.0 / 60); });
    stats.Report(state, "us");
    state.counters["spent"] = money - vk::core::Game().wallet.curMoney;
    state.counters["income_gained"] = vk::core::Game().wallet.curMoneyInSecond - income;
  }
  vk::prefs::Prefs::Bind(nullptr);
}
BENCHMARK(BM_MainSceneHoldingBuy)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
