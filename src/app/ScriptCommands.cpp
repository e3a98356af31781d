/*
 * Supplies the script's built-in commands, from waiting and widget actions to expectations and
 * dumps. Each table entry pairs a check, which sees the arguments before the first line runs, with
 * a function that acts when its line comes up. The acting functions lean on that: they use parsed
 * numbers and keys without testing them again, so a check must not accept what its partner cannot
 * read. They reach the game through the FrameLoop; wait, key and type also step it, and answer
 * Stopped when the run ends under them.
 */
#include <fstream>

#include <fmt/format.h>

#include "app/Script.h"
#include "app/ScriptUi.h"
#include "app/Text.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Graphic.h"

namespace vk::app {
namespace {

// Longer than any session anyone plays, and far from where the tick or millisecond counters
// could overflow.
constexpr double kMaxWaitSeconds = 1e9;
// Used as the limit in both directions, about 317 years back or forward.
constexpr double kMaxClockJumpSeconds = 1e10;

std::string NoArguments(std::string_view args) {
  return args.empty() ? "" : fmt::format("takes no arguments, got \"{}\"", args);
}

// `what` carries its own article because it is put into both messages: "a FILE" with the arguments
// "a b" gives: takes only a FILE, got "a b". Names and paths with spaces are therefore refused.
std::string OneWord(std::string_view args, std::string_view what) {
  if (args.empty()) return fmt::format("needs {}", what);
  if (SplitFirst(args).second.empty()) return "";
  return fmt::format("takes only {}, got \"{}\"", what, args);
}

std::string ObjectName(std::string_view args) {
  return OneWord(args, "an object NAME");
}

// Both ends of the range are allowed. The text is parsed here only to judge it; the command parses
// it again when it runs.
std::string Seconds(std::string_view args, double min, double max) {
  const auto seconds = ParseDouble(args);
  if (!seconds) return fmt::format("needs a number of SECONDS, got \"{}\"", args);
  if (*seconds < min || *seconds > max)
    return fmt::format("{} seconds is out of range ({} to {})", args, min, max);
  return "";
}

// Puts the command's name before the reason, so a message tells which command failed.
CommandResult Fail(std::string_view command, std::string_view why) {
  return CommandResult::Fail(fmt::format("{}: {}", command, why));
}

// The object a NAME means: active ones only, a path of names walking down from the first.
engine::GameObject* Resolve(FrameLoop& loop, std::string_view name) {
  return loop.GetEngine().Find(name);
}

// Builds the click, press and release commands around one action. `act` returns "" when done, or
// words that complete a sentence after the quoted name. The stored lambda keeps `command` as a
// view, so it must name text that outlives the table, such as a literal. No frame is stepped here.
ScriptCommand WidgetCommand(std::string_view command, std::string (*act)(engine::GameObject&)) {
  return {
      [command, act](FrameLoop& loop, std::string_view args) {
        engine::GameObject* object = Resolve(loop, args);
        if (!object) return Fail(command, fmt::format("no active object \"{}\"", args));
        if (std::string why = act(*object); !why.empty())
          return Fail(command, fmt::format("\"{}\" {}", args, why));
        return CommandResult::Ok();
      },
      ObjectName,
  };
}

// While the app is paused the seconds pass away from the game, as they would on a phone.
CommandResult Wait(FrameLoop& loop, std::string_view args) {
  // The end is fixed once and whole frames run until it is reached, so a wait rounds up: at 1/60 s
  // a frame, 0.02 s takes two frames. Zero seconds steps none.
  const int64_t end = loop.RunTicks() + engine::SecondsToTicks(*ParseDouble(args));
  while (loop.RunTicks() < end)
    if (!loop.Step()) return CommandResult::Stop();
  return CommandResult::Ok();
}

// The tap is followed by one frame, so the game has had a frame with it before the next script
// line runs. KeyName has already made sure that the lookup finds a key.
CommandResult Key(FrameLoop& loop, std::string_view args) {
  loop.GetEngine().input.TapKey(*engine::KeyFromName(args));
  return loop.Step() ? CommandResult::Ok() : CommandResult::Stop();
}

// Text as a keyboard types it into the field that has the focus, in one frame.
CommandResult Type(FrameLoop& loop, std::string_view args) {
  loop.GetEngine().input.AddText(args);
  return loop.Step() ? CommandResult::Ok() : CommandResult::Stop();
}

// The word count is judged first, so two words are reported as such and not as an unknown key.
std::string KeyName(std::string_view args) {
  if (std::string why = OneWord(args, "a KEY"); !why.empty()) return why;
  return engine::KeyFromName(args) ? "" : fmt::format("unknown key \"{}\"", args);
}

// The first word is the object and all the rest is the expected text, spaces included. "Title
// Level 2" looks for "Level 2" in Title; a text of "Level 21" passes too, since containing it is
// enough. The text is read once, without waiting for it to appear.
CommandResult ExpectText(FrameLoop& loop, std::string_view args) {
  const auto [name, expected] = SplitFirst(args);
  const engine::GameObject* object = Resolve(loop, name);
  if (!object) return Fail("expect-text", fmt::format("no active object \"{}\"", name));
  const std::optional<std::string> actual = ReadText(*object);
  if (!actual) return Fail("expect-text", fmt::format("\"{}\" has no text", name));
  if (actual->find(expected) == std::string::npos)
    return Fail("expect-text", fmt::format("\"{}\" reads \"{}\", which does not contain \"{}\"",
                                           name, *actual, expected));
  return CommandResult::Ok();
}

// Where an object points on the screen: its pivot, which for the tutorial's hand is the fingertip.
engine::Vector2 PointOf(const engine::GameObject& object) {
  // Depth is dropped: the comparison is made in the plane of the canvas rectangle.
  const engine::Vector3 p = object.transform->Position();
  return {p.x, p.y};
}

// NAME's point must lie on OTHER's on-screen rectangle: the hand points at the button.
CommandResult ExpectNear(FrameLoop& loop, std::string_view args) {
  // Only OTHER needs a rectangle; NAME is reduced to a single point.
  const auto [name, other] = SplitFirst(args);
  const engine::GameObject* object = Resolve(loop, name);
  if (!object) return Fail("expect-near", fmt::format("no active object \"{}\"", name));
  const engine::GameObject* target = Resolve(loop, other);
  if (!target) return Fail("expect-near", fmt::format("no active object \"{}\"", other));
  if (!target->Rect())
    return Fail("expect-near", fmt::format("\"{}\" is not on the screen (no rectangle)", other));
  const engine::Vector2 at = PointOf(*object);
  const engine::Rect box = ui::WorldRectOf(*target->Rect());
  // The edges count as inside: with x 100 and width 50, a point at 150 passes and one at 151
  // fails.
  if (at.x >= box.x && at.x <= box.x + box.width && at.y >= box.y && at.y <= box.y + box.height)
    return CommandResult::Ok();
  return Fail(
      "expect-near",
      fmt::format("\"{}\" is at ({:.0f}, {:.0f}), outside \"{}\" ({:.0f}, {:.0f}) to "
                  "({:.0f}, {:.0f}), in canvas units",
                  name, at.x, at.y, other, box.x, box.y, box.x + box.width, box.y + box.height));
}

std::string TwoNames(std::string_view args) {
  const auto [name, rest] = SplitFirst(args);
  if (name.empty() || rest.empty()) return "needs an object NAME and the OTHER it must be near";
  // `rest` is split once more to find a third word: "Hand Button" leaves nothing over, "Hand
  // Button x" leaves "x".
  if (!SplitFirst(rest).second.empty())
    return fmt::format("takes only NAME and OTHER, got \"{}\"", args);
  return "";
}

std::string NameAndText(std::string_view args) {
  const auto [name, text] = SplitFirst(args);
  return name.empty() || text.empty() ? "needs an object NAME and the TEXT it must contain" : "";
}

CommandResult PrefsDump(FrameLoop& /*loop*/, std::string_view args) {
  prefs::Store& store = prefs::Prefs::Current();
  // Saving comes before the file is opened, so a failed save leaves an earlier dump in place;
  // opening with trunc would have emptied it.
  if (!store.Save().ok())
    return Fail("prefs-dump", "the preferences could not be saved (see the log)");
  std::ofstream out{std::string(args), std::ios::binary | std::ios::trunc};
  out << store.DumpJson() << '\n';
  // Closed before the test, because buffered text may only be written now and a failure then shows
  // in the stream's state.
  out.close();
  if (!out) return Fail("prefs-dump", fmt::format("cannot write {}", args));
  return CommandResult::Ok();
}

CommandResult Screenshot(FrameLoop& loop, std::string_view args) {
  std::string why;
  if (!loop.Screenshot(std::string(args), &why)) return Fail("screenshot", why);
  return CommandResult::Ok();
}

std::string OnOrOff(std::string_view args) {
  return args == "on" || args == "off" ? "" : fmt::format("needs on or off, got \"{}\"", args);
}

}  // namespace

// Registering a name again replaces its command, so a layer with its own version must register it
// after this has run.
void AddBuiltinCommands() {
  Script::RegisterCommand(
      "wait", {Wait, [](std::string_view args) { return Seconds(args, 0, kMaxWaitSeconds); }});
  Script::RegisterCommand("click", WidgetCommand("click", ClickWidget));
  Script::RegisterCommand("press", WidgetCommand("press", PressWidget));
  Script::RegisterCommand("release", WidgetCommand("release", ReleaseWidget));
  Script::RegisterCommand("key", {Key, KeyName});
  Script::RegisterCommand("type", {Type, [](std::string_view args) {
                                     return args.empty() ? std::string("needs TEXT") : "";
                                   }});
  // Pause comes before the loss of focus, and resume undoes the two in reverse order. Neither runs
  // a frame, so a wait between them is what lets time pass while paused.
  Script::RegisterCommand("pause", {[](FrameLoop& loop, std::string_view) {
                                      loop.SendPause(true);
                                      loop.SendFocus(false);
                                      return CommandResult::Ok();
                                    },
                                    NoArguments});
  Script::RegisterCommand("resume", {[](FrameLoop& loop, std::string_view) {
                                       loop.SendFocus(true);
                                       loop.SendPause(false);
                                       return CommandResult::Ok();
                                     },
                                     NoArguments});
  // OnOrOff lets only two words through, so anything but "on" is "off" here.
  Script::RegisterCommand("focus", {[](FrameLoop& loop, std::string_view args) {
                                      loop.SendFocus(args == "on");
                                      return CommandResult::Ok();
                                    },
                                    OnOrOff});
  // The line is done once the request is made; ending the run is left to the loop.
  Script::RegisterCommand("quit", {[](FrameLoop& loop, std::string_view) {
                                     loop.GetEngine().RequestQuit();
                                     return CommandResult::Ok();
                                   },
                                   NoArguments});
  Script::RegisterCommand("advance-clock",
                          {[](FrameLoop& loop, std::string_view args) {
                             // Moves the wall clock alone, backwards for a negative number. No
                             // frame is stepped, so the run's own time stays where it was.
                             loop.GetEngine().wallClock.Advance(*ParseDouble(args));
                             return CommandResult::Ok();
                           },
                           [](std::string_view args) {
                             return Seconds(args, -kMaxClockJumpSeconds, kMaxClockJumpSeconds);
                           }});
  Script::RegisterCommand(
      "screenshot", {Screenshot, [](std::string_view args) { return OneWord(args, "a FILE"); }});
  Script::RegisterCommand("expect-text", {ExpectText, NameAndText});
  Script::RegisterCommand("expect-near", {ExpectNear, TwoNames});
  Script::RegisterCommand(
      "prefs-dump", {PrefsDump, [](std::string_view args) { return OneWord(args, "a FILE"); }});
  AddPointerCommands();
}

}  // namespace vk::app
