// What a backup costs next to the flush the game does on every money change, on a save the size
// of a late game. The backup runs on a thread of its own in the game; the figure that matters to a
// frame is what the game thread pays to ask for one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "platform/prefs/Backup.h"
#include "platform/prefs/SaveFile.h"
#include "platform/prefs/Store.h"

namespace {

namespace fs = std::filesystem;
using namespace vk::prefs;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "voskara-backup-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::unique_ptr<Store> LateGame(const fs::path& dir, benchmark::State& state) {
  std::string error;
  std::unique_ptr<Store> store = Store::Open(dir, &error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string key = fmt::format("gun{}_row{}_level", i / 40, i % 40);
    if (i % 3 == 0) store->SetInt(key, i * 17);
    if (i % 3 == 1) store->SetFloat(key, static_cast<float>(i) * 0.37f);
    if (i % 3 == 2) store->SetString(key, fmt::format("upgrade-{}-{}", i, i * 31));
  }
  store->Save();
  store->Checkpoint();
  return store;
}

void ChangeMoney(Store& store, int64_t round) {
  store.SetString("curMoney", std::to_string(round * 1000 + 7));
  store.SetInt("curGems", int(round));
}

// The game's flush of a money change.
void BM_Flush(benchmark::State& state) {
  const BenchDir dir;
  const auto store = LateGame(dir.Path(), state);
  if (!store) return;
  int64_t round = 0;
  for (auto _ : state) {
    ChangeMoney(*store, ++round);
    benchmark::DoNotOptimize(store->Save());
  }
}
BENCHMARK(BM_Flush)->Unit(benchmark::kMicrosecond);

// One whole backup as the backup thread takes it: the snapshot, its check, and retention.
void BM_BackupTakeNow(benchmark::State& state) {
  const BenchDir dir;
  const auto store = LateGame(dir.Path(), state);
  if (!store) return;
  Backups backups(store->File(), dir.Path() / "backups");
  int64_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ChangeMoney(*store, ++round);  // so that no backup is skipped as unchanged
    store->Save();
    state.ResumeTiming();
    const BackupResult result = backups.TakeNow();
    if (result.kind != BackupResult::Kind::Written) state.SkipWithError(result.error.c_str());
  }
}
BENCHMARK(BM_BackupTakeNow)->Unit(benchmark::kMicrosecond);

// What the game thread pays every ten minutes: the request, while the thread does the rest.
void BM_BackupRequest(benchmark::State& state) {
  const BenchDir dir;
  const auto store = LateGame(dir.Path(), state);
  if (!store) return;
  Backups backups(store->File(), dir.Path() / "backups");
  int64_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    backups.WaitIdle();
    ChangeMoney(*store, ++round);
    store->Save();
    state.ResumeTiming();
    backups.Request();
  }
  backups.WaitIdle();
}
// A fixed count: each iteration waits out a whole backup, off the clock.
BENCHMARK(BM_BackupRequest)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A flush while the backup thread is copying: the game's writes do not wait for the backup.
void BM_FlushDuringBackup(benchmark::State& state) {
  const BenchDir dir;
  const auto store = LateGame(dir.Path(), state);
  if (!store) return;
  Backups backups(store->File(), dir.Path() / "backups");
  int64_t round = 0;
  for (auto _ : state) {
    if (round % 16 == 0) backups.Request();
    ChangeMoney(*store, ++round);
    benchmark::DoNotOptimize(store->Save());
  }
  backups.WaitIdle();
}
BENCHMARK(BM_FlushDuringBackup)->Unit(benchmark::kMicrosecond);

// The export of the same save to its portable text.
void BM_ExportText(benchmark::State& state) {
  const BenchDir dir;
  const auto store = LateGame(dir.Path(), state);
  if (!store) return;
  for (auto _ : state)
    benchmark::DoNotOptimize(savefile::Write(savefile::RowsOf(*store), "0.1.0", Clock::now()));
}
BENCHMARK(BM_ExportText)->Unit(benchmark::kMicrosecond);

}  // namespace
