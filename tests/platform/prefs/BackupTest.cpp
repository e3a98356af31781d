#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fmt/format.h>

#include "TestSupport.h"
#include "platform/prefs/Backup.h"
#include "support/DamagedStore.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempDir;

// Counts from the clock's epoch, so a higher day number is a later day; Day(10, 8) is 08:00 on 14
// October 2024.
Clock::time_point Day(int day, int hour, int minute = 0) {
  return Clock::time_point{} + std::chrono::days(20000 + day) + std::chrono::hours(hour) +
         std::chrono::minutes(minute);
}

// Leaves the file path empty, as the retention rule is tested on times alone and touches no disk.
BackupInfo At(Clock::time_point t, std::string label) {
  return {std::move(label), {}, t};
}

std::map<std::string, int> Ints(const fs::path& file) {
  const auto rows = ReadStoreFile(file);
  EXPECT_TRUE(rows) << file << ": " << rows.error();
  std::map<std::string, int> ints;
  for (const Disk::Row& row : rows.value_or(std::vector<Disk::Row>()))
    if (const int* i = std::get_if<int>(&row.value)) ints[row.key] = *i;
  return ints;
}

TEST(BackupNameTest, NamesCarryTheirUtcMomentAndOthersAreNotOurs) {
  EXPECT_EQ(ParseBackupName("prefs-20261224-153005.sqlite"),
            std::chrono::sys_days(std::chrono::year(2026) / 12 / 24) + 15h + 30min + 5s);
  EXPECT_TRUE(ParseBackupName("prefs-20261224-153005-12.sqlite"));
  for (const char* name :
       {"prefs.sqlite", "prefs-20261324-153005.sqlite", "prefs-20261224-253005.sqlite",
        "prefs-20261224-153005-.sqlite", "prefs-20261224-153005.sqlite.part",
        ".prefs-20261224-153005.sqlite.part", "prefs-2026122x-153005.sqlite"})
    EXPECT_FALSE(ParseBackupName(name)) << name;
}

// Twelve today, one a day before, two more on day 8: the newest eight stay, and the newest of
// each of the seven days ending today.
TEST(BackupRetentionTest, KeepsTheNewestEightAndOnePerDayForAWeek) {
  std::vector<BackupInfo> list;
  for (int h = 11; h >= 0; --h) list.push_back(At(Day(10, h), fmt::format("d10h{}", h)));
  for (int d = 9; d >= 1; --d) {
    if (d == 8) list.push_back(At(Day(8, 11), "d8h11"));
    list.push_back(At(Day(d, 10), fmt::format("d{}h10", d)));
    if (d == 8) list.push_back(At(Day(8, 9), "d8h9"));
  }
  std::vector<std::string> expired;
  for (const BackupInfo& b : ExpiredBackups(list, Day(10, 12))) expired.push_back(b.name);
  EXPECT_EQ(expired, (std::vector<std::string>{"d10h3", "d10h2", "d10h1", "d10h0", "d8h10", "d8h9",
                                               "d3h10", "d2h10", "d1h10"}));
  // Fewer than eight: nothing goes, however old.
  EXPECT_TRUE(ExpiredBackups({At(Day(1, 1), "a"), At(Day(0, 1), "b")}, Day(100, 0)).empty());
}

// backups reads now through the lambda each time, so a test moves time by changing the member. dir
// comes first because the store and the backups both need its path.
class BackupsTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<Store> store = test::OpenStore(dir.Path());
  Clock::time_point now = Day(10, 8);
  Backups backups{dir.File(), dir / "backups", [this] { return now; }};
};

TEST_F(BackupsTest, AnEmptyStoreOrAnUnchangedOneWritesNoBackup) {
  EXPECT_EQ(backups.TakeNow().kind, BackupResult::Kind::Empty);
  store->SetInt("gems", 3);
  ASSERT_TRUE(store->Save());
  const BackupResult first = backups.TakeNow();
  ASSERT_EQ(first.kind, BackupResult::Kind::Written) << first.error;
  EXPECT_EQ(first.file.filename(), "prefs-20241014-080000.sqlite");
  EXPECT_EQ(Ints(first.file), (std::map<std::string, int>{{"gems", 3}}));
  // Moving the clock rules out a match by name: the second call has to notice that the contents
  // are the same and point to the earlier file.
  now += 1min;
  const BackupResult again = backups.TakeNow();
  EXPECT_EQ(again.kind, BackupResult::Kind::Unchanged);
  EXPECT_EQ(again.file, first.file);
  EXPECT_EQ(backups.List().size(), 1u);
}

TEST_F(BackupsTest, RollingBackupsKeepEightAndADailyOneAndLeaveOtherFilesAlone) {
  fs::create_directories(dir / "backups");
  // The name does not parse as a backup, so expiry must neither count nor delete it.
  test::WriteFile(dir / "backups" / "notes.txt", "mine");
  for (int i = 0; i < 30; ++i) {
    store->SetInt("gems", i);
    ASSERT_TRUE(store->Save());
    ASSERT_EQ(backups.TakeNow().kind, BackupResult::Kind::Written);
    now += 4h;  // six a day, from 08:00 of day 10 to 04:00 of day 15
  }
  const std::vector<BackupInfo> kept = backups.List();
  // The newest eight are days 15 and 14; days 13 to 10 keep their last one each.
  ASSERT_EQ(kept.size(), 12u);
  EXPECT_EQ(Ints(kept.front().file).at("gems"), 29);
  // Value i is taken 4 * i hours after the start, so 21 falls 84 hours later, at 20:00 on day 13.
  // It follows the eight newest, 29 down to 22.
  EXPECT_EQ(Ints(kept[8].file).at("gems"), 21);     // 20:00 of day 13
  EXPECT_EQ(Ints(kept.back().file).at("gems"), 3);  // 20:00 of day 10
  EXPECT_TRUE(fs::exists(dir / "backups" / "notes.txt"));
  // Two in one second get told apart, newest first.
  store->SetInt("gems", 100);
  ASSERT_TRUE(store->Save());
  const BackupResult same = backups.TakeNow();
  store->SetInt("gems", 101);
  ASSERT_TRUE(store->Save());
  const BackupResult second = backups.TakeNow();
  ASSERT_EQ(second.kind, BackupResult::Kind::Written);
  // The clock does not move between these two, so the number in the name is what keeps them apart,
  // and the listing has to sort by it as well.
  EXPECT_EQ(second.file.filename().string(), same.file.stem().string() + "-2.sqlite");
  EXPECT_EQ(backups.List().front().file, second.file);
}

TEST_F(BackupsTest, AFailedBackupSaysWhyAndLeavesNothingBehind) {
  store->SetInt("gems", 1);
  ASSERT_TRUE(store->Save());
  Backups missing(dir / "nothing.sqlite", dir / "backups");
  const BackupResult result = missing.TakeNow();
  EXPECT_EQ(result.kind, BackupResult::Kind::Failed);
  EXPECT_NE(result.error.find("nothing.sqlite"), std::string::npos) << result.error;
  // is_empty throws on a missing path, so this also needs the folder to exist, with no partial
  // copy in it.
  EXPECT_TRUE(fs::is_empty(dir / "backups"));

  test::WriteFile(dir / "taken", "a file where the folder should be");
  Backups blocked(dir.File(), dir / "taken");
  EXPECT_EQ(blocked.TakeNow().kind, BackupResult::Kind::Failed);
  // The background path reports instead of logging from its thread.
  blocked.Request();
  blocked.WaitIdle();
  // Taking the reports also clears them, so the second call finds none. WaitIdle comes first, or
  // the background work might not have reported yet.
  EXPECT_EQ(blocked.TakeReports().size(), 1u);
  EXPECT_TRUE(blocked.TakeReports().empty());
}

// The backups of a save set aside leave the rotation's reach: thirty more of a new game push
// none of them out, and discarding them takes only what is ours.
TEST_F(BackupsTest, BackupsSetApartOutliveTheRotationUntilDiscarded) {
  for (int i = 0; i < 3; ++i) {
    store->SetInt("gems", 700 + i);
    ASSERT_TRUE(store->Save());
    ASSERT_EQ(backups.TakeNow().kind, BackupResult::Kind::Written);
    now += 1h;
  }
  const auto apart = SetApartBackups(dir / "backups", now);
  ASSERT_TRUE(apart) << apart.error();
  EXPECT_EQ(apart->stayed, "");
  const fs::path folder = apart->folder;
  EXPECT_EQ(folder.filename(), "earlier-20241014-110000");
  EXPECT_TRUE(backups.List().empty());
  for (int i = 0; i < 30; ++i) {
    store->SetInt("gems", i);
    ASSERT_TRUE(store->Save());
    ASSERT_EQ(backups.TakeNow().kind, BackupResult::Kind::Written);
    now += 1h;
  }
  // The newest eight and the last of the day before: the rotation did run.
  EXPECT_EQ(backups.List().size(), 9u);
  std::vector<EarlierSave> earlier = ListEarlierSaves(dir / "backups");
  ASSERT_EQ(earlier.size(), 1u);
  EXPECT_EQ(earlier[0].folder, folder);
  ASSERT_EQ(earlier[0].backups.size(), 3u);
  EXPECT_EQ(Ints(earlier[0].backups.front().file).at("gems"), 702);

  // The newest that reads is the one to go on from; an unreadable newer one is passed over.
  test::WriteFile(folder / "prefs-20241014-103000.sqlite", "not a database");
  std::vector<Disk::Row> rows;
  const auto readable = NewestReadableBackup(ListBackups(folder), &rows);
  ASSERT_TRUE(readable);
  EXPECT_EQ(readable->name, "prefs-20241014-100000.sqlite");
  EXPECT_FALSE(rows.empty());

  // Nothing to set apart is no folder.
  const auto none = SetApartBackups(dir / "empty", now);
  ASSERT_TRUE(none) << none.error();
  EXPECT_EQ(none->folder, fs::path());

  test::WriteFile(folder / "notes.txt", "mine");
  const auto discarded = DiscardEarlierSave(ListEarlierSaves(dir / "backups").at(0));
  ASSERT_TRUE(discarded) << discarded.error();
  EXPECT_EQ(vk::test::FileNames(folder), (std::set<std::string>{"notes.txt"}));
  EXPECT_TRUE(ListEarlierSaves(dir / "backups").empty());
  EXPECT_EQ(backups.List().size(), 9u);
}

// The game commits pairs of keys that always move together; every snapshot taken meanwhile, from
// another thread as the game's own backups are, must hold one committed moment: a pair that
// matches.
TEST_F(BackupsTest, ASnapshotTakenWhileTheGameWritesHoldsOneCommittedMoment) {
  for (int k = 0; k < 20; ++k) store->SetString(fmt::format("pad{}", k), std::string(500, 'x'));
  std::atomic<bool> done{false};
  std::atomic<int> snapshots{0};
  std::vector<std::string> failures;
  std::thread snapshotter([&] {
    for (int n = 0; !done || n < 5; ++n) {
      const fs::path copy = dir / fmt::format("copy{}.sqlite", n);
      if (auto taken = SnapshotStore(dir.File(), copy); !taken) {
        failures.push_back(taken.error());
        continue;
      }
      const auto ints = Ints(copy);
      if (ints.count("a") && ints.at("a") != ints.at("b"))
        failures.push_back(fmt::format("a = {}, b = {}", ints.at("a"), ints.at("b")));
      ++snapshots;
    }
  });
  for (int i = 0; i < 3000 && !(i >= 200 && snapshots >= 20); ++i) {
    store->SetInt("a", i);
    store->SetString(fmt::format("pad{}", i % 20), std::string(500 + i % 7, 'y'));
    store->SetInt("b", i);
    ASSERT_TRUE(store->Save());
  }
  done = true;
  snapshotter.join();
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_GE(snapshots.load(), 5);

  // And through the game's own background path.
  backups.Request();
  backups.WaitIdle();
  EXPECT_TRUE(backups.TakeReports().empty());
  ASSERT_EQ(backups.List().size(), 1u);
  const auto ints = Ints(backups.List().front().file);
  EXPECT_EQ(ints.at("a"), ints.at("b"));
}

}  // namespace
}  // namespace vk::prefs
