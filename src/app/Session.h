#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/Backup.h"
#include "platform/prefs/DataDirLock.h"
#include "platform/prefs/Store.h"

namespace vk::app {

// The data dir as this process owns it: created, locked against a second copy of the game, its
// preference store open and bound for game code. Leaving unbinds the store, closes it and then
// releases the lock, in that order.
class Session {
 public:
  enum class Damage {
    SetAside,  // the game: a damaged store is renamed aside and play starts afresh
    Refuse,    // the prefs tools: a damaged store stays where it is and opening fails
  };
  // What a start that set a damaged store aside did next. The backups of that save are moved
  // apart first, so a fresh game's rotation can never push them out; then play goes on from the
  // newest of them that reads, and only when none does is it a new game.
  struct Recovery {
    std::filesystem::path keptAs;       // the damaged file's new name
    std::string reason;                 // what was wrong with it
    std::filesystem::path earlierSave;  // the folder its backups went to; empty when it had none
    std::optional<prefs::BackupInfo> restored;  // the backup play goes on from; none: a new game
    std::chrono::seconds lost{};                // the play between that backup and this start
  };

  // nullptr with *error (one line) and *exitCode when the dir cannot be used or is taken. When a
  // damaged store was set aside, says so on stderr in one line: its new name, and the backup
  // play goes on from with the time lost, or that a new game starts.
  static std::unique_ptr<Session> Open(const std::filesystem::path& dir, std::string* error,
                                       int* exitCode, Damage damage = Damage::SetAside);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  prefs::Store& GetStore() const { return *store_; }
  const std::optional<Recovery>& GetRecovery() const { return recovery_; }
  // The game's own session: when its last save fails too, closing says so on stderr and in the
  // log, since what the player did since the last good save is gone with the process. A tool
  // reports its own failures.
  void SayUnsavedAtClose() { sayUnsaved_ = true; }

 private:
  Session(std::filesystem::path dir, prefs::DataDirLock lock)
      : dir_(std::move(dir)), lock_(std::move(lock)) {}
  // `resumed`: finishes what a start killed half way through this did.
  void Recover(bool resumed);

  std::filesystem::path dir_;
  prefs::DataDirLock lock_;  // before the store, so the store closes first
  std::unique_ptr<prefs::Store> store_;
  std::optional<Recovery> recovery_;
  bool sayUnsaved_ = false;
};

// "2 h 5 min", "3 d 4 h", "40 s": a span of play as a line on stderr gives it.
std::string SpanText(std::chrono::seconds span);

}  // namespace vk::app
