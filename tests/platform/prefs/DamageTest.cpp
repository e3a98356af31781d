/*
 * Puts a store into broken states and checks what an opening does with its files, its keys and the
 * log. The tests prepare a temporary folder, by hand or through a store that is closed again, and
 * then open it or call the move directly. Damaged content is moved aside and a fresh store
 * started, while a file that cannot be accessed is an error and stays in place. Values of the
 * wrong type or range live on under a key of their own. Recent log lines outlast a single store,
 * so tests that look for a message clear them just before the opening that should write it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "TestSupport.h"
#include "platform/log/Log.h"
#include "platform/prefs/Disk.h"
#include "platform/prefs/Store.h"
#include "support/DamagedStore.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;
using test::OpenStore;
using test::RawDb;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using test::PinnedClock;

using vk::test::FileNames;

// The same damaged file is opened twice, first by a caller that may not move it and then by one
// that may, so the bytes compared in between prove that the refusal changed nothing.
TEST(DamageTest, RowsOutOfKeyOrderFailTheCheckAtOpen) {
  TempDir dir;
  ASSERT_TRUE(vk::test::MakeOutOfOrderStore(dir.Path(), "curMoney"));
  {
    // The damage the quick check cannot see.
    RawDb raw(dir.File());
    ASSERT_EQ(raw.Query("PRAGMA quick_check"), "ok");
    ASSERT_NE(raw.Query("PRAGMA integrity_check"), "ok");
  }
  // Read after the raw connection has closed, so these are the settled bytes that both the refused
  // file and the moved one must match.
  const std::string before = ReadFile(dir.File());

  OpenOptions looking = PinnedClock();
  looking.setAsideBroken = false;
  const auto opened = Store::Open(dir.Path(), looking);
  ASSERT_FALSE(opened);
  const std::string& error = opened.error();
  EXPECT_NE(error.find("is damaged: integrity check failed"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir.File()), before);

  std::unique_ptr<Store> store = OpenStore(dir.Path(), PinnedClock());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->SetAside(), dir.File().string() + test::kAsideSuffix);
  EXPECT_NE(store->SetAsideReason().find("integrity check failed"), std::string::npos);
  EXPECT_EQ(ReadFile(store->SetAside()), before);
  // The fresh store takes over nothing from the damaged one, and the key can be written, saved and
  // verified again.
  EXPECT_FALSE(store->HasKey("curMoney"));
  store->SetInt("curMoney", 42);
  ASSERT_TRUE(store->Save());
  const auto held = store->Verify("curMoney");
  EXPECT_TRUE(held) << held.error();
  // The old store has to go first: a plain assignment would run OpenStore while the previous one
  // still had the file open.
  store.reset();
  store = OpenStore(dir.Path());
  EXPECT_EQ(store->GetInt("curMoney"), 42);
  EXPECT_TRUE(store->SetAside().empty());
}

TEST(DamageTest, LogWithoutItsDatabaseIsSetAsideBeforeOpening) {
  TempDir dir;
  std::string log;
  {
    std::unique_ptr<Store> store = OpenStore(dir.Path());
    for (int i = 0; i < 200; ++i) store->SetString(fmt::format("key{}", i), std::string(500, 'n'));
    ASSERT_TRUE(store->Save());
    // The log is read with the store still open, because SQLite normally copies the log into the
    // database and deletes it when the last connection closes. Waiting first keeps the background
    // copy from running during the read.
    store->WaitForBackgroundCheckpoint();
    log = ReadFile(dir.File().string() + "-wal");
  }
  // 200 values of 500 bytes make 100,000 bytes before keys and frame headers, so a longer log
  // shows that the rows really went through it.
  ASSERT_GT(log.size(), 100'000u);
  // What a kill leaves between moving a broken main file and moving its log.
  fs::remove(dir.File());
  WriteFile(dir.File().string() + "-wal", log);

  log::ClearRecent();
  std::unique_ptr<Store> store = OpenStore(dir.Path(), PinnedClock());
  ASSERT_TRUE(store);
  const std::string aside = dir.File().string() + test::kAsideSuffix;
  // The log keeps its suffix behind the new name, and SetAside gives the main file's new name
  // although there was no main file to move.
  EXPECT_EQ(ReadFile(aside + "-wal"), log);
  EXPECT_EQ(store->SetAside(), aside);
  EXPECT_TRUE(log::RecentContains("moved it to " + aside));
  EXPECT_TRUE(store->Entries().empty());
}

// A kill can stop the move of a broken store after any rename. Whichever it is, the log is never
// left under the live name without its database (where a fresh store would make SQLite delete
// it), and every file is still there under one name or the other.
TEST(DamageTest, AMoveCutShortNeverLeavesTheLogWithoutItsDatabase) {
  // Static, so the lambda can use both without capturing them.
  static int renames = 0;
  static int killedAt = 0;
  const RenameFile cutShort = [](const fs::path& from, const fs::path& to, std::error_code& ec) {
    // The chosen call fails before touching the disk. With killedAt at 2, the first rename
    // happens, the second reports an error and its file keeps the old name.
    if (++renames == killedAt) {
      ec = std::make_error_code(std::errc::interrupted);
      return;
    }
    RenameOnDisk(from, to, ec);
  };
  // Three files mean three renames, so each of them gets its turn to fail.
  for (killedAt = 1; killedAt <= 3; ++killedAt) {
    TempDir dir;
    const std::string base = dir.File().string();
    const std::set<std::string> contents = {"broken main file", "its newest commits", "its index"};
    WriteFile(base, "broken main file");
    WriteFile(base + "-wal", "its newest commits");
    WriteFile(base + "-shm", "its index");
    // Counting starts again for each move; otherwise killedAt would never be met after the first
    // round.
    renames = 0;
    const auto moved = MoveAside(dir.File(), test::PinnedClock().now(), cutShort);
    ASSERT_FALSE(moved);
    const std::string& error = moved.error();
    EXPECT_NE(error.find("cannot move"), std::string::npos) << error;
    EXPECT_FALSE(HasOrphanedLog(dir.File())) << "killed at rename " << killedAt;
    // Contents are compared instead of names, since the names depend on where the move stopped.
    // The three texts differ, so a lost file shows as a missing entry.
    std::set<std::string> found;
    for (const std::string& name : FileNames(dir.Path())) found.insert(ReadFile(dir.Path() / name));
    EXPECT_EQ(found, contents) << "killed at rename " << killedAt;
  }
}

// One way to make the file inaccessible: make spoils it, says is a piece of the expected error,
// and rootIgnores marks cases that rest on mode bits.
struct AccessCase {
  const char* name;
  std::function<void(const TempDir&)> make;
  const char* says;
  bool rootIgnores = false;
};

// GoogleTest finds this by argument lookup and prints the name where it would otherwise dump the
// bytes of the struct.
void PrintTo(const AccessCase& c, std::ostream* out) {
  *out << c.name;
}

class AccessTest : public ::testing::TestWithParam<AccessCase> {};

// Permissions say nothing about the save inside: nothing is moved, nothing fresh is started.
TEST_P(AccessTest, IsAnErrorAndTheFileStaysWhereItIs) {
  // Root passes mode checks, so the file would open and the case would prove nothing. The dangling
  // link fails for root as well and leaves the flag false.
  if (GetParam().rootIgnores && ::geteuid() == 0) GTEST_SKIP() << "root reads and writes anything";
  TempDir dir;
  {
    std::unique_ptr<Store> store = OpenStore(dir.Path());
    store->SetInt("curGems", 5);
    ASSERT_TRUE(store->Save());
  }
  GetParam().make(dir);
  // Taken after make, so that the link counts as part of what must stay.
  const std::set<std::string> before = FileNames(dir.Path());

  const auto opened = Store::Open(dir.Path(), PinnedClock());
  ASSERT_FALSE(opened);
  const std::string& error = opened.error();
  EXPECT_NE(error.find(dir.File().string()), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // The dangling link points into this same folder, so a database created through it would show up
  // here as gone.sqlite.
  EXPECT_EQ(FileNames(dir.Path()), before);
  ::chmod(dir.File().c_str(), 0644);
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, AccessTest,
    ::testing::Values(AccessCase{"DanglingLink",
                                 [](const TempDir& dir) {
                                   fs::remove(dir.File());
                                   fs::create_symlink(dir.Path() / "gone.sqlite", dir.File());
                                 },
                                 "gone.sqlite, which does not exist"},
                      AccessCase{"ReadOnly",
                                 [](const TempDir& dir) { ::chmod(dir.File().c_str(), 0444); },
                                 "read-only", true},
                      AccessCase{"Unreadable",
                                 [](const TempDir& dir) { ::chmod(dir.File().c_str(), 0); },
                                 "unable to open", true}),
    [](const auto& info) { return std::string(info.param.name); });

// write stores a value as one type and read asks for it as another, sometimes writing the key
// afterwards. kept is the key the old value must move to, and keptJson is how DumpJson prints it
// there.
struct WrongTypeCase {
  const char* name;
  std::function<void(Store&)> write;
  std::function<void(Store&)> read;
  const char* kept;
  const char* keptJson;
};

void PrintTo(const WrongTypeCase& c, std::ostream* out) {
  *out << c.name;
}

class WrongTypeTest : public ::testing::TestWithParam<WrongTypeCase> {};

TEST_P(WrongTypeTest, IsKeptUnderAKeyOfItsOwnAndTheDefaultUsed) {
  TempDir dir;
  {
    std::unique_ptr<Store> store = OpenStore(dir.Path());
    GetParam().write(*store);
    store->SetInt("other", 3);
    ASSERT_TRUE(store->Save());
  }
  log::ClearRecent();
  std::unique_ptr<Store> store = OpenStore(dir.Path());
  GetParam().read(*store);
  EXPECT_TRUE(log::RecentContains(fmt::format("kept it as '{}'", GetParam().kept)));
  // The kept copy has to reach the disk, because it is looked for after another opening.
  ASSERT_TRUE(store->Save());
  store.reset();
  store = OpenStore(dir.Path());
  const std::string dump = store->DumpJson();
  // For the first case this searches for "curMoney.kept-int": 1500, so both the key and the type
  // of the old value are checked.
  EXPECT_NE(dump.find(fmt::format("\"{}\": {}", GetParam().kept, GetParam().keptJson)),
            std::string::npos)
      << dump;
  EXPECT_EQ(store->GetInt("other"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WrongTypeTest,
    ::testing::Values(
        WrongTypeCase{"IntReadAsString", [](Store& s) { s.SetInt("curMoney", 1500); },
                      [](Store& s) {
                        EXPECT_EQ(s.GetString("curMoney", "0"), "0");
                        // The key now holds a string, and the old int must still be there under
                        // its kept name.
                        s.SetString("curMoney", "10");
                      },
                      "curMoney.kept-int", "1500"},
        WrongTypeCase{"StringReadAsFloat", [](Store& s) { s.SetString("cellProduction", "2.5"); },
                      [](Store& s) { EXPECT_EQ(s.GetFloat("cellProduction", 1.0f), 1.0f); },
                      "cellProduction.kept-string", "\"2.5\""},
        WrongTypeCase{"FloatReadAsInt", [](Store& s) { s.SetFloat("curGems", 12.0f); },
                      [](Store& s) {
                        EXPECT_EQ(s.GetInt("curGems", 0), 0);
                        s.SetInt("curGems", 1);
                      },
                      "curGems.kept-float", "12.0"},
        WrongTypeCase{"SecondTimeGetsItsOwnName",
                      [](Store& s) {
                        s.SetFloat("curGems", 12.0f);
                        // Takes the first kept name in advance, so 12.0 has to go to the one
                        // ending in -2.
                        s.SetFloat("curGems.kept-float", 99.0f);
                      },
                      [](Store& s) { EXPECT_EQ(s.GetInt("curGems", 4), 4); },
                      "curGems.kept-float-2", "12.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamageTest, RowBeyondItsTypeIsKeptAndSurvivesTheGameWritingTheKey) {
  TempDir dir;
  {
    std::unique_ptr<Store> store = OpenStore(dir.Path());
    store->SetInt("curGems", 5);
    ASSERT_TRUE(store->Save());
  }
  {
    RawDb raw(dir.File());
    // The value is 2^40, too large for a 32-bit int but fine for the table. Its checksum is right,
    // so the range is all that is wrong with the row and the store is not set aside as damaged.
    ASSERT_EQ(raw.Exec(fmt::format("INSERT INTO prefs VALUES('huge', 'int', 1099511627776, {})",
                                   RowChecksum("huge", "int", int64_t{1099511627776}))),
              "");
  }
  log::ClearRecent();
  std::unique_ptr<Store> store = OpenStore(dir.Path());
  EXPECT_FALSE(store->HasKey("huge"));
  EXPECT_EQ(store->GetInt("curGems"), 5);
  EXPECT_TRUE(log::RecentContains("'huge' holds int (\"1099511627776\")"));
  // A start that does not write the key keeps the same one copy.
  ASSERT_TRUE(store->Save());
  store.reset();
  store = OpenStore(dir.Path());
  EXPECT_FALSE(store->HasKey("huge.kept-int-2"));
  // Kept as text, since the number does not fit the int type it claimed.
  EXPECT_EQ(store->GetString("huge.kept-int"), "1099511627776");
  store->SetInt("huge", 1);
  ASSERT_TRUE(store->Save());
  store.reset();
  store = OpenStore(dir.Path());
  EXPECT_EQ(store->GetInt("huge"), 1);
  EXPECT_EQ(store->GetString("huge.kept-int"), "1099511627776");
}

// A background checkpoint is asked for once per threshold's worth of new log frames, not on
// every commit while the log stays long.
TEST(DamageTest, CheckpointIsAskedOncePerThresholdOfNewFrames) {
  TempDir dir;
  OpenOptions options;
  options.checkpointFrames = 20;
  std::unique_ptr<Store> store = OpenStore(dir.Path(), options);
  for (int i = 0; i < 200; ++i) {
    // Fifty keys take turns, and the letter moves on by 24 places between two writes of the same
    // key: k0 gets 'a' at 0 and 'y' at 50. No save repeats the value it replaces.
    store->SetString(fmt::format("k{}", i % 50), std::string(3000, char('a' + i % 26)));
    ASSERT_TRUE(store->Save());
  }
  store->WaitForBackgroundCheckpoint();
  // Each save of a 3 KB value writes about four pages of 1 KB: a request per 20 new frames is a
  // few dozen, where asking on every commit past the threshold was nearly one per save.
  EXPECT_GE(store->BackgroundCheckpointRequests(), 5u);
  // About 200 saves of four frames are 800 frames, or some 40 requests at one per 20, which leaves
  // room on both sides.
  EXPECT_LE(store->BackgroundCheckpointRequests(), 60u);
}

}  // namespace
}  // namespace vk::prefs
