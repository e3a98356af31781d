#include <gtest/gtest.h>

#include <cmath>

#include "core/GameController.h"
#include "platform/sdk/Ads.h"
#include "rewards/RewardsFixture.h"
#include "rewards/spin/LuckySpinController.h"
#include "services/AdsController.h"

namespace vk::rewards {
namespace {

using services::AdsController;

class LuckySpinTest : public test::RewardsFixture {
 protected:
  LuckySpinController& Spin() { return *LuckySpinController::Instance(); }
  // Every sector of the wheel pays the prize of `angle`.
  void Rig(float angle) { Spin()._sectorsAngles.fill(angle); }
  float WheelAngle() { return Spin().spinGO->LocalEulerAngles().z; }
};

TEST_F(LuckySpinTest, AFreshInstallHoldsOneSpinAndTheButtonTurnsFreeAfterIt) {
  Begin();
  EXPECT_EQ(Play("wait 1\ntap luckySpin_bt\nwait 1\nexpect-text spin_bt_text 1 Spin\n"
                 "expect-text counterSpin_text 1"),
            "");
  EXPECT_FALSE(Shown("spin_diamonds_bt"));
  EXPECT_FALSE(Shown("AdIcon"));
  EXPECT_EQ(Play("tap spin_bt\nwait 1"), "");
  EXPECT_TRUE(Spin()._isStarted);
  EXPECT_FALSE(Shown("spin_bt"));
  EXPECT_EQ(LuckySpinController::State().howSpin, 0);
  EXPECT_EQ(Store().GetInt("howSpin", -1), 0);
  EXPECT_EQ(Store().GetInt("countTurned", -1), 1);
  EXPECT_EQ(Play("wait 3.5\ntap GetReward_bt\nwait 1\n"
                 "tap luckySpin_bt\nwait 1\nexpect-text spin_bt_text Free"),
            "");
  EXPECT_TRUE(Shown("spin_diamonds_bt"));
  EXPECT_TRUE(Shown("AdIcon"));
  EXPECT_FALSE(Shown("counterSpin_badge"));  // the opener's badge goes with the last spin
}

TEST_F(LuckySpinTest, ADoubledBoostPrizeAddsTwiceItsSecondsAndTheNextPrizeIsSingle) {
  Begin();
  Rig(90);  // 500 s of speed boost
  ASSERT_EQ(Play("ads ready\nwait 1\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 4.5"), "");
  EXPECT_TRUE(Shown("x2RewardPanel"));
  EXPECT_EQ(Play("expect-text howMuchlabel 500 sec 2x speed energy"), "");
  EXPECT_FLOAT_EQ(AdsController::State().curTimeX2Speed, 0);
  ASSERT_EQ(Play("tap GetRewardX2_bt\nwait 1"), "");
  EXPECT_TRUE(sdk::Ads::IsShowing());
  ASSERT_EQ(Play("ad watch"), "");
  EXPECT_NEAR(AdsController::State().curTimeX2Speed, 1000, 0.1);
  EXPECT_EQ(Play("expect-text luckySpin_youwin_Text 1000 sec"), "");
  EXPECT_EQ(LuckySpinController::State().kofReward, 1);

  // The next spin is bought with gems and pays single.
  const int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("tap CloseYouWinPanel_bt\ntap luckySpin_bt\nwait 1\ntap spin_diamonds_bt\n"
                 "wait 4.5"),
            "");
  EXPECT_EQ(core::Game().wallet.curGems, gems - 5);
  const float before = AdsController::State().curTimeX2Speed;
  ASSERT_EQ(Play("tap GetReward_bt"), "");
  EXPECT_NEAR(AdsController::State().curTimeX2Speed - before, 500, 0.1);
}

// The prize panel says what was won and takes it: nothing asks a second time, and a double tap
// on the take pays once. A doubled prize, taken after its video, says once what it came to.
TEST_F(LuckySpinTest, APlainPrizeIsAskedOnceAndADoubledOneSaidOnce) {
  Store().SetInt("howSpin", 2);
  Begin();
  Rig(150);  // 6 gems
  const int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("ads ready\nwait 1\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 4.5"), "");
  ASSERT_TRUE(Shown("x2RewardPanel"));
  ASSERT_EQ(Play("expect-text howMuchlabel 6"), "");
  ASSERT_EQ(Play("tap GetReward_bt\ntap GetReward_bt\nwait 1"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 6);
  EXPECT_FALSE(Shown("x2RewardPanel"));
  EXPECT_FALSE(Shown("luckySpin_youwin_Panel"));

  ASSERT_EQ(Play("tap luckySpin_bt\nwait 1\ntap spin_bt\nwait 4.5\ntap GetRewardX2_bt\nwait 1\n"
                 "ad watch\nwait 0.5"),
            "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 18);
  EXPECT_TRUE(Shown("luckySpin_youwin_Panel"));
  EXPECT_EQ(Play("expect-text luckySpin_youwin_Text 12"), "");
  ASSERT_EQ(Play("tap CloseYouWinPanel_bt\nwait 1"), "");
  EXPECT_FALSE(Shown("luckySpin_youwin_Panel"));
  EXPECT_FALSE(Shown("x2RewardPanel"));
}

TEST_F(LuckySpinTest, ADoubledSpinPrizeAddsTwoSpins) {
  Begin();
  Rig(180);
  ASSERT_EQ(Play("ads ready\nwait 1\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 4.5\n"
                 "tap GetRewardX2_bt\nwait 1\nad watch"),
            "");
  EXPECT_EQ(LuckySpinController::State().howSpin, 2);
  EXPECT_EQ(Play("expect-text luckySpin_youwin_Text 2 Spin"), "");
  // A later video that still carries the doubling's type pays no second prize.
  sdk::Ads::ForceReady();
  services::AdsController::Instance()->ShowVideoReward();
  ASSERT_EQ(Play("wait 0.5\nad watch"), "");
  EXPECT_EQ(LuckySpinController::State().howSpin, 2);
}

TEST_F(LuckySpinTest, AVideoTurnChangesNeitherCounter) {
  Store().SetInt("howSpin", 0);
  Store().SetInt("countTurned", 7);
  Begin();
  ASSERT_EQ(Play("ads ready\nwait 1\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 1"), "");
  EXPECT_TRUE(sdk::Ads::IsShowing());
  EXPECT_FALSE(Spin()._isStarted);
  ASSERT_EQ(Play("ad watch\nwait 1"), "");
  EXPECT_TRUE(Spin()._isStarted);
  EXPECT_EQ(LuckySpinController::State().howSpin, 0);
  EXPECT_EQ(LuckySpinController::State().countTurned, 7);
  EXPECT_EQ(Store().GetInt("countTurned", -1), 7);
}

TEST_F(LuckySpinTest, WithoutSpinsOrVideoTheTurnShowsTheNoInternetWindow) {
  Store().SetInt("howSpin", 0);
  Begin();
  ASSERT_EQ(Play("ads none\nwait 1\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 0.5"), "");
  EXPECT_TRUE(Shown("noInternet_window"));
  EXPECT_FALSE(Spin()._isStarted);
  core::Game().wallet.curGems = 4;
  ASSERT_EQ(Play("tap noInternet_window/close_bt"), "");
  EXPECT_FALSE(Shown("noInternet_window"));
  ASSERT_EQ(Play("tap spin_diamonds_bt\nwait 0.5"), "");
  EXPECT_TRUE(Shown("buymoreWindow"));
  EXPECT_EQ(core::Game().wallet.curGems, 4);
  EXPECT_FALSE(Spin()._isStarted);
}

TEST_F(LuckySpinTest, ADrawOf360RestsAtZeroAndGrantsA120SecondTimeTravel) {
  Begin();
  Rig(360);
  ASSERT_EQ(Play("wait 1\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 1.3"), "");
  EXPECT_GT(std::fabs(std::remainder(WheelAngle(), 360.0f)), 5);  // on its way round
  ASSERT_EQ(Play("wait 3.2"), "");
  EXPECT_NEAR(std::remainder(WheelAngle(), 360.0f), 0, 1e-3);
  EXPECT_FLOAT_EQ(Spin()._startAngle, 0);
  ASSERT_EQ(Play("tap GetReward_bt\nwait 0.5"), "");
  EXPECT_DOUBLE_EQ(TimeTravelOnOffer(), 120);
  // Taken without a video: the travel runs and pays 120 s of income.
  const double before = core::Game().wallet.curMoney;
  ASSERT_EQ(Play("tap timeTrevel_bt\nwait 3.5\ntap timeTrevelGet_bt"), "");
  EXPECT_NEAR(core::Game().wallet.curMoney - before, 120 * 10, 40.5);
}

// The second spin sector pays a spin back. Up to the 100th counted turn a draw of it is drawn
// again; after it, it stands only on one extra draw in 100 000, and is drawn again otherwise.
// The wheel is rigged from the seeded random source so that the first draw is that sector and
// the sector a redraw lands on tells whether the extra draw was taken.
TEST_F(LuckySpinTest, TheSecondSpinSectorIsDrawnAgainAroundTheHundredthTurn) {
  // A seed whose first draws give three different sectors, with or without an extra draw of 1.
  auto seedWhere = [](bool extraIsOne) {
    for (uint64_t seed = 1;; ++seed) {
      engine::Random a(seed), b(seed);
      const int first = a.Range(0, 12), redraw = a.Range(0, 12);
      b.Range(0, 12);
      const int extra = b.Range(0, 100000), late = b.Range(0, 12);
      if (first != redraw && first != late && redraw != late && (extra == 1) == extraIsOne)
        return seed;
    }
  };
  struct Case {
    int turnedBefore;  // this turn is counted as the next one
    bool extraIsOne;
    float rests;  // the sector the turn ends on
  };
  const Case cases[] = {
      {0, false, 150},   {99, false, 150},    // the 1st and the 100th: drawn again at once
      {100, false, 270}, {4999, false, 270},  // the 101st on: drawn again after the extra draw
      {100, true, 60},                        // ... unless the extra draw is exactly 1
  };
  for (const Case& c : cases) {
    Store().SetInt("countTurned", c.turnedBefore);
    Store().SetInt("howSpin", 1);
    Begin();
    ASSERT_EQ(Play("wait 1\ntap luckySpin_bt\nwait 1"), "");
    const uint64_t seed = seedWhere(c.extraIsOne);
    engine::Random probe(seed);
    const int first = probe.Range(0, 12), redraw = probe.Range(0, 12);
    engine::Random late(seed);
    late.Range(0, 12);
    late.Range(0, 100000);
    Spin()._sectorsAngles.fill(30);
    Spin()._sectorsAngles[size_t(first)] = 60;
    Spin()._sectorsAngles[size_t(redraw)] = 150;
    Spin()._sectorsAngles[size_t(late.Range(0, 12))] = 270;
    engine.random.Seed(seed);
    ASSERT_EQ(Play("tap spin_bt"), "");
    EXPECT_TRUE(Spin()._isStarted) << c.turnedBefore;
    EXPECT_EQ(LuckySpinController::State().countTurned, c.turnedBefore + 1);
    EXPECT_FLOAT_EQ(Spin()._finalAngle, -(c.rests + 1800)) << c.turnedBefore;
  }
}

TEST_F(LuckySpinTest, SpinsWonAndNotYetUsedOutliveTheRun) {
  Begin();
  ASSERT_EQ(Play("wait 1"), "");
  LuckySpinController::State().howSpin += 3;  // as a gem shop item or a calendar day adds them
  Leave();
  EXPECT_EQ(Store().GetInt("howSpin", -1), 4);
}

TEST_F(LuckySpinTest, ADoublingVideoClosedEarlyGivesTheOfferBack) {
  Begin();
  Rig(30);  // 3 gems
  ASSERT_EQ(Play("ads ready\nwait 1\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 4.5\n"
                 "tap GetRewardX2_bt\nwait 1\nad skip\nwait 0.2"),
            "");
  EXPECT_TRUE(Shown("x2RewardPanel"));
  const int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("tap GetReward_bt"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 3);
  EXPECT_FALSE(Shown("x2RewardPanel"));
}

TEST_F(LuckySpinTest, APrizeLeftOnOfferWaitsForTheWindowToOpenAgain) {
  Store().SetInt("howSpin", 2);
  Begin();
  Rig(150);  // 6 gems
  ASSERT_EQ(Play("wait 1\ntap luckySpin_bt\nwait 1\ntap spin_bt\nwait 4.5\n"
                 "tap window_main/CloseWindow_bt\nwait 1\ntap luckySpin_bt\nwait 1"),
            "");
  EXPECT_TRUE(Shown("x2RewardPanel"));
  EXPECT_FALSE(Shown("spin_bt"));  // no second turn over the first prize
  const int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("tap GetReward_bt\nwait 1\ntap luckySpin_bt\nwait 1"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 6);
  EXPECT_TRUE(Shown("spin_bt"));
  EXPECT_EQ(Play("expect-text spin_bt_text 1 Spin"), "");
}

TEST_F(LuckySpinTest, SpinsBoughtInTheGemShopArriveOnTheWheel) {
  Begin();
  const int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("wait 1\ntap store_bt\nwait 1\ntap storeItem_spin_1/buy_bt\nwait 0.5"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems - 8);
  EXPECT_EQ(LuckySpinController::State().howSpin, 2);
  EXPECT_EQ(Play("tap luckySpin_bt\nwait 1\nexpect-text spin_bt_text 2 Spin"), "");
}

}  // namespace
}  // namespace vk::rewards
