#pragma once

#include <cstdint>

namespace vk::bench {

// Heap allocations the whole process has made so far, through every form of operator new. A
// benchmark reads it before and after its frames to report allocations per frame, so that a
// change that brings allocation back into a steady frame shows in the figures.
int64_t Allocations();

}  // namespace vk::bench
