// A disk that stops taking the saved game: preloaded into the game (LD_PRELOAD), it lets the
// first VOSKARA_TEST_FAIL_WRITES_AFTER writes to the store's files through and fails every later
// one with EIO (or the errno named by VOSKARA_TEST_FAIL_WRITES_ERRNO: ENOSPC, EACCES). The kill
// soak must fail on such a game; nothing in the game knows about this file.
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<long> writes{0};

long Limit() {
  static const long limit = [] {
    const char* text = getenv("VOSKARA_TEST_FAIL_WRITES_AFTER");
    return text ? atol(text) : -1;
  }();
  return limit;
}

int Errno() {
  static const int code = [] {
    const char* text = getenv("VOSKARA_TEST_FAIL_WRITES_ERRNO");
    if (text && strcmp(text, "ENOSPC") == 0) return ENOSPC;
    if (text && strcmp(text, "EACCES") == 0) return EACCES;
    return EIO;
  }();
  return code;
}

bool IsStoreFile(int fd) {
  char link[64];
  char target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return strstr(target, "prefs.sqlite") != nullptr;
}

// Whether this write to fd must fail; counts the store's writes.
bool Fails(int fd) {
  if (Limit() < 0 || !IsStoreFile(fd)) return false;
  if (writes.fetch_add(1) < Limit()) return false;
  errno = Errno();
  return true;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return Fails(fd) ? -1 : next(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return Fails(fd) ? -1 : next(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  return Fails(fd) ? -1 : next(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  return Fails(fd) ? -1 : next(fd, iov, count);
}

}  // extern "C"
