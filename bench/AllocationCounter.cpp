#include "AllocationCounter.h"

#include <errno.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

// Every benchmark program links this file. It replaces the C allocation functions themselves,
// which every library of the process reaches through the dynamic linker: SDL, SQLite, FreeType,
// HarfBuzz and the GL allocate with malloc, calloc and realloc, never with operator new, and the
// C++ operator new of the standard library comes down to malloc too. So every allocation of
// every thread is counted once, whoever makes it. glibc's own entry points do the work.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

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

void Count(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace(size);
}

bool PowerOfTwo(std::size_t n) {
  return n != 0 && (n & (n - 1)) == 0;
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

extern "C" {

void* malloc(size_t size) {
  Count(size);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  Count(count * size);
  return __libc_calloc(count, size);
}

// A realloc may move the block: it is an allocation as far as a steady frame is concerned.
void* realloc(void* p, size_t size) {
  Count(size);
  return __libc_realloc(p, size);
}

void free(void* p) {
  __libc_free(p);
}

void* memalign(size_t alignment, size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  Count(size);
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  Count(size);
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(size_t size) {
  Count(size);
  return __libc_memalign(size_t(sysconf(_SC_PAGESIZE)), size);
}

}  // extern "C"
