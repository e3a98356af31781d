/*
 * Sends each log line to the in-memory ring, to the file if one is open, and to stderr if echo is
 * on. All functions share one static state. Write puts the line together once, in its ring slot,
 * and the outputs read it from there, so the ring holds the same text as the file.
 */
#include "platform/log/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vk::log {
namespace {

constexpr size_t kRecentLimit = 512;

struct State {
  std::FILE* file = nullptr;
  std::string fileError;  // the first write to the file that failed
  bool echo = false;
  // A ring once full: a line goes into the room of the oldest, so logging stays off the heap.
  std::vector<std::string> recent;
  // Stays 0 until the ring is full; from then on it is the index of the next line to be
  // overwritten.
  size_t oldest = 0;
};

// Built on first use, so logging also works from constructors of other static objects.
State& S() {
  static State state;
  return state;
}

std::string_view PrefixOf(Level level) {
  switch (level) {
    case Level::Info:
      return {};
    case Level::Warning:
      return "W: ";
    case Level::Error:
      return "E: ";
  }
  return {};
}

}  // namespace

void Write(Level level, std::string_view line) {
  State& s = S();
  std::string* slot = nullptr;
  if (s.recent.size() < kRecentLimit) {
    if (s.recent.capacity() < kRecentLimit) s.recent.reserve(kRecentLimit);
    slot = &s.recent.emplace_back();
  } else {
    slot = &s.recent[s.oldest];
    s.oldest = (s.oldest + 1) % kRecentLimit;
  }
  std::string& text = *slot;
  text.assign(PrefixOf(level));
  text += line;
  if (s.file) {
    // Flushed line by line, so what was logged just before a crash has already left the process.
    const bool written = std::fputs(text.c_str(), s.file) >= 0 && std::fputc('\n', s.file) != EOF &&
                         std::fflush(s.file) == 0;
    // Only the first failure is kept; later ones would hide the original cause.
    if (!written && s.fileError.empty()) s.fileError = std::strerror(errno);
  }
  if (s.echo) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
  }
}

bool SetFile(const std::filesystem::path& path) {
  State& s = S();
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  s.fileError.clear();
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

const std::string& FileError() {
  return S().fileError;
}

void SetEcho(bool toStderr) {
  S().echo = toStderr;
}

std::vector<std::string> Recent() {
  const State& s = S();
  // With 512 lines held and oldest at 2, this takes slots 2 to 511, and the insert below adds 0
  // and 1.
  std::vector<std::string> out(s.recent.begin() + long(s.oldest), s.recent.end());
  out.insert(out.end(), s.recent.begin(), s.recent.begin() + long(s.oldest));
  return out;
}

void ClearRecent() {
  S().recent.clear();
  S().oldest = 0;
}

bool RecentContains(std::string_view fragment) {
  for (const auto& line : S().recent)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace vk::log
