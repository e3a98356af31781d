#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/engine/Clock.h"

// Local notifications as a phone keeps them: scheduled entries with a fire time on the local wall
// clock, kept in a JSON file in the data dir so that `voskara notifications` can list them after
// the game has left. Nothing pops up on a desktop: an entry whose time has come counts as
// delivered, drops out of Pending at once and out of the file at the next write.
namespace vk::sdk {

struct PendingNotification {
  int64_t id = 0;
  std::string title;
  std::string text;
  int64_t fireAt = 0;       // local milliseconds since 1970-01-01 00:00
  int64_t scheduledAt = 0;  // likewise

  friend bool operator==(const PendingNotification&, const PendingNotification&) = default;
};

// The file and the entries as they were on disk when loaded.
struct NotificationFile {
  int64_t nextId = 1;
  std::vector<PendingNotification> entries;
};

class Notifications {
 public:
  // The file that keeps the entries, read again at the next use; empty keeps them in memory only
  // (tests). A file that cannot be read is renamed "<file>.broken-<local time>" with one log
  // line, and the layer starts empty: a broken list never stops the game.
  static void SetStoreFile(std::filesystem::path file);
  // Removes the "<file>.tmp-<pid>" files that writers killed mid-write left behind. Only for the
  // owner of the data dir (under its lock): another process's write in progress looks the same.
  static void RemoveLeftoverTemporaries(const std::filesystem::path& file);
  // The clock that says "now"; nullptr (the default) takes the current engine's wall clock, or
  // the system's when no engine exists. The clock must outlive its use here.
  static void SetClock(const engine::WallClock* clock);
  static int64_t NowLocalMillis();

  // Loads the store file, as a phone asks for its notification rights at start.
  static void Initialize();
  // Returns the new entry's id; ids are never reused within one store file.
  static int64_t Schedule(const std::string& title, const std::string& text,
                          int64_t fireAtLocalMillis);
  static void CancelAll();
  // Entries still to fire, earliest first.
  static std::vector<PendingNotification> Pending();

  // Reads a store file without taking it over (the command line uses it while the game runs).
  // A missing file is an empty list. Refused with a one-line reason when the file is there but
  // cannot be read or is not a notifications list.
  static Result<NotificationFile> ReadFile(const std::filesystem::path& file);
  // The entries of `all` due after `now`, earliest first (ties by id).
  static std::vector<PendingNotification> DueAfter(std::vector<PendingNotification> all,
                                                   int64_t now);

  // No file, no clock, no entries; ids from 1.
  static void ResetStatics();
};

}  // namespace vk::sdk
