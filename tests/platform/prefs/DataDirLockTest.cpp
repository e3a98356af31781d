/*
 * Checks that one process at a time can hold a data folder, with a forked child playing the second
 * process. The child tries for the same folder and sends its answer through a pipe as text. A
 * plain file standing where a parent folder belongs gives the error case.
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
    std::string error;
    const std::optional<DataDirLock> lock = DataDirLock::Acquire(dir, &error);
    const std::string answer = lock ? "ok" : error;
    const bool sent =
        write(fds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    // _exit ends the child without running the exit handlers and stdio buffers it inherited from
    // the test runner, so nothing of the parent's runs or prints twice.
    _exit(sent ? 0 : 1);
  }
  // The parent's copy of the write end must go first: read returns 0 only once each write end is
  // closed, so the loop below would otherwise wait forever.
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
  std::string error;
  std::optional<DataDirLock> lock = DataDirLock::Acquire(data, &error);
  ASSERT_TRUE(lock) << error;
  EXPECT_TRUE(fs::exists(data / DataDirLock::kFileName));
  EXPECT_EQ(AcquireInChild(data), "another Voskara is already running on " + data.string());

  // Moving the lock keeps it held; only the last owner going away frees the dir.
  std::optional<DataDirLock> moved = std::move(lock);
  // A moved-from optional still holds a value, so this destroys an emptied lock object, which must
  // not free the folder.
  lock.reset();
  EXPECT_NE(AcquireInChild(data), "ok");
  moved.reset();
  EXPECT_EQ(AcquireInChild(data), "ok");
  EXPECT_TRUE(DataDirLock::Acquire(data, &error)) << error;
}

TEST(DataDirLockTest, DirThatCannotBeMadeIsAClearError) {
  TempDir dir;
  test::WriteFile(dir.Path() / "file", "x");
  std::string error;
  EXPECT_FALSE(DataDirLock::Acquire(dir.Path() / "file" / "sub", &error));
  EXPECT_TRUE(error.starts_with("cannot create the data folder")) << error;
}

}  // namespace
}  // namespace vk::prefs
