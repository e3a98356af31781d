#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/Result.h"

namespace vk::prefs {

// One process at a time owns a data dir: an flock on dataDir/"voskara.lock", held for as long as
// this object lives. The kernel drops it when the process dies, so a crash never leaves the dir
// locked.
class DataDirLock {
 public:
  static constexpr const char* kFileName = "voskara.lock";

  // Creates the dir if needed. When another process holds the lock fails with "another Voskara
  // is already running on <dir>"; other failures say what failed.
  static Result<DataDirLock> Acquire(const std::filesystem::path& dataDir);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  void Release();

  int fd_ = -1;
};

}  // namespace vk::prefs
