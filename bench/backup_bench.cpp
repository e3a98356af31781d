// What a backup costs next to the flush the game does on every money change, on a save the size
// of a late game. The backup runs on a thread of its own in the game; the figure that matters to a
// frame is what the game thread pays to ask for one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "platform/prefs/Backup.h"
#include "platform/prefs/SaveFile.h"
#include "platform/prefs/Store.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace vk::prefs;

std::unique_ptr<Store> LateGame(const fs::path& dir, benchmark::State& state) {
  auto opened = Store::Open(dir);
  if (!opened) {
    state.SkipWithError(opened.error().c_str());
    return nullptr;
  }
  std::unique_ptr<Store> store = std::move(opened).value();
  for (int i = 0; i < 2000; ++i) {
    const std::string key = fmt::format("gun{}_row{}_level", i / 40, i % 40);
    if (i % 3 == 0) store->SetInt(key, i * 17);
    if (i % 3 == 1) store->SetFloat(key, static_cast<float>(i) * 0.37f);
    if (i % 3 == 2) store->SetString(key, fmt::format("upgrade-{}-{}", i, i * 31));
  }
  if (!store->Save()) {
    state.SkipWithError("the late-game save failed");
    return nullptr;
  }
  store->Checkpoint();
  return store;
}

// A money change, as the wallet makes one; each round differs, so no backup is skipped as
// unchanged.
bool ChangeMoney(Store& store, int64_t round) {
  store.SetString("curMoney", std::to_string(round * 1000 + 7));
  store.SetInt("curGems", int(round));
  return store.Save().ok();
}

// A late-game store in a folder of its own, with its backups beside it.
struct LateGameBench {
  explicit LateGameBench(benchmark::State& state) : store(LateGame(dir.Path(), state)) {
    if (store) backups.emplace(store->File(), dir.Path() / "backups");
  }
  bool Change() { return ChangeMoney(*store, ++round); }

  vk::test::TempDir dir;
  std::unique_ptr<Store> store;
  std::optional<Backups> backups;
  int64_t round = 0;
};

// The game's flush of a money change.
void BM_Flush(benchmark::State& state) {
  LateGameBench b(state);
  if (!b.store) return;
  for (auto _ : state) benchmark::DoNotOptimize(b.Change());
}
BENCHMARK(BM_Flush)->Unit(benchmark::kMicrosecond);

// One whole backup as the backup thread takes it: the snapshot, its check, and retention.
void BM_BackupTakeNow(benchmark::State& state) {
  LateGameBench b(state);
  if (!b.store) return;
  for (auto _ : state) {
    state.PauseTiming();
    b.Change();
    state.ResumeTiming();
    const BackupResult result = b.backups->TakeNow();
    if (result.kind != BackupResult::Kind::Written) state.SkipWithError(result.error.c_str());
  }
}
BENCHMARK(BM_BackupTakeNow)->Unit(benchmark::kMicrosecond);

// What the game thread pays every ten minutes: the request, while the thread does the rest.
void BM_BackupRequest(benchmark::State& state) {
  LateGameBench b(state);
  if (!b.store) return;
  for (auto _ : state) {
    state.PauseTiming();
    b.backups->WaitIdle();
    b.Change();
    state.ResumeTiming();
    b.backups->Request();
  }
  b.backups->WaitIdle();
}
// A fixed count: each iteration waits out a whole backup, off the clock.
BENCHMARK(BM_BackupRequest)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A flush while the backup thread is copying: the game's writes do not wait for the backup.
void BM_FlushDuringBackup(benchmark::State& state) {
  LateGameBench b(state);
  if (!b.store) return;
  for (auto _ : state) {
    if (b.round % 16 == 0) b.backups->Request();
    benchmark::DoNotOptimize(b.Change());
  }
  b.backups->WaitIdle();
}
BENCHMARK(BM_FlushDuringBackup)->Unit(benchmark::kMicrosecond);

// The export of the same save to its portable text.
void BM_ExportText(benchmark::State& state) {
  LateGameBench b(state);
  if (!b.store) return;
  for (auto _ : state)
    benchmark::DoNotOptimize(savefile::Write(savefile::RowsOf(*b.store), "0.1.0", Clock::now()));
}
BENCHMARK(BM_ExportText)->Unit(benchmark::kMicrosecond);

}  // namespace
