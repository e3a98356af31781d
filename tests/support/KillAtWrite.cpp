// Preloaded into the game by crash-point tests: counts the write calls that reach the store's
// files (the database, its log, a journal) and kills the process with SIGKILL just before the
// Nth, so a test can stop the game between any two writes of the store, as a power cut would.
//   VK_KILL_AT_WRITE=N    kill before the Nth write (no kill when unset)
//   VK_WRITES_COUNTED=F   at a normal exit, write how many writes were counted into F
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> counted{0};

long KillAt() {
  static const long at = [] {
    const char* text = std::getenv("VK_KILL_AT_WRITE");
    return text ? std::atol(text) : 0L;
  }();
  return at;
}

bool IsStoreFile(int fd) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return std::strstr(target, "/prefs.sqlite") != nullptr;
}

void Count(int fd) {
  if (!IsStoreFile(fd)) return;
  const long n = counted.fetch_add(1) + 1;
  if (KillAt() > 0 && n >= KillAt()) raise(SIGKILL);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct Report {
  ~Report() {
    const char* file = std::getenv("VK_WRITES_COUNTED");
    if (!file) return;
    if (FILE* f = std::fopen(file, "w")) {
      std::fprintf(f, "%ld\n", counted.load());
      std::fclose(f);
    }
  }
} report;

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  Count(fd);
  return next(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  Count(fd);
  return next(fd, buf, n, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
  static auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  Count(fd);
  return next(fd, buf, n, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
  static auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
  Count(fd);
  return next(fd, iov, count);
}

}  // extern "C"
