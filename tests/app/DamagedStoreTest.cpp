/*
 * Runs the real program on a data directory whose save file is damaged, is a dangling link or has
 * leftovers beside it. The tests compare file bytes and directory listings before and after,
 * because what stays on disk matters as much as the message. The prefs tools must change nothing,
 * while the game moves a damaged file aside and carries on with a new one.
 */
#include <gtest/gtest.h>

#include <set>

#include "AppTestSupport.h"
#include "platform/prefs/Store.h"
#include "support/DamagedStore.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::IsOneErrorLine;
using test::RunVoskara;
using test::TempDir;

using vk::test::FileNames;

class DamagedStoreTest : public ::testing::Test {
 protected:
  std::string Dir() const { return data.string(); }
  // Members are initialised in the order they are declared, and each path is built from the one
  // before it, so the order of these three must stay.
  TempDir tmp;
  fs::path data = tmp / "data";
  fs::path file = data / prefs::Store::kFileName;
};

// The prefs tools only report damage; the game sets the store aside and says where it went.
TEST_F(DamagedStoreTest, ToolsReportItAndLeaveItTheGameSetsItAsideAndSaysSo) {
  // The damage has to be of a kind that the integrity check reports, as the tools' message is
  // matched on that text.
  ASSERT_TRUE(vk::test::MakeOutOfOrderStore(data, "curMoney"));
  const std::string before = test::ReadFile(file);
  const std::vector<std::vector<std::string>> tools = {
      {"prefs", "dump", "--data-dir", Dir()},
      {"prefs", "get", "curMoney", "--data-dir", Dir()},
      {"prefs", "set", "curMoney", "42", "--type", "int", "--data-dir", Dir()},
  };
  // The tools run one after another on the same file, so the bytes are compared after each one.
  // Even the set command must leave them alone, and no partial output may appear.
  for (const auto& args : tools) {
    const auto r = RunVoskara(args);
    EXPECT_EQ(r.exitCode, 1) << args[1] << ": " << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("is damaged: integrity check failed"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_EQ(test::ReadFile(file), before) << args[1];
    for (const std::string& name : FileNames(data))
      EXPECT_EQ(name.find("broken"), std::string::npos) << args[1] << ": " << name;
  }

  const auto run = RunVoskara({"--headless", "--seconds", "1", "--data-dir", Dir()});
  // Setting the store aside is no failure: the game exits with 0 and still prints one line about
  // it.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(IsOneErrorLine(run.err)) << run.err;
  EXPECT_NE(run.err.find("kept as " + file.string() + ".broken-"), std::string::npos) << run.err;
  // The end of the new name is not known beforehand, so the directory is searched. SQLite's -wal
  // and -shm companions can share the prefix and are skipped, since only the main file can equal
  // the saved bytes.
  std::string aside;
  for (const std::string& name : FileNames(data))
    if (name.starts_with("prefs.sqlite.broken-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      aside = name;
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(test::ReadFile(data / aside), before);

  // The fresh store takes a save and gives it back.
  const auto set = RunVoskara({"prefs", "set", "curMoney", "42", "--type", "int", "--data-dir", Dir()});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  const auto get = RunVoskara({"prefs", "get", "curMoney", "--data-dir", Dir()});
  EXPECT_EQ(get.out, "42\n") << get.err;
}

// The player sees the notice on the first frame and closes it with its button.
TEST_F(DamagedStoreTest, TheFirstFrameSaysSoAndThePlayerClosesIt) {
  fs::create_directories(data);
  // Five thousand equal letters have no SQLite header, so this file is not a database at all,
  // unlike the store in the test above.
  test::WriteFile(file, std::string(5000, 'j'));
  const fs::path script = tmp / "notice.txt";
  test::WriteFile(script,
                  "expect-text storeNoticeFile prefs.sqlite.broken-\n"
                  "tap storeNoticeClose\n"
                  "tap storeNoticeClose\n");
  const auto r = RunVoskara({"--headless", "--script", script.string(), "--data-dir", Dir()});
  // The second tap finds nothing to press: the first one closed the notice.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("notice.txt:3: tap"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kept as " + file.string() + ".broken-"), std::string::npos) << r.err;

  // A start without damage shows nothing.
  const fs::path plain = tmp / "plain.txt";
  test::WriteFile(plain, "tap storeNoticeClose\n");
  const auto again = RunVoskara({"--headless", "--script", plain.string(), "--data-dir", Dir()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("plain.txt:1: tap"), std::string::npos) << again.err;
}

TEST_F(DamagedStoreTest, ALinkToNothingStopsTheStartAndStays) {
  fs::create_directories(data);
  // Opening such a link for writing could create its target. Both the game and the tool must
  // refuse instead, keep the link and leave the target missing.
  fs::create_symlink(tmp / "elsewhere.sqlite", file);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--seconds", "1", "--data-dir", Dir()},
        std::vector<std::string>{"prefs", "dump", "--data-dir", Dir()}}) {
    const auto r = RunVoskara(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("which does not exist"), std::string::npos) << r.err;
    // is_symlink looks at the link itself, whereas exists would follow it and report false.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(tmp / "elsewhere.sqlite"));
    for (const std::string& name : FileNames(data))
      EXPECT_EQ(name.find("broken"), std::string::npos) << name;
  }
}

// The ending decides: the file with digits after "tmp-" is removed, the one ending in a word is
// kept.
TEST_F(DamagedStoreTest, TemporariesOfAKilledWriteAreRemovedAtTheNextStart) {
  fs::create_directories(data);
  test::WriteFile(data / "notifications.json.tmp-4242", "{\"half\": ");
  test::WriteFile(data / "notifications.json.tmp-keep", "not ours");
  const auto run = RunVoskara({"--headless", "--seconds", "1", "--data-dir", Dir()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(data / "notifications.json.tmp-4242"));
  EXPECT_TRUE(fs::exists(data / "notifications.json.tmp-keep"));
}

}  // namespace
}  // namespace vk::app
