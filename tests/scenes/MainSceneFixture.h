#pragma once

#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Notifications.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"

namespace vk::test {

// The real main scene, headless, on a fresh in-memory store, a fixed seed and a fixed wall clock.
// Set keys in the store before Start() to play a returning player.
class MainSceneFixture {
 public:
  static constexpr double kFrame = 1.0 / 60;
  static constexpr int64_t kNoon = 1797940800000;  // 2026-12-23 12:00 local

  MainSceneFixture() {
    prefs::Prefs::Bind(nullptr);
    sdk::Notifications::ResetStatics();
    audio::Audio::Set(nullptr);
    engine.wallClock.SetFixed(kNoon);
    scenes::RegisterScenes(engine);
  }
  ~MainSceneFixture() {
    sdk::Notifications::ResetStatics();
    prefs::Prefs::Bind(nullptr);
  }

  prefs::Store& Store() { return prefs::Prefs::Current(); }
  void Start() { engine.LoadScene(scenes::kMainScene); }
  void Frames(int n) { engine.StepFrames(n, kFrame); }
  void Seconds(double s) { engine.StepSeconds(s, kFrame); }
  // As a closing app: the same three events the program sends.
  void Leave() {
    engine.SendPause(true);
    engine.SendFocus(false);
    engine.SendQuit();
  }
  // A finger's tap at the centre of the object, as the window's mouse gives it: through the
  // input layer and the event system the scene installed, so it reaches whatever is on top there.
  void Tap(const char* path) {
    auto* obj = engine.Find(path);
    ASSERT_NE(obj, nullptr) << path;
    ASSERT_NE(obj->Rect(), nullptr) << path;
    const engine::Rect r = ui::WorldRectOf(*obj->Rect());
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine.input.SetPointer(centre, true);
    Frames(1);
    engine.input.SetPointer(centre, false);
    Frames(2);  // a control in a list hears its release a frame after the lift
  }
  std::string TextOf(const char* path) {
    auto* obj = engine.Find(path);
    if (!obj) return "<no " + std::string(path) + ">";
    auto* text = obj->GetComponent<ui::Text>();
    return text ? text->PlainText() : "<no text on " + std::string(path) + ">";
  }
  audio::RecordingAudio& Audio() {
    return dynamic_cast<audio::RecordingAudio&>(audio::Audio::Current());
  }

  engine::Engine engine{1};
};

}  // namespace vk::test
