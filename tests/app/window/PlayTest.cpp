// A player's mouse on the real game: the game is loaded into an offscreen window exactly as the
// program loads it, and the test only pushes SDL mouse events into SDL's queue and steps the
// window's own loop. Nothing here installs or calls what the program must do itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "PlayFixture.h"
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

using play::kHeight;
using play::kWidth;

class PlayTest : public play::PlayFixture {};

TEST_F(PlayTest, AMouseClickOnTheTapButtonEarnsTheTapValue) {
  Start();
  const double before = core::Game().wallet.curMoney;
  Tap(Centre("addMoneyButton"));
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before + core::Game().economy.cellProduction);
  Tap(Centre("addMoneyButton"));
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before + 2 * core::Game().economy.cellProduction);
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
  const double money = core::Game().wallet.curMoney;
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
  EXPECT_FLOAT_EQ(row->curProgress, 0) << "scrolling bought a part";
  EXPECT_GE(core::Game().wallet.curMoney, money);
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
  const float bought = row->curProgress;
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
  EXPECT_FLOAT_EQ(row->curProgress, bought);
  EXPECT_GT(core::Game().wallet.curMoney, 40) << "the income came back meanwhile";
}

TEST_F(PlayTest, AMinimisedWindowPlaysNoTimeAndPaysTheAbsenceOnceOnRestore) {
  Start();
  const double before = core::Game().wallet.curMoney;
  const int64_t frames = engine_->FrameCount();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window_.target->Window());
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(e);
  Frames(5);
  EXPECT_EQ(engine_->FrameCount(), frames) << "a minimised game plays no frames";
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before);

  engine_->wallClock.Advance(600);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  Push(e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(e);
  Frames(200);  // the window opens; its collect button shows after 2.5 s
  ASSERT_NE(engine_->Find("offlineWindow"), nullptr);
  Tap(Centre("collect_bt"));
  Frames(30);
  const double paid = core::Game().wallet.curMoney - before;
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
  const int gems = core::Game().wallet.curGems;
  Tap(Centre("store_bt"));
  Frames(30);
  Tap(Centre("storeItem_timeTrevel_3600/buy_bt"));
  Frames(30);
  EXPECT_EQ(core::Game().wallet.curGems, gems - 30);
  Tap(Centre("timeTrevel_bt"));
  Frames(200);  // the 3 s of travel
  const double before = core::Game().wallet.curMoney;
  Tap(Centre("timeTrevelGet_bt"));
  EXPECT_GE(core::Game().wallet.curMoney - before, 3600 * core::Game().wallet.curMoneyInSecond);
  EXPECT_EQ(engine_->Find("timeTrevel_window_get"), nullptr);
}

// The window's close button in the middle of a time travel bought with gems: the travel is
// paid before the game leaves, and nothing stays owed.
TEST_F(PlayTest, ClosingTheWindowDuringAGemTimeTravelPaysIt) {
  Start();
  const int gems = core::Game().wallet.curGems;
  Tap(Centre("store_bt"));
  Frames(30);
  Tap(Centre("storeItem_timeTrevel_3600/buy_bt"));
  Frames(30);
  Tap(Centre("timeTrevel_bt"));
  Frames(60);  // a second into the 3 s of travel
  const double before = core::Game().wallet.curMoney;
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
  EXPECT_GE(core::Game().wallet.curMoney - before, 3600 * core::Game().wallet.curMoneyInSecond);
  EXPECT_LT(core::Game().wallet.curMoney - before, 2 * 3600 * core::Game().wallet.curMoneyInSecond);
  EXPECT_FALSE(Store().HasKey("timeTrevelOwed"));
  EXPECT_EQ(Store().GetString("curMoney"),
            culture::FormatGeneral(core::Game().wallet.curMoney, culture::Current()));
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
