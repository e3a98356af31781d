#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// Every benchmark program links this file, so its replacements count the allocations of the
// game code, SDL's C++ callers and the benchmark library alike. Background threads (the store's
// checkpoints, SDL's) allocate too, hence the atomic. The replacements stay out of line so that
// no caller sees malloc paired with delete.
namespace {
std::atomic<int64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
std::atomic<int> gTracesLeft{0};
thread_local bool tInTrace = false;

// Where an allocation inside a measured frame came from, as module+offset lines for addr2line.
void Trace(std::size_t size) {
  if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
  if (gTracesLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
  tInTrace = true;
  char line[64];
  const int n = std::snprintf(line, sizeof line, "-- allocation of %zu bytes\n", size);
  if (n > 0) (void)!write(2, line, size_t(n));
  void* frames[32];
  backtrace_symbols_fd(frames, backtrace(frames, 32), 2);
  tInTrace = false;
}

void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(a, ((size ? size : 1) + a - 1) / a * a);
}
}  // namespace

namespace vk::bench {
int64_t Allocations() {
  return gAllocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
  static const int budget = [] {
    const char* v = std::getenv("VOSKARA_ALLOC_TRACE");
    if (!v || !*v) return 0;
    // The first backtrace loads the unwinder, which allocates: done here, outside any frame.
    void* frames[1];
    backtrace(frames, 1);
    gTracesLeft = std::atoi(v);
    return gTracesLeft.load();
  }();
  gTracing.store(on && budget > 0, std::memory_order_relaxed);
}
}  // namespace vk::bench

__attribute__((noinline)) void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
__attribute__((noinline)) void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
