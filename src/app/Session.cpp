#include "app/Session.h"

#include <system_error>

#include <fmt/format.h>

#include "app/DataDir.h"
#include "app/ExitCode.h"
#include "app/Options.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SaveFile.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/Notifications.h"
#include "platform/sdk/RemoteConfig.h"

namespace vk::app {

std::string SpanText(std::chrono::seconds span) {
  const int64_t s = std::max<int64_t>(span.count(), 0);
  const int64_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60;
  if (days > 0) return fmt::format("{} d {} h", days, hours);
  if (hours > 0) return fmt::format("{} h {} min", hours, minutes);
  if (minutes > 0) return fmt::format("{} min", minutes);
  return fmt::format("{} s", s);
}

namespace {

// The newest damaged store set aside in `dir` (its main file, not its log), or an empty path.
std::filesystem::path NewestSetAside(const std::filesystem::path& dir) {
  const std::string prefix = std::string(prefs::Store::kFileName) + ".broken-";
  std::filesystem::path newest;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm") &&
        !name.ends_with("-journal") && (newest.empty() || name > newest.filename().string()))
      newest = it->path();
  }
  return newest;
}

// Whether the last start set the store aside and was killed before a backup went in: the store
// is empty, a set-aside file is there, and no backup was taken after it (a game that went on
// from it, or a new one that was played, took some).
bool CutShort(const std::filesystem::path& dir, const prefs::Store& store) {
  if (!store.Entries().empty()) return false;
  const std::filesystem::path aside = NewestSetAside(dir);
  if (aside.empty()) return false;
  const std::string name = aside.filename().string();
  const std::string when = name.substr(name.find(".broken-") + 8, 15);
  const std::filesystem::path backupsDir = dir / prefs::Backups::kDirName;
  const std::vector<prefs::BackupInfo> top = prefs::ListBackups(backupsDir);
  if (!top.empty() && prefs::UtcText(top.front().time, "%Y%m%d-%H%M%S") > when) return false;
  return !top.empty() || !prefs::NewestEarlierFolder(backupsDir).empty();
}

}  // namespace

void Session::Recover(bool resumed) {
  prefs::Store& store = *store_;
  const std::filesystem::path backupsDir = dir_ / prefs::Backups::kDirName;
  Recovery r;
  std::filesystem::path into;
  if (resumed) {
    // A start killed between setting the store aside and putting a backup in left an empty
    // store: this one finishes the job, or the next session would take the empty store for the
    // game and its rotation would go on without the save.
    r.keptAs = NewestSetAside(dir_);
    r.reason = "a start that set it aside was cut short";
    into = prefs::NewestEarlierFolder(backupsDir);
  } else {
    r.keptAs = store.SetAside();
    r.reason = store.SetAsideReason();
  }
  const prefs::Clock::time_point now = prefs::Clock::now();
  if (auto apart = prefs::SetApartBackups(backupsDir, now, into); !apart) {
    log::Warn("backups: {}", apart.error());
  } else {
    if (!apart->stayed.empty()) log::Warn("backups: {}", apart->stayed);
    r.earlierSave = std::move(apart->folder);
  }
  if (!r.earlierSave.empty())
    log::Info("backups: the damaged save's backups are kept apart in {}", r.earlierSave.string());
  std::vector<prefs::Disk::Row> rows;
  if (!r.earlierSave.empty())
    r.restored = prefs::NewestReadableBackup(prefs::ListBackups(r.earlierSave), &rows);
  if (r.restored) {
    if (auto replaced = prefs::savefile::Replace(store, rows); !replaced) {
      log::Warn("backups: cannot go on from {}: {}", r.restored->name, replaced.error());
      r.restored.reset();
    }
  }
  std::string said =
      fmt::format("the saved game was damaged ({}); it is kept as {}", r.reason, r.keptAs.string());
  if (r.restored) {
    // A clock set back since the backup makes no play lost, not a negative amount of it.
    r.lost = std::max(std::chrono::floor<std::chrono::seconds>(now - r.restored->time),
                      std::chrono::seconds(0));
    said += fmt::format(" and the game goes on from its backup {}: the last {} of play are lost",
                        r.restored->name, SpanText(r.lost));
  } else {
    said += r.earlierSave.empty() ? " and a fresh game starts"
                                  : " and a fresh game starts, since none of its backups reads";
  }
  log::Warn("{}", said);
  PrintError(said);
  recovery_ = std::move(r);
}

std::unique_ptr<Session> Session::Open(const std::filesystem::path& dir, std::string* error,
                                       int* exitCode, Damage damage) {
  *exitCode = kExitFailure;
  if (!PrepareDataDir(dir, error)) return nullptr;
  auto lock = prefs::DataDirLock::Acquire(dir);
  if (!lock) {
    *error = lock.error();
    // The lock tells a held lock from other failures only in its text.
    if (error->starts_with("another Voskara")) *exitCode = kExitLocked;
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::path shown = std::filesystem::absolute(dir, ec).lexically_normal();
  if (ec) shown = dir;
  std::unique_ptr<Session> session(new Session(std::move(shown), std::move(*lock)));
  // A command that only looks changes nothing, leftovers included.
  if (damage == Damage::SetAside) RemoveLeftovers(dir);
  prefs::OpenOptions options;
  options.setAsideBroken = damage == Damage::SetAside;
  auto store = prefs::Store::Open(dir, options);
  if (!store) {
    *error = store.error();
    return nullptr;
  }
  session->store_ = std::move(store).value();
  if (!session->store_->SetAside().empty()) {
    session->Recover(false);
  } else if (damage == Damage::SetAside && CutShort(session->dir_, *session->store_)) {
    session->Recover(true);
  }
  prefs::Prefs::Bind(session->store_.get());
  sdk::Notifications::RemoveLeftoverTemporaries(dir / kNotificationsFile);
  sdk::Notifications::SetStoreFile(dir / kNotificationsFile);
  sdk::Attribution::SetEventsFile(dir / kEventsFile);
  sdk::Device::advertisingIdFile = dir / "advertising_id";
  sdk::RemoteConfig::SetCacheFile(dir / kRemoteConfigCacheFile);
  return session;
}

// Objects destroyed after the app left may still write (OnDestroy runs after OnAppQuit);
// those writes are kept too. A failure here is in the log, as the store reports it.
Session::~Session() {
  if (!store_) return;
  if (store_->DirtyCount() > 0) store_->SaveOrRetryLater();
  if (sayUnsaved_ && !store_->SaveFailure().empty()) {
    const std::string said =
        fmt::format("the last {} changes could not be saved ({}); they are lost with this run",
                    store_->DirtyCount(), store_->SaveFailure());
    log::Error("{}", said);
    PrintError(said);
  }
  prefs::Prefs::Bind(nullptr);
  sdk::Notifications::ResetStatics();
  sdk::Attribution::ResetStatics();
  sdk::Device::advertisingIdFile.clear();
  sdk::RemoteConfig::SetCacheFile({});
}

}  // namespace vk::app
