#include <gtest/gtest.h>

#include "MainSceneScriptFixture.h"
#include "app/FrameLoop.h"
#include "app/Script.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/UiPartyContainer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Notifications.h"
#include "scenes/Scenes.h"

namespace vk::app {
namespace {

using core::GameController;
using core::UiController;

class GunsSceneScriptTest : public test::MainSceneScriptFixture {
 protected:
  guns::UiPartyContainer* Row(int gunIndex, int id) {
    return core::Game().assembly.allUiPartyContainers.at(size_t(gunIndex)).at(size_t(id));
  }
};

TEST_F(GunsSceneScriptTest, HoldingABuyButtonBuysOnTheFirstFrameAndEveryFifthOfASecond) {
  Start();
  ASSERT_TRUE(Run("wait 1.2").ok);  // the saved gun and category are on screen after a second
  guns::UiPartyContainer* row = Row(0, 0);
  EXPECT_TRUE(row->gameObject->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(row->curProgress, 0);

  const Outcome held = Run("hold Row_0_-1/upgrade_bt 1");
  ASSERT_TRUE(held.ok) << held.message;
  // The first frame the press reaches the button (a touch in a list waits 0.1 s to tell a press
  // from a scroll), then 0.2, 0.4, 0.6 and 0.8 s after it.
  EXPECT_FLOAT_EQ(row->curProgress, 5);
  EXPECT_NEAR(row->lvl, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(core::Game().wallet.curMoneyInSecond, 15);
  ASSERT_TRUE(Run("wait 1").ok);
  EXPECT_FLOAT_EQ(row->curProgress, 5);  // released: no more purchases
  EXPECT_EQ(Store().GetFloat("curProgres0-1"), 5.0f);
}

TEST_F(GunsSceneScriptTest, HoldStopsWhenTheMoneyRunsOut) {
  prefs::Prefs::SetString("curMoney", "2");
  Start();
  ASSERT_TRUE(Run("wait 1.2").ok);
  // 2 + 20 (first tick) + 20 (the tick at 1 s) = 42 money; each step costs a little more.
  ASSERT_TRUE(Run("hold Row_0_-1/upgrade_bt 0.15").ok);
  const float afterBurst = Row(0, 0)->curProgress;
  EXPECT_GT(afterBurst, 0);
  core::Game().wallet.curMoney = 0.1;
  core::Game().wallet.curMoneyInSecond = 0;
  core::Game().economy.x2_speed = 0;
  ASSERT_TRUE(Run("hold Row_0_-1/upgrade_bt 0.6").ok);
  EXPECT_FLOAT_EQ(Row(0, 0)->curProgress, afterBurst);  // held again, nothing more bought
}

TEST_F(GunsSceneScriptTest, TheFullViewButtonTogglesTheTurningGunAndBack) {
  Start();
  ASSERT_TRUE(Run("wait 1\ntap tab_2\nwait 0.2").ok);
  ASSERT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 2);
  ASSERT_TRUE(Run("tap fullscreenMode_bt\nwait 0.2").ok);
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  EXPECT_TRUE(core::Game().assembly.animationCompletedPlayed);
  ASSERT_TRUE(Run("tap fullscreenMode_bt\nwait 0.2").ok);
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 2);
  EXPECT_FALSE(core::Game().assembly.animationCompletedPlayed);
}

TEST_F(GunsSceneScriptTest, AGunSavedCompleteIsNamedInTheCongratulationAtTheNextStart) {
  // Completed in an earlier run that ended before the check: the first check of this run
  // comes before any gun has been put on screen.
  for (int id = 0; id < 8; ++id) Store().SetFloat("curProgres" + std::to_string(id) + "-1", 1e5f);
  Start();
  ASSERT_TRUE(Run("wait 0.6").ok);
  EXPECT_EQ(Store().GetInt("designed_-1"), 1);
  ASSERT_TRUE(Run("wait 2.6").ok);
  const Outcome shown = Run("expect-text Congratulation_text T 800");
  EXPECT_TRUE(shown.ok) << shown.message;
}

TEST_F(GunsSceneScriptTest, AFinishedGunTurnsThenCongratulatesAndHandsOverWhenClosed) {
  Start();
  ASSERT_TRUE(Run("wait 1.2").ok);
  for (guns::UiPartyContainer* row : core::Game().assembly.allUiPartyContainers[0])
    row->curProgress = row->maxProgress;
  ASSERT_TRUE(Run("wait 0.6").ok);
  // The keys are written at once.
  EXPECT_EQ(Store().GetInt("designed_-1"), 1);
  EXPECT_EQ(Store().GetInt("Gun_0"), 1);
  // First the finished gun turns in the full view with the confetti; the screen stays on it.
  EXPECT_EQ(engine.Find("congratulation_panel"), nullptr);
  EXPECT_NE(engine.Find("confiti_ps"), nullptr);
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  EXPECT_TRUE(core::Game().assembly.fullscreenModeState);
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, -1);
  EXPECT_TRUE(core::Game().wallet.allGunsCreate[0]->ActiveSelf());
  const Outcome full = Run("expect-text curProgress 100");
  EXPECT_TRUE(full.ok) << full.message;

  // Then the congratulation: the gun, the gems it brought (one per part) and what comes next.
  ASSERT_TRUE(Run("wait 2.5").ok);
  ASSERT_NE(engine.Find("congratulation_panel"), nullptr);
  for (const char* line :
       {"expect-text Congratulation_text T 800", "expect-text congratulationReward 8",
        "expect-text congratulationNext R2-D2"}) {
    const Outcome shown = Run(line);
    EXPECT_TRUE(shown.ok) << shown.message;
  }
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, -1) << "still the finished gun behind it";
  EXPECT_EQ(sdk::Attribution::Count("Progress1 "), 0);

  // Closing it puts the next gun on screen.
  const Outcome closed = Run("tap congratulation_panel/close_bt\nwait 0.2");
  ASSERT_TRUE(closed.ok) << closed.message;
  EXPECT_EQ(engine.Find("congratulation_panel"), nullptr);
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, 0);
  EXPECT_EQ(Store().GetInt("IdCurGunSelect"), 0);
  EXPECT_TRUE(Row(1, 0)->gameObject->ActiveInHierarchy());
  // The 30 % event belongs to gun id 0, the gun now on screen.
  const auto& next = core::Game().assembly.allUiPartyContainers[1];
  for (size_t i = 0; i < next.size() / 2; ++i) next[i]->curProgress = next[i]->maxProgress;
  ASSERT_TRUE(Run("wait 0.6").ok);
  EXPECT_EQ(sdk::Attribution::Count("Progress1 "), 1);
  EXPECT_EQ(Store().GetInt("stateEventSentUpgradeFirstGun"), 1);
  core::Game().wallet.IdCurGunSelect->value = -1;
  GameController::SavePrefs();
  Start();
  ASSERT_TRUE(Run("wait 4").ok);
  EXPECT_EQ(engine.Find("congratulation_panel"), nullptr);
  EXPECT_EQ(sdk::Attribution::Count("Progress1 "), 1);  // once per install
}

// Left by a quit before the congratulation is closed: the next gun was stored at completion and
// stays stored through every save that follows, so the next start is on it, with no second
// congratulation.
TEST_F(GunsSceneScriptTest, AQuitBeforeTheCongratulationClosesStartsOnTheNextGun) {
  Start();
  ASSERT_TRUE(Run("wait 1.2").ok);
  for (guns::UiPartyContainer* row : core::Game().assembly.allUiPartyContainers[0])
    row->curProgress = row->maxProgress;
  ASSERT_TRUE(Run("wait 0.6").ok);
  EXPECT_EQ(Store().GetInt("IdCurGunSelect", -1), 0);
  ASSERT_TRUE(Run("wait 3").ok);  // the wallet saves at every tick meanwhile
  ASSERT_NE(engine.Find("congratulation_panel"), nullptr);
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, -1) << "the screen waits for the close";
  EXPECT_TRUE(Row(0, 0)->gameObject->ActiveInHierarchy());
  EXPECT_EQ(Store().GetInt("IdCurGunSelect", -1), 0);
  {
    FrameLoop loop(engine);
    ASSERT_TRUE(loop.Leave());
  }
  EXPECT_EQ(Store().GetInt("IdCurGunSelect", -1), 0);

  Start();
  ASSERT_TRUE(Run("wait 1.2").ok);
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, 0);
  EXPECT_TRUE(Row(1, 0)->gameObject->ActiveInHierarchy());
  EXPECT_FALSE(Row(0, 0)->gameObject->ActiveInHierarchy());
  ASSERT_TRUE(Run("wait 3").ok);
  EXPECT_EQ(engine.Find("congratulation_panel"), nullptr);
}

// A gun chosen from the list while the finished one still turns is the one kept: closing the
// congratulation afterwards does not move past it.
TEST_F(GunsSceneScriptTest, AGunChosenDuringTheShowcaseIsNotOverriddenByTheClose) {
  Store().SetInt("Gun_1", 1);  // a third gun the list can give
  Start();
  ASSERT_TRUE(Run("wait 1.2").ok);
  for (guns::UiPartyContainer* row : core::Game().assembly.allUiPartyContainers[0])
    row->curProgress = row->maxProgress;
  ASSERT_TRUE(Run("wait 0.6\ntap choiseGun_bt\nwait 0.5\ntap ChoiseGunBT_1\nwait 0.5").ok);
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, 1);
  ASSERT_TRUE(Run("wait 2.5").ok);
  ASSERT_NE(engine.Find("congratulation_panel"), nullptr);
  const Outcome closed = Run("tap congratulation_panel/close_bt\nwait 0.2");
  ASSERT_TRUE(closed.ok) << closed.message;
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, 1);
  EXPECT_EQ(Store().GetInt("IdCurGunSelect", -1), 1);
  EXPECT_TRUE(Row(2, 0)->gameObject->ActiveInHierarchy());
}

TEST_F(GunsSceneScriptTest, BuyingRightAfterSwitchingTheStepChargesForTheUnitsBought) {
  prefs::Prefs::SetString("curMoney", "1000000");
  Start();
  ASSERT_TRUE(Run("wait 1.2").ok);
  core::Game().wallet.curMoneyInSecond = 0;  // no tick between the purchases and the count
  const double before = core::Game().wallet.curMoney;
  // X1 -> X10 -> X50 -> X100, and at once a tap on the first row's button.
  const Outcome bought =
      Run("tap secondX_bt\ntap secondX_bt\ntap secondX_bt\ntap Row_0_-1/upgrade_bt");
  ASSERT_TRUE(bought.ok) << bought.message;
  guns::UiPartyContainer* row = Row(0, 0);
  ASSERT_FLOAT_EQ(row->curProgress, 100);
  // A hundred units at level 0: (6.5 + 0) * 100 / 10.
  EXPECT_NEAR(before - core::Game().wallet.curMoney, 65.0, 1e-3);
  // Back to X1, and one unit costs the price of one at the new level.
  const double before1 = core::Game().wallet.curMoney;
  const float price1 = row->GetPrice() / 10;
  ASSERT_TRUE(Run("tap secondX_bt\ntap Row_0_-1/upgrade_bt").ok);
  EXPECT_FLOAT_EQ(row->curProgress, 101);
  EXPECT_NEAR(before1 - core::Game().wallet.curMoney, price1, 1e-3);
}

// The rows follow the buy step on the frame of the switch, not at their next refresh, and the
// step chosen is the one the next start opens with. Row 1 of the first gun: one unit costs 5.2,
// ten 52, fifty 260 (drawn without decimals).
TEST_F(GunsSceneScriptTest, TheBuyStepShowsAtOnceAndIsKeptForTheNextStart) {
  Start();
  const Outcome x1 =
      Run("wait 1.2\nexpect-text Row_1_-1/price_label 5\nexpect-text Row_1_-1/seconds_label +1");
  ASSERT_TRUE(x1.ok) << x1.message;
  const Outcome x10 =
      Run("tap secondX_bt\nexpect-text secondX_label X10\nexpect-text Row_1_-1/price_label 52\n"
          "expect-text Row_1_-1/seconds_label +10\nexpect-text Row_0_-1/seconds_label +10");
  ASSERT_TRUE(x10.ok) << x10.message;
  EXPECT_EQ(Store().GetInt(UiController::kSecondXKey), 10);

  Start();  // the next start, on the same store
  const Outcome kept =
      Run("wait 1.2\nexpect-text secondX_label X10\nexpect-text Row_1_-1/price_label 52\n"
          "tap secondX_bt\nexpect-text secondX_label X50\nexpect-text Row_1_-1/price_label 260");
  ASSERT_TRUE(kept.ok) << kept.message;

  // A value the switch never makes (an edited or damaged store) starts at X1.
  for (const int stored : {0, 7, -10, 1000}) {
    Store().SetInt(UiController::kSecondXKey, stored);
    Start();
    const Outcome x1Again =
        Run("wait 1.2\nexpect-text secondX_label X1\n"
            "expect-text Row_1_-1/seconds_label +1");
    EXPECT_TRUE(x1Again.ok) << stored << ": " << x1Again.message;
  }
}

// A row bought to its end under the player's finger keeps its height, so the rows below stay
// under the finger through rapid clicks, and collapses once the pointer has rested a moment, or
// left the list, or the tab changed.
TEST_F(GunsSceneScriptTest, ARowThatMaxesUnderThePointerKeepsItsPlaceUntilThePointerRests) {
  const auto y = [&](const char* name) { return engine.Find(name)->transform->Position().y; };
  struct Case {
    const char* name;
    const char* after;  // what the player does once the rapid clicks are over
  };
  for (const Case c : {Case{"rest", "wait 1.5"}, Case{"leave", "pointer 270 300\nwait 0.3"},
                       Case{"tab", "tap tab_2\nwait 0.3\ntap tab_1\nwait 0.3"}}) {
    SCOPED_TRACE(c.name);
    Store().DeleteAll();
    Store().SetString("curMoney", "1000000");
    Store().SetFloat("curProgres0-1", 1099);
    Start();
    ASSERT_TRUE(Run("wait 1.2").ok);
    const float reactor = y("Row_2_-1");
    const Outcome done = Run("tap Row_0_-1/upgrade_bt\nwait 0.2");
    ASSERT_TRUE(done.ok) << done.message;
    ASSERT_TRUE(Row(0, 0)->IsComplete());
    // Clicks go on where the finger is, a little apart.
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(Run("pointer-down\npointer-up\nwait 0.15").ok);
      EXPECT_FLOAT_EQ(y("Row_2_-1"), reactor) << "click " << i;
    }
    ASSERT_TRUE(Run(c.after).ok);
    ASSERT_TRUE(Run("wait 0.6").ok);  // the collapse itself
    EXPECT_GT(y("Row_2_-1"), reactor + 20) << "the rows below move up once the finger is done";
  }
}

TEST_F(GunsSceneScriptTest, TheUnlockWindowDimsTheGunPanelBeneathIt) {
  Start();
  const Outcome opened = Run("wait 1.2\ntap choiseGun_bt\nwait 0.5\ntap ChoiseGunBT_1\nwait 0.5");
  ASSERT_TRUE(opened.ok) << opened.message;
  engine::GameObject* dim = engine.Find("unlockWindowBackdrop");
  ASSERT_NE(dim, nullptr);
  const auto order = [this](const char* name) {
    return engine.Find(name)->transform->GetSiblingIndex();
  };
  EXPECT_GT(order("unlockWindowBackdrop"), order("choiseGunPanel"));
  EXPECT_LT(order("unlockWindowBackdrop"), order("UnlockWindow"));
  const Outcome closed = Run("tap UnlockWindow/close_bt\nwait 0.5");
  ASSERT_TRUE(closed.ok) << closed.message;
  EXPECT_EQ(engine.Find("unlockWindowBackdrop"), nullptr);
}

TEST_F(GunsSceneScriptTest, TheProgressTextShowsTheCompletionOfTheGunOnScreen) {
  Start();
  ASSERT_TRUE(Run("wait 1.2").ok);
  const auto& rows = core::Game().assembly.allUiPartyContainers[0];
  for (size_t i = 0; i < rows.size() / 2; ++i) rows[i]->curProgress = rows[i]->maxProgress;
  ASSERT_TRUE(Run("wait 0.6").ok);
  const float expected = 100.0f / float(rows.size()) * float(rows.size() / 2);
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%", expected);
  const Outcome r = Run(std::string("expect-text curProgress ") + text);
  EXPECT_TRUE(r.ok) << r.message;
}

}  // namespace
}  // namespace vk::app
