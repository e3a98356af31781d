#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "platform/prefs/Store.h"

namespace {

namespace fs = std::filesystem;
using vk::prefs::Store;

constexpr int kKeys = 2000;
constexpr int kChanged = 8;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "voskara-prefs-bench-XXXXXX").string();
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

void BM_FlushChangedKeys(benchmark::State& state) {
  const BenchDir dir;
  std::string error;
  std::unique_ptr<Store> store = Store::Open(dir.Path(), &error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  Fill(*store);
  store->Save();
  store->Checkpoint();
  int round = 0;
  for (auto _ : state) {
    ChangeSome(*store, ++round);
    if (!store->Save()) state.SkipWithError("save failed");
  }
}

// What a store without a log would do: write everything to a new file and swap it in.
void BM_RewriteWholeFile(benchmark::State& state) {
  const BenchDir dir;
  std::unique_ptr<Store> store = Store::InMemory();
  Fill(*store);
  const fs::path target = dir.Path() / "prefs.json";
  const fs::path temp = dir.Path() / "prefs.json.tmp";
  int round = 0;
  for (auto _ : state) {
    ChangeSome(*store, ++round);
    const std::string text = store->DumpJson();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0)
      state.SkipWithError("rewrite failed");
  }
}

// Real time: both spend most of their time waiting on the disk, which CPU time would hide.
BENCHMARK(BM_FlushChangedKeys)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RewriteWholeFile)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
