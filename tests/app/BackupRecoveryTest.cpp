#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "platform/prefs/Backup.h"
#include "platform/prefs/Store.h"
#include "support/DamagedStore.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using test::RunVoskara;
using vk::test::FileNames;

// What the game does when its store is damaged and what it keeps of the save it had, and how it
// tells the player that saves or backups fail: all on the real program, through its scripts.
class BackupRecoveryTest : public ::testing::Test {
 protected:
  test::ProcessResult Voskara(std::vector<std::string> args, const test::EnvChanges& env = {}) {
    args.insert(args.end(), {"--data-dir", data.string()});
    test::EnvChanges all = env;
    all.emplace("TZ", "UTC");
    return RunVoskara(args, all);
  }
  nlohmann::json Dump() {
    const auto r = Voskara({"prefs", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? nlohmann::json::parse(r.out) : nlohmann::json{};
  }
  static double Money(const nlohmann::json& dump) {
    return std::stod(dump.value("curMoney", std::string("0")));
  }
  // A script run headless; its stderr and exit are in the result.
  test::ProcessResult Play(const std::string& script, const test::EnvChanges& env = {}) {
    test::WriteFile(scriptFile, script);
    return Voskara({"--headless", "--script", scriptFile.string(), "--log", logFile.string()}, env);
  }
  // A save with money and gems of its own, played once so that it has a backup, which is then
  // named as if taken `age` ago: the only backup, of exactly what the store holds.
  nlohmann::json SaveWithABackup(std::chrono::seconds age) {
    EXPECT_EQ(Voskara({"prefs", "set", "curMoney", "777777", "--type", "string"}).exitCode, 0);
    EXPECT_EQ(Voskara({"prefs", "set", "curGems", "55", "--type", "int"}).exitCode, 0);
    EXPECT_EQ(Voskara({"--headless", "--seconds", "1"}).exitCode, 0);
    const nlohmann::json played = Dump();
    std::vector<prefs::BackupInfo> list = prefs::ListBackups(backups);
    EXPECT_FALSE(list.empty());
    for (size_t i = 1; i < list.size(); ++i) fs::remove(list[i].file);
    const auto when = std::chrono::floor<std::chrono::seconds>(prefs::Clock::now()) - age;
    fs::rename(list.front().file, backups / BackupName(when));
    return played;
  }
  static std::string BackupName(prefs::Clock::time_point t) {
    return "prefs-" + prefs::UtcText(t, "%Y%m%d-%H%M%S") + ".sqlite";
  }
  void Damage() {
    fs::remove(data / "prefs.sqlite-wal");
    test::WriteFile(data / "prefs.sqlite", std::string(5000, 'j'));
  }
  fs::path EarlierFolder() {
    for (const std::string& name : FileNames(backups))
      if (name.starts_with("earlier-")) return backups / name;
    return {};
  }

  test::TempDir tmp;
  fs::path data = tmp / "data";
  fs::path backups = data / "backups";
  fs::path scriptFile = tmp / "script.txt";
  fs::path logFile = tmp / "game.log";
  fs::path dumpFile = tmp / "dump.json";
};

// Two hours and a half-minute before the damage the save was backed up; a newer backup beside it
// is unreadable. Play goes on from the readable one, with its money and gems, and the player is
// told when it was taken and how much play is gone.
TEST_F(BackupRecoveryTest, ADamagedStoreGoesOnFromTheNewestReadableBackupAndSaysWhatWasLost) {
  const nlohmann::json saved = SaveWithABackup(std::chrono::seconds(2 * 3600 + 30));
  const std::string garbage(3000, 'g');
  test::WriteFile(backups / BackupName(prefs::Clock::now() - std::chrono::hours(1)), garbage);
  Damage();
  const auto r = Play(
      "expect-text storeNoticeWindow/text goes on from its newest backup\n"
      "expect-text storeNoticeWindow/text the last 02:00:\n"
      "expect-text storeNoticeFile prefs.sqlite.broken-\n"
      "tap storeNoticeClose\nwait 1\nprefs-dump " +
      dumpFile.string() + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(test::IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("goes on from its backup prefs-"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the last 2 h 0 min of play are lost"), std::string::npos) << r.err;

  const nlohmann::json after = nlohmann::json::parse(test::ReadFile(dumpFile));
  EXPECT_EQ(after.value("curGems", -1), 55);
  EXPECT_GE(Money(after), Money(saved));
  EXPECT_LT(Money(after), Money(saved) + 100000);
  // The damaged file is kept as it was, and so is every backup of that save, unreadable or not.
  bool kept = false;
  for (const std::string& name : FileNames(data))
    if (name.starts_with("prefs.sqlite.broken-") && !name.ends_with("-wal"))
      kept = test::ReadFile(data / name) == std::string(5000, 'j');
  EXPECT_TRUE(kept);
  const fs::path earlier = EarlierFolder();
  ASSERT_FALSE(earlier.empty());
  EXPECT_EQ(FileNames(earlier).size(), 2u);
}

TEST_F(BackupRecoveryTest, WithNoReadableBackupANewGameStartsAndSaysSo) {
  fs::create_directories(backups);
  const std::string unreadable = BackupName(prefs::Clock::now() - std::chrono::hours(1));
  test::WriteFile(backups / unreadable, "not one");
  Damage();
  const auto r = Play("expect-text storeNoticeWindow/text a new game has started\nprefs-dump " +
                      dumpFile.string() + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("a fresh game starts, since none of its backups reads"), std::string::npos)
      << r.err;
  EXPECT_EQ(nlohmann::json::parse(test::ReadFile(dumpFile)).value("curGems", -1),
            30);  // a first start's
  // Even unreadable, they are the old save's, and stay apart from the new game's.
  ASSERT_FALSE(EarlierFolder().empty());
  EXPECT_EQ(test::ReadFile(EarlierFolder() / unreadable), "not one");
}

// A start killed after it set the store aside and before a backup went in leaves an empty
// store; the next start finishes the recovery instead of taking the empty store for the game.
// A store emptied by hand after the game went on (its backups are newer) is a new game.
TEST_F(BackupRecoveryTest, AStartKilledWhileItRecoveredIsFinishedByTheNext) {
  struct Case {
    const char* what;
    bool earlierFolder;  // killed after the folder for the old backups was made
    bool playedOn;       // a backup newer than the damage: not a cut recovery
  };
  for (const Case& c :
       {Case{"before the folder", false, false}, Case{"after the folder", true, false},
        Case{"store emptied after play", false, true}}) {
    fs::remove_all(data);
    SaveWithABackup(std::chrono::hours(3));
    const auto now = std::chrono::floor<std::chrono::seconds>(prefs::Clock::now());
    const auto damagedAt = c.playedOn ? now - std::chrono::hours(4) : now;
    for (const char* log : {"-wal", "-shm"}) fs::remove(data / (std::string("prefs.sqlite") + log));
    fs::rename(data / "prefs.sqlite",
               data / ("prefs.sqlite.broken-" + prefs::UtcText(damagedAt, "%Y%m%d-%H%M%S")));
    if (c.earlierFolder)
      fs::create_directory(backups / ("earlier-" + prefs::UtcText(now, "%Y%m%d-%H%M%S")));
    {
      const auto fresh = prefs::Store::Open(data);  // the fresh, empty store
      ASSERT_TRUE(fresh) << fresh.error();
    }
    const auto r =
        Play(std::string(c.playedOn ? "" : "expect-text storeNoticeWindow/text goes on from\n") +
             "prefs-dump " + dumpFile.string() + "\n");
    ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.err;
    const int gems = nlohmann::json::parse(test::ReadFile(dumpFile)).value("curGems", -1);
    if (c.playedOn) {
      EXPECT_EQ(r.err, "") << c.what;
      EXPECT_EQ(gems, 30) << c.what;
      continue;
    }
    EXPECT_NE(r.err.find("was cut short"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(gems, 55) << c.what;
    ASSERT_FALSE(EarlierFolder().empty()) << c.what;
    EXPECT_EQ(prefs::ListBackups(EarlierFolder()).size(), 1u) << c.what;
  }
}

// Each short session of the game that follows writes backups at its start and quit; the
// rotation keeps eight of them, and must never reach the backups of the save that was damaged.
TEST_F(BackupRecoveryTest, NineSessionsAfterTheDamageNeverRemoveTheEarlierSavesBackups) {
  SaveWithABackup(std::chrono::hours(3));
  ASSERT_EQ(Voskara({"prefs", "set", "curGems", "56", "--type", "int"}).exitCode, 0);
  ASSERT_EQ(Voskara({"--headless", "--seconds", "1"}).exitCode, 0);
  ASSERT_GE(prefs::ListBackups(backups).size(), 2u);
  std::map<std::string, std::string> before;
  for (const prefs::BackupInfo& b : prefs::ListBackups(backups))
    before[b.name] = test::ReadFile(b.file);
  Damage();
  for (int session = 0; session < 9; ++session) {
    const auto r = Voskara({"--headless", "--seconds", "3"});
    ASSERT_EQ(r.exitCode, 0) << session << ": " << r.err;
  }
  EXPECT_EQ(prefs::ListBackups(backups).size(), 8u);  // the new game's did rotate
  const fs::path earlier = EarlierFolder();
  ASSERT_FALSE(earlier.empty());
  std::map<std::string, std::string> after;
  for (const prefs::BackupInfo& b : prefs::ListBackups(earlier))
    after[b.name] = test::ReadFile(b.file);
  EXPECT_EQ(after, before);
  EXPECT_EQ(Dump().value("curGems", -1), 56);
}

// The settings panel lists the earlier save's backups apart: one goes back in, or all go.
TEST_F(BackupRecoveryTest, TheEarlierSaveIsRestoredOrDiscardedFromTheSettingsPanel) {
  SaveWithABackup(std::chrono::hours(3));
  Damage();
  ASSERT_EQ(Voskara({"--headless", "--seconds", "1"}).exitCode, 0);
  ASSERT_EQ(Voskara({"prefs", "set", "curGems", "3", "--type", "int"}).exitCode, 0);
  const std::string open =
      "wait 1.2\ntap settings_bt\nwait 0.6\ntap restore_backup_bt\nwait 0.4\n"
      "tap earlier_save_bt\nwait 0.4\n"
      "expect-text earlierSaveWindow/earlier_about_text set aside as damaged\n";
  const auto restored = Play(open +
                             "expect-text earlier_0/text 777\n"
                             "tap earlier_0\nwait 0.4\ntap confirm_yes_bt\nwait 1\nprefs-dump " +
                             dumpFile.string() + "\n");
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(nlohmann::json::parse(test::ReadFile(dumpFile)).value("curGems", -1), 55);

  // No, then yes: only the second discards, and the list of the earlier save is gone with it.
  const auto discarded = Play(open +
                              "tap discard_earlier_bt\nwait 0.4\ntap discard_no_bt\n"
                              "tap discard_earlier_bt\nwait 0.4\ntap discard_yes_bt\nwait 0.4\n"
                              "expect-text restoreBackupWindow/title Restore\n"
                              "tap earlier_save_bt\n");
  EXPECT_EQ(discarded.exitCode, 1);
  EXPECT_NE(discarded.err.find("script.txt:17: tap"), std::string::npos) << discarded.err;
  EXPECT_TRUE(EarlierFolder().empty());
  EXPECT_FALSE(prefs::ListBackups(backups).empty());  // the current game's own are untouched
}

// A disk that stops taking the store's writes, from a moment the script picks (its dump makes
// the cue file appear), with ENOSPC, EIO or EROFS (a disk remounted read-only).
class FailingDiskTest : public BackupRecoveryTest, public ::testing::WithParamInterface<int> {
 protected:
  test::EnvChanges Disk(const char* count) const {
    test::EnvChanges env{{"LD_PRELOAD", VK_FAILING_DISK},
                         {"VK_FAILING_DISK_AFTER", cue.string()},
                         {"VK_FAILING_DISK_ERRNO", std::to_string(GetParam())},
                         {"ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0"}};
    if (count) env.emplace("VK_FAILING_DISK_COUNT", count);
    return env;
  }
  fs::path cue = tmp / "disk-fails-now.json";
};

TEST_P(FailingDiskTest, TheNoticeShowsOnceTheGameKeepsPlayingAndTheQuitSaysWhatIsLost) {
  const auto r = Play("wait 1.2\nprefs-dump " + cue.string() +
                          "\ntap addMoneyButton\nwait 0.2\n"
                          "expect-text saveFailingNotice/text cannot save\n"
                          "tap saveFailingNoticeClose\n"
                          // More failed saves, by taps and by the retries: it stays closed.
                          "tap addMoneyButton\ntap addMoneyButton\nwait 12\n"
                          "tap saveFailingNoticeClose\n",
                      Disk(nullptr));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("script.txt:10: tap: no active object \"saveFailingNoticeClose\""),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("changes could not be saved"), std::string::npos) << r.err;
  const std::string log = test::ReadFile(logFile);
  EXPECT_NE(log.find("changes could not be saved"), std::string::npos) << log;
  // The game kept trying: more failed commits than the three taps alone would make.
  size_t failures = 0;
  for (size_t at = log.find("changes to"); at != std::string::npos;
       at = log.find("changes to", at + 1))
    ++failures;
  EXPECT_GE(failures, 5u) << log;
  // What reached the disk before the failures is still there.
  const nlohmann::json cued = nlohmann::json::parse(test::ReadFile(cue));
  EXPECT_EQ(Money(Dump()), Money(cued));
}

// A disk that refuses a few writes and then takes them again: the notice goes once a save gets
// through, with nothing the player did in between lost.
TEST_P(FailingDiskTest, TheNoticeClearsAfterAGoodSaveAndTheWaitingChangesLand) {
  const auto r = Play("wait 1.2\nprefs-dump " + cue.string() +
                          "\ntap addMoneyButton\nwait 0.2\n"
                          "expect-text saveFailingNotice/text cannot save\n"
                          "wait 12\nprefs-dump " +
                          dumpFile.string() + "\nexpect-text saveFailingNotice/text cannot save\n",
                      Disk("2"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("script.txt:8: expect-text: no active object"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("could not be saved"), std::string::npos) << r.err;
  const double tapped = Money(nlohmann::json::parse(test::ReadFile(dumpFile)));
  EXPECT_GT(tapped, Money(nlohmann::json::parse(test::ReadFile(cue))));
  EXPECT_GE(Money(Dump()), tapped);
}

INSTANTIATE_TEST_SUITE_P(Errors, FailingDiskTest, ::testing::Values(ENOSPC, EIO, EROFS),
                         [](const auto& info) {
                           return info.param == ENOSPC ? "ENOSPC"
                                  : info.param == EIO  ? "EIO"
                                                       : "EROFS";
                         });

// `backups/` that cannot hold a backup: the player is told once, stderr once, and the game plays.
TEST_F(BackupRecoveryTest, BackupsThatStopAreSaidOnceAndTheGamePlaysOn) {
  const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> cases = {
      {"a file", [](const fs::path& p) { test::WriteFile(p, "a file"); }},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.string() + "-gone", p); }},
      {"read-only",
       [](const fs::path& p) {
         fs::create_directories(p);
         fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec);
       }},
  };
  for (const auto& [what, make] : cases) {
    if (what == "read-only" && geteuid() == 0) continue;  // root writes there all the same
    fs::remove_all(data);
    fs::create_directories(data);
    make(backups);
    // Past the first background backup (ten minutes of play) and the one at quit.
    const auto r = Play(
        "wait 1.2\nexpect-text backupsStoppedNotice/text Backups stopped\n"
        "tap backupsStoppedNoticeClose\ntap addMoneyButton\nwait 700\n"
        "tap backupsStoppedNoticeClose\n");
    EXPECT_EQ(r.exitCode, 1) << what;
    EXPECT_NE(r.err.find("script.txt:6: tap"), std::string::npos) << what << ": " << r.err;
    size_t said = 0;
    for (size_t at = r.err.find("backups stopped"); at != std::string::npos;
         at = r.err.find("backups stopped", at + 1))
      ++said;
    EXPECT_EQ(said, 1u) << what << ": " << r.err;
    EXPECT_GT(Money(Dump()), 1000) << what;
    if (what == "read-only") fs::permissions(backups, fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace vk::app
