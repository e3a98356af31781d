#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "FrameStats.h"
#include "platform/prefs/Store.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using vk::prefs::Store;

constexpr int kKeys = 2000;
constexpr int kChanged = 8;

// A save the size of a late game: a third each of ints, floats and short strings.
void Fill(Store& store) {
  for (int i = 0; i < kKeys; ++i) {
    const std::string key = fmt::format("gun{}_row{}_level", i / 40, i % 40);
    if (i % 3 == 0) store.SetInt(key, i * 17);
    if (i % 3 == 1) store.SetFloat(key, static_cast<float>(i) * 0.37f);
    if (i % 3 == 2) store.SetString(key, fmt::format("upgrade-{}-{}", i, i * 31));
  }
}

void ChangeSome(Store& store, int round) {
  for (int k = 0; k < kChanged; ++k) store.SetInt(fmt::format("gun{}_row0_level", k), round);
}

// Each benchmark reports the median and 99th percentile of one save in microseconds
// (median_us, p99_us); the budget for ours is a p99 under 100 µs.
//
// Back to back, saves add frames while each background checkpoint copies (its two syncs take
// milliseconds), so the log is never wholly copied and never starts over: every save appends.
// The game saves a few times a second at most (a held buy button buys every 0.2 s), so there a
// checkpoint ends before the next save and the log starts over; "at play pace" lets it finish
// between saves, untimed, and so also counts the save that starts the log over and syncs its
// header.
// Compared like with like: WAL with synchronous=NORMAL against a rewrite without fsync (both
// survive a killed process, which is what the game guards against), and synchronous=FULL against a
// rewrite with fsync (both survive a power cut too).
void FlushChangedKeys(benchmark::State& state, bool atPlayPace, bool syncEveryCommit = false) {
  const vk::test::TempDir dir;
  vk::prefs::OpenOptions options;
  options.syncEveryCommit = syncEveryCommit;
  auto opened = Store::Open(dir.Path(), options);
  if (!opened) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  std::unique_ptr<Store> store = std::move(opened).value();
  Fill(*store);
  if (!store->Save()) {
    state.SkipWithError("the first save failed");
    return;
  }
  store->Checkpoint();
  int round = 0;
  vk::bench::FrameStats stats(1e6);
  for (auto _ : state) {
    ChangeSome(*store, ++round);
    stats.Frame([&] {
      if (!store->Save()) state.SkipWithError("save failed");
    });
    if (atPlayPace) store->WaitForBackgroundCheckpoint();
  }
  stats.Report(state, "us");
  // Each background checkpoint copies the log and syncs twice; asked once per threshold's worth
  // of new log frames, not on every save while the log is long.
  store->WaitForBackgroundCheckpoint();
  state.counters["checkpoints_per_1000_saves"] =
      1000.0 * static_cast<double>(store->BackgroundCheckpointRequests()) /
      static_cast<double>(state.iterations());
  state.SetLabel(syncEveryCommit ? "ours, survives a power cut: WAL, synchronous=FULL"
                 : atPlayPace    ? "ours at play pace: checkpoints finish between saves"
                                 : "ours, survives a kill: WAL, synchronous=NORMAL");
}

void BM_FlushChangedKeys(benchmark::State& state) {
  FlushChangedKeys(state, false);
}
void BM_FlushChangedKeysAtPlayPace(benchmark::State& state) {
  FlushChangedKeys(state, true);
}
void BM_FlushChangedKeysSynced(benchmark::State& state) {
  FlushChangedKeys(state, false, true);
}

// What a store without a log does, as phone preference files do: every key written to a new
// file, which then replaces the old one. The same keys and values as ours, kept in a sorted list
// as a map would hold them and written as plain lines into a buffer that keeps its room, so the
// comparison is the disk's, not a slow serialiser's.
class FlatFile {
 public:
  FlatFile(const Store& store, const fs::path& dir)
      : entries_(store.Entries()), target_(dir / "prefs.txt"), temp_(dir / "prefs.txt.tmp") {
    for (int k = 0; k < kChanged; ++k) {
      const std::string key = fmt::format("gun{}_row0_level", k);
      for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key == key) changed_.push_back(i);
    }
  }

  void ChangeSome(int round) {
    for (const size_t i : changed_) entries_[i].intValue = round;
  }

  bool Write(bool sync) {
    text_.clear();
    auto out = std::back_inserter(text_);
    for (const vk::prefs::Entry& e : entries_) {
      switch (e.type) {
        case vk::prefs::Type::Int:
          fmt::format_to(out, "i {} {}\n", e.key, e.intValue);
          break;
        case vk::prefs::Type::Float:
          fmt::format_to(out, "f {} {}\n", e.key, e.floatValue);
          break;
        default:
          fmt::format_to(out, "s {} {}\n", e.key, e.stringValue);
          break;
      }
    }
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, text_.data(), text_.size()) == static_cast<ssize_t>(text_.size()) &&
        (!sync || ::fsync(fd) == 0);
    if (fd >= 0) ::close(fd);
    return written && ::rename(temp_.c_str(), target_.c_str()) == 0;
  }

 private:
  std::vector<vk::prefs::Entry> entries_;
  std::vector<size_t> changed_;
  fs::path target_, temp_;
  std::string text_;
};

void RewriteWholeFile(benchmark::State& state, bool sync) {
  const vk::test::TempDir dir;
  std::unique_ptr<Store> store = Store::InMemory();
  Fill(*store);
  FlatFile file(*store, dir.Path());
  int round = 0;
  vk::bench::FrameStats stats(1e6);
  for (auto _ : state) {
    file.ChangeSome(++round);
    stats.Frame([&] {
      if (!file.Write(sync)) state.SkipWithError("rewrite failed");
    });
  }
  stats.Report(state, "us");
  state.SetLabel(sync ? "whole-file rewrite with fsync: survives a power cut"
                      : "whole-file rewrite without fsync: survives a kill");
}

void BM_RewriteWholeFileFsync(benchmark::State& state) {
  RewriteWholeFile(state, true);
}
void BM_RewriteWholeFileNoFsync(benchmark::State& state) {
  RewriteWholeFile(state, false);
}

// Real time: all of them spend much of their time waiting on the disk, which CPU time hides.
void OnDisk(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}
// In pairs that keep the same promise.
BENCHMARK(BM_FlushChangedKeys)->Apply(OnDisk);
BENCHMARK(BM_RewriteWholeFileNoFsync)->Apply(OnDisk);
BENCHMARK(BM_FlushChangedKeysSynced)->Apply(OnDisk);
BENCHMARK(BM_RewriteWholeFileFsync)->Apply(OnDisk);
BENCHMARK(BM_FlushChangedKeysAtPlayPace)->Apply(OnDisk);

}  // namespace
