#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <fmt/format.h>

#include "FaultyVfs.h"
#include "TestSupport.h"
#include "platform/log/Log.h"
#include "platform/prefs/Disk.h"
#include "platform/prefs/Store.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;
using test::OpenStore;
using test::PinnedClock;
using test::RawDb;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// A player's wallet, settled into the main file so that every byte of it is there to damage.
void MakeWallet(const TempDir& dir) {
  std::unique_ptr<Store> store = OpenStore(dir.Path());
  ASSERT_TRUE(store);
  store->SetString("curMoney", "7260000");
  store->SetInt("curGems", 777);
  store->SetFloat("curMoneyInSecond", 125.5f);
  ASSERT_TRUE(store->Save());
  store->Checkpoint();
}

// Changes the first `from` in the file to `to`, byte for byte, as a bad sector would.
void Patch(const TempDir& dir, const std::string& from, const std::string& to) {
  std::string bytes = ReadFile(dir.File());
  const size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  ASSERT_EQ(from.size(), to.size());
  bytes.replace(at, from.size(), to);
  WriteFile(dir.File(), bytes);
  RawDb raw(dir.File());
  ASSERT_EQ(raw.Query("PRAGMA integrity_check"), "ok") << "the check would see this one itself";
}

struct SilentCase {
  const char* name;
  std::function<void(const TempDir&)> damage;
};

void PrintTo(const SilentCase& c, std::ostream* out) {
  *out << c.name;
}

class SilentDamageTest : public ::testing::TestWithParam<SilentCase> {};

// Each of these leaves a sound database that reads well and would hand the game other money or
// gems: 777 gems became the default 30 when the key was renamed.
TEST_P(SilentDamageTest, IsSeenByTheChecksumsAndSetAsideWhole) {
  TempDir dir;
  MakeWallet(dir);
  GetParam().damage(dir);
  const std::string damaged = ReadFile(dir.File());

  log::ClearRecent();
  std::unique_ptr<Store> store = OpenStore(dir.Path(), PinnedClock());
  ASSERT_TRUE(store);
  EXPECT_NE(store->SetAsideReason().find("does not match its checksum"), std::string::npos)
      << store->SetAsideReason();
  EXPECT_EQ(ReadFile(dir.File().string() + test::kAsideSuffix), damaged);
  // Nothing of the damaged file reaches the game: no renamed key, no changed value.
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_EQ(store->GetInt("curGems", -1), -1);
  EXPECT_EQ(store->GetString("curMoney", "none"), "none");
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SilentDamageTest,
    ::testing::Values(
        SilentCase{"RenamedKey", [](const TempDir& dir) { Patch(dir, "curGems", "curGemr"); }},
        SilentCase{"FlippedTextValue",
                   [](const TempDir& dir) { Patch(dir, "7260000", "1260000"); }},
        SilentCase{"ValueRewrittenInPlace",
                   [](const TempDir& dir) {
                     // A sound row with another value, as a tool that knows SQLite but not the
                     // sums would leave it.
                     RawDb raw(dir.File());
                     ASSERT_EQ(raw.Exec("UPDATE prefs SET value = 30 WHERE key = 'curGems'"), "");
                     raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntegrityTest, AStoreWithoutChecksumsGainsThemAndIsCheckedFromThen) {
  TempDir dir;
  {
    RawDb raw(dir.File());
    ASSERT_EQ(raw.Exec("PRAGMA page_size = 1024; "
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                       "value ANY NOT NULL, "
                       "CHECK((type = 'int' AND typeof(value) = 'integer') OR "
                       "(type = 'float' AND typeof(value) = 'real') OR "
                       "(type = 'string' AND typeof(value) = 'text'))) STRICT, WITHOUT ROWID; "
                       "INSERT INTO prefs VALUES('curGems', 'int', 777), "
                       "('curMoney', 'string', '7260000'), ('curMoneyInSecond', 'float', 125.5), "
                       "('huge', 'int', 1099511627776); "
                       "PRAGMA user_version = 1"),
              "");
  }
  {
    std::unique_ptr<Store> store = OpenStore(dir.Path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetAside().empty());
    EXPECT_EQ(store->GetInt("curGems"), 777);
    EXPECT_EQ(store->GetString("curMoney"), "7260000");
    EXPECT_EQ(store->GetFloat("curMoneyInSecond"), 125.5f);
    EXPECT_EQ(store->GetString("huge.kept-int"), "1099511627776");
    store->SetInt("curGems", 778);
    ASSERT_TRUE(store->Save());
  }
  {
    RawDb raw(dir.File());
    EXPECT_EQ(raw.Query("PRAGMA user_version"), "2");
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs WHERE checksum = 0"), "0");
  }
  EXPECT_EQ(OpenStore(dir.Path())->GetInt("curGems"), 778);
  // From now on a value changed behind the store's back is damage.
  {
    RawDb raw(dir.File());
    ASSERT_EQ(raw.Exec("UPDATE prefs SET value = 2147483647 WHERE key = 'curGems'"), "");
  }
  std::unique_ptr<Store> store = OpenStore(dir.Path(), PinnedClock());
  EXPECT_FALSE(store->SetAside().empty());
  EXPECT_EQ(store->GetInt("curGems", 30), 30);
}

// A kill in the middle of a log write leaves a cut log: the store comes back at its last whole
// commit, never before what the main file holds, and it is no damage.
TEST(IntegrityTest, ACutLogGivesTheLastWholeCommit) {
  for (const size_t cut : {size_t{32 + 24 + 100}, size_t{0}}) {
    TempDir dir;
    MakeWallet(dir);
    std::unique_ptr<Store> store = OpenStore(dir.Path());
    const fs::path wal = dir.File().string() + "-wal";
    store->SetInt("curGems", 800);
    ASSERT_TRUE(store->Save());
    const uintmax_t first = fs::file_size(wal);
    store->SetInt("curGems", 900);
    ASSERT_TRUE(store->Save());
    // The process dies here: copy what is on disk now, cut the log after the first commit.
    const std::string log = ReadFile(wal);
    const std::string main = ReadFile(dir.File());
    store.reset();
    TempDir copy;
    WriteFile(copy.File(), main);
    WriteFile(copy.File().string() + "-wal", log.substr(0, cut ? first + cut : 32 + 10));

    store = OpenStore(copy.Path(), PinnedClock());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetAside().empty()) << store->SetAsideReason();
    EXPECT_EQ(store->GetInt("curGems"), cut ? 800 : 777) << "cut " << cut;
    EXPECT_EQ(store->GetString("curMoney"), "7260000");
  }
}

// Saves back to back (a headless day) never let the background copy finish with the log wholly
// copied; the log is copied by the save itself then, so it stays a few MB however long the run.
TEST(IntegrityTest, TheLogStaysBoundedWhenSavesComeBackToBack) {
  TempDir dir;
  std::unique_ptr<Store> store = OpenStore(dir.Path());
  for (int i = 0; i < 400; ++i) store->SetString(fmt::format("row{}", i), std::string(200, 'r'));
  ASSERT_TRUE(store->Save());
  uintmax_t peak = 0;
  const fs::path wal = dir.File().string() + "-wal";
  for (int i = 0; i < 20000; ++i) {
    store->SetString("curMoney", std::to_string(i));
    store->SetInt(fmt::format("row{}", (i * 37) % 400), i);
    ASSERT_TRUE(store->Save());
    std::error_code ec;
    peak = std::max(peak, fs::file_size(wal, ec));
  }
  // Twice the threshold of 2,048 frames of 1 KB pages, and a little slack.
  EXPECT_LT(peak, uintmax_t{5} << 20);
  store.reset();
  EXPECT_EQ(OpenStore(dir.Path())->GetString("curMoney"), "19999");
}

// A disk that fails a read during the check says nothing of the save: one retry, then the
// start stops with everything where it was.
TEST(IntegrityTest, ADiskThatFailsToReadIsNoDamage) {
  for (const int failing : {1, test::FaultyVfs::kAlways}) {
    TempDir dir;
    MakeWallet(dir);
    const std::string before = ReadFile(dir.File());
    const std::set<std::string> names = Names(dir.Path());
    OpenOptions options = PinnedClock();
    options.vfs = test::FaultyVfs::kName;
    test::FaultyVfs faults(failing);
    log::ClearRecent();
    auto opened = Store::Open(dir.Path(), options);
    const std::string error = opened ? std::string() : opened.error();
    std::unique_ptr<Store> store = std::move(opened).value_or(nullptr);
    EXPECT_GE(faults.Failed(), 1);
    EXPECT_TRUE(log::RecentContains("trying once more"));
    if (failing == 1) {
      ASSERT_TRUE(store) << error;
      EXPECT_TRUE(store->SetAside().empty());
      EXPECT_EQ(store->GetInt("curGems"), 777);
      EXPECT_EQ(store->GetString("curMoney"), "7260000");
      continue;
    }
    EXPECT_FALSE(store);
    EXPECT_NE(error.find("failed to read"), std::string::npos) << error;
    EXPECT_NE(error.find("nothing was changed or moved"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(dir.File()), before);
    EXPECT_EQ(Names(dir.Path()), names);
  }
}

// A tool that only looks, on a damaged store in WAL mode, leaves no log or index behind.
TEST(IntegrityTest, ARefusedOpenLeavesNoFileItMade) {
  TempDir dir;
  MakeWallet(dir);
  Patch(dir, "curGems", "curGemr");
  const std::set<std::string> names = Names(dir.Path());
  OpenOptions options;
  options.setAsideBroken = false;
  const auto opened = Store::Open(dir.Path(), options);
  ASSERT_FALSE(opened);
  const std::string& error = opened.error();
  EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
  EXPECT_EQ(Names(dir.Path()), names);
}

TEST(IntegrityTest, ACompanionThatIsNotAFileStopsTheStartAndStays) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    TempDir dir;
    MakeWallet(dir);
    const fs::path companion = dir.File().string() + suffix;
    ASSERT_EQ(mkfifo(companion.c_str(), 0600), 0);
    const auto opened = Store::Open(dir.Path(), PinnedClock());
    ASSERT_FALSE(opened) << suffix;
    const std::string& error = opened.error();
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_fifo(companion));
    for (const std::string& name : Names(dir.Path()))
      EXPECT_EQ(name.find("broken"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace vk::prefs
