#pragma once

// A player's mouse on the real game, for the window tests: the game is loaded into an offscreen
// window exactly as the program loads it, and a test only pushes SDL mouse and key events into
// SDL's queue and steps the window's own loop. Nothing here installs or calls what the program
// must do itself.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "app/App.h"
#include "app/Session.h"
#include "app/WindowLoop.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "platform/culture/CultureInfo.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "support/GameWindow.h"
#include "support/TempDir.h"

namespace vk::app::play {

using core::GameController;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int64_t kWallClockMillis = 1797940800000;  // 2026-12-22 12:00 local

class RendererPainter : public FramePainter {
 public:
  explicit RendererPainter(render::Renderer& r) : renderer_(r) {}
  // Nothing a test here looks at is drawn; the renderer is there for its text measures, which
  // lay the screen out as the window does. Drawing each frame in software would only cost time.
  void Draw(engine::Engine&, int, int) override {}
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error) override {
    return renderer_.SaveScreenshot(png, error);
  }

 private:
  render::Renderer& renderer_;
};

// The offscreen window the game is loaded into, and a mouse on it through SDL's own queue.
class GameWindowFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(window_.Open(dir_.Path() / "data", kWidth, kHeight, &error)) << error;
    culture::SetCurrent(*culture::Find("en-US"));
  }

  // Whatever holds the game (its loop, its engine) goes before the window does.
  void TearDown() override {
    window_.Close();
    culture::SetCurrent(culture::Invariant());
  }

  prefs::Store& Store() { return window_.session->GetStore(); }

  // The centre of the object on the window, in the units of SDL's mouse events.
  SDL_Point CentreIn(engine::Engine& engine, std::string_view name) {
    engine::GameObject* object = engine.Find(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object || !object->Rect()) return {-1, -1};
    const engine::Rect r = ui::WorldRectOf(*object->Rect());
    const engine::Vector2 p =
        ui::CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2}, kWidth, kHeight);
    return {int(p.x), int(p.y)};
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Move(SDL_Point p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = p.x;
    e.motion.y = p.y;
    Push(e);
  }
  static void Button(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = p.x;
    e.button.y = p.y;
    Push(e);
  }
  static void Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = float(notches);
    Push(e);
  }

  vk::test::TempDir dir_;
  vk::test::GameWindow window_;
};

class PlayFixture : public GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    painter_.emplace(*window_.renderer);
  }

  void TearDown() override {
    loop_.reset();
    engine_.reset();
    painter_.reset();
    GameWindowFixture::TearDown();
  }

  void Start() {
    engine_.emplace(1);
    engine_->wallClock.SetFixed(kWallClockMillis);
    std::string error;
    ASSERT_TRUE(LoadGame(*engine_, &error)) << error;
    loop_.emplace(*engine_, std::nullopt, window_.target->Window(), window_.target->Renderer(),
                  *painter_, FrameClock{[this] { return ++ticks_; }, 60});
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Frames(90);  // the opening second: the saved gun and category come on screen
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(loop_->Step());
  }

  engine::GameObject* Object(std::string_view name) {
    engine::GameObject* object = engine_->Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object;
  }

  SDL_Point Centre(std::string_view name) { return CentreIn(*engine_, name); }

  void Tap(SDL_Point p) {
    Move(p);
    Button(SDL_MOUSEBUTTONDOWN, p);
    Frames(1);
    Button(SDL_MOUSEBUTTONUP, p);
    Frames(2);
  }

  guns::UiPartyContainer* Row(std::string_view name) {
    engine::GameObject* row = Object(name);
    return row ? row->GetComponent<guns::UiPartyContainer>() : nullptr;
  }

  ui::ScrollRect* Scroll(std::string_view name) {
    engine::GameObject* object = Object(name);
    return object ? object->GetComponent<ui::ScrollRect>() : nullptr;
  }
  float ContentY(std::string_view scroll) { return Scroll(scroll)->content->anchoredPosition.y; }
  // How far the list's content reaches below its view, in canvas units.
  float Overhang(std::string_view name) {
    ui::ScrollRect* scroll = Scroll(name);
    return ui::WorldRectOf(*scroll->content).height - ui::WorldRectOf(*scroll->viewport).height;
  }

  // The gun choice panel: eleven cards, more than its view holds.
  void OpenTheGunList() {
    Start();
    Tap(Centre("choiseGun_bt"));
    Frames(60);
    ASSERT_GT(Overhang("gun_scroll"), 20) << "the list must be longer than its view";
  }

  std::optional<RendererPainter> painter_;
  std::optional<engine::Engine> engine_;
  std::optional<WindowLoop> loop_;
  uint64_t ticks_ = 0;
};

}  // namespace vk::app::play
