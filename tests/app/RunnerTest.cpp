/*
 * Runs an engine headlessly through HeadlessRunner and checks how a run ends: by time, script end,
 * quit, failed line or signal. The fixture binds a store in a temporary folder and adds one
 * component that records application events and writes the frame count at quit. Tests start the
 * engine through the Run helper, then compare the outcome, the frame count, the recorded events
 * and the store. The expected counts rest on 60 frames per second, so 5 seconds make 300 frames.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "AppTestSupport.h"
#include "app/Runner.h"
#include "app/Signals.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"

namespace vk::app {
namespace {

using engine::Component;
using engine::Engine;

// Notes the application events and, in its last moments, writes to the store as game code does.
struct Closing : Component {
  // Not owned, and the handlers use it unchecked, so it must be set before the first event; SetUp
  // does this.
  std::vector<std::string>* notes = nullptr;
  int stopAtFrame = 0;  // raises SIGTERM in that frame's Tick
  void OnAppPause(bool p) override { notes->push_back(p ? "pause" : "unpause"); }
  void OnAppFocus(bool f) override { notes->push_back(f ? "focus" : "blur"); }
  void OnAppQuit() override {
    notes->push_back("quit");
    prefs::Prefs::SetInt("quitFrame", int(engine::Time::FrameCount()));
  }
  void Tick() override {
    // Zero turns this off. std::raise returns only after the handler has run, so the rest of this
    // frame still follows the signal.
    if (stopAtFrame && engine::Time::FrameCount() == stopAtFrame) std::raise(SIGTERM);
  }
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = prefs::Store::Open(dir.Path());
    ASSERT_TRUE(opened) << opened.error();
    store = std::move(opened).value();
    prefs::Prefs::Bind(store.get());
    closing = engine.CreateObject("closing")->AddComponent<Closing>();
    closing->notes = &notes;
  }
  void TearDown() override {
    // Unbinds while the store still exists, since the fixture's members are destroyed only after
    // TearDown.
    prefs::Prefs::Bind(nullptr);
    Script::ResetStatics();
  }
  RunOutcome Run(std::optional<double> seconds, std::optional<std::string> text = {}) {
    // Lives in this scope because the runner gets only a pointer to it, null when no text is
    // given.
    std::optional<Script> script;
    if (text) script = Script::FromText(*text, "test");
    return HeadlessRunner().Run(engine, {script ? &*script : nullptr, seconds, {}});
  }

  // Declared before the store, so the folder outlives it at destruction.
  test::TempDir dir;
  std::unique_ptr<prefs::Store> store;
  Engine engine{1};
  Closing* closing = nullptr;
  std::vector<std::string> notes;
};

TEST_F(RunnerTest, RunsItsSecondsThenLeavesAsAClosingAppAndSaves) {
  const RunOutcome out = Run(5.0);
  EXPECT_EQ(engine.FrameCount(), 300);
  EXPECT_EQ(out.end, FrameLoop::End::TimeUp);
  EXPECT_TRUE(out.saved);
  EXPECT_EQ(notes, (std::vector<std::string>{"pause", "blur", "quit"}));
  // The quit handler has just written quitFrame, so zero shows that saving comes after it.
  EXPECT_EQ(store->DirtyCount(), 0u);

  // Closes the store so that the value below is read back from disk, not from memory.
  store.reset();
  prefs::Prefs::Bind(nullptr);
  const auto reopened = prefs::Store::Open(dir.Path());
  ASSERT_TRUE(reopened) << reopened.error();
  EXPECT_EQ((*reopened)->GetInt("quitFrame"), 300);
}

TEST_F(RunnerTest, SecondsBeyondTheScriptRunAfterIt) {
  const RunOutcome out = Run(3.0, "wait 1\n");
  EXPECT_EQ(out.script.status, Script::Status::Finished);
  EXPECT_EQ(out.end, FrameLoop::End::TimeUp);
  EXPECT_EQ(engine.FrameCount(), 180);
}

TEST_F(RunnerTest, WithoutSecondsTheScriptDecidesTheEnd) {
  const RunOutcome out = Run(std::nullopt, "wait 1\n");
  EXPECT_EQ(out.script.status, Script::Status::Finished);
  EXPECT_EQ(out.end, FrameLoop::End::None);
  EXPECT_EQ(engine.FrameCount(), 60);
  EXPECT_EQ(notes.back(), "quit");
}

TEST_F(RunnerTest, SecondsCutALongerScriptShort) {
  const RunOutcome out = Run(1.0, "wait 0.5\nwait 5\nquit\n");
  EXPECT_EQ(out.end, FrameLoop::End::TimeUp);
  EXPECT_EQ(out.script.status, Script::Status::Stopped);
  EXPECT_EQ(out.script.line, 2);
  EXPECT_EQ(engine.FrameCount(), 60);
}

TEST_F(RunnerTest, QuitEndsTheRunEvenWithSecondsLeft) {
  const RunOutcome out = Run(100.0, "wait 0.25\nquit\nwait 10\n");
  EXPECT_EQ(out.end, FrameLoop::End::Quit);
  EXPECT_EQ(out.script.status, Script::Status::Stopped);
  EXPECT_EQ(out.script.line, 3);
  EXPECT_EQ(engine.FrameCount(), 15);
}

TEST_F(RunnerTest, AFailedLineStopsTheFramesButStillLeavesCleanly) {
  const RunOutcome out = Run(100.0, "wait 0.5\nclick nowhere\nwait 10\n");
  EXPECT_EQ(out.script.status, Script::Status::Failed);
  EXPECT_EQ(out.script.message, "script test:2: click: no active object \"nowhere\"");
  EXPECT_EQ(engine.FrameCount(), 30);
  EXPECT_EQ(notes, (std::vector<std::string>{"pause", "blur", "quit"}));
  EXPECT_EQ(store->GetInt("quitFrame"), 30);
  EXPECT_EQ(store->DirtyCount(), 0u);
}

TEST_F(RunnerTest, LeavingDoesNotRepeatWhatTheScriptAlreadySent) {
  Run(std::nullopt, "pause\nwait 0.1\n");
  EXPECT_EQ(notes, (std::vector<std::string>{"pause", "blur", "quit"}));
  notes.clear();
  // The script leaves the app blurred but not paused, so leaving adds only the missing pause, then
  // quit.
  Run(std::nullopt, "pause\nresume\nfocus off\n");
  EXPECT_EQ(notes, (std::vector<std::string>{"pause", "blur", "focus", "unpause", "blur", "pause",
                                             "quit"}));
}

TEST_F(RunnerTest, AStopSignalEndsTheRunAtTheNextFrameBoundary) {
  closing->stopAtFrame = 10;
  RunOutcome out;
  {
    // Must exist before the signal is raised, as SIGTERM's default action would end the test
    // process. The inner scope destroys it before Pending is checked.
    const StopSignals signals;
    out = Run(100.0);
  }
  EXPECT_EQ(out.end, FrameLoop::End::Signal);
  EXPECT_EQ(out.signal, SIGTERM);
  EXPECT_EQ(engine.FrameCount(), 10);
  EXPECT_EQ(store->GetInt("quitFrame"), 10);
  EXPECT_EQ(store->DirtyCount(), 0u);
  EXPECT_EQ(StopSignals::Pending(), 0) << "a stop must not outlive its run";
}

}  // namespace
}  // namespace vk::app
