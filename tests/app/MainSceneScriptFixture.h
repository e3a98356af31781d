/*
 * Plays the main scene from script text, with the process-wide state reset around each test so
 * that none leaks into the next. Saved values go into Store() before Start() loads the scene;
 * Run() then advances it, and a second Start() acts as a restart on the same store.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/FrameLoop.h"
#include "app/Script.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Notifications.h"
#include "scenes/Scenes.h"

namespace vk::app::test {

// The real main scene, headless, on a fresh in-memory store and a fixed wall clock, driven by
// the automation script.
class MainSceneScriptFixture : public ::testing::Test {
 protected:
  struct Outcome {
    bool ok;
    std::string message;
  };

  void SetUp() override {
    prefs::Prefs::Bind(nullptr);
    sdk::Notifications::ResetStatics();
    sdk::Attribution::ResetStatics();
    audio::Audio::Set(nullptr);
    engine.wallClock.SetFixed(1797940800000);
    scenes::RegisterScenes(engine);
  }
  void TearDown() override {
    Script::ResetStatics();
    sdk::Notifications::ResetStatics();
    sdk::Attribution::ResetStatics();
    prefs::Prefs::Bind(nullptr);
  }
  // A failed ASSERT here leaves Start() but not the calling test.
  void Start() {
    ASSERT_NE(engine.LoadScene(scenes::kMainScene), nullptr);
    ASSERT_TRUE(scenes::ContentError().empty()) << scenes::ContentError();
  }
  // Each call makes a new loop on the same engine, so the game carries on where the last script
  // stopped.
  Outcome Run(std::string_view text) {
    FrameLoop loop(engine);
    const Script::Result r = Script::FromText(text, "scene.txt").Run(loop);
    return {r.status == Script::Status::Finished, r.message};
  }
  prefs::Store& Store() { return prefs::Prefs::Current(); }

  engine::Engine engine{1};
};

}  // namespace vk::app::test
