#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "TestSupport.h"
#include "platform/log/Log.h"
#include "platform/prefs/Store.h"

namespace vk::prefs {
namespace {

using test::OpenStore;
using test::RawDb;
using test::TempDir;

// Compares floats by bit pattern, because == treats -0.0f and 0.0f as equal: their bits are
// 0x80000000 and 0, so a lost sign shows up here.
uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

class StoreTest : public ::testing::Test {
 protected:
  void Reopen(const OpenOptions& options = {}) {
    store.reset();
    store = OpenStore(dir.Path(), options);
    ASSERT_TRUE(store);
  }
  // A store that copies its log back every eight frames, so a few saves reach a checkpoint.
  void ReopenCheckpointingOften() {
    OpenOptions options;
    options.checkpointFrames = 8;
    Reopen(options);
  }

  // Declared before the store on purpose: members are destroyed in reverse order, so the store
  // closes its file before the folder is removed.
  TempDir dir;
  std::unique_ptr<Store> store = OpenStore(dir.Path());
};

TEST_F(StoreTest, OneTypePerKeyAndTheTypeSurvivesReopen) {
  // A missing key hands back the caller's fallback, whichever type is asked for.
  EXPECT_FALSE(store->HasKey("k"));
  EXPECT_EQ(store->GetInt("k", 7), 7);
  EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("k", "none"), "none");

  store->SetInt("k", 5);
  EXPECT_TRUE(store->HasKey("k"));
  EXPECT_EQ(store->GetInt("k", 7), 5);

  store->SetFloat("k", 0.25f);
  EXPECT_EQ(store->GetFloat("k"), 0.25f);

  // The third type under the same key replaces the float, which had replaced the int before.
  store->SetString("k", "text");
  store->SetFloat("f", 3.0f);
  ASSERT_TRUE(store->Save());
  Reopen();
  EXPECT_EQ(store->GetString("k"), "text");
  // A float that happens to be whole stays a float on disk.
  EXPECT_EQ(store->GetFloat("f"), 3.0f);
  // Two entries, k and f: the earlier int and float under k left no rows of their own.
  EXPECT_EQ(store->Entries().size(), 2u);

  store->DeleteKey("k");
  EXPECT_FALSE(store->HasKey("k"));
  ASSERT_TRUE(store->Save());
  Reopen();
  EXPECT_FALSE(store->HasKey("k"));
  EXPECT_TRUE(store->HasKey("f"));
}

TEST_F(StoreTest, ValuesSurviveReopenExactly) {
  // The extremes and the values around zero, where a narrowed or unsigned conversion would show.
  const int ints[] = {INT_MIN, -1, 0, 1, INT_MAX};
  // Values that a trip through short decimal text or a flush to zero would change: the smallest
  // denormal, the largest float, a negative zero, and fractions with no exact binary form.
  const float floats[] = {
      0.1f,       -0.0f,    0.0f,        std::numeric_limits<float>::denorm_min(),
      FLT_MAX,    -FLT_MIN, 1.0f / 3.0f, -123456.789f,
      16777215.0f};
  // The length is given for the string with a NUL inside, since the plain constructor would stop
  // at the NUL: 3 + 1 + 6 = 10 bytes.
  const std::string strings[] = {"", "héllo ✓ 日本語 🎮", std::string("nul\0inside", 10),
                                 "line\nbreak\ttab", std::string(20000, 'x')};
  // Keys that would end a literal, start a statement or look like a placeholder if they were
  // pasted into SQL text. They must come back as plain data, and the empty key is a key like the
  // others.
  const std::string keys[] = {"",
                              "it's",
                              "a\"b",
                              "x'; DROP TABLE prefs; --",
                              "'); DELETE FROM prefs WHERE ('1'='1",
                              "?1 :name @v $x %s",
                              "ключ",
                              std::string("k\0z", 3)};

  for (size_t i = 0; i < std::size(ints); ++i) store->SetInt(fmt::format("int{}", i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i)
    store->SetFloat(fmt::format("float{}", i), floats[i]);
  for (size_t i = 0; i < std::size(strings); ++i)
    store->SetString(fmt::format("string{}", i), strings[i]);
  // The value is the key's index, so two keys that got mixed up would show as a wrong number.
  for (size_t i = 0; i < std::size(keys); ++i) store->SetInt(keys[i], static_cast<int>(i));
  ASSERT_TRUE(store->Save());
  Reopen();

  // The fallbacks 42, "?" and -1 are not among the expected values, so a lost entry cannot pass
  // for a stored one.
  for (size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(store->GetInt(fmt::format("int{}", i), 42), ints[i]) << i;
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(Bits(store->GetFloat(fmt::format("float{}", i), 42)), Bits(floats[i])) << i;
  for (size_t i = 0; i < std::size(strings); ++i)
    EXPECT_EQ(store->GetString(fmt::format("string{}", i), "?"), strings[i]) << i;
  for (size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i)) << i;
  // 5 + 9 + 5 + 8 = 27 entries: no key fell together with another and none was added.
  EXPECT_EQ(store->Entries().size(),
            std::size(ints) + std::size(floats) + std::size(strings) + std::size(keys));
}

TEST_F(StoreTest, SaveWritesOnlyTheDirtyKeys) {
  store->SetInt("a", 1);
  store->SetInt("b", 1);
  store->SetInt("c", 1);
  EXPECT_EQ(store->DirtyCount(), 3u);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(store->DirtyCount(), 0u);

  // Change c behind the store's back: only a save that rewrote c would undo this.
  RawDb raw(dir.File());
  ASSERT_EQ(raw.Exec(fmt::format("UPDATE prefs SET value = 99, checksum = {} WHERE key = 'c'",
                                 RowChecksum("c", "int", int64_t{99}))),
            "");

  store->SetInt("a", 2);
  store->SetInt("a", 3);
  store->SetInt("b", 1);  // same value: nothing to write
  store->SetFloat("d", 1.0f);
  store->DeleteKey("missing");
  EXPECT_EQ(store->DirtyCount(), 2u);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(store->DirtyCount(), 0u);
  EXPECT_TRUE(store->Save());  // nothing dirty is fine too

  Reopen();
  EXPECT_EQ(store->GetInt("a"), 3);
  EXPECT_EQ(store->GetInt("b"), 1);
  EXPECT_EQ(store->GetInt("c"), 99);
  EXPECT_EQ(store->GetFloat("d"), 1.0f);
}

// The dirty set reuses its nodes from one save to the next, keys of every length among them: a
// reused node must name exactly the key it was given, never a remnant of the one before.
TEST_F(StoreTest, RecycledDirtyKeysNameExactlyTheirKeys) {
  // At 90 characters the key needs heap storage in the common string implementations, while the
  // short keys around it fit inside the string object. The rounds switch between both kinds and
  // vary in size (3, 2, 4 and 1 keys).
  const std::string longKey(90, 'k');
  const std::vector<std::vector<std::string>> rounds = {
      {"a", "countMoneyInSecondsAdded3-1", longKey},
      {longKey + "x", "b"},
      {"c", "curProgres12", "d", "isFocus0-1"},
      {"e"},
  };
  int value = 0;
  for (const auto& keys : rounds) {
    // The keys in a round differ, so the dirty count must equal the size of the round; values run
    // on from 1 to 10.
    for (const std::string& key : keys) store->SetInt(key, ++value);
    EXPECT_EQ(store->DirtyCount(), keys.size());
    ASSERT_TRUE(store->Save());
  }
  // The clear and the two saves after it go through the dirty set once more. A key left over from
  // an earlier round would turn up as an extra entry below.
  store->DeleteAll();
  store->SetInt("after", 1);
  ASSERT_TRUE(store->Save());
  store->SetInt("z", 2);
  ASSERT_TRUE(store->Save());

  Reopen();
  std::vector<std::string> keys;
  for (const Entry& e : store->Entries()) keys.push_back(e.key + "=" + std::to_string(e.intValue));
  EXPECT_EQ(keys, (std::vector<std::string>{"after=1", "z=2"}));

  // The same rounds without the reset, checked on disk.
  value = 0;
  for (const auto& round : rounds) {
    for (const std::string& key : round) store->SetInt(key, ++value);
    ASSERT_TRUE(store->Save());
  }
  Reopen();
  // Counting starts again, so the same walk over the rounds yields the numbers that were stored: 1
  // for "a" up to 10 for "e".
  value = 0;
  for (const auto& round : rounds)
    for (const std::string& key : round) EXPECT_EQ(store->GetInt(key, -1), ++value) << key;
  // "after" and "z" are still there from the first half, next to the 10 keys of the rounds.
  EXPECT_EQ(store->Entries().size(), 2u + 10u);
}

TEST_F(StoreTest, DeleteAllReachesTheDiskOnlyWithTheNextSave) {
  store->SetInt("old1", 1);
  store->SetString("old2", "x");
  ASSERT_TRUE(store->Save());

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("old1"));
  EXPECT_TRUE(store->Entries().empty());
  // The clear counts as one change, however many keys it removed (two here).
  EXPECT_EQ(store->DirtyCount(), 1u);
  Reopen();  // never saved: the old data is all there
  EXPECT_EQ(store->GetInt("old1"), 1);
  EXPECT_EQ(store->GetString("old2"), "x");

  store->DeleteAll();
  store->SetInt("new", 2);
  // One for the clear and one for the key set after it.
  EXPECT_EQ(store->DirtyCount(), 2u);
  ASSERT_TRUE(store->Save());
  Reopen();
  // Finding "new" alone shows the order inside the save: the clear runs first and the later write
  // after it. The other way round the table would be empty.
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("new"), 2);
}

// A cost and its good: the wallet saves, then the feature saves; only the outermost batch's end
// reaches the disk, so a process killed in between leaves neither.
TEST_F(StoreTest, SavesInsideABatchLandTogetherAtItsEnd) {
  store->SetInt("gems", 10);
  ASSERT_TRUE(store->Save());
  {
    SaveBatch outer(*store);
    store->SetInt("gems", 5);
    EXPECT_TRUE(store->Save());
    {
      SaveBatch inner(*store);
      store->SetInt("spins", 3);
      EXPECT_TRUE(store->Save());
    }
    EXPECT_TRUE(store->InBatch());
    EXPECT_EQ(store->DirtyCount(), 2u);  // nothing reached the disk yet
  }
  EXPECT_FALSE(store->InBatch());
  EXPECT_EQ(store->DirtyCount(), 0u);
  Reopen();
  EXPECT_EQ(store->GetInt("gems"), 5);
  EXPECT_EQ(store->GetInt("spins"), 3);

  store->BeginBatch();
  store->SetInt("gems", 0);
  EXPECT_TRUE(store->Save());
  Reopen();  // the batch never ended: a kill mid-purchase
  EXPECT_EQ(store->GetInt("gems"), 5);
  EXPECT_EQ(store->GetInt("spins"), 3);
}

TEST_F(StoreTest, FailedSaveKeepsEverythingDirtyAndTheDiskUntouched) {
  store->SetInt("a", 1);
  ASSERT_TRUE(store->Save());

  {
    // Someone else holds the write lock: BEGIN fails.
    RawDb other(dir.File());
    // SQLite allows one writer at a time, and BEGIN IMMEDIATE takes that place at once instead of
    // waiting for the first write.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
    store->SetInt("a", 2);
    // Emptied first, so the line looked for below can only come from this save.
    log::ClearRecent();
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(log::RecentContains("E: prefs: saving 1 changes"));
    EXPECT_EQ(store->DirtyCount(), 1u);
    EXPECT_EQ(store->GetInt("a"), 2);
    ASSERT_EQ(other.Exec("ROLLBACK"), "");
  }
  // The same change goes out on the second try without being set again, because the failed save
  // left it dirty.
  ASSERT_TRUE(store->Save());
  Reopen();
  EXPECT_EQ(store->GetInt("a"), 2);
}

TEST_F(StoreTest, DeleteAllAndTheWritesAfterItCommitOrFailTogether) {
  store->SetInt("old", 1);
  ASSERT_TRUE(store->Save());
  RawDb raw(dir.File());
  ASSERT_EQ(raw.Exec("CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                     "BEGIN SELECT RAISE(ABORT, 'poisoned'); END"),
            "");
  Reopen();

  store->DeleteAll();
  store->SetInt("fresh", 1);
  store->SetInt("poison", 1);
  const auto saved = store->Save();  // fails after the DELETE already ran inside the transaction
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().find("poisoned"), std::string::npos) << saved.error();
  EXPECT_EQ(store->SaveFailure(), saved.error());
  EXPECT_EQ(store->DirtyCount(), 3u);
  EXPECT_EQ(raw.Query("SELECT group_concat(key) FROM prefs"), "old");
  // Play's own saves meet the same disk: the failure stays named and nothing is dropped.
  store->SaveOrRetryLater();
  EXPECT_EQ(store->SaveFailure(), saved.error());
  EXPECT_EQ(store->DirtyCount(), 3u);
  EXPECT_EQ(raw.Query("SELECT group_concat(key) FROM prefs"), "old");

  ASSERT_EQ(raw.Exec("DROP TRIGGER poison"), "");
  store->SaveOrRetryLater();  // the retry gets through
  EXPECT_EQ(store->SaveFailure(), "");
  EXPECT_EQ(store->DirtyCount(), 0u);
  EXPECT_EQ(raw.Query("SELECT group_concat(key) FROM (SELECT key FROM prefs ORDER BY key)"),
            "fresh,poison");
}

TEST_F(StoreTest, BackgroundCheckpointsKeepTheLogSmallAndCheckpointEmptiesIt) {
  ReopenCheckpointingOften();
  const std::filesystem::path wal = dir.File().string() + "-wal";
  const std::string filler(500, 'f');
  for (int i = 0; i < 300; ++i) {
    store->SetString(fmt::format("key{:04}", i), filler);
    ASSERT_TRUE(store->Save());
    store->WaitForBackgroundCheckpoint();
  }
  // Without the checkpoints the log would hold a frame per save at least (over 1.2 MB).
  const uintmax_t bound = 32 + 32 * (24 + 4096);
  EXPECT_LE(std::filesystem::file_size(wal), bound);

  store->Checkpoint();
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  Reopen();
  EXPECT_EQ(store->Entries().size(), 300u);
  EXPECT_EQ(store->GetString("key0299"), filler);
}

// The save after a finished checkpoint used to start the log over and sync its new header on the
// game's thread. The checkpoint's thread does that now: the log's header is new (its salts) before
// the game saves again, the saves after it append, and nothing stored changes.
TEST_F(StoreTest, TheCheckpointThreadStartsTheLogOverBeforeTheNextSave) {
  ReopenCheckpointingOften();
  const std::filesystem::path wal = dir.File().string() + "-wal";
  const auto salts = [&] {
    std::ifstream in(wal, std::ios::binary);
    char header[32] = {};
    in.read(header, sizeof header);
    return in.gcount() == sizeof header ? std::string(header + 16, 8) : std::string();
  };
  int restartsBeforeASave = 0, restartsBySave = 0;
  for (int i = 0; i < 200; ++i) {
    const std::string before = salts();
    store->SetInt(fmt::format("key{:03}", i % 40), i);
    ASSERT_TRUE(store->Save());
    const std::string saved = salts();
    restartsBySave += !before.empty() && saved != before;  // the first save begins the log
    store->WaitForBackgroundCheckpoint();
    restartsBeforeASave += salts() != saved;
  }
  EXPECT_GE(restartsBeforeASave, 3) << "the log started over between saves";
  EXPECT_EQ(restartsBySave, 0) << "no save had to start it over";
  Reopen();
  EXPECT_EQ(store->Entries().size(), 40u);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(store->GetInt(fmt::format("key{:03}", k)), 160 + k);
}

// New stores take small pages; a store an older build made with 4 KB pages opens, reads and
// saves as it is (nothing converts it).
TEST_F(StoreTest, ANewStoreHasSmallPagesAndAnOldOneKeepsItsOwn) {
  // 3000 characters do not fit on one 1024-byte page, so this value spans several pages and has to
  // survive the change of page size.
  store->SetString("kept", std::string(3000, 'k'));
  store->SetInt("level", 3);
  ASSERT_TRUE(store->Save());
  // The store lets go of the file first: leaving WAL mode needs the database to itself.
  store.reset();
  {
    RawDb raw(dir.File());
    EXPECT_EQ(raw.Query("PRAGMA page_size"), "1024");
    // SQLite cannot change the page size in WAL mode. So the journal mode is switched away, the
    // new size is set, VACUUM rebuilds the file with it, and WAL is turned on again.
    ASSERT_EQ(raw.Exec("PRAGMA journal_mode = DELETE; PRAGMA page_size = 4096; VACUUM; "
                       "PRAGMA journal_mode = WAL"),
              "");
    ASSERT_EQ(raw.Query("PRAGMA page_size"), "4096");
  }
  Reopen();
  EXPECT_EQ(store->GetString("kept"), std::string(3000, 'k'));
  store->SetInt("level", 4);
  ASSERT_TRUE(store->Save());
  Reopen();
  EXPECT_EQ(store->GetInt("level"), 4);
  store.reset();
  // Read after the store closed: opening, saving and reopening left the 4096-byte pages in place.
  EXPECT_EQ(RawDb(dir.File()).Query("PRAGMA page_size"), "4096");
}

TEST_F(StoreTest, NonFiniteFloatsAreRefusedAndTheOldValueStays) {
  store->SetFloat("f", 2.0f);
  ASSERT_TRUE(store->Save());
  log::ClearRecent();
  // Not a number and both infinities are tried, once on a key that has a value and once on a new
  // key.
  store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  store->SetFloat("f", -std::numeric_limits<float>::infinity());
  store->SetFloat("g", std::numeric_limits<float>::infinity());
  EXPECT_TRUE(log::RecentContains("W: prefs: refusing to store nan under 'f'"));
  EXPECT_EQ(store->GetFloat("f"), 2.0f);
  EXPECT_FALSE(store->HasKey("g"));
  // A refused value does not count as a change, so the next save has nothing to write for f or g.
  EXPECT_EQ(store->DirtyCount(), 0u);
}

// Without a file, File() is empty and Save still succeeds and clears the dirty count, so callers
// need no separate path for this kind of store.
TEST(InMemoryStoreTest, BehavesLikeAStoreWithoutAFile) {
  std::unique_ptr<Store> store = Store::InMemory();
  EXPECT_TRUE(store->File().empty());
  store->SetInt("a", 1);
  store->SetString("a", "s");
  // Two writes to one key, even of different types, are one pending change.
  EXPECT_EQ(store->DirtyCount(), 1u);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->DirtyCount(), 0u);
  EXPECT_EQ(store->GetString("a"), "s");
  store->DeleteAll();
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->HasKey("a"));
  // There is no log to fold in here; the call just has to return.
  store->Checkpoint();
}

}  // namespace
}  // namespace vk::prefs
