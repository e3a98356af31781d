#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/prefs/Disk.h"

namespace vk::prefs {

using Clock = std::chrono::system_clock;

// One backup in the data dir's backups folder. Its name carries the moment it was taken, in UTC
// ("prefs-20261224-153000.sqlite", "-2" and on when two land in one second), so a listing needs
// no file dates, which copying a folder would change.
struct BackupInfo {
  std::string name;
  std::filesystem::path file;
  Clock::time_point time;
};

// `t` in UTC through strftime's `format` ("%Y%m%d-%H%M%S" names files, so they sort by time).
std::string UtcText(Clock::time_point t, const char* format);

// The time a backup name stands for, or nullopt when the name is not one of ours.
std::optional<Clock::time_point> ParseBackupName(std::string_view name);
// The backups in `dir`, newest first; files of other names are not ours and are left alone.
std::vector<BackupInfo> ListBackups(const std::filesystem::path& dir);
// What retention removes from a newest-first list: everything but the newest `keepNewest`, and
// the newest of each of the `keepDays` UTC days that end with the day of `now`.
std::vector<BackupInfo> ExpiredBackups(const std::vector<BackupInfo>& newestFirst,
                                       Clock::time_point now, size_t keepNewest = 8,
                                       int keepDays = 7);

// The backups of a save that was set aside as damaged, moved out of the way of the fresh game's
// rotation into a folder of their own, "earlier-YYYYMMDD-HHMMSS" (UTC, the moment it was set
// aside) inside the backups folder. Nothing rotates them out: they stay until the player puts one
// back or discards them.
struct EarlierSave {
  std::filesystem::path folder;
  Clock::time_point setAside;
  std::vector<BackupInfo> backups;  // newest first
};

// Where SetApartBackups put a damaged save's backups. Some may have stayed behind (a file the
// rename refused): the folder holds the others and `stayed` names those, for the log.
struct SetApart {
  std::filesystem::path folder;  // empty when there was nothing to move (or `dir` is no folder)
  std::string stayed;            // empty when every backup moved
};
// Moves every backup in `dir` into a new earlier-save folder (or into `into`, one that exists).
// Refused, moving nothing, when the folder cannot be made.
Result<SetApart> SetApartBackups(const std::filesystem::path& dir, Clock::time_point now,
                                 const std::filesystem::path& into = {});
// The newest earlier-save folder in `dir` by its name, empty or not; empty when there is none.
std::filesystem::path NewestEarlierFolder(const std::filesystem::path& dir);
// The earlier saves kept in `dir`, newest first; folders that hold none of our backups are left
// out.
std::vector<EarlierSave> ListEarlierSaves(const std::filesystem::path& dir);
// Removes the backups of one earlier save and then its folder, if nothing else is in it.
Result<void> DiscardEarlierSave(const EarlierSave& save);
// The newest of `newestFirst` that reads back whole and holds something, with its rows.
std::optional<BackupInfo> NewestReadableBackup(const std::vector<BackupInfo>& newestFirst,
                                               std::vector<Disk::Row>* rows);

// A consistent copy of a live store file through SQLite's online backup: it reads one committed
// moment, whatever another connection commits meanwhile (a plain copy of a database with a
// write-ahead log can catch half a transaction). The copy has no log of its own.
Result<void> SnapshotStore(const std::filesystem::path& storeFile,
                           const std::filesystem::path& target);

struct [[nodiscard]] BackupResult {
  enum class Kind {
    Written,    // a new backup, `file`
    Unchanged,  // the store holds what the newest backup holds; `file` is that one
    Empty,      // nothing to keep: a fresh store
    Failed,     // `error` says why; nothing was left behind
  };
  Kind kind = Kind::Failed;
  std::filesystem::path file;
  std::string error;
};

// The rolling backups of one store: taken at once on the calling thread, or asked of a thread of
// its own so that play never waits on the disk. One backup runs at a time.
class Backups {
 public:
  static constexpr const char* kDirName = "backups";

  Backups(
      std::filesystem::path storeFile, std::filesystem::path dir,
      std::function<Clock::time_point()> now = [] { return Clock::now(); });
  ~Backups();
  Backups(const Backups&) = delete;
  Backups& operator=(const Backups&) = delete;

  BackupResult TakeNow();
  // Asks the thread for a backup and returns at once; the outcome comes from TakeReports.
  void Request();
  void WaitIdle();
  // Whether no backup is asked for or running; never waits.
  bool Idle();
  // One line for every background backup that failed since the last call. The thread leaves
  // the log to its owner, who reads these on the main thread.
  std::vector<std::string> TakeReports();

  std::vector<BackupInfo> List() const { return ListBackups(dir_); }
  const std::filesystem::path& Dir() const { return dir_; }
  const std::filesystem::path& StoreFile() const { return storeFile_; }

 private:
  void Run();

  const std::filesystem::path storeFile_;
  const std::filesystem::path dir_;
  const std::function<Clock::time_point()> now_;
  std::mutex work_;  // held for the whole of one backup

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool requested_ = false;
  bool running_ = false;
  bool stop_ = false;
  std::vector<std::string> reports_;
  std::thread thread_;
};

}  // namespace vk::prefs
