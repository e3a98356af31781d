#pragma once

#include <cstdint>

namespace vk::engine {

// The one random source of the game. Seeded explicitly so that a run can be replayed; the
// generator (xoshiro256**) and the mapping to ranges are our own, so a seed means the same
// sequence on every machine and library version.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  // [min, max) for integers; returns min when max <= min.
  int Range(int min, int max);
  // [min, max] for floats.
  float Range(float min, float max);
  // [0, 1].
  float Value();

 private:
  uint64_t s_[4];
};

}  // namespace vk::engine
