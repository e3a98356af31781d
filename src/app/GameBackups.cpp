#include "app/GameBackups.h"

#include <fmt/format.h>

#include "app/Options.h"
#include "app/Version.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "scenes/StoreNotice.h"

namespace vk::app {

GameBackups::GameBackups(const Session& session)
    : store_(session.GetStore()),
      backups_(session.GetStore().File(), session.Dir() / prefs::Backups::kDirName) {
  Log(backups_.TakeNow(), "at start");
  net_.backups = &backups_;
  net_.dataDir = session.Dir();
  net_.gameVersion = kVersion;
  prefs::SafetyNet::Bind(&net_);
}

GameBackups::~GameBackups() {
  if (prefs::SafetyNet::Current() == &net_) prefs::SafetyNet::Bind(nullptr);
  backups_.WaitIdle();
  LogReports();
  // A failure here is said by the session when it goes, with how many changes it costs.
  if (store_.DirtyCount() > 0) store_.SaveOrRetryLater();
  Log(backups_.TakeNow(), "at quit");
}

void GameBackups::Attach(engine::Engine& engine) {
  lastTicks_ = engine.RealTicks();
  lastRetryTicks_ = engine.RealTicks();
  engine.AddSystem(engine::Phase::Input, [this, &engine] {
    if (!store_.SaveFailure().empty() &&
        engine.RealTicks() - lastRetryTicks_ >= engine::SecondsToTicks(kSaveRetrySeconds)) {
      lastRetryTicks_ = engine.RealTicks();
      // This is the retry: a failure stays in SaveFailure() and the banner, for the next one.
      store_.SaveOrRetryLater();
    }
    // A failure is logged on the frame after the thread gave up, not ten minutes later.
    if (awaiting_ && backups_.Idle()) {
      awaiting_ = false;
      LogReports();
    }
    if (engine.RealTicks() - lastTicks_ < engine::SecondsToTicks(kPlaySecondsBetween)) return;
    lastTicks_ = engine.RealTicks();
    backups_.Request();
    awaiting_ = true;
  });
}

void GameBackups::Log(const prefs::BackupResult& result, const char* when) {
  switch (result.kind) {
    case prefs::BackupResult::Kind::Written:
      log::Info("backup {} {}", when, result.file.filename().string());
      return;
    case prefs::BackupResult::Kind::Failed:
      log::Warn("backup {} failed: {}", when, result.error);
      Stopped(result.error);
      return;
    default:
      return;
  }
}

void GameBackups::LogReports() {
  for (const std::string& failure : backups_.TakeReports()) {
    log::Warn("backup failed: {}", failure);
    Stopped(failure);
  }
}

// Once a run: a folder that cannot take a backup now will not take the next one either.
void GameBackups::Stopped(const std::string& why) {
  if (std::exchange(saidStopped_, true)) return;
  PrintError(fmt::format("backups stopped: {}; the game goes on without them", why));
  scenes::ReportBackupsStopped();
}

}  // namespace vk::app
