#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
  // nullptr with *error (one line) and *exitCode when the dir cannot be used or is taken. When a
  // damaged store was set aside, says so on stderr in one line naming its new name.
  static std::unique_ptr<Session> Open(const std::filesystem::path& dir, std::string* error,
                                       int* exitCode, Damage damage = Damage::SetAside);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  prefs::Store& GetStore() const { return *store_; }

 private:
  Session(std::filesystem::path dir, prefs::DataDirLock lock)
      : dir_(std::move(dir)), lock_(std::move(lock)) {}

  std::filesystem::path dir_;
  prefs::DataDirLock lock_;  // before the store, so the store closes first
  std::unique_ptr<prefs::Store> store_;
};

}  // namespace vk::app
