// Preloaded into the real program (LD_PRELOAD) to make the store's disk misbehave on cue. Every
// write call that reaches a file whose name begins with "prefs.sqlite" (the database, its log, a
// journal) goes through the faults the environment asks for; other files (backups, the log, the
// script's dumps) are written as usual. Nothing in the game knows about this library.
//
//   VK_KILL_AT_WRITE=N              SIGKILL just before the Nth store write, as a power cut would
//   VK_WRITES_COUNTED=F             at a normal exit, write how many store writes were counted to F
//   VOSKARA_TEST_FAIL_WRITES_AFTER=N  let N store writes through, fail every later one with EIO
//   VOSKARA_TEST_FAIL_WRITES_ERRNO  ENOSPC or EACCES instead of EIO
//   VK_FAILING_DISK_AFTER=F         once file F exists, fail the next VK_FAILING_DISK_COUNT store
//                                   writes (all when unset) with VK_FAILING_DISK_ERRNO (a number,
//                                   ENOSPC when unset); a moved-aside ".broken-" copy is spared
//
// Built without the sanitizers: it is loaded before their runtime is set up.
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long EnvNumber(const char* name, long otherwise) {
  const char* text = std::getenv(name);
  return text ? std::atol(text) : otherwise;
}

// The file name of fd, without its folder, or null when it is not one of the store's files.
const char* StoreFileName(int fd, char (&target)[4096]) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return nullptr;
  target[n] = '\0';
  const char* base = std::strrchr(target, '/');
  base = base ? base + 1 : target;
  return std::strncmp(base, "prefs.sqlite", 12) == 0 ? base : nullptr;
}

std::atomic<long> storeWrites{0};

struct Report {
  ~Report() {
    const char* file = std::getenv("VK_WRITES_COUNTED");
    if (!file) return;
    if (FILE* f = std::fopen(file, "w")) {
      std::fprintf(f, "%ld\n", storeWrites.load());
      std::fclose(f);
    }
  }
} report;

int FailAfterErrno() {
  const char* text = std::getenv("VOSKARA_TEST_FAIL_WRITES_ERRNO");
  if (text && std::strcmp(text, "ENOSPC") == 0) return ENOSPC;
  if (text && std::strcmp(text, "EACCES") == 0) return EACCES;
  return EIO;
}

// -2: not read yet; -1: for ever. The store's checkpoint thread writes too.
std::atomic<long> cuedFailuresLeft{-2};

bool CuedFailure(const char* base) {
  const char* flag = std::getenv("VK_FAILING_DISK_AFTER");
  if (!flag || access(flag, F_OK) != 0 || std::strstr(base, ".broken-")) return false;
  long expected = -2;
  cuedFailuresLeft.compare_exchange_strong(expected, EnvNumber("VK_FAILING_DISK_COUNT", -1));
  for (long left = cuedFailuresLeft; left != -1;) {
    if (left == 0) return false;
    if (cuedFailuresLeft.compare_exchange_weak(left, left - 1)) break;
  }
  errno = static_cast<int>(EnvNumber("VK_FAILING_DISK_ERRNO", ENOSPC));
  return true;
}

// Whether this write must fail (errno set); may not return at all when a kill is due.
bool Fails(int fd) {
  char target[4096];
  const char* base = StoreFileName(fd, target);
  if (!base) return false;
  const long n = storeWrites.fetch_add(1) + 1;
  static const long killAt = EnvNumber("VK_KILL_AT_WRITE", 0);
  if (killAt > 0 && n >= killAt) raise(SIGKILL);
  static const long failAfter = EnvNumber("VOSKARA_TEST_FAIL_WRITES_AFTER", -1);
  if (failAfter >= 0 && n > failAfter) {
    errno = FailAfterErrno();
    return true;
  }
  return CuedFailure(base);
}

template <typename F>
F* Next(F*, const char* name) {
  return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

#define NEXT(name)                                \
  ([] {                                           \
    static auto* const next = Next(&name, #name); \
    return next;                                  \
  }())

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
  return Fails(fd) ? -1 : NEXT(write)(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  return Fails(fd) ? -1 : NEXT(pwrite)(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
  return Fails(fd) ? -1 : NEXT(pwrite64)(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  return Fails(fd) ? -1 : NEXT(writev)(fd, parts, count);
}

}  // extern "C"
