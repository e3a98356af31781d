// The keyboard of a desktop player on the real game in an offscreen window: the test pushes SDL
// key events into SDL's queue and steps the window's own loop, as a keyboard would.

#include <gtest/gtest.h>

#include <SDL.h>

#include "PlayFixture.h"
#include "app/WindowLoop.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Store.h"
#include "platform/ui/Window.h"

namespace vk::app {
namespace {

using core::GameController;
using core::UiController;

class HotkeysTest : public play::PlayFixture {
 protected:
  static void Key(SDL_Keycode code, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    Push(e);
  }
  static void KeyUp(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = code;
    Push(e);
  }
  void Press(SDL_Keycode code) {
    Key(code);
    Frames(1);
    KeyUp(code);
    Frames(2);
  }
  bool Shown(std::string_view name) { return engine_->Find(name) != nullptr; }
};

TEST_F(HotkeysTest, SpaceAndReturnTapTheCoinOnceAPressHeldOrNot) {
  Start();
  auto& ui = *core::Game().ui;
  const int taps = ui.countBulletClick;
  const double before = core::Game().wallet.curMoney;
  Press(SDLK_SPACE);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before + core::Game().economy.cellProduction);
  Press(SDLK_RETURN);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before + 2 * core::Game().economy.cellProduction);
  EXPECT_EQ(ui.countBulletClick, taps + 2);
  // A held key repeats in SDL's queue; a repeat is not a new press, or holding Space would be an
  // auto-clicker.
  Key(SDLK_SPACE);
  Frames(1);
  for (int i = 0; i < 20; ++i) {
    Key(SDLK_SPACE, true);
    Frames(1);
  }
  KeyUp(SDLK_SPACE);
  Frames(2);
  EXPECT_EQ(ui.countBulletClick, taps + 3);
}

TEST_F(HotkeysTest, NumbersChooseTheTabsAndBCyclesTheBuyStep) {
  Start();
  for (int tab = 1; tab <= 5; ++tab) {
    Press(SDLK_0 + tab);
    Frames(10);
    for (int other = 1; other <= 5; ++other)
      EXPECT_EQ(Shown("tab_" + std::to_string(other) + "/_activePanel"), other == tab)
          << "key " << tab << ", tab " << other;
  }
  ASSERT_EQ(core::Game().economy.GlobalSecondX, 1);
  for (const int step : {10, 50, 100, 1}) {
    Press(SDLK_b);
    EXPECT_EQ(core::Game().economy.GlobalSecondX, step);
  }
}

TEST_F(HotkeysTest, TheHelpOpensWithF1OrQuestionMarkAndEscapeClosesIt) {
  Start();
  ASSERT_FALSE(Shown("hotkeys_window"));
  Press(SDLK_F1);
  ASSERT_TRUE(Shown("hotkeys_window"));
  EXPECT_EQ(Object("hotkey_what0")->GetComponent<ui::Text>()->text, "Tap the coin");
  // Over the help the keys act on nothing below it.
  const double before = core::Game().wallet.curMoney;
  Press(SDLK_SPACE);
  Press(SDLK_b);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before);
  EXPECT_EQ(core::Game().economy.GlobalSecondX, 1);
  Press(SDLK_ESCAPE);
  Frames(5);
  EXPECT_FALSE(Shown("hotkeys_window"));
  EXPECT_FALSE(engine_->QuitRequested()) << "the back key closed the help, not the game";

  // "?" is Shift and the slash key on most layouts; a layout with its own "?" key sends that.
  Press(SDLK_SLASH);
  EXPECT_TRUE(Shown("hotkeys_window"));
  Press(SDLK_QUESTION);
  EXPECT_FALSE(Shown("hotkeys_window"));

  // The mouse's way: the "?" in the settings' header.
  Tap(Centre("settings_bt"));
  Frames(40);
  Tap(Centre("hotkeys_bt"));
  Frames(5);
  EXPECT_TRUE(Shown("hotkeys_window"));
  Tap(Centre("hotkeysClose_bt"));
  Frames(5);
  EXPECT_FALSE(Shown("hotkeys_window"));
}

TEST_F(HotkeysTest, UnderAnOpenWindowTheKeysReachNothingBelowIt) {
  Start();
  Tap(Centre("settings_bt"));
  Frames(40);
  ASSERT_FALSE(ui::OpenWindows(*engine_).empty());
  const double before = core::Game().wallet.curMoney;
  Press(SDLK_SPACE);
  Press(SDLK_RETURN);
  Press(SDLK_b);
  Press(SDLK_3);
  Frames(10);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before);
  EXPECT_EQ(core::Game().economy.GlobalSecondX, 1);
  EXPECT_FALSE(Shown("tab_3/_activePanel"));
}

// Every key a player may press, one after another on the bare screen: none grants money beyond
// the taps of Space and Return, nor gems, nor anything in the store a cheat would change.
TEST_F(HotkeysTest, NoKeyOfAPlayerIsACheat) {
  Start();
  const double money = core::Game().wallet.curMoney;
  const int gems = core::Game().wallet.curGems;
  const int64_t startTicks = engine_->RealTicks();
  int taps = 0;
  for (SDL_Keycode code = SDLK_a; code <= SDLK_z; ++code) {
    if (code == SDLK_b) continue;  // the buy step, checked above; it grants nothing either
    Press(code);
  }
  for (SDL_Keycode code : {SDLK_0, SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_TAB, SDLK_BACKSPACE,
                           SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_F2, SDLK_F12})
    Press(code);
  for (SDL_Keycode code : {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER}) {
    Press(code);
    ++taps;
  }
  Frames(30);
  // The taps, and the income of the seconds the presses took (the developer's key alone would
  // add 600,000).
  const double seconds = engine::TicksToSeconds(engine_->RealTicks() - startTicks);
  const double income = (seconds + 1) * core::Game().wallet.curMoneyInSecond;
  EXPECT_GE(core::Game().wallet.curMoney, money + taps * core::Game().economy.cellProduction);
  EXPECT_LE(core::Game().wallet.curMoney,
            money + taps * core::Game().economy.cellProduction + income);
  EXPECT_EQ(core::Game().wallet.curGems, gems);
  EXPECT_FALSE(engine_->QuitRequested());
  ASSERT_TRUE(Store().Save());
  EXPECT_EQ(Store().GetInt("curGems"), gems);
}

}  // namespace
}  // namespace vk::app
