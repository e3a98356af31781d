/*
 * Spreads one seed over four state words and derives integers and floats from the same 64-bit
 * step, so a draw of either kind shifts what the next one gets.
 */
#include "platform/engine/Random.h"

namespace vk::engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
  for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracted in 64 bits, because max - min can overflow an int: INT_MIN to INT_MAX spans
  // 4294967295.
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = NextU64();
  while (v >= limit);
  return int(int64_t(min) + int64_t(v % span));
}

float Random::Value() {
  // 24 bits fit a float exactly; dividing by 16777215, the largest such value, makes 1 reachable.
  return float(NextU64() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace vk::engine
