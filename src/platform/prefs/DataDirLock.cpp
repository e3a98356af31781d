/*
 * Ties an flock to a movable object: Acquire opens and locks the file, the descriptor carries the
 * lock from owner to owner, and Release closes it to let go.
 */
#include "platform/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;

}  // namespace

Result<DataDirLock> DataDirLock::Acquire(const fs::path& dataDir) {
  const std::string shown = fs::absolute(dataDir).lexically_normal().string();
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return Fail(fmt::format("cannot create the data folder {}: {}", shown, ec.message()));
  const fs::path file = dataDir / kFileName;
  // Without O_CLOEXEC a program started by exec would inherit the descriptor and keep the lock
  // after this process ended.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(fmt::format("cannot open {}: {}", file.string(), std::strerror(errno)));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, and the code from flock is still needed below.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      return Fail(fmt::format("another Voskara is already running on {}", shown));
    return Fail(fmt::format("cannot lock {}: {}", file.string(), std::strerror(err)));
  }
  return DataDirLock(fd);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  // Moving onto itself would otherwise close the descriptor and drop the lock.
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  Release();
}

// The file stays: removing it would let a newcomer lock a fresh inode while someone still holds
// the old one.
void DataDirLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  // With -1 a repeated Release does nothing, rather than close a reused number.
  fd_ = -1;
}

}  // namespace vk::prefs
