/*
 * Parses an automation script into numbered lines and runs them against a frame loop through a
 * process-wide table of commands. Load reads the file and hands its text to FromText; Run checks
 * every line first, then executes them in order until one fails or the loop is over. Lookup and
 * registration both make sure the built-in commands are in the table first, so a later
 * registration can replace one of them.
 */
#include "app/Script.h"

#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "app/Text.h"
#include "platform/log/Quote.h"

namespace vk::app {
namespace {

// A function-local static exists from its first use, so registering during static initialization
// works whatever the order of the files. std::less<> lets find take a string_view without building
// a string.
std::map<std::string, ScriptCommand, std::less<>>& Commands() {
  static std::map<std::string, ScriptCommand, std::less<>> table;
  return table;
}

bool& BuiltinsAdded() {
  static bool added = false;
  return added;
}

// Marked before adding: AddBuiltinCommands goes through RegisterCommand, which comes back here.
void EnsureBuiltins() {
  if (BuiltinsAdded()) return;
  BuiltinsAdded() = true;
  AddBuiltinCommands();
}

}  // namespace

std::optional<Script> Script::Load(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    *error = fmt::format("cannot read the script {}: it is a folder", file.string());
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = fmt::format("cannot read the script {}", file.string());
    return std::nullopt;
  }
  // Read in pieces up to the cap, so a device that never ends (/dev/zero) costs one cap of memory.
  std::string text;
  char buffer[16384];
  while (in && text.size() <= kMaxBytes) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end of the file sets failbit as well, so only badbit is taken as a read error.
  if (in.bad()) {
    *error = fmt::format("cannot read the script {}", file.string());
    return std::nullopt;
  }
  if (text.size() > kMaxBytes) {
    *error = fmt::format("cannot read the script {}: it is larger than {} bytes", file.string(),
                         kMaxBytes);
    return std::nullopt;
  }
  return FromText(text, file.string());
}

Script Script::FromText(std::string_view text, std::string source) {
  Script script;
  script.source_ = std::move(source);
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const auto [command, args] = SplitFirst(line);
    script.lines_.push_back({number, std::string(command), std::string(args)});
  }
  return script;
}

Script::Result Script::Check() const {
  for (const Line& line : lines_) {
    const ScriptCommand* command = FindCommand(line.command);
    if (!command)
      return Failure(line, fmt::format("unknown command \"{}\"", log::Quote(line.command, 40)));
    if (!command->check) continue;
    if (std::string why = command->check(line.args); !why.empty())
      return Failure(line, fmt::format("{}: {}", line.command, why));
  }
  return {};
}

Script::Result Script::Run(FrameLoop& loop) const {
  if (Result checked = Check(); checked.status == Status::Failed) return checked;
  for (const Line& line : lines_) {
    if (loop.Over()) return {Status::Stopped, line.number, {}};
    // Check has already found every command, so the pointer is used without a test.
    const CommandResult done = FindCommand(line.command)->run(loop, line.args);
    switch (done.kind) {
      case CommandResult::Kind::Done:
        break;
      case CommandResult::Kind::Failed:
        return Failure(line, done.message);
      case CommandResult::Kind::Stopped:
        return {Status::Stopped, line.number, {}};
    }
  }
  return {};
}

Script::Result Script::Failure(const Line& line, std::string_view why) const {
  // The reason quotes the script's own text: a short prefix of it, nothing a terminal acts on.
  return {Status::Failed, line.number,
          fmt::format("script {}:{}: {}", source_, line.number, log::Quote(why, 200))};
}

void Script::RegisterCommand(std::string name, ScriptCommand command) {
  EnsureBuiltins();
  Commands()[std::move(name)] = std::move(command);
}

// The pointer survives the adding of other commands, since map nodes do not move, but ResetStatics
// destroys what it points to.
const ScriptCommand* Script::FindCommand(std::string_view name) {
  EnsureBuiltins();
  const auto it = Commands().find(name);
  return it == Commands().end() ? nullptr : &it->second;
}

void Script::ResetStatics() {
  Commands().clear();
  // The flag must drop before EnsureBuiltins, which would otherwise return at once and leave the
  // table empty.
  BuiltinsAdded() = false;
  EnsureBuiltins();
}

}  // namespace vk::app
