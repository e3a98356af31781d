/*
 * Copies a live SQLite store into timestamped files, lists and thins those files, and moves a
 * damaged save's files into a folder of their own. The file names are the whole catalogue:
 * ListBackups reads time and order back out of them, and retention, setting apart and restoring
 * all build on that list. TakeNow runs the full path: snapshot to a part file, read it back,
 * compare it with the newest backup, rename, then expire old ones. Request hands the same call to
 * a lazily started thread. One mutex serialises the disk work while another guards the thread's
 * flags and reports, so asking for a backup doesn't wait for one.
 */
#include "platform/prefs/Backup.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "prefs-";
constexpr std::string_view kSuffix = ".sqlite";
constexpr std::string_view kEarlierPrefix = "earlier-";
// How long SQLite keeps retrying a locked database before a call gives up with a busy error.
constexpr int kBusyMillis = 2000;

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, Closer>;

bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whole UTC days since 1970-01-01. Floor rather than a plain cast, so that times before the epoch
// also round down to their own day.
int64_t UtcDay(Clock::time_point t) {
  return std::chrono::floor<std::chrono::days>(t).time_since_epoch().count();
}

Result<DbPtr> OpenDb(const fs::path& file, int flags, const char* vfs) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, vfs);
  // Owned before the result is checked, because SQLite usually hands back a handle even when
  // opening fails. It must be closed, and the error text below is read from it first.
  DbPtr owner(db);
  if (rc != SQLITE_OK)
    return Fail(fmt::format("cannot open {}: {}", file.string(),
                            db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  sqlite3_busy_timeout(db, kBusyMillis);
  return owner;
}

void RemoveQuietly(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

}  // namespace

// Uses gmtime_r because gmtime shares one static buffer between threads, and backups run on two. A
// result that doesn't fit the 64 bytes comes back as an empty string.
std::string UtcText(Clock::time_point t, const char* format) {
  const std::time_t seconds = Clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  return std::strftime(text, sizeof text, format, &utc) ? text : "";
}

// Works by fixed positions once prefix and suffix are off: "prefs-20261224-153000-2.sqlite" leaves
// "20261224-153000-2", with the date at 0 to 7, a dash at 8, the time at 9 to 14 and "-2" as the
// rest. The counter is checked but isn't part of the returned time, so two backups of one second
// parse as equal and ListBackups has to break the tie.
std::optional<Clock::time_point> ParseBackupName(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  // YYYYMMDD-HHMMSS, then maybe -N
  if (name.size() < 15 || name[8] != '-') return std::nullopt;
  const std::string_view date = name.substr(0, 8), time = name.substr(9, 6);
  const std::string_view rest = name.substr(15);
  if (!Digits(date) || !Digits(time)) return std::nullopt;
  if (!rest.empty() && (rest[0] != '-' || !Digits(rest.substr(1)))) return std::nullopt;
  // Callers pass at most four characters already checked as digits, so the int cannot overflow.
  auto number = [](std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
  };
  const std::chrono::year_month_day ymd{std::chrono::year(number(date.substr(0, 4))),
                                        std::chrono::month(unsigned(number(date.substr(4, 2)))),
                                        std::chrono::day(unsigned(number(date.substr(6, 2))))};
  const int h = number(time.substr(0, 2)), m = number(time.substr(2, 2)),
            s = number(time.substr(4, 2));
  // Digits alone don't make a date: 20260230 passes the checks above and is refused here, as is a
  // time such as 246000.
  if (!ymd.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
  return std::chrono::sys_days(ymd) + std::chrono::hours(h) + std::chrono::minutes(m) +
         std::chrono::seconds(s);
}

std::vector<BackupInfo> ListBackups(const fs::path& dir) {
  std::vector<BackupInfo> found;
  std::error_code ec;
  // A directory that is missing or can't be opened sets ec, so the loop never starts and the list
  // is empty. An error while advancing ends the listing with what was found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (const auto time = ParseBackupName(name)) found.push_back({name, it->path(), *time});
  }
  // Same second: "-2" was taken after the plain name, "-10" after "-9".
  auto order = [](const BackupInfo& b) {
    // Cuts out what stands between the 15-character time and the suffix: nothing for a plain name,
    // which ranks 0, or "-2", which ranks 2. Compared as numbers, since as text "-10" would sort
    // before "-9".
    const std::string_view n = std::string_view(b.name).substr(
        kPrefix.size() + 15, b.name.size() - kPrefix.size() - 15 - kSuffix.size());
    return std::pair{b.time, n.size() < 2 ? 0 : std::stoi(std::string(n.substr(1)))};
  };
  std::sort(found.begin(), found.end(),
            [&](const BackupInfo& a, const BackupInfo& b) { return order(a) > order(b); });
  return found;
}

// Relies on the newest-first order: the first backup met for a day is that day's newest and
// becomes its keeper. With today as day 100 and keepDays 7, days 94 to 100 can have a keeper. A
// ninth backup from today is expired, because index 0 already holds the day and index 8 is past
// keepNewest.
std::vector<BackupInfo> ExpiredBackups(const std::vector<BackupInfo>& newestFirst,
                                       Clock::time_point now, size_t keepNewest, int keepDays) {
  const int64_t today = UtcDay(now);
  std::vector<int64_t> daysKept;
  std::vector<BackupInfo> expired;
  for (size_t i = 0; i < newestFirst.size(); ++i) {
    const BackupInfo& b = newestFirst[i];
    const int64_t day = UtcDay(b.time);
    // A backup dated after today, say from a clock since set back, gets no daily place and
    // survives only while it is among the newest keepNewest.
    const bool dailyKeeper = day <= today && day > today - keepDays &&
                             std::find(daysKept.begin(), daysKept.end(), day) == daysKept.end();
    // Recorded even for a backup the count would keep anyway; otherwise an older one from the same
    // day would be kept as well.
    if (dailyKeeper) daysKept.push_back(day);
    if (i < keepNewest || dailyKeeper) continue;
    expired.push_back(b);
  }
  return expired;
}

Result<SetApart> SetApartBackups(const fs::path& dir, Clock::time_point now, const fs::path& into) {
  const std::vector<BackupInfo> backups = ListBackups(dir);
  if (backups.empty()) return SetApart{into, {}};
  const std::string base = std::string(kEarlierPrefix) + UtcText(now, "%Y%m%d-%H%M%S");
  fs::path folder = into.empty() ? dir / base : into;
  std::error_code ec;
  // Tries "-2", "-3" and on until a name is free. symlink_status looks at the entry itself, so a
  // dangling link counts as taken too.
  for (int n = 2; into.empty() && fs::exists(fs::symlink_status(folder, ec)); ++n)
    folder = dir / fmt::format("{}-{}", base, n);
  if (into.empty() && !fs::create_directory(folder, ec))
    return Fail(fmt::format("cannot create {}: {}", folder.string(), ec.message()));
  std::vector<std::string> stayed;
  for (const BackupInfo& b : backups) {
    // A refused rename doesn't stop the others. The call still succeeds, and the caller learns of
    // those left behind through `stayed`.
    fs::rename(b.file, folder / b.name, ec);
    if (ec) stayed.push_back(fmt::format("{} ({})", b.name, ec.message()));
  }
  SetApart apart{folder, {}};
  if (!stayed.empty())
    apart.stayed = fmt::format("could not move {} of {} backups: {}", stayed.size(), backups.size(),
                               fmt::join(stayed, ", "));
  return apart;
}

fs::path NewestEarlierFolder(const fs::path& dir) {
  fs::path newest;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The names carry their time with the largest unit first, so the greater text is the later
    // folder.
    if (name.starts_with(kEarlierPrefix) && it->is_directory(ec) && !it->is_symlink(ec) &&
        (newest.empty() || name > newest.filename().string()))
      newest = it->path();
  }
  return newest;
}

std::vector<EarlierSave> ListEarlierSaves(const fs::path& dir) {
  std::vector<EarlierSave> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // A link is not followed: only folders the game made itself are its earlier saves.
    if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kEarlierPrefix)) continue;
    // The folder's name is a backup name's time part: parse it as one.
    const auto time = ParseBackupName(std::string(kPrefix) +
                                      name.substr(std::string_view(kEarlierPrefix).size()) +
                                      std::string(kSuffix));
    if (!time) continue;
    std::vector<BackupInfo> backups = ListBackups(it->path());
    if (backups.empty()) continue;
    found.push_back({it->path(), *time, std::move(backups)});
  }
  std::sort(found.begin(), found.end(), [](const EarlierSave& a, const EarlierSave& b) {
    return a.setAside != b.setAside ? a.setAside > b.setAside : a.folder > b.folder;
  });
  return found;
}

Result<void> DiscardEarlierSave(const EarlierSave& save) {
  std::error_code ec;
  for (const BackupInfo& b : save.backups) {
    // remove returns false without an error when the file is already gone, so a discard that
    // failed half way can be repeated.
    if (!fs::remove(b.file, ec) && ec)
      return Fail(fmt::format("cannot remove {}: {}", b.file.string(), ec.message()));
  }
  // Files that are not ours keep the folder, and are left alone with it.
  if (fs::is_empty(save.folder, ec)) fs::remove(save.folder, ec);
  return Ok();
}

std::optional<BackupInfo> NewestReadableBackup(const std::vector<BackupInfo>& newestFirst,
                                               std::vector<Disk::Row>* rows) {
  for (const BackupInfo& b : newestFirst) {
    // One that does not read is passed over for the next older one: that is the search.
    auto read = ReadStoreFile(b.file);
    if (read && !read->empty()) {
      *rows = std::move(read).value();
      return b;
    }
  }
  rows->clear();
  return std::nullopt;
}

Result<void> SnapshotStore(const fs::path& storeFile, const fs::path& target) {
  // Read-write without create: a missing store is an error, not a new empty file.
  // Through the live store's own file layer: it shares the game's connection's log index.
  auto opened = OpenDb(storeFile, SQLITE_OPEN_READWRITE, StoreVfs());
  if (!opened) return std::move(opened).TakeError();
  const DbPtr source = std::move(opened).value();
  auto made = OpenDb(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (!made) return std::move(made).TakeError();
  const DbPtr copy = std::move(made).value();
  // SQLite reports a failed start on the destination connection, which is why the message is read
  // from `copy`.
  sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", source.get(), "main");
  if (!backup) return Fail(fmt::format("cannot start the backup: {}", sqlite3_errmsg(copy.get())));
  // All pages in one step: one read transaction on the source, so one committed moment.
  int rc = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  // The step's own failure is kept, because finish doesn't report a busy or locked step as an
  // error. Finish's code counts only once the step says it is done.
  if (rc == SQLITE_DONE) rc = finished;
  if (rc != SQLITE_OK) return Fail(fmt::format("the backup failed: {}", sqlite3_errstr(rc)));
  // The copy inherits the log mode of the live file; a backup is read by itself, log-free.
  if (sqlite3_exec(copy.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    return Fail(fmt::format("cannot settle the backup: {}", sqlite3_errmsg(copy.get())));
  return Ok();
}

Backups::Backups(fs::path storeFile, fs::path dir, std::function<Clock::time_point()> now)
    : storeFile_(std::move(storeFile)), dir_(std::move(dir)), now_(std::move(now)) {}

Backups::~Backups() {
  {
    // Set under the lock so that the thread can't check the flag, miss the change and then sleep
    // through the wake. A backup already running is finished before the join returns; a request
    // not yet begun is dropped.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

BackupResult Backups::TakeNow() {
  // Lets a direct call and the background thread take turns, so neither picks a name or expires
  // files under the other.
  std::lock_guard work(work_);
  BackupResult result;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    result.error = fmt::format("cannot create {}: {}", dir_.string(), ec.message());
    return result;
  }
  const std::vector<BackupInfo> before = ListBackups(dir_);
  const Clock::time_point now = now_();
  const std::string base = std::string(kPrefix) + UtcText(now, "%Y%m%d-%H%M%S");
  std::string name = base + std::string(kSuffix);
  for (int n = 2; fs::exists(dir_ / name, ec); ++n) name = fmt::format("{}-{}{}", base, n, kSuffix);
  // Written under a name no listing takes for a backup, then renamed: a crash half way leaves
  // no half backup among the real ones.
  const fs::path part = dir_ / ("." + name + ".part");
  RemoveQuietly(part);
  auto snapshot = SnapshotStore(storeFile_, part);
  // Reading the copy back proves it usable before it gets a real name. A failed snapshot puts its
  // error in the same result, so both failures share the cleanup below.
  auto read = snapshot ? ReadStoreFile(part) : std::move(snapshot).TakeError();
  if (!read) {
    RemoveQuietly(part);
    result.kind = BackupResult::Kind::Failed;
    result.error = read.error();
    return result;
  }
  const std::vector<Disk::Row>& rows = *read;
  if (rows.empty()) {
    RemoveQuietly(part);
    result.kind = BackupResult::Kind::Empty;
    return result;
  }
  // The same save twice would only push an older one out of the window.
  if (!before.empty()) {
    auto same = [](const Disk::Row& a, const Disk::Row& b) {
      return a.key == b.key && a.value == b.value;
    };
    // A newest backup that does not read is no reason to skip this one: it is written.
    auto newest = ReadStoreFile(before.front().file);
    // Compares the rows pair by pair in the order read; a different number of rows also counts as
    // a change.
    if (newest && std::equal(rows.begin(), rows.end(), newest->begin(), newest->end(), same)) {
      RemoveQuietly(part);
      result.kind = BackupResult::Kind::Unchanged;
      result.file = before.front().file;
      return result;
    }
  }
  fs::rename(part, dir_ / name, ec);
  if (ec) {
    RemoveQuietly(part);
    result.error = fmt::format("cannot name the backup {}: {}", name, ec.message());
    return result;
  }
  result.kind = BackupResult::Kind::Written;
  result.file = dir_ / name;
  // Listed again after the rename, so the new backup takes its place in the count and as its day's
  // keeper.
  for (const BackupInfo& old : ExpiredBackups(ListBackups(dir_), now)) RemoveQuietly(old.file);
  return result;
}

void Backups::Request() {
  std::lock_guard lock(mutex_);
  requested_ = true;
  // Started under the lock, so two callers can't both create the thread.
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  wake_.notify_all();
}

void Backups::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !requested_ && !running_; });
}

bool Backups::Idle() {
  std::lock_guard lock(mutex_);
  return !requested_ && !running_;
}

std::vector<std::string> Backups::TakeReports() {
  std::lock_guard lock(mutex_);
  return std::exchange(reports_, {});
}

void Backups::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stop_; });
    if (stop_) break;
    // Cleared before the work starts, so a request made during a backup leads to one more run that
    // sees the later saves. Several requests made before this point are met by a single backup.
    requested_ = false;
    running_ = true;
    // Released for the disk work, so Request, Idle and TakeReports stay quick meanwhile.
    lock.unlock();
    const BackupResult result = TakeNow();
    lock.lock();
    running_ = false;
    if (result.kind == BackupResult::Kind::Failed) reports_.push_back(result.error);
    // With another request waiting, the thread isn't idle yet, and waking the waiters would only
    // send them back to sleep.
    if (!requested_) idle_.notify_all();
  }
  running_ = false;
  idle_.notify_all();
}

}  // namespace vk::prefs
