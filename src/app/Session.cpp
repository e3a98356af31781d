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
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/Notifications.h"

namespace vk::app {

std::string SpanText(std::chrono::seconds span) {
  const int64_t s = std::max<int64_t>(span.count(), 0);
  const int64_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60;
  if (days > 0) return fmt::format("{} d {} h", days, hours);
  if (hours > 0) return fmt::format("{} h {} min", hours, minutes);
  if (minutes > 0) return fmt::format("{} min", minutes);
  return fmt::format("{} s", s);
}

void Session::Recover() {
  prefs::Store& store = *store_;
  Recovery r;
  r.keptAs = store.SetAside();
  r.reason = store.SetAsideReason();
  const std::filesystem::path backupsDir = dir_ / prefs::Backups::kDirName;
  const prefs::Clock::time_point now = prefs::Clock::now();
  std::string error;
  r.earlierSave = prefs::SetApartBackups(backupsDir, now, &error);
  if (!error.empty()) log::Warn("backups: {}", error);
  if (!r.earlierSave.empty())
    log::Info("backups: the damaged save's backups are kept apart in {}", r.earlierSave.string());
  std::vector<prefs::Disk::Row> rows;
  if (!r.earlierSave.empty())
    r.restored = prefs::NewestReadableBackup(prefs::ListBackups(r.earlierSave), &rows);
  if (r.restored && !prefs::savefile::Replace(store, rows, &error)) {
    log::Warn("backups: cannot go on from {}: {}", r.restored->name, error);
    r.restored.reset();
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
  std::optional<prefs::DataDirLock> lock = prefs::DataDirLock::Acquire(dir, error);
  if (!lock) {
    // The lock tells a held lock from other failures only in its text.
    if (error->starts_with("another Voskara")) *exitCode = kExitLocked;
    return nullptr;
  }
  std::error_code ec;
  std::filesystem::path shown = std::filesystem::absolute(dir, ec).lexically_normal();
  if (ec) shown = dir;
  std::unique_ptr<Session> session(new Session(std::move(shown), std::move(*lock)));
  prefs::OpenOptions options;
  options.setAsideBroken = damage == Damage::SetAside;
  session->store_ = prefs::Store::Open(dir, options, error);
  if (!session->store_) return nullptr;
  if (!session->store_->SetAside().empty()) session->Recover();
  prefs::Prefs::Bind(session->store_.get());
  sdk::Notifications::RemoveLeftoverTemporaries(dir / kNotificationsFile);
  sdk::Notifications::SetStoreFile(dir / kNotificationsFile);
  sdk::Attribution::SetEventsFile(dir / kEventsFile);
  sdk::Device::advertisingIdFile = dir / "advertising_id";
  sdk::RemoteConfig::SetCacheFile(dir / "remote_config_cache.json");
  return session;
}

// Objects destroyed after the app left may still write (OnDestroy runs after OnApplicationQuit);
// those writes are kept too. A failure here is in the log, as the store reports it.
Session::~Session() {
  if (!store_) return;
  if (store_->DirtyCount() > 0) store_->Save();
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
