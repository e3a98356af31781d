/*
 * Runs short scripts on a bare engine and checks the status, the message, the line reported and
 * the frames spent. Text is parsed by FromText and run on a FrameLoop over the fixture's engine,
 * so frames add up over several runs in one test. Registered commands and the bound store are
 * static, and TearDown puts both back so that no test meets what another left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/Script.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"

namespace vk::app {
namespace {

using engine::Engine;
using engine::Key;

// Sees Space from inside a frame, as a game component would: downFrames keeps the frame number of
// each press, while heldAfter is overwritten every tick and tells only of the latest one.
struct KeyWatcher : engine::Component {
  std::vector<int64_t> downFrames;
  bool heldAfter = false;
  void Tick() override {
    const auto& input = gameObject->GetEngine().input;
    if (input.GetKeyDown(Key::Space)) downFrames.push_back(engine::Time::FrameCount());
    heldAfter = input.GetKey(Key::Space);
  }
};

class ScriptTest : public ::testing::Test {
 protected:
  // A registered command may hold references to a test's locals, and the bound store may be a
  // local too, so neither may stay behind for the next test.
  void TearDown() override {
    Script::ResetStatics();
    prefs::Prefs::Bind(nullptr);
  }
  // The loop is new for each run but the engine is not: time and objects carry over. The name
  // given here is the one error messages start with.
  Script::Result Run(std::string_view text) {
    FrameLoop loop(engine);
    return Script::FromText(text, "t.txt").Run(loop);
  }
  Engine engine{1};
};

TEST_F(ScriptTest, WaitStepsSixtiethsUntilThatMuchTimeHasPassed) {
  // A wait is made of whole frames: 0.01 s is less than a sixtieth and still takes one, while 100
  // s takes exactly 6000, so the error of summing sixtieths must not add a frame.
  const std::vector<std::pair<std::string, int64_t>> cases = {
      {"wait 1", 60},
      {"wait 0", 0},
      {"wait 0.01", 1},
      {"wait 1.5", 90},
      {"wait 0.5\nwait 0.5", 60},
      {"wait 100", 6000},
  };
  for (const auto& [text, frames] : cases) {
    const int64_t before = engine.FrameCount();
    EXPECT_EQ(Run(text).status, Script::Status::Finished) << text;
    EXPECT_EQ(engine.FrameCount() - before, frames) << text;
  }
}

TEST_F(ScriptTest, KeyIsDownForExactlyTheOneFrameItSteps) {
  auto* watcher = engine.CreateObject("w")->AddComponent<KeyWatcher>();
  EXPECT_EQ(Run("wait 0.1\nkey Space\n").status, Script::Status::Finished);
  // Six frames for the 0.1 s wait, and a seventh that the key command steps itself.
  EXPECT_EQ(engine.FrameCount(), 7);
  EXPECT_EQ(watcher->downFrames, std::vector<int64_t>{7});
  EXPECT_TRUE(watcher->heldAfter);
  // The release shows only in the next frame: the key still counted as held during the seventh.
  engine.Step(1.0 / 60);
  EXPECT_FALSE(watcher->heldAfter);
  EXPECT_EQ(watcher->downFrames.size(), 1u);
}

TEST_F(ScriptTest, AdvanceClockJumpsTheWallClockWithoutAFrame) {
  // A fixed clock does not run on by itself, so the sum can be exact. The last advance, 0.4 ms, is
  // too small to change a clock of whole milliseconds.
  engine.wallClock.SetFixed(1'000'000);
  EXPECT_EQ(Run("advance-clock 3600\nadvance-clock -1.5\nadvance-clock 0.0004").status,
            Script::Status::Finished);
  EXPECT_EQ(engine.wallClock.NowLocalMillis(), 1'000'000 + 3'600'000 - 1'500);
  EXPECT_EQ(engine.FrameCount(), 0);
}

TEST_F(ScriptTest, EveryLineIsCheckedBeforeAnyRuns) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"wiat 1", "unknown command \"wiat\""},
      {"Wait 1", "unknown command \"Wait\""},
      {"wait", "wait: needs"},
      {"wait -1", "out of range"},
      {"wait soon", "SECONDS"},
      {"wait 1e10", "out of range"},
      {"key hyperspace", "unknown key \"hyperspace\""},
      {"key", "needs a KEY"},
      {"focus maybe", "on or off"},
      {"quit now", "takes no arguments"},
      {"pause please", "takes no arguments"},
      {"expect-text gems_text", "NAME and the TEXT"},
      {"click a b", "click: takes only an object NAME"},
      {"click", "needs an object NAME"},
      {"advance-clock later", "SECONDS"},
      {"screenshot", "needs a FILE"},
      {"prefs-dump", "needs a FILE"},
  };
  for (const auto& [line, says] : cases) {
    const Script::Result r = Run("wait 1\n" + line + "\n");
    EXPECT_EQ(r.status, Script::Status::Failed) << line;
    EXPECT_EQ(r.line, 2) << line;
    EXPECT_TRUE(r.message.starts_with("script t.txt:2: ")) << r.message;
    EXPECT_NE(r.message.find(says), std::string::npos) << r.message;
  }
  EXPECT_EQ(engine.FrameCount(), 0);
}

TEST_F(ScriptTest, LineNumbersCountCommentsBlankLinesAndWindowsEndings) {
  const Script script =
      Script::FromText("# setup\r\n\r\n   wait 1  \r\n\t# indented comment\nquit", "s");
  ASSERT_EQ(script.Lines().size(), 2u);
  EXPECT_EQ(script.Lines()[0].number, 3);
  EXPECT_EQ(script.Lines()[0].command, "wait");
  EXPECT_EQ(script.Lines()[0].args, "1");
  EXPECT_EQ(script.Lines()[1].number, 5);
  EXPECT_EQ(Script::FromText("", "e").Lines().size(), 0u);
  EXPECT_EQ(Run("").status, Script::Status::Finished);
}

TEST_F(ScriptTest, QuitEndsTheScriptAtTheNextLine) {
  const Script::Result r = Run("wait 0.5\nquit\nwait 1\nclick nowhere\n");
  EXPECT_EQ(r.status, Script::Status::Stopped);
  EXPECT_EQ(r.line, 3);
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(engine.FrameCount(), 30);
}

TEST_F(ScriptTest, OtherLayersAddAndReplaceCommands) {
  std::vector<std::string> seen;
  // The first function runs the command and the second checks its argument beforehand: an empty
  // answer accepts it, other text becomes the error after the command's name.
  Script::RegisterCommand("ads", {[&seen](FrameLoop&, std::string_view args) {
                                    seen.emplace_back(args);
                                    return CommandResult::Ok();
                                  },
                                  [](std::string_view args) {
                                    return args == "ready" || args == "none" ? "" : "ready|none";
                                  }});
  // This replaces a built-in command and has no check. A failure while running is reported without
  // the command's name in front.
  Script::RegisterCommand(
      "screenshot",
      {[](FrameLoop&, std::string_view) { return CommandResult::Fail("disk full"); }, {}});
  EXPECT_EQ(Run("ads ready\nads none\n").status, Script::Status::Finished);
  EXPECT_EQ(seen, (std::vector<std::string>{"ready", "none"}));
  EXPECT_EQ(Run("ads maybe").message, "script t.txt:1: ads: ready|none");
  EXPECT_EQ(Run("screenshot a.png").message, "script t.txt:1: disk full");

  // Drops "ads" and brings the built-in "screenshot" back.
  Script::ResetStatics();
  EXPECT_EQ(Run("ads ready").message, "script t.txt:1: unknown command \"ads\"");
  EXPECT_EQ(Run("screenshot a.png").message,
            "script t.txt:1: screenshot: screenshots need a window (run without --headless)");
}

TEST_F(ScriptTest, ExpectTextNeedsAnActiveObjectWithText) {
  engine.CreateObject("hidden")->SetActive(false);
  engine.CreateObject("plain");
  EXPECT_EQ(Run("expect-text hidden x").message,
            "script t.txt:1: expect-text: no active object \"hidden\"");
  EXPECT_EQ(Run("expect-text plain x").message,
            "script t.txt:1: expect-text: \"plain\" has no text");
}

TEST_F(ScriptTest, PrefsDumpSavesAndWritesTheStore) {
  test::TempDir dir;
  auto opened = prefs::Store::Open(dir.Path());
  ASSERT_TRUE(opened) << opened.error();
  auto store = std::move(opened).value();
  prefs::Prefs::Bind(store.get());
  store->SetInt("gems", 12);
  store->SetString("name", "Ann");
  const auto out = dir / "dump.json";
  EXPECT_EQ(Run("prefs-dump " + out.string()).status, Script::Status::Finished);
  // Nothing is left unsaved: the dump also writes the pending values to the store.
  EXPECT_EQ(store->DirtyCount(), 0u);
  EXPECT_EQ(nlohmann::json::parse(test::ReadFile(out)),
            nlohmann::json({{"gems", 12}, {"name", "Ann"}}));
  EXPECT_EQ(Run("prefs-dump " + (dir / "no/such/dir.json").string()).status,
            Script::Status::Failed);
}

}  // namespace
}  // namespace vk::app
