// Loaded into the real program (LD_PRELOAD) to stand for a disk that stops taking the store's
// writes: once the file named by VK_FAILING_DISK_AFTER exists, the next VK_FAILING_DISK_COUNT
// writes (every one when unset) to a file whose name begins with "prefs.sqlite" in the data dir
// fail with VK_FAILING_DISK_ERRNO (ENOSPC when unset). A script makes the file appear with its
// own prefs-dump, so the disk fails at a moment of the play the test chooses. Other files (the
// backups, the log, the script's dumps) are written as usual.
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// -2: not read yet; -1: for ever. The store's checkpoint thread writes too.
std::atomic<long> failuresLeft = -2;

bool ShouldFail(int fd) {
  const char* flag = std::getenv("VK_FAILING_DISK_AFTER");
  if (!flag || access(flag, F_OK) != 0) return false;
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const char* base = std::strrchr(target, '/');
  base = base ? base + 1 : target;
  if (std::strncmp(base, "prefs.sqlite", 12) != 0 || std::strstr(base, ".broken-")) return false;
  if (failuresLeft == -2) {
    const char* count = std::getenv("VK_FAILING_DISK_COUNT");
    failuresLeft = count ? std::atol(count) : -1;
  }
  for (long left = failuresLeft; left != -1;) {
    if (left == 0) return false;
    if (failuresLeft.compare_exchange_weak(left, left - 1)) break;
  }
  const char* code = std::getenv("VK_FAILING_DISK_ERRNO");
  errno = code ? std::atoi(code) : ENOSPC;
  return true;
}

template <typename F>
F* Next(F*, const char* name) {
  return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

#define NEXT(name) Next(&name, #name)

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
  if (ShouldFail(fd)) return -1;
  return NEXT(write)(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  if (ShouldFail(fd)) return -1;
  return NEXT(pwrite)(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
  if (ShouldFail(fd)) return -1;
  return NEXT(pwrite64)(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  if (ShouldFail(fd)) return -1;
  return NEXT(writev)(fd, parts, count);
}

}  // extern "C"
