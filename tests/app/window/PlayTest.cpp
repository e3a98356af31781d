// A player's mouse on the real game: the game is loaded into an offscreen window exactly as the
// program loads it, and the test only pushes SDL mouse events into SDL's queue and steps the
// window's own loop. Nothing here installs or calls what the program must do itself.

#include <gtest/gtest.h>

#include <cstdio>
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
#include "platform/audio/AudioSystem.h"
#include "platform/culture/Culture.h"
#include "platform/culture/CultureInfo.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "support/GameWindow.h"
#include "support/TempDir.h"

namespace vk::app {
namespace {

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

class PlayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(window_.Open(dir_.Path() / "data", kWidth, kHeight, &error)) << error;
    painter_.emplace(*window_.renderer);
    culture::SetCurrent(*culture::Find("en-US"));
  }

  void TearDown() override {
    loop_.reset();
    engine_.reset();
    painter_.reset();
    window_.Close();
    culture::SetCurrent(culture::Invariant());
  }

  prefs::Store& Store() { return window_.session->GetStore(); }

  void Start() {
    engine_.emplace(1);
    engine_->wallClock.SetFixed(kWallClockMillis);
    std::string error;
    ASSERT_TRUE(LoadGame(*engine_, &error)) << error;
    loop_.emplace(*engine_, std::nullopt, window_.target->Window(), window_.target->Renderer(), *painter_,
                  FrameClock{[this] { return ++ticks_; }, 60});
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

  // The centre of the object on the window, in the units of SDL's mouse events.
  SDL_Point Centre(std::string_view name) {
    engine::GameObject* object = Object(name);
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

  vk::test::TempDir dir_;
  vk::test::GameWindow window_;
  std::optional<RendererPainter> painter_;
  std::optional<engine::Engine> engine_;
  std::optional<WindowLoop> loop_;
  uint64_t ticks_ = 0;
};

TEST_F(PlayTest, AMouseClickOnTheTapButtonEarnsTheTapValue) {
  Start();
  const double before = GameController::curMoney;
  Tap(Centre("addMoneyButton"));
  EXPECT_DOUBLE_EQ(GameController::curMoney, before + core::UiController::cellProduction);
  Tap(Centre("addMoneyButton"));
  EXPECT_DOUBLE_EQ(GameController::curMoney, before + 2 * core::UiController::cellProduction);
}

TEST_F(PlayTest, TheSettingsButtonOpensTheSettings) {
  Start();
  engine::GameObject* panel = Object("settings_panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->transform->LocalScale().y, 0);
  Tap(Centre("settings_bt"));
  Frames(30);
  EXPECT_EQ(panel->transform->LocalScale().y, 1);
}

TEST_F(PlayTest, TheWheelScrollsTheListUnderThePointer) {
  OpenTheGunList();
  ASSERT_FLOAT_EQ(ContentY("gun_scroll"), 0);
  Move(Centre("gun_scroll"));
  Wheel(-1);  // towards the player: the later cards come up
  Frames(1);
  EXPECT_GT(ContentY("gun_scroll"), 0);
  Wheel(10);
  Frames(1);
  EXPECT_FLOAT_EQ(ContentY("gun_scroll"), 0) << "stops at the top";
}

TEST_F(PlayTest, DraggingAListScrollsItAndPressesNothing) {
  OpenTheGunList();
  const SDL_Point from = Centre("ChoiseGunBT_3");
  Move(from);
  Button(SDL_MOUSEBUTTONDOWN, from);
  Frames(1);
  for (int dy = 10; dy <= 150; dy += 10) {
    Move({from.x, from.y - dy});
    Frames(1);
  }
  Button(SDL_MOUSEBUTTONUP, {from.x, from.y - 150});
  Frames(30);
  EXPECT_GT(ContentY("gun_scroll"), 0) << "the list scrolled";
  auto* unlock = engine_->Find("UnlockWindow");
  EXPECT_TRUE(unlock == nullptr || unlock->transform->LocalScale().x == 0)
      << "the card under the finger took the drag as a tap";
}

TEST_F(PlayTest, ADragThatStartsOnABuyButtonBuysNothing) {
  Store().SetString("curMoney", "1000000");
  Start();
  guns::UiPartyContainer* row = Row("Row_1_-1");
  ASSERT_NE(row, nullptr);
  const double money = GameController::curMoney;
  const SDL_Point from = Centre("Row_1_-1/upgrade_bt");
  Move(from);
  Button(SDL_MOUSEBUTTONDOWN, from);
  Frames(1);
  for (int dy = 10; dy <= 120; dy += 10) {
    Move({from.x, from.y - dy});
    Frames(1);
  }
  Frames(30);  // still held, still past the drag threshold
  Button(SDL_MOUSEBUTTONUP, {from.x, from.y - 120});
  Frames(2);
  EXPECT_FLOAT_EQ(row->curProgres, 0) << "scrolling bought a part";
  EXPECT_GE(GameController::curMoney, money);
}

TEST_F(PlayTest, AButtonThatGreysOutWhileHeldStopsBuyingAtTheRelease) {
  Store().SetString("curMoney", "40");
  Start();
  guns::UiPartyContainer* row = Row("Row_1_-1");
  ASSERT_NE(row, nullptr);
  const SDL_Point buy = Centre("Row_1_-1/upgrade_bt");
  Move(buy);
  Button(SDL_MOUSEBUTTONDOWN, buy);
  Frames(120);  // buys until the money runs out
  const float bought = row->curProgres;
  ASSERT_GT(bought, 0) << "the hold bought nothing";
  Button(SDL_MOUSEBUTTONUP, buy);
  Frames(2);

  ASSERT_FALSE(row->upgrade_bt->interactable) << "the button should have greyed out";
  // A finger held somewhere else while the income comes back buys nothing here.
  const SDL_Point elsewhere = Centre("gun_view");
  Move(elsewhere);
  Button(SDL_MOUSEBUTTONDOWN, elsewhere);
  Frames(60 * 5);
  Button(SDL_MOUSEBUTTONUP, elsewhere);
  Frames(2);
  EXPECT_FLOAT_EQ(row->curProgres, bought);
  EXPECT_GT(GameController::curMoney, 40) << "the income came back meanwhile";
}

TEST_F(PlayTest, AMinimisedWindowPlaysNoTimeAndPaysTheAbsenceOnceOnRestore) {
  Start();
  const double before = GameController::curMoney;
  const int64_t frames = engine_->FrameCount();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window_.target->Window());
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(e);
  Frames(5);
  EXPECT_EQ(engine_->FrameCount(), frames) << "a minimised game plays no frames";
  EXPECT_DOUBLE_EQ(GameController::curMoney, before);

  engine_->wallClock.Advance(600);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  Push(e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(e);
  Frames(200);  // the window opens; its collect button shows after 2.5 s
  ASSERT_NE(engine_->Find("offlineWindow"), nullptr);
  Tap(Centre("collect_bt"));
  Frames(30);
  const double paid = GameController::curMoney - before;
  EXPECT_GT(paid, 0);
  // Focus lost and back while visible is no absence: no second window.
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  Frames(60);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(e);
  Frames(60);
  auto* window = engine_->Find("offlineWindow");
  EXPECT_TRUE(window == nullptr || window->transform->LocalScale().x == 0);
}

// The gem shop and a time travel bought there, with the mouse in the window.
TEST_F(PlayTest, AMouseBuysATimeTravelInTheGemShopAndCollectsIt) {
  Start();
  const int gems = GameController::curGems;
  Tap(Centre("store_bt"));
  Frames(30);
  Tap(Centre("storeItem_timeTrevel_3600/buy_bt"));
  Frames(30);
  EXPECT_EQ(GameController::curGems, gems - 30);
  Tap(Centre("timeTrevel_bt"));
  Frames(200);  // the 3 s of travel
  const double before = GameController::curMoney;
  Tap(Centre("timeTrevelGet_bt"));
  EXPECT_GE(GameController::curMoney - before, 3600 * GameController::curMoneyInSecond);
  EXPECT_EQ(engine_->Find("timeTrevel_window_get"), nullptr);
}

// The window's close button in the middle of a time travel bought with gems: the travel is
// paid before the game leaves, and nothing stays owed.
TEST_F(PlayTest, ClosingTheWindowDuringAGemTimeTravelPaysIt) {
  Start();
  const int gems = GameController::curGems;
  Tap(Centre("store_bt"));
  Frames(30);
  Tap(Centre("storeItem_timeTrevel_3600/buy_bt"));
  Frames(30);
  Tap(Centre("timeTrevel_bt"));
  Frames(60);  // a second into the 3 s of travel
  const double before = GameController::curMoney;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(window_.target->Window());
  Push(e);
  while (loop_->Step()) {
  }
  ASSERT_EQ(loop_->Why(), FrameLoop::End::Quit);
  EXPECT_TRUE(loop_->Leave());
  EXPECT_EQ(Store().GetInt("curGems"), gems - 30);
  EXPECT_GE(GameController::curMoney - before, 3600 * GameController::curMoneyInSecond);
  EXPECT_LT(GameController::curMoney - before, 2 * 3600 * GameController::curMoneyInSecond);
  EXPECT_FALSE(Store().HasKey("timeTrevelOwed"));
  EXPECT_EQ(Store().GetString("curMoney"),
            culture::FormatGeneral(GameController::curMoney, culture::Current()));
}

// A path reaches the import field as a player gives it: typed through the window's text input
// (any characters, a space or an umlaut included), or pasted with Ctrl+V from the clipboard.
TEST_F(PlayTest, TypedAndPastedTextReachTheImportField) {
  Start();
  Tap(Centre("settings_bt"));
  Frames(40);
  Tap(Centre("import_save_bt"));
  Frames(30);
  Tap(Centre("import_path_field"));
  auto* field = Object("import_path_field")->GetComponent<ui::InputField>();
  ASSERT_NE(field, nullptr);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "/tmp/my saves/\xc3\xbc.json");
  Push(text);
  Frames(1);
  EXPECT_EQ(field->text, "/tmp/my saves/\xc3\xbc.json");

  if (SDL_SetClipboardText("/home/p/voskara-save.json") != 0 || !SDL_HasClipboardText())
    GTEST_SKIP() << "this video driver keeps no clipboard: " << SDL_GetError();
  Tap(Centre("paste_bt"));
  EXPECT_EQ(field->text, "/home/p/voskara-save.json");
  SDL_Event paste{};
  paste.type = SDL_KEYDOWN;
  paste.key.keysym.sym = SDLK_v;
  paste.key.keysym.mod = KMOD_LCTRL;
  Push(paste);
  Frames(1);
  EXPECT_EQ(field->text, "/home/p/voskara-save.json/home/p/voskara-save.json");
}

}  // namespace
}  // namespace vk::app
