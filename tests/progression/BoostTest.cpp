/*
 * Tests the ad controller's speed boost, its time-travel offers and the shop items that sell them
 * for gems. The fixture gives the controller the interface objects it drives and a known income;
 * the tests then call its methods, step frames and read back the wallet, the shared boost seconds
 * and which objects are active. Video flows take two stages: a call starts the video, and the
 * reward follows on a frame after FinishShowing. Forcing ads ready or absent picks the branch
 * under test.
 */
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GetBoostWithGems.h"
#include "rewards/spin/LuckySpinController.h"
#include "services/AdsController.h"
#include "services/AdsFixture.h"

namespace vk::testing {
namespace {

using core::GameController;
using core::UiController;
using services::AdsController;

// The ad controller with the boost and time-travel objects a scene would give it.
class BoostTest : public AdsFixture {
 protected:
  // The base setup and Build come first because the objects below are parented to the canvas and
  // stored in fields of the ad controller.
  void SetUp() override {
    AdsFixture::SetUp();
    Build();
    auto make = [&](const char* name) {
      engine::GameObject* obj =
          engine.CreateObject(name, canvas->transform, engine::TransformKind::Rect);
      // Objects start hidden, so one found active later was shown by the code under test.
      obj->SetActive(false);
      return obj;
    };
    ads->speedBoost_window = make("speedBoost_window");
    ads->speedBoost_Button = make("speedBoost_Button");
    ads->sliderSpeed = make("sliderSpeed")->AddComponent<ui::Image>();
    ads->sliderSpeed->SetFillAmount(0.5f);
    ads->timeTravel_window = make("timeTrevel_window");
    ads->timeTravel_close_bt = make("timeTrevel_close_bt");
    ads->timeTravel_bt = make("timeTrevel_bt")->AddComponent<ui::Image>();
    ads->timeTravel_sec_text = make("timeTrevel_sec_text")->AddComponent<ui::Text>();
    ads->timeTravel_window_anim = make("timeTrevel_window_anim");
    ads->timeTravel_window_get = make("timeTrevel_window_get");
    ads->timeTravel_window_howMuch_get_text =
        make("timeTrevel_window_howMuch_get_text")->AddComponent<ui::Text>();
    core::Game().wallet.curMoney = 0;
    // The expected amounts rest on this income: 120 s pays 1200, written 1.20K, and 300 s pays
    // 3.00K.
    core::Game().wallet.curMoneyInSecond = 10;
    Frames(1);
  }
  static bool Shown(engine::GameObject* obj) { return obj->ActiveSelf(); }
};

TEST_F(BoostTest, ReservoirRunsWhileSecondsAreLeftThenStops) {
  // The flag is raised by hand while no boost seconds are left, so a single frame has to clear it.
  core::Game().economy.x2_speed = 1;
  Frames(1);
  EXPECT_EQ(core::Game().economy.x2_speed, 0);
  EXPECT_FLOAT_EQ(ads->sliderSpeed->fillAmount, 0.5f) << "the slider keeps its last fill";

  AdsController::State().curTimeX2Speed = 0.04f;
  // Three frames run boosted and the next two do not. Each boosted frame spends its own length and
  // nothing clamps the rest at zero, which is why the seconds end slightly negative.
  for (int x2 : {1, 1, 1, 0, 0}) {
    Frames(1);
    EXPECT_EQ(core::Game().economy.x2_speed, float(x2));
  }
  EXPECT_LT(AdsController::State().curTimeX2Speed, 0) << "it ends a fraction of a frame below zero";

  // Other features add without a cap; the slider shows full above the capacity.
  AdsController::State().curTimeX2Speed = 500;
  Frames(1);
  // 500 / 300 would be about 1.67. The fill is capped at 1 but the seconds are not: they lose a
  // single frame's worth.
  EXPECT_FLOAT_EQ(ads->sliderSpeed->fillAmount, 1.0f);
  EXPECT_NEAR(AdsController::State().curTimeX2Speed, 500 - kFrame, 1e-3);
}

TEST_F(BoostTest, TakeButtonsShowOnlyWhileAMinuteMoreFitsUnderTheCapacity) {
  struct Case {
    float left;
    bool shown;
  };
  // The capacity is 300 s and a boost adds 60. At 240 the sum is exactly 300 and the button is
  // still hidden, so the sum has to stay below the capacity: 239 + 60 = 299 passes. Opening the
  // window also refreshes the fill, 240 / 300 = 0.8, with no frame in between.
  for (const Case c : {Case{250, false}, Case{240, false}, Case{239, true}, Case{0, true}}) {
    AdsController::State().curTimeX2Speed = c.left;
    ads->OpenSpeedBoost_window();
    EXPECT_EQ(Shown(ads->speedBoost_Button), c.shown) << c.left;
    EXPECT_FLOAT_EQ(ads->sliderSpeed->fillAmount, c.left / 300) << c.left;
  }
}

TEST_F(BoostTest, GemButtonChargesFiveGemsOrOpensTheGemWindowAndChargesNothing) {
  core::Game().wallet.curGems = 4;
  ads->GetSpeedBoostWithGems();
  EXPECT_EQ(core::Game().wallet.curGems, 4);
  EXPECT_EQ(AdsController::State().curTimeX2Speed, 0);
  EXPECT_TRUE(Shown(ads->buymoreWindow));

  core::Game().wallet.curGems = 5;
  ads->GetSpeedBoostWithGems();
  EXPECT_EQ(core::Game().wallet.curGems, 0);
  // Exact equality holds because no frame has run since the purchase to spend any of the 60
  // seconds.
  EXPECT_EQ(AdsController::State().curTimeX2Speed, 60);
}

TEST_F(BoostTest, TutorialMovesOnFromTheGemButtonEvenWithoutGems) {
  engine::GameObject* hand =
      engine.CreateObject("tutorHand", canvas->transform, engine::TransformKind::Rect);
  core::Game().tutorial.tutorHand = hand->Rect();
  // Opening the window takes step 3 to 4, and pressing the gem button takes 4 to 7 although the
  // purchase is refused. If the step depended on paying, a player without gems would be held at
  // this button.
  core::Game().tutorial.curStepTutor = 3;
  ads->OpenSpeedBoost_window();
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 4);
  core::Game().wallet.curGems = 0;
  ads->GetSpeedBoostWithGems();
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 7);
  // Hidden here, then shown again by the entry of step 7, which points at the lucky spin.
  EXPECT_TRUE(hand->ActiveSelf());
  // The game state holds a plain pointer to the hand, so it is cleared before the object goes
  // away.
  core::Game().tutorial.tutorHand = nullptr;
}

TEST_F(BoostTest, VideoBoostAddsAMinuteWhenTheVideoIsWatched) {
  Ads::ForceReady();
  AdsController::State().curTimeX2Speed = 10;
  ads->GetSpeedBoost();
  ASSERT_TRUE(Ads::FinishShowing());
  Frames(2);
  // 10 + 60 = 70; the tolerance covers the boost time spent by the frames stepped here.
  EXPECT_NEAR(AdsController::State().curTimeX2Speed, 70, 0.1);

  Ads::ForceNone();
  ads->GetSpeedBoost();
  EXPECT_TRUE(Shown(ads->noInternet_window));
}

// The text is compared exactly, leading spaces included: none from the main button, two from a
// reward, one from a gem item. Rewards are cut to whole seconds, so 300.9 counts as 300 and
// becomes the video offer, and 120.7 pays 1.20K, not 1.21K. The gem item keeps its fraction:
// 3600.5 * 10 = 36005, shown as 36.01K.
TEST_F(BoostTest, ExactlyThreeHundredSecondsIsTheVideoOfferFromEveryOpener) {
  Ads::ForceReady();
  Frames(1);
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* text;
    bool video;
  };
  const Case cases[] = {
      {"main button", [&] { ads->OpenTimeTravel(300); },
       "<color=#fffff> 5 min </color> <sprite=1> 3.00K", true},
      {"reward", [&] { ads->OpenTimeTravelWithoutAds(300.9f); },
       "  <color=#fffff> 5 min </color> <sprite=1> 3.00K", true},
      {"gem item", [&] { ads->OpenTimeTravelWithDiamonds(300, 40); },
       " <color=#fffff> 5 min </color> <sprite=1> 3.00K", true},
      {"reward of 2 min", [&] { ads->OpenTimeTravelWithoutAds(120.7f); },
       "  <color=#fffff> 2 min </color> <sprite=1> 1.20K", false},
      // The offer says how long, as a duration, and the money at the income of the moment.
      {"reward of 1 h 30 min 5 s", [&] { ads->OpenTimeTravelWithoutAds(5405); },
       "  <color=#fffff> 1 h 30 min 5 s </color> <sprite=1> 54.05K", false},
      {"reward of 45 s", [&] { ads->OpenTimeTravelWithoutAds(45); },
       "  <color=#fffff> 45 s </color> <sprite=1> 450", false},
      {"gem item of 1 h", [&] { ads->OpenTimeTravelWithDiamonds(3600.5, 40); },
       " <color=#fffff> 1 h </color> <sprite=1> 36.01K", false},
  };
  for (const Case& c : cases) {
    c.open();
    EXPECT_TRUE(Shown(ads->timeTravel_window)) << c.name;
    EXPECT_TRUE(Shown(ads->blackScreen)) << c.name;
    EXPECT_EQ(ads->timeTravel_sec_text->text, c.text) << c.name;
    // The close button and the ad colour both go with the video offer, so one flag in the table
    // decides the two checks.
    EXPECT_EQ(Shown(ads->timeTravel_close_bt), c.video) << c.name;
    EXPECT_EQ(ads->timeTravel_bt->color,
              c.video ? ads->timeTravel_bt_ads : ads->timeTravel_bt_noads)
        << c.name;
  }
  // Reads what the last case of the table left behind, so that case has to stay last.
  EXPECT_DOUBLE_EQ(ads->tempSecTimeTravel, 3600.5) << "the gem item pays what it says, unrounded";
}

TEST_F(BoostTest, MainTimeTravelButtonWithoutAVideoShowsTheNoInternetWindow) {
  Ads::ForceNone();
  ads->OpenTimeTravel(300);
  EXPECT_FALSE(Shown(ads->timeTravel_window));
  EXPECT_TRUE(Shown(ads->noInternet_window));
}

TEST_F(BoostTest, TravelPaysBaseIncomeTimesSecondsWhateverThePrestigeOrBoost) {
  // Prestige and a running boost are set high so that either one leaking into the payment would
  // show: the result must remain 120 * 10 = 1200.
  core::Game().economy.curPrestigeLvl = 50;
  AdsController::State().curTimeX2Speed = 1000;
  ads->OpenTimeTravelWithoutAds(120);
  ads->GetTimeTravel(0);
  EXPECT_FALSE(Shown(ads->timeTravel_window));
  EXPECT_TRUE(Shown(ads->timeTravel_window_anim));
  // Three seconds are not quite enough; the animation gives way to the result within the two
  // frames after them.
  Seconds(3);
  EXPECT_FALSE(Shown(ads->timeTravel_window_get)) << "the result waits for more than 3 s";
  Frames(2);
  EXPECT_FALSE(Shown(ads->timeTravel_window_anim));
  EXPECT_TRUE(Shown(ads->timeTravel_window_get));
  EXPECT_EQ(ads->timeTravel_window_howMuch_get_text->text, "1.20K");
  // Taken after the wait, so money earned during those frames is not counted as part of the award.
  const double before = core::Game().wallet.curMoney;
  ads->GetAward();
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before, 1200);
  EXPECT_FALSE(Shown(ads->timeTravel_window_get));
  EXPECT_FALSE(Shown(ads->blackScreen));
}

TEST_F(BoostTest, VideoOfferTravelsOnlyAfterTheVideo) {
  Ads::ForceReady();
  Frames(1);
  ads->OpenTimeTravel(300);
  // The video disappears after the offer was opened, so readiness has to be checked again on the
  // press. The offer stays open and the second press below can still use it.
  Ads::ForceNone();
  ads->GetTimeTravel(0);
  EXPECT_TRUE(Shown(ads->timeTravel_window)) << "no video: nothing happens";
  EXPECT_FALSE(ads->animState);

  Ads::ForceReady();
  Frames(1);
  ads->GetTimeTravel(0);
  EXPECT_FALSE(ads->animState) << "not before the video's end";
  ASSERT_TRUE(Ads::FinishShowing());
  Frames(1);
  EXPECT_TRUE(ads->animState);
  EXPECT_FALSE(Shown(ads->timeTravel_window));
  EXPECT_TRUE(Shown(ads->timeTravel_window_anim));
}

// The gems run 20, 12, 2 through the first two sales. The travel at 3 gems is then refused with 2
// in hand, and goes through once the wallet is set to 3.
TEST_F(BoostTest, GemShopItemsChargeThenGiveByKind) {
  using progression::GetBoostWithGems;
  using progression::typeBoost;
  auto item = [&](typeBoost type, int cost, double value) {
    auto* boost = engine.CreateObject("item")->AddComponent<GetBoostWithGems>();
    boost->curType = type;
    boost->costGems = cost;
    boost->valueReward = value;
    return boost;
  };
  core::Game().wallet.curGems = 20;
  GetBoostWithGems* spins = item(typeBoost::spin, 8, 3.7);
  spins->Buy();
  EXPECT_EQ(core::Game().wallet.curGems, 20) << "no lucky spin to take them: nothing charged";

  engine.CreateObject("wheel")->AddComponent<rewards::LuckySpinController>();
  // Read after the wheel exists, so spins it may start with are not taken for bought ones.
  const int held = rewards::LuckySpinController::State().howSpin;
  spins->Buy();
  EXPECT_EQ(rewards::LuckySpinController::State().howSpin, held + 3) << "3.7 spins are 3";
  // The purchase must reach the saved preferences at once, not just the count in memory.
  EXPECT_EQ(prefs::Prefs::GetInt(rewards::LuckySpinController::kHowSpinKey, 0), held + 3);
  EXPECT_EQ(core::Game().wallet.curGems, 12);

  item(typeBoost::earn, 10, 50000)->Buy();
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 50000);
  EXPECT_EQ(core::Game().wallet.curGems, 2);

  item(typeBoost::timeTravel, 3, 3600)->Buy();
  EXPECT_EQ(core::Game().wallet.curGems, 2) << "too few gems: nothing charged";
  EXPECT_TRUE(Shown(ads->buymoreWindow));
  EXPECT_FALSE(Shown(ads->timeTravel_window));
  core::Game().wallet.curGems = 3;
  item(typeBoost::timeTravel, 3, 3600)->Buy();
  EXPECT_EQ(core::Game().wallet.curGems, 0);
  // The item opens the offer with its seconds filled in; the travel itself is not started by Buy.
  EXPECT_TRUE(Shown(ads->timeTravel_window));
  EXPECT_DOUBLE_EQ(ads->tempSecTimeTravel, 3600);
}

}  // namespace
}  // namespace vk::testing
