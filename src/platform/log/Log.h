#pragma once

#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

// The engine log: plain text lines, one per event, to a file and optionally to stderr. It also
// keeps the most recent lines in memory so tests can check what was reported.
namespace vk::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view line);

// Opens (appends to) the log file; an empty path closes it. Returns false when it cannot be opened.
bool SetFile(const std::filesystem::path& path);
// Why a line could not be written to the file (a full disk, a device that takes nothing); empty
// while every write went through. Cleared by SetFile.
const std::string& FileError();
void SetEcho(bool toStderr);

// Most recent lines, oldest first, each as written ("W: ..." for warnings, "E: ..." for errors).
std::vector<std::string> Recent();
void ClearRecent();
bool RecentContains(std::string_view fragment);

// Formatted in room on the stack (a few hundred bytes), so a line costs no allocation.
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
  Write(Level::Info, {line.data(), line.size()});
}
template <typename... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) {
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
  Write(Level::Warning, {line.data(), line.size()});
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
  Write(Level::Error, {line.data(), line.size()});
}

}  // namespace vk::log
