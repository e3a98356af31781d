#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"

namespace vk::bench {

// Times and allocations of the frames of one benchmark, reported as its counters: the median
// and the 99th percentile of the frame time (in 1/unitsPerSecond of a second), the heap
// allocations per frame, and the share of frames that allocate at all. Frame goes around each
// measured frame after the warm-up, Report at the end; what happens between frames is not counted.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameStats(double unitsPerSecond) : unitsPerSecond_(unitsPerSecond) {
    times_.reserve(1 << 20);
  }

  template <typename Fn>
  void Frame(Fn&& fn) {
    TraceAllocations(true);
    const int64_t before = Allocations();
    const Clock::time_point t0 = Clock::now();
    fn();
    const Clock::time_point t1 = Clock::now();
    TraceAllocations(false);
    ++frames_;
    const int64_t made = Allocations() - before;
    allocations_ += made;
    if (made != 0) ++allocatingFrames_;
    // Reserved up front, so the record itself never allocates inside the counted frames.
    if (times_.size() < times_.capacity())
      times_.push_back(std::chrono::duration<double>(t1 - t0).count() * unitsPerSecond_);
  }

  void Report(benchmark::State& state, const char* suffix) {
    std::sort(times_.begin(), times_.end());
    const auto at = [&](double q) {
      return times_.empty() ? 0.0 : times_[size_t(q * double(times_.size() - 1))];
    };
    state.counters[std::string("median_") + suffix] = at(0.5);
    state.counters[std::string("p99_") + suffix] = at(0.99);
    state.counters[std::string("max_") + suffix] = times_.empty() ? 0.0 : times_.back();
    state.counters["allocs_per_frame"] = frames_ ? double(allocations_) / double(frames_) : 0.0;
    // Whether the allocations are in every frame or only in the few where something changes.
    state.counters["frames_allocating_pct"] =
        frames_ ? 100.0 * double(allocatingFrames_) / double(frames_) : 0.0;
  }

 private:
  double unitsPerSecond_;
  std::vector<double> times_;
  int64_t frames_ = 0;
  int64_t allocatingFrames_ = 0;
  int64_t allocations_ = 0;
};

}  // namespace vk::bench
