/*
 * Checks that a data folder belongs to one process at a time, with a forked child as the second
 * process, and that a folder that cannot be created gives a readable error.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/prefs/DataDirLock.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// What Acquire says in another process: "ok", or the error text.
std::string AcquireInChild(const fs::path& dir) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const auto lock = DataDirLock::Acquire(dir);
    const std::string answer = lock ? "ok" : lock.error();
    const bool sent =
        write(fds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    // _exit ends the child here, without returning into the test framework or running the parent's
    // exit handlers.
    _exit(sent ? 0 : 1);
  }
  // While the parent holds its own write end, the read loop below would never see the end of the
  // pipe.
  close(fds[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return answer;
}

TEST(DataDirLockTest, OneProcessAtATime) {
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  auto acquired = DataDirLock::Acquire(data);
  ASSERT_TRUE(acquired) << acquired.error();
  std::optional<DataDirLock> lock = std::move(acquired).value();
  EXPECT_TRUE(fs::exists(data / DataDirLock::kFileName));
  EXPECT_EQ(AcquireInChild(data), "another Voskara is already running on " + data.string());

  // Moving the lock keeps it held; only the last owner going away frees the dir.
  std::optional<DataDirLock> moved = std::move(lock);
  // Destroys the moved-from object, which must not release the lock that moved now owns.
  lock.reset();
  EXPECT_NE(AcquireInChild(data), "ok");
  moved.reset();
  EXPECT_EQ(AcquireInChild(data), "ok");
  const auto again = DataDirLock::Acquire(data);
  EXPECT_TRUE(again) << again.error();
}

TEST(DataDirLockTest, DirThatCannotBeMadeIsAClearError) {
  TempDir dir;
  test::WriteFile(dir.Path() / "file", "x");
  // The parent of this path is a regular file, so no folder can be created under it.
  const auto lock = DataDirLock::Acquire(dir.Path() / "file" / "sub");
  ASSERT_FALSE(lock);
  EXPECT_TRUE(lock.error().starts_with("cannot create the data folder")) << lock.error();
}

}  // namespace
}  // namespace vk::prefs
