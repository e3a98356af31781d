/*
 * Exports the store to a save file, and replaces its contents from a save file's text or from a
 * backup. Both replacements read their rows completely before anything else, then go through Put,
 * which saves and backs up the current contents before Replace runs. Failures come back as the
 * outcome's message, and ok is set to true only once the work has succeeded.
 */
#include "platform/prefs/SafetyNet.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "platform/prefs/Files.h"
#include "platform/prefs/SaveFile.h"

namespace vk::prefs {
namespace {

namespace fs = std::filesystem;

// Saves what is in memory, then keeps a backup of it. The backup's file, or an empty path when
// the store held nothing worth keeping; a refusal when the current save cannot be kept.
Result<fs::path> KeepCurrent(Store& store, Backups& backups) {
  // The store has logged why; the player's line stays short.
  if (!store.Save().ok())
    return Fail("the current save could not be written first (see the log); nothing was changed");
  store.Checkpoint();
  const BackupResult backup = backups.TakeNow();
  // Only Failed stops the replacement; a result with an empty file path goes on and means no
  // backup was kept.
  if (backup.kind == BackupResult::Kind::Failed)
    return Fail(fmt::format("could not back up the current save first ({}); nothing was changed",
                            backup.error));
  return backup.file;
}

// The shared end of import and restore; verb and from only fill the success message.
SaveOutcome Put(Store& store, Backups& backups, const std::vector<Disk::Row>& rows,
                std::string_view verb, std::string_view from) {
  SaveOutcome outcome;
  auto kept = KeepCurrent(store, backups);
  if (!kept) {
    outcome.message = kept.error();
    return outcome;
  }
  // Set before Replace, so an outcome that fails there still names the backup just taken.
  outcome.file = std::move(kept).value();
  if (auto replaced = savefile::Replace(store, rows); !replaced) {
    outcome.message = replaced.error();
    return outcome;
  }
  store.Checkpoint();
  outcome.ok = true;
  outcome.keys = rows.size();
  outcome.message = outcome.file.empty()
                        ? fmt::format("{} {} keys from {}", verb, rows.size(), from)
                        : fmt::format("{} {} keys from {}; the save it replaced is kept as {}",
                                      verb, rows.size(), from, outcome.file.filename().string());
  return outcome;
}

}  // namespace

// Clears every temporary of this file before writing, so two writes to the same file must not
// overlap: one could remove the other's temporary.
Result<void> WriteFileWhole(const fs::path& file, std::string_view text) {
  files::RemoveLeftoversOf(file);
  return files::WriteWhole(file, text);
}

SaveOutcome ExportSave(const Store& store, const fs::path& exportsDir, std::string_view gameVersion,
                       Clock::time_point now) {
  SaveOutcome outcome;
  std::error_code ec;
  fs::create_directories(exportsDir, ec);
  if (ec) {
    outcome.message = fmt::format("cannot create {}: {}", exportsDir.string(), ec.message());
    return outcome;
  }
  const std::string base = "voskara-save-" + UtcText(now, "%Y%m%d-%H%M%S");
  fs::path file = exportsDir / (base + ".json");
  // WriteWhole would replace an existing file, so a free name is found first: a second export
  // within the same second gets "-2", the next "-3".
  for (int n = 2; fs::exists(file, ec); ++n) file = exportsDir / fmt::format("{}-{}.json", base, n);
  // Taken once, so the number of keys reported is the number written.
  const std::vector<Disk::Row> rows = savefile::RowsOf(store);
  if (auto written = WriteFileWhole(file, savefile::Write(rows, gameVersion, now)); !written) {
    outcome.message = written.error();
    return outcome;
  }
  outcome.ok = true;
  outcome.file = file;
  outcome.keys = rows.size();
  outcome.message = fmt::format("exported {} keys to {}", rows.size(), file.string());
  return outcome;
}

SaveOutcome ImportSave(Store& store, Backups& backups, std::string_view text) {
  std::vector<Disk::Row> rows;
  SaveOutcome outcome;
  // Text that does not parse returns here, before the store is saved or a backup taken.
  auto parsed = savefile::Parse(text);
  if (!parsed) {
    outcome.message = parsed.error();
    return outcome;
  }
  rows = std::move(parsed->rows);
  return Put(store, backups, rows, "imported", "the save file");
}

SaveOutcome RestoreBackup(Store& store, Backups& backups, const BackupInfo& backup) {
  SaveOutcome outcome;
  // The rows are in memory before Put takes its own backup, so nothing after this reads the chosen
  // file again.
  auto rows = ReadStoreFile(backup.file);
  if (!rows) {
    outcome.message = fmt::format("the backup {} cannot be read: {}", backup.name, rows.error());
    return outcome;
  }
  return Put(store, backups, *rows, "restored", backup.name);
}

}  // namespace vk::prefs
