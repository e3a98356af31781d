#pragma once

#include <cstdint>

namespace vk::bench {

// Heap allocations the whole process has made so far, on every thread, through every allocation
// function (malloc, calloc, realloc, the aligned forms, and operator new, which comes to them). A
// benchmark reads it before and after its frames to report allocations per frame, so that a
// change that brings allocation back into a steady frame shows in the figures.
int64_t Allocations();

// With VOSKARA_ALLOC_TRACE=N in the environment, the first N allocations made while tracing is
// on print a backtrace (module+offset, for addr2line) to stderr; FrameStats turns it on around
// each measured frame, so a regression can be found and not only counted.
void TraceAllocations(bool on);

}  // namespace vk::bench
