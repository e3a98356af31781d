/*
 * Runs the save commands of the command line and gives scripts their clipboard command. A run
 * passes its gates in order: the data dir is resolved, an import is read and parsed, a missing dir
 * ends everything but an import, and only then is the session opened. The store and its backups
 * serve the one command asked for, and the outcome becomes printed text and an exit code. The
 * session is held until the function returns, because the store is borrowed from it.
 */
#include "app/SavesCommand.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "app/DataDir.h"
#include "app/ExitCode.h"
#include "app/Script.h"
#include "app/Session.h"
#include "app/Version.h"
#include "platform/prefs/SafetyNet.h"
#include "platform/prefs/SaveFile.h"
#include "platform/sdk/Device.h"
#include "scenes/SaveWindows.h"

namespace vk::app {
namespace {

namespace fs = std::filesystem;
using Command = Options::Command;

// The result points into `list`, so the list must outlive it. "latest" takes the front entry and
// so depends on the order of the list. Other names match with or without the extension: "a" finds
// "a" or "a.sqlite", whichever comes first.
const prefs::BackupInfo* FindBackup(const std::vector<prefs::BackupInfo>& list,
                                    std::string_view name) {
  if (list.empty()) return nullptr;
  if (name == "latest") return &list.front();
  for (const prefs::BackupInfo& b : list)
    if (b.name == name || b.name == std::string(name) + ".sqlite") return &b;
  return nullptr;
}

int Export(prefs::Store& store, const std::string& target) {
  const std::string text =
      prefs::savefile::Write(prefs::savefile::RowsOf(store), kVersion, prefs::Clock::now());
  // With "-" the save text itself goes to stdout, so the summary line below is left out: it would
  // end up inside the exported save.
  if (target == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
  }
  if (auto written = prefs::WriteFileWhole(target, text); !written) {
    PrintError(written.error());
    return kExitFailure;
  }
  std::printf("exported %zu keys to %s\n", store.Entries().size(), target.c_str());
  return kExitOk;
}

// Import and restore both end here: success goes to stdout, failure through PrintError.
int Report(const prefs::SaveOutcome& outcome) {
  if (!outcome.ok) {
    PrintError(outcome.message);
    return kExitFailure;
  }
  std::puts(outcome.message.c_str());
  return kExitOk;
}

}  // namespace

void RegisterTextCommands() {
  auto needsText = [](std::string_view args) {
    return args.empty() ? std::string("needs the text") : std::string();
  };
  // Takes the whole rest of the line, inner spaces included, and steps no frame itself.
  Script::RegisterCommand("clipboard", {[](FrameLoop&, std::string_view args) {
                                          sdk::Device::PutClipboard(args);
                                          return CommandResult::Ok();
                                        },
                                        needsText});
}

bool IsSavesCommand(Command command) {
  return command == Command::SavesExport || command == Command::SavesImport ||
         command == Command::SavesList || command == Command::SavesRestore;
}

int RunSavesCommand(const Options& options) {
  std::string error;
  const auto dir = ResolveDataDir(options.dataDir, std::getenv, &error);
  if (!dir) {
    PrintError(error);
    return kExitFailure;
  }
  // Refuse a bad file before the data dir is touched.
  std::string importText;
  if (options.command == Command::SavesImport) {
    auto readText = [&]() -> Result<std::string> {
      if (options.saveTarget == "-") return prefs::savefile::ReadStandardInput();
      auto file = prefs::savefile::ReadFile(options.saveTarget);
      if (!file) return Fail(file.error());
      return std::move(file).value();
    };
    auto read = readText();
    if (!read) {
      PrintError(fmt::format("not imported: {}", read.error()));
      return kExitFailure;
    }
    // The text is kept because standard input cannot be read a second time.
    importText = std::move(read).value();
    // Only a gate: the parsed result is dropped, and ImportSave gets the text itself later.
    if (auto parsed = prefs::savefile::Parse(importText); !parsed) {
      PrintError(fmt::format("not imported: {}", parsed.error()));
      return kExitFailure;
    }
  }
  std::error_code ec;
  // An import may go on without a data dir. For the rest, no dir means no saves: an empty list is
  // a success that prints nothing, while export and restore have nothing to work on. With `ec`,
  // exists does not throw, and an error counts as missing.
  if (options.command != Command::SavesImport && !fs::exists(*dir, ec)) {
    if (options.command == Command::SavesList) return kExitOk;
    PrintError(fmt::format("no saved game in {}", dir->string()));
    return kExitFailure;
  }

  int failure = kExitFailure;
  // Export and list only look: a damaged store is reported and left where it is, as the prefs
  // tools do; the game (or an import or a restore, which replace it) sets it aside.
  const bool looks =
      options.command == Command::SavesExport || options.command == Command::SavesList;
  const std::unique_ptr<Session> session = Session::Open(
      *dir, &error, &failure, looks ? Session::Damage::Refuse : Session::Damage::SetAside);
  if (!session) {
    PrintError(error);
    return failure;
  }
  prefs::Store& store = session->GetStore();
  prefs::Backups backups(store.File(), session->Dir() / prefs::Backups::kDirName);
  switch (options.command) {
    case Command::SavesExport:
      return Export(store, options.saveTarget);
    case Command::SavesImport:
      return Report(prefs::ImportSave(store, backups, importText));
    case Command::SavesList:
      for (const prefs::BackupInfo& b : backups.List())
        std::printf("%s\t%s\t%s\n", b.name.c_str(), scenes::LocalTimeText(b.time).c_str(),
                    scenes::BackupMoneyText(b).c_str());
      return kExitOk;
    case Command::SavesRestore: {
      // Held in a local because `backup` points into it and must stay valid through RestoreBackup.
      const std::vector<prefs::BackupInfo> list = backups.List();
      const prefs::BackupInfo* backup = FindBackup(list, options.saveTarget);
      if (!backup) {
        PrintError(list.empty() ? fmt::format("there are no backups in {}", backups.Dir().string())
                                : fmt::format("no backup named {} (see voskara saves list)",
                                              options.saveTarget));
        return kExitFailure;
      }
      return Report(prefs::RestoreBackup(store, backups, *backup));
    }
    default:
      return kExitFailure;
  }
}

}  // namespace vk::app
