#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"

namespace vk::bench {

// Times and allocations of the frames of one benchmark, reported as its counters: the median
// and the 99th percentile of the frame time (in `unit`s of a second) and the heap allocations per
// frame, and the share of frames that allocate at all. Begin after the warm-up, Frame around each measured frame, Report at the end.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameStats(double unitsPerSecond) : unitsPerSecond_(unitsPerSecond) {
    times_.reserve(1 << 20);
  }

  void Begin() { allocationsBefore_ = Allocations(); }

  template <typename Fn>
  void Frame(Fn&& fn) {
    const int64_t before = Allocations();
    const Clock::time_point t0 = Clock::now();
    fn();
    const Clock::time_point t1 = Clock::now();
    ++frames_;
    if (Allocations() != before) ++allocatingFrames_;
    // Reserved up front, so the record itself never allocates inside the counted frames.
    if (times_.size() < times_.capacity())
      times_.push_back(std::chrono::duration<double>(t1 - t0).count() * unitsPerSecond_);
  }

  void Report(benchmark::State& state, const char* suffix) {
    const int64_t allocations = Allocations() - allocationsBefore_;
    std::sort(times_.begin(), times_.end());
    const auto at = [&](double q) {
      return times_.empty() ? 0.0 : times_[size_t(q * double(times_.size() - 1))];
    };
    state.counters[std::string("median_") + suffix] = at(0.5);
    state.counters[std::string("p99_") + suffix] = at(0.99);
    state.counters[std::string("max_") + suffix] = times_.empty() ? 0.0 : times_.back();
    state.counters["allocs_per_frame"] = frames_ ? double(allocations) / double(frames_) : 0.0;
    // Whether the allocations are in every frame or only in the few where something changes.
    state.counters["frames_allocating_pct"] =
        frames_ ? 100.0 * double(allocatingFrames_) / double(frames_) : 0.0;
  }

 private:
  double unitsPerSecond_;
  std::vector<double> times_;
  int64_t frames_ = 0;
  int64_t allocatingFrames_ = 0;
  int64_t allocationsBefore_ = 0;
};

}  // namespace vk::bench
