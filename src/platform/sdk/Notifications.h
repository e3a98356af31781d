#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Local notifications as a phone keeps them: scheduled entries with a fire time in local wall
// clock milliseconds, kept in a JSON file in the data dir so `voskara notifications` can list
// them after the game has left. Entries whose time has come count as delivered and drop out.
namespace vk::sdk {

struct PendingNotification {
  int64_t id = 0;
  std::string title;
  std::string text;
  int64_t fireAt = 0;       // local milliseconds since 1970-01-01 00:00
  int64_t scheduledAt = 0;  // likewise
};

class Notifications {
 public:
  // The file that keeps the entries; empty keeps them in memory only (tests).
  static void SetStoreFile(std::filesystem::path file);
  static void Initialize();
  static int64_t Schedule(const std::string& title, const std::string& text, int64_t fireAt,
                          int64_t scheduledAt);
  static void CancelAll();
  // Entries still due after `now`, earliest first.
  static std::vector<PendingNotification> Pending(int64_t now);

  // Reads a store file without taking it over (for the command line). False and a one-line
  // reason when the file is there but cannot be read.
  static bool ReadFile(const std::filesystem::path& file, std::vector<PendingNotification>* out,
                       std::string* error);

  static void ResetStatics();
};

}  // namespace vk::sdk
