#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/prefs/Backup.h"
#include "platform/prefs/Store.h"

// What the command line and the settings panel do with saves, in one place: export the store to
// a file, import one, put a backup back. Each replacing step first keeps a backup of what it
// replaces, and refuses with one line, changing nothing, when it cannot.
namespace vk::prefs {

inline constexpr const char* kExportsDirName = "exports";

struct [[nodiscard]] SaveOutcome {
  bool ok = false;
  std::string message;         // one line: what was done, or why nothing was
  std::filesystem::path file;  // the file written (export) or the backup of the replaced save
  size_t keys = 0;
};

// The current store into exportsDir/"voskara-save-YYYYMMDD-HHMMSS.json" (UTC), written whole
// under another name first.
SaveOutcome ExportSave(const Store& store, const std::filesystem::path& exportsDir,
                       std::string_view gameVersion, Clock::time_point now);
// Checks `text` as a save file, saves and backs up the current store, then replaces it.
SaveOutcome ImportSave(Store& store, Backups& backups, std::string_view text);
// The same with the rows of a backup.
SaveOutcome RestoreBackup(Store& store, Backups& backups, const BackupInfo& backup);

// Writes `text` to a temporary file beside `file` and renames it over: a reader never sees half,
// and a link planted at a temporary's name is never written through (files::WriteWhole). What
// an earlier write of the same file left when it was killed goes first.
Result<void> WriteFileWhole(const std::filesystem::path& file, std::string_view text);

// The running game's backups and version, for the settings panel. Unbound in unit tests that
// have no data dir; the panel then says so.
struct SafetyNet {
  Backups* backups = nullptr;
  std::filesystem::path dataDir;
  std::string gameVersion;
  // Where the panel's exports go, asked when the panel needs to say it (finding the desktop's
  // folder may run a program); unset, the data dir's exports folder.
  std::function<std::filesystem::path()> exportsDir;

  std::filesystem::path ExportsDir() const {
    return exportsDir ? exportsDir() : dataDir / kExportsDirName;
  }

  static void Bind(const SafetyNet* net) { current_ = net; }
  static const SafetyNet* Current() { return current_; }

 private:
  static inline const SafetyNet* current_ = nullptr;
};

}  // namespace vk::prefs
