// Simulated game hours per wall second, per player model: the balance lab's own speed. The
// "plain" runs leave nothing out (the frames a plain headless run makes), which is what the
// deferred display work is measured against. Targets: idle at least 5,000x real time (1.39 game
// hours a second), greedy at least 2,000x (0.56 game hours a second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "app/Script.h"
#include "app/Simulate.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/Store.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Notifications.h"

namespace {

using vk::app::Strategy;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Game time over wall time, as a balance run feels it; the CPU figure beside it (every thread)
// is steadier on a busy machine, and the two differ by what the run waited for.
void Simulated(benchmark::State& state, Strategy strategy, double hours, bool skipUnseen) {
  double simulated = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = vk::prefs::Store::InMemory();
    vk::prefs::Prefs::Bind(store.get());
    vk::sdk::Notifications::ResetStatics();
    vk::sdk::Attribution::ResetStatics();
    auto engine = std::make_unique<vk::engine::Engine>(1);
    std::string error;
    if (!vk::app::PrepareSimulation(*engine, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    vk::app::SimulationPlan plan;
    plan.strategy = strategy;
    plan.hours = hours;
    plan.skipUnseen = skipUnseen;
    state.ResumeTiming();
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    const vk::app::SimulationResult result = vk::app::Simulate(*engine, plan);
    benchmark::DoNotOptimize(result.frames);
    cpu += CpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.PauseTiming();
    engine.reset();
    vk::prefs::Prefs::Bind(nullptr);
    simulated += hours;
    state.ResumeTiming();
  }
  if (wall <= 0 || cpu <= 0) return;
  state.counters["game_hours_per_s"] = simulated / wall;
  state.counters["x_real_time"] = simulated * 3600 / wall;
  state.counters["x_real_time_cpu"] = simulated * 3600 / cpu;
}

BENCHMARK_CAPTURE(Simulated, idle, Strategy::Idle, 1.0, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Simulated, idle_plain, Strategy::Idle, 1.0, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Simulated, tapper, Strategy::Tapper, 0.5, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Simulated, greedy, Strategy::Greedy, 1.5, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Simulated, greedy_plain, Strategy::Greedy, 1.5, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Simulated, player, Strategy::Player, 7.0, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
