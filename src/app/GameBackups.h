#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

#include "app/Session.h"
#include "platform/engine/Forward.h"
#include "platform/prefs/Backup.h"
#include "platform/prefs/SafetyNet.h"

namespace vk::app {

// The game's rolling backups: one at start before anything is written, one every ten minutes of
// play from a thread of their own, and one when this goes, after the engine: objects destroyed
// after the app left may still write, and those writes are saved first. A backup that fails is a
// line in the log; the first of a run is said on stderr and on screen too, and the game goes on.
// It also keeps trying a save that failed, so changes left waiting reach the disk once it lets
// them, even when nothing else is saved meanwhile.
class GameBackups {
 public:
  static constexpr double kPlaySecondsBetween = 600;
  static constexpr double kSaveRetrySeconds = 5;

  explicit GameBackups(const Session& session);
  ~GameBackups();
  GameBackups(const GameBackups&) = delete;
  GameBackups& operator=(const GameBackups&) = delete;

  // Counts the engine's frame time (a paused game plays none) and asks for a backup when due.
  void Attach(engine::Engine& engine);
  prefs::Backups& Get() { return backups_; }
  // Where the settings panel writes its exports (prefs::SafetyNet::exportsDir).
  void SetExportsDir(std::function<std::filesystem::path()> where) {
    net_.exportsDir = std::move(where);
  }

 private:
  void Log(const prefs::BackupResult& result, const char* when);
  void LogReports();
  void Stopped(const std::string& why);

  prefs::Store& store_;
  prefs::Backups backups_;
  prefs::SafetyNet net_;
  int64_t lastTicks_ = 0;
  int64_t lastRetryTicks_ = 0;
  bool saidStopped_ = false;
  bool awaiting_ = false;  // a background backup was asked for and its outcome not yet read
};

}  // namespace vk::app
