/*
 * Seeds the store, starts the main scene and plays scripts of taps, waits and ad commands, then
 * checks what was paid, charged, shown and saved. Stored values have to be set before Start, which
 * loads them; a second Start in the same test stands for a restart on the same store. The base
 * income is 10 on each whole second, so exact money checks either span a known number of ticks or
 * count them from the engine's time. Culture and quality level outlive a scene, so the tests that
 * change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "MainSceneScriptFixture.h"
#include "app/AdsCommands.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/culture/Culture.h"
#include "platform/engine/Quality.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "util/ScrollRect_fix.h"

namespace vk::app {
namespace {

using core::GameController;
using core::UiController;
using services::AdsController;

// Prestige, the boosts and the gem shop, played with the pointer on the real main scene.
class ProgressionScriptTest : public test::MainSceneScriptFixture {
 protected:
  void SetUp() override {
    MainSceneScriptFixture::SetUp();
    RegisterAdsCommands();
  }
  // A failed assertion here leaves only this helper, not the test that called it, so the lines
  // after a failed script still run.
  void Play(const std::string& script) {
    const Outcome r = Run(script);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // An inactive object is not found, so this tells whether it is on screen. Windows that close by
  // shrinking to nothing are still found; for those the tests look at the scale.
  bool Shown(const char* name) { return engine.Find(name) != nullptr; }
  // Lists what is really in the store, so that keys no test thought of can be noticed too.
  std::set<std::string> Keys() {
    std::set<std::string> keys;
    for (const auto& e : Store().Entries()) keys.insert(e.key);
    return keys;
  }
  // The earning ticks fall on whole seconds of a scene loaded before the first frame.
  double Ticks(double from, double to) { return std::floor(to) - std::floor(from); }
};

TEST_F(ProgressionScriptTest, PrestigeWindowShowsBothMultipliersAndTheVideoDoublesThePoints) {
  Store().SetFloat("curPrestigeLvl", 12);
  Store().SetFloat("tempPrestige", 5);
  Store().SetInt("curGems", 7);
  // Two hours since the last daily reward, so the calendar does not pop up over the screen.
  Store().SetString("LastRewardDate", "12/23/2026 10:00:00");
  Store().SetInt("DaysCount", 3);
  // The player's settings and answers, which a reset leaves as they are.
  struct Setting {
    const char* key;
    int number;
    const char* text;  // a string key when set
  };
  // Many of these are set to 0, so the later check reads them with -1 as the default; otherwise a
  // lost key would look like a kept one.
  const Setting settings[] = {
      {"CurrentLanguage", 3, nullptr},  // Portuguese
      {"SettingsController_stateSound", 0, nullptr},
      {"SettingsController_stateMusick", 0, nullptr},
      {"SettingsController_stateVibro", 0, nullptr},
      {"QualityLevel", 1, nullptr},
      {"GlobalSecondX", 50, nullptr},
      {"NumberNotation", 2, nullptr},
      {"GPDR_AdsAllowed", 0, nullptr},
      {"GPDR_AnalyticsAllowed", 0, nullptr},
      {"GPDR_FirstLaunch", 0, nullptr},
      {"LastGeoCode", 0, "FR"},
      {"isShare", 1, nullptr},
      {"howPanelShowen", 2, nullptr},
      {"howPanelRateUsShowen", 1, nullptr},
  };
  for (const Setting& setting : settings) {
    if (setting.text)
      Store().SetString(setting.key, setting.text);
    else
      Store().SetInt(setting.key, setting.number);
  }
  // Progress of every kind, which starts over.
  const char* progress[] = {"Gun_0",
                            "curProgres0-1",
                            "countMoneyInSeconds0-1",
                            "isFocus0-1",
                            "Upgrade_partyUpgrade_-1_0",
                            "isUse_partyUpgrade_-1_0",
                            "UpgradeofflineCells",
                            "howSpin",
                            "countTurned",
                            "lvlShootingGallery",
                            "lvlObectSpawn",
                            "NeedAdsWatches_0",
                            "stateEventSentUpgradeFirstGun"};
  // The value does not matter, only that each key exists before the reset and is gone after it.
  for (const char* key : progress) Store().SetInt(key, 4);
  // Kept out of the list because it is a float, so it has its own check at the end.
  Store().SetFloat("lvl0-1", 40);
  Start();
  EXPECT_FALSE(Shown("prestige_bt")) << "hidden until the timer's first second";
  Play("wait 1.2\ntap prestige_bt\nwait 0.4");
  // Each point adds a hundredth. The 5 new points alone give 1.05x, together with the 12 already
  // held 1.17x, and doubled by a video 12 + 2 x 5 = 22, so 1.22x.
  Play("expect-text labelOnButton 1.05x");
  Play("expect-text prestigeBt_label : 1.17x");
  Play("expect-text prestigeWithAdsBt_label 1.22x");
  Play("expect-text prestigeMain_infoText 1.17x");

  Play("ads ready\nwait 0.1\ntap prestigeWithAds_bt\nad watch\nwait 0.4");
  // The video's doubling reaches the stored level: 12 + 2 x 5 = 22, with the waiting points used
  // up.
  EXPECT_FLOAT_EQ(core::Game().economy.curPrestigeLvl, 22);
  EXPECT_FLOAT_EQ(core::Game().prestige.tempPrestige, 0);
  EXPECT_EQ(core::Game().wallet.curGems, 7);
  // Back on the first gun, whose id is -1.
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, -1);
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 1);
  EXPECT_FALSE(Shown("prestige_bt"));
  EXPECT_EQ(engine.Find("prestigeMain_window")->transform->LocalScale().x, 0);

  // Only the kept keys survive, with what the game writes again straight away.
  EXPECT_FLOAT_EQ(Store().GetFloat("curPrestigeLvl"), 22);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_FLOAT_EQ(Store().GetFloat("tempPrestige", -1), 0);
  EXPECT_EQ(Store().GetInt("SecondPlay"), 1);
  EXPECT_EQ(Store().GetInt("DaysCount"), 3);
  EXPECT_EQ(Store().GetString("LastRewardDate"), "12/23/2026 10:00:00");
  EXPECT_EQ(Store().GetInt("curGems"), 7);
  // Built from the checked keys and then filled from the settings table, so a setting added there
  // is allowed to remain without a second list to edit.
  std::set<std::string> kept = {"curPrestigeLvl", "tempPrestige",   "SecondPlay",
                                "DaysCount",      "LastRewardDate", "curGems"};
  for (const Setting& setting : settings) {
    kept.insert(setting.key);
    if (setting.text)
      EXPECT_EQ(Store().GetString(setting.key), setting.text) << setting.key;
    else
      EXPECT_EQ(Store().GetInt(setting.key, -1), setting.number) << setting.key;
  }
  for (const char* key : progress) EXPECT_FALSE(Store().HasKey(key)) << key << " was kept";
  // The wallet saves at every tick, the category at the reset, the ad count after the video.
  const std::set<std::string> rewritten = {"curMoney",       "curMoneyInSecond", "curGear",
                                           "maxTimeOffline", "cellProduction",   "IdCurGunSelect",
                                           "LastCategoryId", "HowMuchAdsShowen", "PrestigeTime"};
  // Works from what is left rather than from what was deleted. A key in neither list fails here,
  // so a newly saved value must be placed in one of them or be cleared by the reset.
  for (const std::string& key : Keys())
    EXPECT_TRUE(kept.count(key) || rewritten.count(key)) << key << " survived the reset";
  EXPECT_FALSE(Store().HasKey("lvl0-1"));
  // The start money is 1000; the margin leaves room for the ticks paid since the reset.
  EXPECT_LT(core::Game().wallet.curMoney, 1200) << "the money starts over";
}

TEST_F(ProgressionScriptTest, PrestigeMultipliersReadWithAPointInACommaCulture) {
  // German writes decimals with a comma, so text formatted by the current culture would show
  // 1,22x.
  culture::SetCurrent(*culture::Find("de-DE"));
  Store().SetFloat("curPrestigeLvl", 12);
  Store().SetFloat("tempPrestige", 5);
  Start();
  Play("wait 1.2\ntap prestige_bt\nwait 0.4");
  for (const char* name :
       {"prestigeMain_infoText", "prestigeBt_label", "prestigeWithAdsBt_label", "labelOnButton"}) {
    const std::string text = engine.Find(name)->GetComponent<ui::Text>()->PlainText();
    EXPECT_EQ(text.find(','), std::string::npos) << name << ": " << text;
  }
  Play("expect-text prestigeWithAdsBt_label 1.22x");
  // The culture is shared by the whole process; left as German it would change how later tests
  // read numbers.
  culture::SetCurrent(culture::Invariant());
}

TEST_F(ProgressionScriptTest, PrestigeNowAsksFirstAndCancelChangesNothing) {
  Store().SetFloat("tempPrestige", 3);
  Start();
  Play("wait 1.2\ntap prestige_bt\nwait 0.4\ntap prestigeNow_bt\nwait 0.4");
  EXPECT_TRUE(Shown("prestigeWarning_window"));
  // Cancelling must also take the dark backdrop away, or it would stay over the game with no
  // window in front.
  Play("tap prestigeCancel_bt\nwait 0.4");
  EXPECT_FALSE(Shown("prestigeWarning_window"));
  EXPECT_FALSE(Shown("blackScreenForWindow"));
  EXPECT_FLOAT_EQ(core::Game().prestige.tempPrestige, 3);

  Play("tap prestige_bt\nwait 0.4\ntap prestigeNow_bt\nwait 0.4\ntap prestigeConfirm_bt\nwait 0.2");
  // Without a video the 3 points count once, so the level goes from 0 to 3.
  EXPECT_FLOAT_EQ(core::Game().economy.curPrestigeLvl, 3);
  EXPECT_TRUE(Shown("LoaderPanelGO")) << "the reset is covered while the game starts over";
  // Long enough for the loading cover to go away, so the tick measured next is paid by the
  // restarted game.
  Play("wait 5.2");
  EXPECT_FALSE(Shown("LoaderPanelGO"));
  // The earning tick now pays the lasting multiplier.
  const double before = core::Game().wallet.curMoney;
  Play("wait 1");
  // The f matters: the game multiplies by a float, and 10 x 1.03 in double differs from it by more
  // than this comparison allows.
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before, 10 * 1.03f);
}

TEST_F(ProgressionScriptTest, PrestigeWithoutAVideoShowsTheNoInternetWindowAndResetsNothing) {
  Store().SetFloat("tempPrestige", 2);
  Start();
  // With no video to show, the tap must lead to the message, not to a free prestige.
  Play("ads none\nwait 1.2\ntap prestige_bt\nwait 0.4\ntap prestigeWithAds_bt\nwait 0.2");
  EXPECT_TRUE(Shown("noInternet_window"));
  EXPECT_FLOAT_EQ(core::Game().economy.curPrestigeLvl, 0);
  EXPECT_FLOAT_EQ(core::Game().prestige.tempPrestige, 2);
  // The message brought the backdrop forward; the next window still opens in front of it.
  Play("tap noInternet_window/close_bt\nwait 0.2\ntap prestigeClose_bt\nwait 0.4");
  Play("tap prestige_bt\nwait 0.4\ntap prestigeNow_bt\nwait 0.2");
  EXPECT_TRUE(Shown("prestigeWarning_window"));
  // The time-travel button needs a video as well and has to end at the same message.
  Play("tap prestigeCancel_bt\nwait 0.2\ntap timeTrevelOpen_bt\nwait 0.2");
  EXPECT_TRUE(Shown("noInternet_window"));
  Play(
      "tap noInternet_window/close_bt\nwait 0.2\ntap speedBoost_bt\nwait 0.4\ntap "
      "speedBoostClose_bt\nwait 0.4");
  EXPECT_EQ(engine.Find("speedBoost_window")->transform->LocalScale().x, 0);
}

TEST_F(ProgressionScriptTest, TimerSecondsLiveInTheStoreAndAMinuteEarnsAPoint) {
  Store().SetFloat("PrestigeTime", 50);
  Start();
  // 5.1 seconds take in five whole-second steps, from 50 to 55, and the extra tenth keeps the
  // check away from the edge of a step.
  Play("wait 5.1");
  EXPECT_FLOAT_EQ(Store().GetFloat("PrestigeTime"), 55);
  Start();  // a restart keeps the seconds
  // Five more seconds bring the restored 55 to 60: the minute becomes one point and the count goes
  // back to 0.
  Play("wait 5.1");
  EXPECT_FLOAT_EQ(core::Game().prestige.tempPrestige, 1);
  EXPECT_FLOAT_EQ(Store().GetFloat("PrestigeTime"), 0);
  // The point is stored with the timer it restarted, not at the next pause.
  EXPECT_FLOAT_EQ(Store().GetFloat("tempPrestige"), 1);
  Play("expect-text labelOnButton 1.01x");
  EXPECT_TRUE(Shown("prestige_bt"));
}

TEST_F(ProgressionScriptTest, SpeedBoostTakeButtonsFollowTheTimeLeft) {
  Start();
  Play("wait 1.2");
  // Set after Start, straight in the live state, so the test need not collect boosts to get this
  // much time left.
  AdsController::State().curTimeX2Speed = 250;
  Play("tap speedBoost_bt\nwait 0.4");
  EXPECT_TRUE(Shown("speedBoost_window"));
  EXPECT_FALSE(Shown("speedBoostGems_bt"));
  Play("tap speedBoostClose_bt\nwait 0.6");
  // With 250 seconds left the gem button is hidden and with 239 it is back, so the limit lies
  // between the two.
  AdsController::State().curTimeX2Speed = 239;
  Play("tap speedBoost_bt\nwait 0.4");
  EXPECT_TRUE(Shown("speedBoostGems_bt"));
  EXPECT_TRUE(Shown("speedBoostVideo_bt"));
}

TEST_F(ProgressionScriptTest, SpeedBoostForGemsChargesFiveOrOpensTheGemShopWindow) {
  // One gem short of the price of 5.
  Store().SetInt("curGems", 4);
  Start();
  Play("wait 1.2\ntap speedBoost_bt\nwait 0.4\ntap speedBoostGems_bt\nwait 0.2");
  EXPECT_TRUE(Shown("buymoreWindow"));
  EXPECT_EQ(core::Game().wallet.curGems, 4);
  EXPECT_LE(AdsController::State().curTimeX2Speed, 0);

  Play("tap buymoreWindow/close_bt\nwait 0.5");
  EXPECT_FALSE(Shown("buymoreWindow"));
  // An anchored height of 0 is the shop fully open; -2000 is its closed place below the screen.
  EXPECT_FLOAT_EQ(core::Game().ui->storePanelMain->anchoredPosition.y, 0)
      << "the not-enough-gems window leads to the gem shop";
  EXPECT_FLOAT_EQ(core::Game().ui->storePanelSR->VerticalNormalizedPosition(), 1);

  // 4 + 1 = 5 pays for the boost exactly and leaves 0.
  GameController::AddGems(1);
  Play("tap storeClose_bt\nwait 0.5\ntap speedBoostGems_bt\nwait 0.6");
  EXPECT_EQ(core::Game().wallet.curGems, 0);
  // Compared with 59 rather than a full minute, because the boost already runs down during the
  // wait.
  EXPECT_GT(AdsController::State().curTimeX2Speed, 59);
  EXPECT_EQ(engine.Find("speedBoost_window")->transform->LocalScale().x, 0);
  const double before = core::Game().wallet.curMoney;
  Play("wait 1");
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before, 20) << "a running boost pays double";
}

TEST_F(ProgressionScriptTest, TimeTravelPaysBaseIncomeWhateverThePrestigeOrABoost) {
  Store().SetFloat("curPrestigeLvl", 50);
  Start();
  Play("wait 1.2");
  AdsController::State().curTimeX2Speed = 1000;
  // What the lucky spin hands out: two minutes, taken without a video.
  AdsController::Instance()->OpenTimeTravelWithoutAds(120);
  EXPECT_FALSE(Shown("timeTrevel_close_bt")) << "a gift can only be taken";
  Play("tap timeTrevel_bt\nwait 3.2");
  EXPECT_TRUE(Shown("timeTrevel_window_get"));
  // 120 seconds at the base 10 each are 1200, shown as 1.20K. The prestige level of 50 and the
  // running boost leave this sum alone.
  Play("expect-text timeTrevel_window_howMuch_get_text 1.20K");
  const double before = core::Game().wallet.curMoney;
  const double from = engine.TimeSeconds();
  Play("tap timeTrevelGet_bt");
  const double ticks = Ticks(from, engine.TimeSeconds());
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before, 1200 + ticks * 10 * 2.5f);
  EXPECT_FALSE(Shown("timeTrevel_window_get"));
  EXPECT_FALSE(Shown("blackScreenForWindow"));
}

TEST_F(ProgressionScriptTest, ATimeTravelCollectedWithADoubleTapPaysOnce) {
  Store().SetInt("curGems", 40);
  Start();
  Play("wait 1.2\ntap store_bt\nwait 0.5\ntap storeTimeTrevel_bt\nwait 0.1");
  // The purchase costs 30 of the 40 gems. The travel's animation has to end before there is a
  // result to collect, hence the long wait.
  Play("tap storeItem_timeTrevel_3600/buy_bt\nwait 0.5\ntap timeTrevel_bt\nwait 3.2");
  const double before = core::Game().wallet.curMoney;
  // The time is noted next to the money, so the ticks that fall during the taps can be added to
  // the expected sum instead of being allowed for with a margin.
  const double from = engine.TimeSeconds();
  // The second press lands where the button was, on the frame after the first.
  Play("tap timeTrevelGet_bt\npointer-down\npointer-up\nwait 0.5");
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before,
                   36000 + Ticks(from, engine.TimeSeconds()) * 10);
  // 40 - 30 = 10: the second press charged nothing either.
  EXPECT_EQ(core::Game().wallet.curGems, 10);
  EXPECT_FALSE(Store().HasKey("timeTrevelOwed"));
}

TEST_F(ProgressionScriptTest, ThreeHundredSecondsNeedAVideoFromAnyOpener) {
  Start();
  Play("ads ready\nwait 1.2\ntap timeTrevelOpen_bt\nwait 0.2");
  EXPECT_TRUE(Shown("timeTrevel_close_bt"));
  Play("tap timeTrevel_bt\nad skip\nwait 0.2");
  EXPECT_TRUE(Shown("timeTrevel_window")) << "a skipped video travels nowhere";
  // Had the skipped video left this set, the offer would look busy although no travel is under
  // way.
  EXPECT_FALSE(AdsController::Instance()->animState);
  Play("tap timeTrevel_close_bt\nwait 0.2");
  EXPECT_FALSE(Shown("timeTrevel_window"));

  AdsController::Instance()->OpenTimeTravelWithoutAds(300);
  EXPECT_TRUE(Shown("timeTrevel_close_bt")) << "300 s from a reward is the video offer too";
  // The same window again, but with the video watched to its end the travel begins and the offer
  // gives way to the animation.
  Play("wait 0.2\ntap timeTrevel_bt\nad watch\nwait 0.2");
  EXPECT_TRUE(Shown("timeTrevel_window_anim"));
  EXPECT_FALSE(Shown("timeTrevel_window"));
}

// The result opens when the travel's animation ends, in the middle of a frame: its title and
// its button read in the player's language from that very frame, never as their keys.
TEST_F(ProgressionScriptTest, TheTimeTravelResultNeverShowsItsKeys) {
  Store().SetInt("curGems", 40);
  Start();
  Play(
      "wait 1.2\ntap store_bt\nwait 0.5\ntap storeTimeTrevel_bt\nwait 0.1\n"
      "tap storeItem_timeTrevel_3600/buy_bt\nwait 0.5\ntap timeTrevel_bt");
  int frames = 0;
  // Goes on in steps of about one frame to stop right where the result opens. The limit of 600
  // steps, about ten seconds, makes a window that never opens fail the assertion below instead of
  // looping forever.
  while (!Shown("timeTrevel_window_get") && frames < 600) {
    Play("wait 0.0166");
    ++frames;
  }
  ASSERT_TRUE(Shown("timeTrevel_window_get"));
  // No wait may come between the loop and these checks: one more frame could replace a key with
  // its text and hide that it was on screen.
  Play(
      "expect-text timeTrevel_window_get/title Time Travel\n"
      "expect-text timeTrevelGet_bt/text Collect");
}

TEST_F(ProgressionScriptTest, AGemShopTimeTravelIsPaidAfterTheTravelWithoutAVideo) {
  Store().SetInt("curGems", 40);
  Start();
  Play("wait 1.2\ntap store_bt\nwait 0.5");
  EXPECT_FLOAT_EQ(core::Game().ui->storePanelMain->anchoredPosition.y, 0);
  Play("tap storeTimeTrevel_bt\nwait 0.1");
  // The button scrolls the open list from its top, 1, to 0.6, where the time travels are.
  EXPECT_NEAR(core::Game().ui->storePanelSR->VerticalNormalizedPosition(), 0.6f, 1e-4);
  Play("tap storeItem_timeTrevel_3600/buy_bt\nwait 0.5");
  EXPECT_EQ(core::Game().wallet.curGems, 10);
  // Buying closes the shop, so the travel window is not left behind it.
  EXPECT_FLOAT_EQ(core::Game().ui->storePanelMain->anchoredPosition.y, -2000);
  EXPECT_TRUE(Shown("timeTrevel_window"));
  EXPECT_FALSE(Shown("timeTrevel_close_bt"));
  // 3600 seconds read as one hour, and at 10 a second they are worth 36000. Both texts are looked
  // for in the same label.
  Play("expect-text timeTrevel_sec_text 1 h\nexpect-text timeTrevel_sec_text 36.00K");
  Play("tap timeTrevel_bt\nwait 3.2");
  // Read when the animation has ended but before the button is pressed, so the reward cannot have
  // been paid earlier without the check failing.
  const double before = core::Game().wallet.curMoney;
  const double from = engine.TimeSeconds();
  Play("tap timeTrevelGet_bt");
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before,
                   36000 + Ticks(from, engine.TimeSeconds()) * 10);

  // The first purchase left 10 gems, so the same item is now out of reach.
  Play("tap store_bt\nwait 0.5\ntap storeItem_timeTrevel_3600/buy_bt\nwait 0.2");
  EXPECT_TRUE(Shown("buymoreWindow")) << "10 gems do not buy a 30-gem item";
  EXPECT_EQ(core::Game().wallet.curGems, 10);
}

TEST_F(ProgressionScriptTest, TheShopSlidesInFromBelowEachTimeAndTheTimeTravelJumpOnlyScrolls) {
  Start();
  Play("wait 1.2\ntap store_bt\nwait 0.5");
  UiController* ui = core::Game().ui;
  EXPECT_FLOAT_EQ(ui->storePanelMain->anchoredPosition.y, 0);
  // The shop covers its own opener; what opens it again over itself is the not-enough-gems
  // window of an item the 30 gems do not buy.
  Play("tap storeItem_timeTrevel_14400/buy_bt\nwait 0.4\ntap buymoreWindow/close_bt");
  // Checked without a wait after the tap, while the slide has barely begun. A shop that had merely
  // stayed open would still be at 0.
  EXPECT_LT(ui->storePanelMain->anchoredPosition.y, -1000) << "opening again starts from below";
  Play("wait 0.5\ntap storeClose_bt\nwait 0.5");
  EXPECT_FLOAT_EQ(ui->storePanelMain->anchoredPosition.y, -2000);
  // Only a button inside the open shop jumps; once closed, the jump leaves the body below.
  ui->OpenStoreTimeTravel();
  // The list moves even though the shop is closed; the check after the wait shows that its body
  // did not follow.
  EXPECT_NEAR(ui->storePanelSR->VerticalNormalizedPosition(), 0.6f, 1e-4);
  Play("wait 0.5");
  EXPECT_FLOAT_EQ(ui->storePanelMain->anchoredPosition.y, -2000);

  // From the time-travel offer, the shop opens at its first time travel.
  Play("ads ready\nwait 0.2\ntap timeTrevelOpen_bt\nwait 0.2\ntap timeTrevel_shop_bt\nwait 0.5");
  EXPECT_FALSE(Shown("timeTrevel_window"));
  // The view's own space has its origin at the view's foot.
  const float centre =
      ui->storePanelSR->transform->InverseTransformPoint(ui->_tartgetRect->Position()).y;
  // Half the item's height on either side of its centre gives its lower and upper edge, which must
  // lie between 0 and the height of the view.
  const float half = ui->_tartgetRect->Size().y / 2;
  EXPECT_GT(ui->contentPanel->anchoredPosition.y, 0) << "the list scrolled";
  EXPECT_GE(centre - half, 0) << "the item is in view";
  EXPECT_LE(centre + half, ui->storePanelSR->gameObject->Rect()->Size().y);
}

TEST_F(ProgressionScriptTest, TheQualitySwitchInTheSettingsIsKeptBetweenRuns) {
  Start();
  Play("wait 1.2\ntap settings_bt\nwait 0.6\nexpect-text curLevelSettings 4");
  // The label counts from 1 and the level from 0: two steps down take the label from 4 to 2, which
  // is level 1.
  Play(
      "tap quality_down_bt\nwait 0.1\ntap quality_down_bt\nwait 0.1\nexpect-text curLevelSettings "
      "2");
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  EXPECT_FALSE(engine::QualitySettings::Current().supersampling);
  // The new start has to show the lowered level again, taken from the store.
  Start();
  Play("wait 0.1\ntap settings_bt\nwait 0.6\nexpect-text curLevelSettings 2");
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  Play("tap quality_up_bt\nwait 0.1");
  // One step up from level 1 is written to the store at once, with no pause or exit in between.
  EXPECT_EQ(Store().GetInt("QualityLevel"), 2);
  // The level belongs to the process, not to the scene, so it would otherwise carry over into the
  // tests that follow.
  engine::QualitySettings::ResetStatics();
}

}  // namespace
}  // namespace vk::app
