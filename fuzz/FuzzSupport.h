#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// What every fuzz target shares: the input as text, a scratch folder of the process's own, and
// a failure that libFuzzer reports as a crash with the input that caused it.
namespace vk::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Aborts, so libFuzzer saves the input: a broken promise is as much a find as a memory error.
[[noreturn]] inline void Broken(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "broken promise: %s\n%.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// One folder per process under the system temp dir, emptied by the caller for each input.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "voskara-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  // libFuzzer ends a timed run through exit(), so the folder goes with the process. Registered
  // once `dir` is whole, so this runs before `dir` itself is destroyed.
  static const bool removedAtExit = [] {
    return std::atexit([] {
             std::error_code ec;
             std::filesystem::remove_all(dir, ec);
           }) == 0;
  }();
  (void)removedAtExit;
  return dir;
}

inline void EmptyScratch() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace vk::fuzz
