#include "app/PrefsCommand.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "app/DataDir.h"
#include "app/ExitCode.h"
#include "app/Session.h"
#include "app/Text.h"

namespace vk::app {

namespace fs = std::filesystem;

std::optional<std::string> ValueText(const prefs::Store& store, std::string_view key) {
  for (const prefs::Entry& e : store.Entries()) {
    if (e.key != key) continue;
    switch (e.type) {
      case prefs::Type::Int:
        return std::to_string(e.intValue);
      case prefs::Type::Float:
        return ShortestText(e.floatValue);
      case prefs::Type::String:
        return e.stringValue;
    }
  }
  return std::nullopt;
}

std::string SetTyped(prefs::Store& store, std::string_view key, std::string_view value,
                     std::string_view type) {
  if (type == "int") {
    const auto v = ParseInt(value);
    if (!v) return fmt::format("\"{}\" is not an int (a whole number that fits 32 bits)", value);
    store.SetInt(key, *v);
  } else if (type == "float") {
    const auto v = ParseFloat(value);
    if (!v) return fmt::format("\"{}\" is not a float (a finite number like 1.5)", value);
    store.SetFloat(key, *v);
  } else if (type == "string") {
    store.SetString(key, value);
  } else {
    return fmt::format("unknown type \"{}\" (int, float or string)", type);
  }
  return "";
}

int RunPrefsCommand(const Options& options) {
  std::string error;
  const auto dir = ResolveDataDir(options.dataDir, std::getenv, &error);
  if (!dir) {
    PrintError(error);
    return kExitFailure;
  }
  // Looking must not leave a trace: with no data dir yet, the store is simply empty.
  std::error_code ec;
  if (options.command != Options::Command::PrefsSet && !fs::exists(*dir, ec)) {
    if (options.command == Options::Command::PrefsDump) {
      std::puts("{}");
      return kExitOk;
    }
    PrintError(fmt::format("no key {}", options.key));
    return kExitFailure;
  }
  // Refuse a bad value before anything on disk is touched.
  if (options.command == Options::Command::PrefsSet) {
    const std::unique_ptr<prefs::Store> scratch = prefs::Store::InMemory();
    if (std::string why = SetTyped(*scratch, options.key, options.value, options.type);
        !why.empty()) {
      PrintError(why);
      return kExitUsage;
    }
  }

  int failure = kExitFailure;
  // None of these moves a damaged store aside: they report the damage and leave the file for
  // the game (or a person) to deal with.
  const std::unique_ptr<Session> session =
      Session::Open(*dir, &error, &failure, Session::Damage::Refuse);
  if (!session) {
    PrintError(error);
    return failure;
  }
  prefs::Store& store = session->GetStore();
  switch (options.command) {
    case Options::Command::PrefsDump:
      std::puts(store.DumpJson().c_str());
      return kExitOk;
    case Options::Command::PrefsGet:
      if (const auto text = ValueText(store, options.key)) {
        std::puts(text->c_str());
        return kExitOk;
      }
      PrintError(fmt::format("no key {}", options.key));
      return kExitFailure;
    case Options::Command::PrefsSet:
      SetTyped(store, options.key, options.value, options.type);
      if (!store.Save().ok()) {
        PrintError("could not save the preferences (see the log)");
        return kExitFailure;
      }
      // A tester relies on what this reports, so the value is read back from the file.
      if (auto held = store.Verify(options.key); !held) {
        PrintError(held.error());
        return kExitFailure;
      }
      store.Checkpoint();
      return kExitOk;
    default:  // the other commands have runners of their own
      break;
  }
  return kExitFailure;
}

}  // namespace vk::app
