// The script's pointer commands: they move the mouse the way a player does, through the window's
// event queue (or, headless, the same events fed to the same input), so what they reach is what a
// finger on that spot would reach: the control on top, a backdrop, or nothing.
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "app/Script.h"
#include "app/Text.h"
#include "platform/engine/EngineCore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace vk::app {
namespace {

// One hour, the limit for both hold and drag.
constexpr double kMaxHoldSeconds = 3600;
constexpr float kMaxWheelSteps = 1000;

// Splits off one word at a time until nothing is left: "a 1 2" gives "a", "1" and "2". The words
// are views into `args`, so they must not outlive the script's line.
std::vector<std::string_view> Words(std::string_view args) {
  std::vector<std::string_view> words;
  while (!args.empty()) {
    const auto [word, rest] = SplitFirst(args);
    words.push_back(word);
    args = rest;
  }
  return words;
}

// Checks the words from index `from` on, which lets a caller skip a leading NAME. It does not
// check how many there are; callers do that first.
std::string Numbers(const std::vector<std::string_view>& words, size_t from, const char* usage) {
  for (size_t i = from; i < words.size(); ++i)
    if (!ParseDouble(words[i])) return fmt::format("needs {}, got \"{}\"", usage, words[i]);
  return "";
}

// Where the centre of the object's rectangle is in the window, or why there is no such place.
std::optional<engine::Vector2> CentreOf(FrameLoop& loop, std::string_view name, std::string* why) {
  engine::GameObject* object = loop.GetEngine().Find(name);
  if (!object) {
    *why = fmt::format("no active object \"{}\"", name);
    return std::nullopt;
  }
  const engine::RectTransform* rect = object->Rect();
  if (!rect) {
    *why = fmt::format("\"{}\" is not on the screen (no rectangle)", name);
    return std::nullopt;
  }
  const engine::Rect r = ui::WorldRectOf(*rect);
  const engine::Vector2 size = loop.WindowSize();
  // Pointer events are in window coordinates, so the canvas centre is converted here; PointerState
  // converts it back when the event arrives.
  const engine::Vector2 p =
      ui::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, int(size.x), int(size.y));
  // The right and bottom edges are outside: in a window 800 wide, 799.9 passes and 800 does not.
  // Written as "not inside", the test also refuses a NaN, for which every comparison is false.
  if (!(p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y)) {
    *why = fmt::format("\"{}\" is off the screen, at ({:.0f}, {:.0f})", name, p.x, p.y);
    return std::nullopt;
  }
  // Moved to the middle of its pixel, so 412.1 and 412.9 both become 412.5.
  return engine::Vector2{std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f};
}

// The pointer's last place, so pointer-down presses where the pointer is.
engine::Vector2& LastPointer() {
  static engine::Vector2 at{};
  return at;
}

// A wheel event leaves the remembered place alone, just as PointerState does not move the pointer
// for one. The event is only handed over here; callers step the frames.
void Push(FrameLoop& loop, PointerEvent::Kind kind, engine::Vector2 at, float wheel = 0) {
  loop.PushPointer({kind, at.x, at.y, wheel});
  if (kind != PointerEvent::Kind::Wheel) LastPointer() = at;
}

// Stops at the first step that reports the end of the run; callers turn false into Stopped.
bool Frames(FrameLoop& loop, int count) {
  for (int i = 0; i < count; ++i)
    if (!loop.Step()) return false;
  return true;
}

// Measured in run time, not in a number of frames, so a hold lasts as long at any frame rate,
// rounded up to a whole frame.
bool WaitSeconds(FrameLoop& loop, double seconds) {
  const int64_t end = loop.RunTicks() + engine::SecondsToTicks(seconds);
  while (loop.RunTicks() < end)
    if (!loop.Step()) return false;
  return true;
}

// The lift, then one more frame: a control in a list hears its release a frame after the lift.
CommandResult Lift(FrameLoop& loop, engine::Vector2 at) {
  Push(loop, PointerEvent::Kind::Up, at);
  return Frames(loop, 2) ? CommandResult::Ok() : CommandResult::Stop();
}

CommandResult Fail(std::string_view command, std::string_view why) {
  return CommandResult::Fail(fmt::format("{}: {}", command, why));
}

// The move comes first, so the pointer is on the control when the button goes down. A frame must
// pass before the lift: PointerState keeps a single flag, and a Down and an Up fed before the same
// frame would leave it at "not held". With the two frames of Lift, a tap takes three.
CommandResult Tap(FrameLoop& loop, std::string_view args) {
  std::string why;
  const auto at = CentreOf(loop, args, &why);
  if (!at) return Fail("tap", why);
  Push(loop, PointerEvent::Kind::Move, *at);
  Push(loop, PointerEvent::Kind::Down, *at);
  if (!Frames(loop, 1)) return CommandResult::Stop();
  return Lift(loop, *at);
}

CommandResult Hold(FrameLoop& loop, std::string_view args) {
  const auto [name, seconds] = SplitFirst(args);
  std::string why;
  const auto at = CentreOf(loop, name, &why);
  if (!at) return Fail("hold", why);
  Push(loop, PointerEvent::Kind::Move, *at);
  Push(loop, PointerEvent::Kind::Down, *at);
  // The press gets its own frame before the seconds start to count, so a hold of 0 takes the same
  // three frames as a tap.
  if (!Frames(loop, 1) || !WaitSeconds(loop, *ParseDouble(seconds))) return CommandResult::Stop();
  return Lift(loop, *at);
}

// The words are indexed and parsed without tests because CheckDrag has made sure of four words
// with numbers in the last three. DX and DY are an offset from the object's centre, not a
// destination.
CommandResult Drag(FrameLoop& loop, std::string_view args) {
  const auto words = Words(args);
  std::string why;
  const auto from = CentreOf(loop, words[0], &why);
  if (!from) return Fail("drag", why);
  const engine::Vector2 by{float(*ParseDouble(words[1])), float(*ParseDouble(words[2]))};
  const double seconds = *ParseDouble(words[3]);
  Push(loop, PointerEvent::Kind::Move, *from);
  Push(loop, PointerEvent::Kind::Down, *from);
  if (!Frames(loop, 1)) return CommandResult::Stop();
  const int64_t start = loop.RunTicks();
  // At least one tick, so the division below is never by zero. A drag of 0 seconds still makes two
  // moves: the first at share 0, the next at share 1.
  const int64_t length = std::max<int64_t>(1, engine::SecondsToTicks(seconds));
  engine::Vector2 at = *from;
  for (;;) {
    // The share follows elapsed time, so slow frames make bigger steps, not a longer drag. For 100
    // pixels in 0.5 s, 0.25 s gives share 0.5 and 50 pixels; a frame at 0.52 s is capped at 1 and
    // lands on 100.
    const double share = std::min(1.0, double(loop.RunTicks() - start) / double(length));
    at = {from->x + by.x * float(share), from->y + by.y * float(share)};
    Push(loop, PointerEvent::Kind::Move, at);
    if (!Frames(loop, 1)) return CommandResult::Stop();
    // Tested after the move and its frame, so the game sees the end position with the button still
    // down before the lift.
    if (share >= 1) break;
  }
  return Lift(loop, at);
}

CommandResult Wheel(FrameLoop& loop, std::string_view args) {
  const auto [name, steps] = SplitFirst(args);
  std::string why;
  const auto at = CentreOf(loop, name, &why);
  if (!at) return Fail("wheel", why);
  // PointerState takes only the notches from a wheel event, so a separate move has to put the
  // pointer over the object first.
  Push(loop, PointerEvent::Kind::Move, *at);
  Push(loop, PointerEvent::Kind::Wheel, *at, float(*ParseDouble(steps)));
  return Frames(loop, 1) ? CommandResult::Ok() : CommandResult::Stop();
}

// Takes the place as given, neither checked against the window nor moved to a pixel's middle. The
// button stays as it was, so after pointer-down this drags.
CommandResult PointerAt(FrameLoop& loop, std::string_view args) {
  const auto words = Words(args);
  Push(loop, PointerEvent::Kind::Move,
       {float(*ParseDouble(words[0])), float(*ParseDouble(words[1]))});
  return Frames(loop, 1) ? CommandResult::Ok() : CommandResult::Stop();
}

// Presses or lifts where the last move, tap or drag left the pointer. It steps one frame, where
// Lift steps two.
CommandResult PointerButton(FrameLoop& loop, PointerEvent::Kind kind) {
  Push(loop, kind, LastPointer());
  return Frames(loop, 1) ? CommandResult::Ok() : CommandResult::Stop();
}

std::string CheckName(std::string_view args) {
  if (args.empty()) return "needs an object NAME";
  return SplitFirst(args).second.empty() ? "" : fmt::format("takes only a NAME, got \"{}\"", args);
}

std::string CheckHold(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 2) return "needs an object NAME and SECONDS";
  const auto s = ParseDouble(words[1]);
  if (!s || *s < 0 || *s > kMaxHoldSeconds)
    return fmt::format("needs SECONDS from 0 to {}, got \"{}\"", kMaxHoldSeconds, words[1]);
  return "";
}

// The order matters: the count makes the indexing valid, and Numbers makes sure that the seconds
// can be read before their range is judged. DX and DY have no limit.
std::string CheckDrag(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 4) return "needs an object NAME, DX DY in window pixels and SECONDS";
  if (std::string why = Numbers(words, 1, "DX DY SECONDS as numbers"); !why.empty()) return why;
  const double s = *ParseDouble(words[3]);
  if (s < 0 || s > kMaxHoldSeconds)
    return fmt::format("needs SECONDS from 0 to {}, got \"{}\"", kMaxHoldSeconds, words[3]);
  return "";
}

std::string CheckWheel(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 2) return "needs an object NAME and STEPS";
  const auto s = ParseDouble(words[1]);
  // The limit is on the size, so both scroll directions get the same range.
  if (!s || std::fabs(*s) > kMaxWheelSteps)
    return fmt::format("needs STEPS from -{0} to {0}, got \"{1}\"", kMaxWheelSteps, words[1]);
  return "";
}

std::string CheckPointer(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 2) return "needs X Y in window pixels";
  return Numbers(words, 0, "X Y as numbers");
}

std::string NoArguments(std::string_view args) {
  return args.empty() ? "" : fmt::format("takes no arguments, got \"{}\"", args);
}

}  // namespace

// Each check guards what its command takes for granted, so a change in a command's arguments needs
// the same change in its check.
void AddPointerCommands() {
  Script::RegisterCommand("tap", {Tap, CheckName});
  Script::RegisterCommand("hold", {Hold, CheckHold});
  Script::RegisterCommand("drag", {Drag, CheckDrag});
  Script::RegisterCommand("wheel", {Wheel, CheckWheel});
  Script::RegisterCommand("pointer", {PointerAt, CheckPointer});
  Script::RegisterCommand("pointer-down", {[](FrameLoop& loop, std::string_view) {
                                             return PointerButton(loop, PointerEvent::Kind::Down);
                                           },
                                           NoArguments});
  Script::RegisterCommand("pointer-up", {[](FrameLoop& loop, std::string_view) {
                                           return PointerButton(loop, PointerEvent::Kind::Up);
                                         },
                                         NoArguments});
}

}  // namespace vk::app
