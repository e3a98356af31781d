#include "platform/log/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

namespace vk::log {
namespace {

constexpr size_t kRecentLimit = 512;

struct State {
  std::FILE* file = nullptr;
  std::string fileError;  // the first write to the file that failed
  bool echo = false;
  std::deque<std::string> recent;
};

State& S() {
  static State state;
  return state;
}

std::string Prefixed(Level level, std::string_view line) {
  switch (level) {
    case Level::Info:
      return std::string(line);
    case Level::Warning:
      return "W: " + std::string(line);
    case Level::Error:
      return "E: " + std::string(line);
  }
  return std::string(line);
}

}  // namespace

void Write(Level level, std::string_view line) {
  State& s = S();
  std::string text = Prefixed(level, line);
  if (s.file) {
    const bool written = std::fputs(text.c_str(), s.file) >= 0 &&
                         std::fputc('\n', s.file) != EOF && std::fflush(s.file) == 0;
    if (!written && s.fileError.empty()) s.fileError = std::strerror(errno);
  }
  if (s.echo) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
  }
  s.recent.push_back(std::move(text));
  if (s.recent.size() > kRecentLimit) s.recent.pop_front();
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
  return {S().recent.begin(), S().recent.end()};
}

void ClearRecent() {
  S().recent.clear();
}

bool RecentContains(std::string_view fragment) {
  for (const auto& line : S().recent)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace vk::log
