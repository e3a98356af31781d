/*
 * Damages a database file in many ways and checks that opening the store moves it aside unchanged
 * and starts an empty one under the live name. Each damage case prepares a temporary folder; one
 * shared test body then opens the store, compares the file set aside with the bytes read
 * beforehand, and saves into and reopens the replacement. A pinned clock is used where the test
 * must predict the name of the file set aside. The remaining tests cover two breaks at the same
 * instant, leftovers of an interrupted first start, and a data folder that cannot be used.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "TestSupport.h"
#include "platform/log/Log.h"
#include "platform/prefs/Store.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;
using test::OpenStore;
using test::RawDb;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using test::PinnedClock;

// The store closes when this returns, so a caller can then edit the file's bytes. A failed ASSERT
// leaves only this helper; the caller carries on.
void MakeStore(const fs::path& dir, int keys, size_t valueSize) {
  std::unique_ptr<Store> store = OpenStore(dir);
  ASSERT_TRUE(store);
  for (int i = 0; i < keys; ++i)
    store->SetString(fmt::format("key{}", i), std::string(valueSize, 'v'));
  ASSERT_TRUE(store->Save());
}

// The page size a database file's header names (bytes 16 and 17, big-endian; 1 stands for 64 KB).
size_t PageSize(const std::string& bytes) {
  // The casts keep a byte of 0x80 or more from turning negative where char is signed. Bytes 04 00
  // give 4 << 8 = 1024, and 00 01 gives 1, read as 65536. With fewer than 18 bytes, at() throws.
  const size_t size = static_cast<uint8_t>(bytes.at(16)) << 8 | static_cast<uint8_t>(bytes.at(17));
  return size == 1 ? 65536 : size;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The damage runs on an empty folder, before the tested open.
struct BrokenCase {
  const char* name;
  std::function<void(const TempDir&)> damage;
  // When set, the test also puts a junk log beside the file and expects it to move along.
  bool junkWal = false;
};

// googletest finds this by its name and argument type and uses it to print the parameter when a
// test fails.
void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

class BrokenStoreTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStoreTest, IsMovedAsideKeptAndReplacedByAFreshStore) {
  TempDir dir;
  GetParam().damage(dir);
  const std::string walJunk = "this log belongs to the broken file";
  if (GetParam().junkWal) WriteFile(dir.File().string() + "-wal", walJunk);
  // A pipe or a directory has no bytes to compare, and reading a pipe without a writer would
  // block, so those cases check only that something was moved.
  const bool regular = fs::is_regular_file(dir.File());
  const std::string before = regular ? ReadFile(dir.File()) : "";

  log::ClearRecent();
  // The pinned clock makes the name of the moved file predictable, which the suffix below relies
  // on.
  std::unique_ptr<Store> store = OpenStore(dir.Path(), PinnedClock());
  ASSERT_TRUE(store);
  const fs::path aside = dir.File().string() + test::kAsideSuffix;
  ASSERT_TRUE(fs::exists(aside));
  if (regular) {
    EXPECT_EQ(ReadFile(aside), before);
  }
  // SQLite pairs a log with its database by name, so a log left behind would sit beside the fresh
  // store.
  if (GetParam().junkWal) {
    EXPECT_EQ(ReadFile(aside.string() + "-wal"), walJunk);
  }
  EXPECT_TRUE(log::RecentContains("moved it to " + aside.string()));
  EXPECT_EQ(store->SetAside(), aside);
  // The warning must be the last thing logged by the open, on a single line.
  const std::string line = log::Recent().back();
  EXPECT_TRUE(line.starts_with("W: ")) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;

  EXPECT_TRUE(store->Entries().empty());
  store->SetInt("after", 1);
  ASSERT_TRUE(store->Save());
  store.reset();
  // Cleared so that the last check sees only what the second open logs: a replacement must not be
  // judged broken in turn.
  log::ClearRecent();
  store = OpenStore(dir.Path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("after"), 1);
  EXPECT_FALSE(log::RecentContains("moved it to"));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, BrokenStoreTest,
    ::testing::Values(
        BrokenCase{"Junk",
                   [](const TempDir& dir) {
                     // The phrase is 27 bytes long, so the loop ends after 186 rounds with 5022
                     // bytes.
                     std::string junk;
                     while (junk.size() < 5000) junk += "not a database, just junk. ";
                     WriteFile(dir.File(), junk);
                   },
                   true},
        BrokenCase{"ShortJunk", [](const TempDir& dir) { WriteFile(dir.File(), "hello"); }},
        // Truncated to nothing, or to a byte: SQLite reads either as an empty database.
        BrokenCase{"ZeroLength", [](const TempDir& dir) { WriteFile(dir.File(), ""); }},
        BrokenCase{"OneByte", [](const TempDir& dir) { WriteFile(dir.File(), "S"); }},
        BrokenCase{"Fifo",
                   [](const TempDir& dir) { ASSERT_EQ(mkfifo(dir.File().c_str(), 0600), 0); }},
        BrokenCase{"ForeignTable",
                   [](const TempDir& dir) {
                     RawDb raw(dir.File());
                     // The table name and the version number are plausible, but the columns are
                     // not the store's.
                     ASSERT_EQ(raw.Exec("CREATE TABLE prefs(k, v); INSERT INTO prefs VALUES(1, 2); "
                                        "PRAGMA user_version = 1"),
                               "");
                   }},
        BrokenCase{"LooseTable",
                   [](const TempDir& dir) {
                     RawDb raw(dir.File());
                     // Here the column names fit, but the table lets a row typed int hold text.
                     ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type, value); "
                                        "INSERT INTO prefs VALUES('a', 'int', 'text'); "
                                        "PRAGMA user_version = 1"),
                               "");
                   }},
        BrokenCase{"NewerSchema",
                   [](const TempDir& dir) {
                     MakeStore(dir.Path(), 3, 10);
                     RawDb raw(dir.File());
                     // The rows stay intact; the version number alone makes the store unusable
                     // here.
                     ASSERT_EQ(raw.Exec("PRAGMA user_version = 3"), "");
                   }},
        BrokenCase{"CorruptPages",
                   [](const TempDir& dir) {
                     MakeStore(dir.Path(), 400, 100);
                     std::string bytes = ReadFile(dir.File());
                     const size_t page = PageSize(bytes);
                     ASSERT_GT(bytes.size(), 4 * page);
                     // Overwrites the third and fourth pages, bytes 2048 to 4095 when a page is
                     // 1024 bytes. The first page, with the header and the schema, stays whole, so
                     // the file still looks like a database.
                     for (size_t i = 2 * page; i < 4 * page; ++i) bytes[i] = static_cast<char>(i);
                     WriteFile(dir.File(), bytes);
                   }},
        BrokenCase{"CorruptFreelist",
                   [](const TempDir& dir) {
                     // Reading every row still works; only the check at open sees the damage
                     // that would make a later save fail.
                     {
                       std::unique_ptr<Store> store = OpenStore(dir.Path());
                       for (int i = 0; i < 400; ++i)
                         store->SetString(fmt::format("key{}", i), std::string(100, 'v'));
                       // The rows must reach the disk first: deleting them in the second save is
                       // what leaves free pages behind.
                       ASSERT_TRUE(store->Save());
                       store->DeleteAll();
                       store->SetInt("left", 1);
                       ASSERT_TRUE(store->Save());
                     }
                     std::string bytes = ReadFile(dir.File());
                     const auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
                     // Bytes 32 to 35 hold the number of the first free-list page, big-endian; 0
                     // means there is none, and page 1 holds the header, hence the check for more
                     // than 1.
                     const size_t trunk =
                         byte(32) << 24 | byte(33) << 16 | byte(34) << 8 | byte(35);
                     ASSERT_GT(trunk, 1u);
                     // Pages count from 1, so page 5 of 1024 bytes starts at 4096. Its first four
                     // bytes name the next list page and the following four hold the count, so
                     // offset 4 is the count's highest byte.
                     bytes[(trunk - 1) * PageSize(bytes) + 4] =
                         0x7f;  // an impossible count of free pages
                     WriteFile(dir.File(), bytes);
                   }},
        BrokenCase{"UnwritableFormat",
                   [](const TempDir& dir) {
                     // Byte 18 of the header is the format a writer needs; every row still
                     // reads, but a save into this file would fail.
                     {
                       std::unique_ptr<Store> store = OpenStore(dir.Path());
                       store->SetInt("curMoney", 10);
                       ASSERT_TRUE(store->Save());
                       store->Checkpoint();
                     }
                     std::string bytes = ReadFile(dir.File());
                     ASSERT_EQ(bytes[18], 2);
                     // SQLite treats a file whose write format is above 2 as read-only. The read
                     // format in byte 19 is left alone, so the file still opens.
                     bytes[18] = 34;
                     WriteFile(dir.File(), bytes);
                     RawDb raw(dir.File());
                     // Shows that neither an integrity check nor a read can find this damage.
                     ASSERT_EQ(raw.Query("PRAGMA integrity_check"), "ok");
                     ASSERT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'curMoney'"), "10");
                   }},
        BrokenCase{"Directory", [](const TempDir& dir) { fs::create_directory(dir.File()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecoveryTest, SecondBreakInTheSameSecondGetsItsOwnName) {
  TempDir dir;
  for (int round = 0; round < 2; ++round) {
    WriteFile(dir.File(),
              fmt::format("junk number {} .......................................", round));
    // The store is a temporary and closes at the end of this statement, before the next round
    // overwrites its file with junk.
    ASSERT_TRUE(OpenStore(dir.Path(), PinnedClock()));
  }
  const std::string first = dir.File().string() + test::kAsideSuffix;
  EXPECT_TRUE(ReadFile(first).starts_with("junk number 0"));
  // The second file gets a number added to its name, so the first one is not overwritten.
  EXPECT_TRUE(ReadFile(first + "-2").starts_with("junk number 1"));
}

// The first start makes its store whole under another name: the live name never holds a file
// without the table, which is why an empty one there is damage.
TEST(RecoveryTest, ANewStoreAppearsWholeAndALeftoverOfAKilledFirstStartGoes) {
  TempDir dir;
  // What a killed first start could leave: an unfinished store and its journal.
  WriteFile(dir.File().string() + ".new", "");
  WriteFile(dir.File().string() + ".new-journal", "half");
  std::unique_ptr<Store> store = OpenStore(dir.Path());
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->SetAside().empty());
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Save());
  store.reset();
  // Neither the leftovers nor a moved file may remain; an unfinished start is cleared away, not
  // kept as damage.
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().string().find("broken"), std::string::npos) << entry.path();
    EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(OpenStore(dir.Path())->GetInt("a"), 1);
}

TEST(RecoveryTest, UnusableDataDirIsAnErrorAndTouchesNothing) {
  TempDir dir;
  WriteFile(dir.Path() / "file", "x");
  // A regular file stands where a parent folder is needed, so the folder cannot be created.
  const auto opened = Store::Open(dir.Path() / "file" / "sub");
  ASSERT_FALSE(opened);
  const std::string& error = opened.error();
  EXPECT_NE(error.find("file/sub"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir.Path() / "file"), "x");
}

}  // namespace
}  // namespace vk::prefs
