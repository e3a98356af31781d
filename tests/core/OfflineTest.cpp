#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "core/Offline.h"
#include "core/UiController.h"
#include "platform/culture/Culture.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/offline/OfflineEarnings.h"
#include "rewards/offline/OfflineWindow.h"
#include "services/AdsController.h"

namespace vk::core {
namespace {

using prefs::Prefs;
using rewards::BuildOfflineWindow;
using rewards::OfflineEarnings;
using services::AdsController;

// Length of the single frame that Build steps after waking the scene.
constexpr double kFrame = 1.0 / 60.0;

// The controller object of the main scene with the offline window, the ad controller's shared
// windows and a wall clock fixed at a whole second.
class OfflineTest : public ::testing::Test {
 protected:
  engine::Engine engine{3};
  // Null until Build fills them in; WindowScale and the tests dereference them without a check.
  engine::GameObject* canvas = nullptr;
  engine::GameObject* controller = nullptr;
  AdsController* ads = nullptr;
  OfflineEarnings* offline = nullptr;

  void SetUp() override {
    engine.MakeCurrent();
    Prefs::Bind(nullptr);
    StartNewGame();
    sdk::Haptics::ResetStatics();
    sdk::Ads::ResetStatics();
    sdk::AdsSettings settings;
    settings.rewardedAdUnitId = "rewarded";
    settings.interstitialAdUnitId = "interstitial";
    settings.latencySeconds = 0;
    sdk::Ads::Configure(settings);
    sdk::Ads::ForceNone();
    culture::SetCurrent(culture::Invariant());
    log::ClearRecent();
    engine.wallClock.SetFixed(culture::ToUnixMillis({2026, 12, 23, 10, 0, 0, 0}));
    core::Game().wallet.curMoneyInSecond = 10;
  }

  void TearDown() override {
    sdk::Ads::ResetStatics();
    culture::SetCurrent(culture::Invariant());
    StartNewGame();
  }

  // Wakes the components only when their fields are set, then steps one frame so that start-up
  // work is done before the test acts. BuildOfflineWindow fills in the texts, images and buttons
  // that the tests read through offline.
  void Build() {
    canvas = ui::CreateCanvas(engine, "Canvas");
    controller = engine.CreateObject("Controller");
    // Fields first, as a loaded scene sets them before anything wakes.
    controller->SetActive(false);
    ads = controller->AddComponent<AdsController>();
    ads->adsOverlayParent = canvas->transform;
    ads->noInternet_window = Hidden("noInternet_window");
    ads->blackScreen = Hidden("blackScreen");
    ads->buymoreWindow = Hidden("buymoreWindow");
    offline = controller->AddComponent<OfflineEarnings>();
    BuildOfflineWindow(canvas->transform, offline);
    controller->SetActive(true);
    engine.Step(kFrame);
  }

  // Starts the object inactive, so a later ActiveSelf() of true proves that the code under test
  // opened it.
  engine::GameObject* Hidden(const char* name) {
    engine::GameObject* obj = engine.CreateObject(name, canvas->transform);
    obj->SetActive(false);
    return obj;
  }

  // Leaves at the current wall-clock time and comes back `seconds` later.
  void AwayFor(double seconds) {
    engine.SendPause(true);
    engine.wallClock.Advance(seconds);
    engine.SendPause(false);
    engine.StepSeconds(0.3);
  }

  // The window is opened and closed by scale, so 0 means closed and 1 fully open.
  float WindowScale() const { return offline->offlineWindow->transform->LocalScale().x; }
  // The operations are called by name here; a player's taps on the window's buttons are in the
  // script tests of the real scene.
};

TEST_F(OfflineTest, TwoHoursAwayCountsUpToTheDefaultLimit) {
  Build();
  EXPECT_EQ(WindowScale(), 0) << "no close time saved yet";
  AwayFor(2 * 3600);

  ASSERT_TRUE(offline->RewardPending());
  EXPECT_EQ(WindowScale(), 1);
  EXPECT_EQ(offline->timeText->text, "You were away for\n<color=#3E5E69>02:00:00</color>");
  EXPECT_EQ(offline->maxOfflineTimeText->text, "Max offline time\n01:00:00");
  // An hour away pays one second of income per minute: 600 of the 36000 an hour played earns.
  EXPECT_EQ(offline->maxOfflineGearText->text, "1 h away: 600\n1.7% of live income");
  // 60 minutes of 10 a second at 10 %/10.
  EXPECT_FLOAT_EQ(offline->reward, 600);
  EXPECT_EQ(offline->howMuchEarnText->text, "You earned\n<color=#3E5E69>600</color>");
  EXPECT_EQ(offline->howMuchEarnTextInButton->text, "Get 3.00K");
  EXPECT_EQ(offline->howGetWithVideoText->text, "Get 1.20K");
  EXPECT_TRUE(offline->offlineWindowBg->IsEnabled());
  EXPECT_FLOAT_EQ(offline->offlineWindowBg->color.a, 0.8f);

  // The close button comes back 2.5 s after opening.
  EXPECT_FALSE(offline->offlineEarnCloseBt->ActiveSelf());
  engine.StepSeconds(2.0);
  EXPECT_FALSE(offline->offlineEarnCloseBt->ActiveSelf());
  engine.StepSeconds(0.3);
  EXPECT_TRUE(offline->offlineEarnCloseBt->ActiveSelf());

  // Another focus gain while it is open changes nothing.
  engine.wallClock.Advance(3600);
  engine.SendFocus(true);
  EXPECT_FLOAT_EQ(offline->reward, 600);
  EXPECT_EQ(offline->timeText->text, "You were away for\n<color=#3E5E69>02:00:00</color>");
}

// The limit is strict: exactly 10 s does not open the window. A clock set back gives a negative
// absence, which counts as none.
TEST_F(OfflineTest, OnlyMoreThanTenSecondsForwardOpensTheWindow) {
  struct Case {
    double away;
    bool opens;
  };
  const Case cases[] = {{10, false}, {10.5, true}, {-3600, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    // The cases share one fixture object, so statics and saved state are renewed by hand for each.
    TearDown();
    SetUp();
    Build();
    AwayFor(c.away);
    EXPECT_EQ(offline->RewardPending(), c.opens);
    EXPECT_EQ(WindowScale(), c.opens ? 1 : 0);
    // The engine outlives the case. An old controller left alive would receive the next case's
    // pause as well and act on the same statics.
    engine.DestroyImmediate(canvas);
    engine.DestroyImmediate(controller);
  }
}

// 11 s earn 10 * 11 / 60 = 1.83, shown as 1. The factor is applied before flooring: 1.83 * 5 =
// 9.17 shows as 9 and 1.83 * 2 = 3.67 as 3, where multiplying the shown 1 would give 5 and 2.
TEST_F(OfflineTest, ElevenSecondsShowsTheFlooredReward) {
  Build();
  AwayFor(11);
  EXPECT_NEAR(offline->reward, 10 * (11.0 / 60) * 10 / 10, 1e-4);
  EXPECT_EQ(offline->howMuchEarnText->text, "You earned\n<color=#3E5E69>1</color>");
  EXPECT_EQ(offline->howMuchEarnTextInButton->text, "Get 9");
  EXPECT_EQ(offline->howGetWithVideoText->text, "Get 3");
}

// The close time is written in one form whatever the device's culture, so a culture changed
// before the next start reads it all the same.
TEST_F(OfflineTest, SavePointWritesTheCloseTimeInTheInvariantForm) {
  culture::SetCurrent(*culture::Find("de-DE"));
  core::Game().economy.curPrestigeLvl = 3;
  core::Game().prestige.tempPrestige = 2;
  Build();
  engine.SendQuit();
  EXPECT_EQ(Prefs::GetString("timeWhenClose"), "2026-12-23T10:00:00");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("curPrestigeLvl", 0), 3);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("tempPrestige", 0), 2);

  // The player switched the device to US English meanwhile.
  culture::SetCurrent(*culture::Find("en-US"));
  engine.wallClock.Advance(2 * 3600);
  engine.SendPause(false);  // back from the background
  engine.StepSeconds(0.3);
  ASSERT_TRUE(offline->RewardPending());
  EXPECT_EQ(offline->timeText->text, "You were away for\n<color=#3E5E69>02:00:00</color>");
}

TEST_F(OfflineTest, UnreadableCloseTimeShowsNoWindowAndKeepsTheText) {
  // Garbage; a day that does not exist, in a culture's form and in the invariant one.
  const char* texts[] = {"not a date", "31.02.2026 10:00:00", "2026-02-31T10:00:00",
                         "2026-12-23 10:00:00x"};
  culture::SetCurrent(*culture::Find("en-US"));
  Build();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    log::ClearRecent();
    Prefs::SetString("timeWhenClose", text);
    engine.wallClock.Advance(3600);
    offline->CheckOfflineEarnedMoney();
    engine.StepSeconds(0.3);
    EXPECT_FALSE(offline->RewardPending());
    EXPECT_EQ(WindowScale(), 0);
    EXPECT_TRUE(log::RecentContains("unreadable close time"));
    EXPECT_EQ(Prefs::GetString("timeWhenClose"), text);
  }
}

// What older versions wrote in the device's own date form still reads after the device changed
// culture: the writing culture's reading first, else one that is no moment in the future.
TEST_F(OfflineTest, ACloseTimeWrittenInAnotherCulturesFormReadsAsThePastMomentItWas) {
  culture::SetCurrent(*culture::Find("en-US"));
  Build();
  struct Case {
    const char* text;
    double awaySeconds;  // from 2026-12-23 10:00:00 plus the hour advanced below
  };
  const Case cases[] = {
      // fr-FR's 22 December; read month-first it is no date at all.
      {"22/12/2026 10:00:00", 25 * 3600},
      // fr-FR's 1 December; month-first it is 12 January, further back: the later one counts.
      {"01/12/2026 10:00:00", (22 * 24 + 1) * 3600},
      // de-DE, which every culture reads alike.
      {"23.12.2026 09:30:00", 1.5 * 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int64_t now = engine.wallClock.NowLocalMillis() + 3600 * 1000;
    const auto read = core::ReadStoredTime(c.text, now);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->fromCultureText);
    EXPECT_DOUBLE_EQ(static_cast<double>(now - read->localMillis) / 1000, c.awaySeconds);
  }
  // Read only as a moment to come (13 January 2027; month-first it is no date): taken as now.
  const int64_t now = engine.wallClock.NowLocalMillis();
  EXPECT_EQ(core::ReadStoredTime("13/01/2027 10:00:00", now)->localMillis, now);
  // The invariant form in the future is the clock set back, and stays as it was.
  EXPECT_LT(*core::SecondsSinceClose("2027-01-13T10:00:00", now), 0);
}

TEST_F(OfflineTest, GemCollectNeedsFiveGems) {
  Build();
  AwayFor(2 * 3600);
  const double before = core::Game().wallet.curMoney;
  core::Game().wallet.curGems = 4;
  offline->GetOfllineRewardWithGems(OfflineEarnings::kGemFactor);
  EXPECT_TRUE(ads->buymoreWindow->ActiveSelf());
  EXPECT_TRUE(ads->blackScreen->ActiveSelf());
  EXPECT_EQ(core::Game().wallet.curMoney, before);
  EXPECT_EQ(core::Game().wallet.curGems, 4);
  EXPECT_TRUE(offline->RewardPending());
  EXPECT_EQ(WindowScale(), 1);

  core::Game().wallet.curGems = 7;
  offline->GetOfllineRewardWithGems(OfflineEarnings::kGemFactor);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before + 5 * 600);
  EXPECT_EQ(core::Game().wallet.curGems, 2);
  offline->GetOfllineRewardWithGems(OfflineEarnings::kGemFactor);
  EXPECT_EQ(core::Game().wallet.curGems, 2) << "nothing left to buy";
}

TEST_F(OfflineTest, PlainCollectPaysOnceAndCloses) {
  Build();
  AwayFor(2 * 3600);
  const double before = core::Game().wallet.curMoney;
  const int haptics = sdk::Haptics::LightCount();
  offline->GetOfllineReward(1);
  offline->GetOfllineReward(1);
  offline->GetOfllineReward(OfflineEarnings::kVideoFactor);  // a late video reward
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before + 600);
  EXPECT_EQ(sdk::Haptics::LightCount(), haptics + 1);
  EXPECT_FALSE(offline->offlineWindowBg->IsEnabled());
  engine.StepSeconds(0.3);
  EXPECT_EQ(WindowScale(), 0);

  // Closed again, so the next return opens it anew.
  AwayFor(60);
  EXPECT_TRUE(offline->RewardPending());
  EXPECT_FLOAT_EQ(offline->reward, 10);
}

TEST_F(OfflineTest, VideoCollectPaysTwiceWhenTheVideoEnds) {
  Build();
  AwayFor(2 * 3600);
  const double before = core::Game().wallet.curMoney;
  offline->GetRewardWithAds();
  EXPECT_TRUE(ads->noInternet_window->ActiveSelf());
  EXPECT_TRUE(ads->blackScreen->ActiveSelf());
  EXPECT_EQ(core::Game().wallet.curMoney, before);
  EXPECT_TRUE(offline->RewardPending());

  sdk::Ads::ForceReady();
  offline->GetRewardWithAds();
  EXPECT_EQ(AdsController::State().curAdsType, services::typeAdsReward::Offline_Reward);
  ASSERT_TRUE(sdk::Ads::IsShowing());
  engine.StepFrames(3);
  EXPECT_EQ(core::Game().wallet.curMoney, before) << "paid only when the video ends";
  EXPECT_EQ(WindowScale(), 1);
  ASSERT_TRUE(sdk::Ads::FinishShowing());
  engine.StepSeconds(0.3);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before + 2 * 600);
  EXPECT_EQ(WindowScale(), 0);
  // A second reward event for the same window pays nothing more.
  AdsController::State().rewarded.Invoke(services::typeAdsReward::Offline_Reward);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, before + 2 * 600);
}

TEST(OfflineRewardTest, CeilingGrowsWithTheHighestUnlockedGun) {
  Prefs::Bind(nullptr);
  StartNewGame();
  core::Game().wallet.curMoneyInSecond = 1e9f;
  EXPECT_FLOAT_EQ(HowMuchReward(3600), 100000000);
  Prefs::SetInt("Gun_1", 1);
  Prefs::SetInt("Gun_3", 1);
  EXPECT_FLOAT_EQ(HowMuchReward(3600), 300000000);
  Prefs::SetInt("Gun_7", 1);
  Prefs::SetInt("Gun_8", 1);
  EXPECT_FLOAT_EQ(HowMuchReward(3600), 700000000);
  core::Game().wallet.curMoneyInSecond = 10;
  EXPECT_FLOAT_EQ(HowMuchReward(120), 20);
  StartNewGame();
}

}  // namespace
}  // namespace vk::core
