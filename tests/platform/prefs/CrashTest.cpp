#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "TestSupport.h"
#include "platform/log/Log.h"
#include "platform/prefs/Store.h"

namespace vk::prefs {
namespace {

using test::OpenStore;
using test::RawDb;
using test::TempDir;

// The child saves forever and reports each counter value after its Save returned; it never
// returns into the test framework.
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int reportFd) {
  auto opened = Store::Open(dir);
  if (!opened) _exit(2);
  std::unique_ptr<Store> store = std::move(opened).value();
  const std::string filler(300, 'z');
  for (int i = 1;; ++i) {
    store->SetInt("counter", i);
    store->SetInt("twin", i);
    store->SetString(fmt::format("filler{}", i % 50), filler + std::to_string(i));
    if (!store->Save()) _exit(3);
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

TEST(CrashTest, KilledWhileSavingKeepsEverySavedValue) {
  TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    SaveForever(dir.Path(), fds[1]);
  }
  close(fds[1]);

  int last = 0;
  int value = 0;
  while (last < 300 && read(fds[0], &value, sizeof value) == sizeof value) last = value;
  kill(pid, SIGKILL);
  // Whatever the child reported before it died was saved too.
  while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  ASSERT_GE(last, 300);

  log::ClearRecent();
  std::unique_ptr<Store> store = OpenStore(dir.Path());
  ASSERT_TRUE(store);
  EXPECT_FALSE(log::RecentContains("moved it to"));
  RawDb raw(dir.File());
  EXPECT_EQ(raw.Query("PRAGMA integrity_check"), "ok");
  EXPECT_GE(store->GetInt("counter"), last);
  EXPECT_EQ(store->GetInt("twin"), store->GetInt("counter"));  // one transaction per save
}

}  // namespace
}  // namespace vk::prefs
