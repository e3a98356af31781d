/*
 * Checks the `notifications` command, which lists pending notifications from a file in the data
 * dir. Most tests write that file through the notification layer or by hand, run the program as a
 * separate process and compare its exit code and output. The last one lets a running game write
 * the file and reads the time back from the printed line.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>

#include "AppTestSupport.h"
#include "app/NotificationsCommand.h"
#include "platform/culture/DateTime.h"
#include "platform/engine/Clock.h"
#include "platform/sdk/Notifications.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using sdk::Notifications;
using test::RunVoskara;
using test::TempDir;

int64_t LocalMillis(int year, int month, int day, int hour, int minute, int second) {
  return culture::ToUnixMillis({year, month, day, hour, minute, second, 0});
}

// "2099-12-23 13:05:07 ..." back to local milliseconds; nullopt when the line has another form.
std::optional<int64_t> LineTime(const std::string& line) {
  // `used` receives the count of characters read through %n, which sscanf leaves out of its
  // result, hence six conversions. It must be 20: 19 for the date and time plus one space, which
  // turns down shorter fields such as "9:05:07".
  int y, mo, d, h, mi, s, used = 0;
  if (std::sscanf(line.c_str(), "%4d-%2d-%2d %2d:%2d:%2d %n", &y, &mo, &d, &h, &mi, &s, &used) !=
          6 ||
      used != 20)
    return std::nullopt;
  return LocalMillis(y, mo, d, h, mi, s);
}

class NotificationsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { Notifications::ResetStatics(); }
  void TearDown() override { Notifications::ResetStatics(); }
  std::string Dir() const { return (tmp / "data").string(); }
  fs::path File() const { return tmp / "data" / "notifications.json"; }
  test::ProcessResult List() { return RunVoskara({"notifications", "--data-dir", Dir()}); }
  // Entries written as the game writes them, at a fixed moment long ago so none of them has
  // fired by the layer's clock.
  void Schedule(const std::vector<std::pair<std::string, int64_t>>& entries,
                const std::string& title = "") {
    // The game normally makes this folder; here it has to exist before the layer writes its file.
    fs::create_directories(Dir());
    engine::WallClock clock;
    clock.SetFixed(LocalMillis(2001, 1, 1, 0, 0, 0));
    Notifications::SetClock(&clock);
    Notifications::SetStoreFile(File());
    for (const auto& [text, at] : entries) Notifications::Schedule(title, text, at);
    // The layer was given the address of the local `clock`, so it must let go of it before this
    // function returns.
    Notifications::ResetStatics();
  }
  TempDir tmp;
};

TEST_F(NotificationsCommandTest, ListsWhatIsStillToFireEarliestFirst) {
  // The entries are out of order on purpose. The one of 2 January 2001 was a day ahead of the
  // fixed clock when written, but is past for the command, which runs on the real time. The line
  // break in a text becomes a space, keeping one line per entry.
  Schedule({{"Your ammo is ready!", LocalMillis(2099, 12, 23, 13, 5, 7)},
            {"two\nlines", LocalMillis(2099, 1, 2, 3, 4, 5)},
            {"already delivered", LocalMillis(2001, 1, 2, 0, 0, 0)}});
  const auto r = List();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "2099-01-02 03:04:05 two lines\n2099-12-23 13:05:07 Your ammo is ready!\n");
}

TEST_F(NotificationsCommandTest, ATitleGoesBeforeTheText) {
  EXPECT_EQ(NotificationLine({1, "Voskara", "Come back", LocalMillis(2026, 12, 23, 1, 5, 7), 0}),
            "2026-12-23 01:05:07 Voskara: Come back");
  // What the file holds is shown, never obeyed by the terminal.
  EXPECT_EQ(NotificationLine(
                {1, "", "\x1b[2J\x1b]0;owned\x07 back", LocalMillis(2026, 12, 23, 1, 5, 7), 0}),
            "2026-12-23 01:05:07 \\x1b[2J\\x1b]0;owned\\x07 back");
}

TEST_F(NotificationsCommandTest, NothingPendingIsSaidSoAndLeavesNoTrace) {
  // No data dir at all: listing must not create one.
  auto r = List();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "no pending notifications\n");
  EXPECT_FALSE(fs::exists(Dir()));

  fs::create_directories(Dir());
  r = List();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "no pending notifications\n");

  // A file whose single entry is past reads the same as no file at all.
  Schedule({{"gone", LocalMillis(2001, 1, 2, 0, 0, 0)}});
  r = List();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "no pending notifications\n");
}

TEST_F(NotificationsCommandTest, ABrokenFileIsReportedAndLeftUntouched) {
  fs::create_directories(Dir());
  // Valid JSON, but the entry has nothing besides its id, so it is the content that is refused and
  // not the syntax.
  const std::string broken = R"({"version":1,"notifications":[{"id":1}]})";
  test::WriteFile(File(), broken);
  const auto r = List();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(test::IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find(File().string() + " is broken"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(test::ReadFile(File()), broken);
  // One entry in the folder means that no backup, lock or temporary file was left beside the
  // broken one.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 1);
}

TEST_F(NotificationsCommandTest, GameFlagsAreRefused) {
  const auto r = RunVoskara({"notifications", "--headless", "--data-dir", Dir()});
  // Wrong usage exits with 2, unlike the 1 of a file that can't be read.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(test::IsOneErrorLine(r.err)) << r.err;
}

// The game cancels the call-back when it starts and schedules it twelve hours ahead when it
// leaves; the list can be read while it runs, since it takes no lock.
TEST_F(NotificationsCommandTest, TheGameLeavesTheCallBackTwelveHoursAhead) {
  // The run is far longer than the test, so it is the signal that ends the game.
  test::RunningVoskara game(
      {"--headless", "--seconds", "100000000", "--data-dir", Dir(), "--verbose"});
  ASSERT_TRUE(game.WaitForStderr("running headless")) << game.Stderr();
  auto r = List();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "no pending notifications\n");

  // Taken on both sides of the stop, these two times bracket the moment at which the game
  // schedules its call-back.
  const int64_t before = engine::WallClock{}.NowLocalMillis();
  const auto stopped = game.Stop(SIGTERM);
  EXPECT_EQ(stopped.exitCode, 128 + SIGTERM) << stopped.err;
  const int64_t after = engine::WallClock{}.NowLocalMillis();

  r = List();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  const auto at = LineTime(r.out);
  ASSERT_TRUE(at) << r.out;
  // Dropping the milliseconds can only make the printed time earlier: a call-back due at
  // 22:00:00.900 reads 22:00:00. So the lower bound gives way by 1000 ms and the upper one needs
  // no slack.
  constexpr int64_t kTwelveHours = 12 * 3600 * 1000;
  // The line shows whole seconds.
  EXPECT_GE(*at, before + kTwelveHours - 1000) << r.out;
  EXPECT_LE(*at, after + kTwelveHours) << r.out;
  // 20 characters of time and space plus the newline make 21, so anything longer has a message.
  EXPECT_GT(r.out.size(), 21u) << "the message is missing: " << r.out;
}

}  // namespace
}  // namespace vk::app
