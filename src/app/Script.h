#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/FrameLoop.h"

namespace vk::app {

// What one line did.
struct CommandResult {
  enum class Kind {
    Done,
    Failed,
    // The run ended while the line was still waiting (quit, time up, a signal).
    Stopped,
  };
  Kind kind = Kind::Done;
  std::string message;

  static CommandResult Ok() { return {}; }
  static CommandResult Fail(std::string why) { return {Kind::Failed, std::move(why)}; }
  static CommandResult Stop() { return {Kind::Stopped, {}}; }
};

// A script command. `args` is the rest of its line, trimmed.
struct ScriptCommand {
  std::function<CommandResult(FrameLoop& loop, std::string_view args)> run;
  // Looks at the arguments before the first line runs, so a typo on the last line fails before
  // minutes of play. Returns what is wrong, or "" when the line is fine. Empty: anything goes.
  std::function<std::string(std::string_view args)> check;
};

// The automation script: one command a line, blank lines and lines starting with # ignored, run
// at frame boundaries. Commands come from a table that other layers add to.
class Script {
 public:
  struct Line {
    int number = 0;
    std::string command;
    std::string args;
  };
  enum class Status {
    Finished,  // every line ran
    Stopped,   // the run ended before the last line
    Failed,    // a line failed; nothing after it ran
  };
  struct Result {
    Status status = Status::Finished;
    int line = 0;         // the line that failed, or the first one that did not run
    std::string message;  // "script FILE:LINE: what went wrong" when it failed
  };

  // A script longer than this is refused: scripts are a few hundred lines, and whatever the path
  // names (a folder, a device, a huge file) must not decide how much memory the game takes.
  static constexpr size_t kMaxBytes = 1 << 20;
  static std::optional<Script> Load(const std::filesystem::path& file, std::string* error);
  // `source` names the script in messages, as the file name does.
  static Script FromText(std::string_view text, std::string source);

  // Checks every line, then runs them in order.
  Result Run(FrameLoop& loop) const;
  // The check alone: Failed for the first line with an unknown command or bad arguments.
  Result Check() const;

  const std::string& Source() const { return source_; }
  const std::vector<Line>& Lines() const { return lines_; }

  // Adds or replaces a command; a layer that can do better than the built-in one (a renderer
  // for "screenshot") replaces it.
  static void RegisterCommand(std::string name, ScriptCommand command);
  static const ScriptCommand* FindCommand(std::string_view name);
  // Back to the built-in commands only.
  static void ResetStatics();

 private:
  Result Failure(const Line& line, std::string_view why) const;

  std::string source_;
  std::vector<Line> lines_;
};

// The built-in commands, as RegisterCommand would add them; Script starts with these.
void AddBuiltinCommands();
// tap, hold, drag, wheel, pointer, pointer-down, pointer-up: part of the built-in ones.
void AddPointerCommands();

}  // namespace vk::app
