// Preloaded by bench/headless_same.sh: the wall clock stands still at one instant, so that two
// runs of the game leave the same bytes wherever they store a date. Steady clocks are untouched.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <sys/time.h>
#include <time.h>

static const time_t kFixedSeconds = 1797940800;  // 2026-12-23 12:00:00 UTC

static int Realtime(clockid_t id) {
  return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE || id == CLOCK_TAI;
}

int clock_gettime(clockid_t id, struct timespec* ts) {
  if (Realtime(id)) {
    ts->tv_sec = kFixedSeconds;
    ts->tv_nsec = 0;
    return 0;
  }
  static int (*real)(clockid_t, struct timespec*) = NULL;
  if (!real) real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
  return real(id, ts);
}

int gettimeofday(struct timeval* tv, void* tz) {
  (void)tz;
  if (tv) {
    tv->tv_sec = kFixedSeconds;
    tv->tv_usec = 0;
  }
  return 0;
}

time_t time(time_t* out) {
  if (out) *out = kFixedSeconds;
  return kFixedSeconds;
}
