/*
 * Drives the ad controller and the upgrade slots that depend on it, then checks what an ad pays,
 * counts, logs and saves. Some tests call the controller's callbacks directly; others ask for an
 * ad, end it with FinishShowing or SkipShowing, and step frames so the result can arrive. The type
 * held in AdsController::State().curAdsType decides which reward a finished video pays. Saved
 * counts, forced ad results and the language are set before Build when the controller has to start
 * with them.
 */
#include <functional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "guns/EffectTemplates.h"
#include "guns/UiPartyContainer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vk::testing {

using services::AdsController;

// The rows share one controller, so the view counters grow from row to row while gems and tap
// value are reset. The guarded checks after c.check() catch a type that also pays the reward of
// another type.
TEST_F(AdsFixture, EveryWorkingTypePaysItsOwnRewardThenRunsTheCommonSteps) {
  Build();
  guns::UiUpgradeContainer* slot = TapSlot();
  int offlineRewards = 0;
  // The handler filters by type, so an announcement for any other reward leaves the count at zero.
  AdsController::State().rewarded.Add(
      [&](Type type) { offlineRewards += type == Type::Offline_Reward; });
  int callbackRuns = 0;

  struct Case {
    Type type;
    std::function<void()> before;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {Type::Offline_Reward, [] {}, [&] { EXPECT_EQ(offlineRewards, 1); }},
      {Type::Upgrade_Ammo, [&] { slot->lvlUpgrade = 2; },
       [&] {
         // The reward doubles the 100 set before the row to 200. It also puts the slot's level
         // from 2 back to 0 and saves it; the default of -1 tells a saved 0 from a key that was
         // never written.
         EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, 200);
         EXPECT_EQ(slot->lvlUpgrade, 0);
         EXPECT_EQ(prefs::Prefs::GetInt(slot->LvlKey(), -1), 0);
       }},
      {Type::Upgrade_Party, [] {}, [] {}},
      {Type::Upgrade_Anny, [] {}, [] {}},
      {Type::FiveDiamonds, [] {}, [] { EXPECT_EQ(core::Game().wallet.curGems, 5); }},
      {Type::Callback, [&] { AdsController::State()._showVideoCallback = [&] { ++callbackRuns; }; },
       [&] {
         EXPECT_EQ(callbackRuns, 1);
         // The callback has to be emptied after it runs. The extra call after the loop relies on
         // this to leave callbackRuns at 1.
         EXPECT_FALSE(AdsController::State()._showVideoCallback);
       }},
  };
  int views = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    offlineRewards = 0;
    core::Game().economy.cellProduction = 100;
    core::Game().wallet.curGems = 0;
    // Money is read rather than reset, because no row is allowed to change it.
    const double money = core::Game().wallet.curMoney;
    c.before();
    // Passing true mutes the music, as the next assertion confirms. Only then does the default
    // volume further down prove that the callback restored the sound.
    sound->SetVolume(true);
    ASSERT_FLOAT_EQ(MusicVolume(), 0);
    AdsController::State().curAdsType = c.type;
    ads->RewardedVideoCallback();
    c.check();
    if (c.type != Type::Offline_Reward) {
      EXPECT_EQ(offlineRewards, 0);
    }
    if (c.type != Type::Upgrade_Ammo) {
      EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, 100);
    }
    if (c.type != Type::FiveDiamonds) {
      EXPECT_EQ(core::Game().wallet.curGems, 0);
    }
    EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, money);
    ++views;
    EXPECT_FLOAT_EQ(MusicVolume(), device::SoundController::defaultVolume);
    // The attribution log, the count in memory, the saved count and the app event log must move
    // together: after the third row all four are 3.
    EXPECT_EQ(EventsWith("Ads", "Ads", "RewardedVideo"), views);
    EXPECT_EQ(AdsController::State().HowMuchAdsShowen, views);
    EXPECT_EQ(prefs::Prefs::GetInt(AdsController::kHowMuchAdsShowenKey), views);
    EXPECT_EQ(AppEventsWith("ViewedAds", "fb_description", "RewardedVideo"), views);
  }
  AdsController::State().curAdsType = Type::Callback;
  ads->RewardedVideoCallback();
  EXPECT_EQ(callbackRuns, 1) << "one stored callback runs once";
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, views + 1) << "the common steps still run";
}

TEST_F(AdsFixture, ViewsAreNotLoggedAsAppEventsBeforeThatLayerIsUp) {
  Build();
  // Resetting after Build takes down the app event layer the controller had started. The two
  // callbacks must still count two views and reach the attribution log.
  sdk::AppEvents::ResetStatics();
  ads->RewardedVideoCallback();
  ads->ShownInterstitialCallback();
  EXPECT_EQ(sdk::AppEvents::Count("ViewedAds"), 0);
  EXPECT_EQ(EventsWith("Ads", "Ads", "RewardedVideo"), 1);
  EXPECT_EQ(EventsWith("Ads", "Ads", "Interstitial"), 1);
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 2);
}

TEST_F(AdsFixture, MilestonesAtTenAndTwentyFiveAreSentOnceAndSurviveARestart) {
  // The saved count has to exist before Build, which reads it. One rewarded video makes 8 into 9,
  // still below the milestone, and the interstitial makes it 10, so both kinds of ad share one
  // counter.
  prefs::Prefs::SetInt(AdsController::kHowMuchAdsShowenKey, 8);
  Build();
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 8);
  ads->RewardedVideoCallback();
  EXPECT_EQ(sdk::Attribution::Count("Ads10"), 0);
  ads->ShownInterstitialCallback();  // the 10th view
  EXPECT_EQ(EventsWith("Ads10", "Ads10", "10"), 1);
  // Ten views plus these 14 give 24, the last count before the second milestone. The single call
  // that follows makes 25.
  for (int i = 0; i < 14; ++i) ads->RewardedVideoCallback();
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 24);
  EXPECT_EQ(sdk::Attribution::Count("Ads25"), 0);
  ads->RewardedVideoCallback();
  EXPECT_EQ(EventsWith("Ads25", "Ads25", "25"), 1);
  ASSERT_EQ(AppEventsWith("fb_mobile_achievement_unlocked", "viewed ads", "Ads25"), 1);
  // AppEventsWith compares names and parameters but not the event's value, so the value is checked
  // here. Since the loop visits each achievement event, it also shows that the tenth view sent
  // none with a value of 10.
  for (const auto& e : sdk::AppEvents::Recorded())
    if (e.name == "fb_mobile_achievement_unlocked") {
      EXPECT_EQ(e.value, 25.0);
    }
  for (const auto& e : sdk::AppEvents::Recorded())
    if (e.name == "ViewedAds") {
      EXPECT_FALSE(e.value.has_value());
    }
  // The 26th view shows that a milestone fires on reaching its exact count, not on each view above
  // it.
  ads->RewardedVideoCallback();
  EXPECT_EQ(sdk::Attribution::Count("Ads10"), 1);
  EXPECT_EQ(sdk::Attribution::Count("Ads25"), 1);
  EXPECT_EQ(prefs::Prefs::GetInt(AdsController::kHowMuchAdsShowenKey), 26);

  // A new run reads the stored count, so no milestone comes again.
  engine.Destroy(ads->gameObject);
  Frames(1);
  core::StartNewGame();
  // Clears the events of the first run but leaves the prefs alone, so the rebuilt controller
  // starts from 26. The next view is the 27th and sends one plain Ads event and no milestone.
  sdk::Attribution::ResetStatics();
  Build();
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 26);
  ads->RewardedVideoCallback();
  EXPECT_EQ(sdk::Attribution::Count("Ads25"), 0);
  EXPECT_EQ(sdk::Attribution::Count("Ads"), 1);
}

TEST_F(AdsFixture, AWatchedVideoPaysOnceAndASkippedOneGrantsNothing) {
  Build();
  // Nothing is loaded straight after Build; with zero latency one frame is enough to make a video
  // ready.
  Frames(1);
  ASSERT_TRUE(ads->CanWatchVideo());
  ads->GetDiamondsAds();
  EXPECT_TRUE(Ads::IsShowing());
  EXPECT_FLOAT_EQ(MusicVolume(), 0) << "muted while the video plays";
  ASSERT_TRUE(Ads::FinishShowing());
  Frames(1);
  EXPECT_EQ(core::Game().wallet.curGems, 5);
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 1);
  EXPECT_FLOAT_EQ(MusicVolume(), device::SoundController::defaultVolume);

  // The frame before this one delivered the result of the closed video; this one gives the next
  // load time to finish.
  Frames(1);
  ASSERT_TRUE(ads->CanWatchVideo()) << "the next video is loaded after the last one closed";
  ads->GetDiamondsAds();
  ASSERT_TRUE(Ads::SkipShowing());
  Frames(2);
  // Still the 5 gems and the single view of the first video. The sound comes back all the same, so
  // unmuting must not depend on the reward being earned.
  EXPECT_EQ(core::Game().wallet.curGems, 5);
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 1);
  EXPECT_EQ(sdk::Attribution::Count("Ads"), 1);
  EXPECT_FLOAT_EQ(MusicVolume(), device::SoundController::defaultVolume);
}

TEST_F(AdsFixture, TheLaterOfTwoRequestsGetsTheRewardAndARelaunchRegistersNothingTwice) {
  Build();
  Frames(1);
  ads->LaunchSDKs();  // the consent window closed again
  ads->GetOfflineReward();
  int offlineRewards = 0;
  AdsController::State().rewarded.Add(
      [&](Type type) { offlineRewards += type == Type::Offline_Reward; });
  // GetOfflineReward has already stored its own type and started the video. The reward is chosen
  // when the video ends, so overwriting the type now turns the offline reward into 5 gems.
  AdsController::State().curAdsType =
      Type::FiveDiamonds;  // a second feature asks before the reward
  ASSERT_TRUE(Ads::FinishShowing());
  Frames(1);
  EXPECT_EQ(offlineRewards, 0);
  // If the second LaunchSDKs had registered the ad handlers again, one video would pay 10 gems and
  // count as two views.
  EXPECT_EQ(core::Game().wallet.curGems, 5);
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 1);
  EXPECT_EQ(sdk::AppEvents::Count("app_activated"), 1);
}

TEST_F(AdsFixture, AnInterstitialClosedIsCountedAndReported) {
  Build();
  Frames(1);
  ASSERT_TRUE(ads->CanWatchInterstitial());
  ads->ShowInterstitial();
  EXPECT_FLOAT_EQ(MusicVolume(), 0);
  // For an interstitial, closing is all that matters: ended by the same call that skips a video,
  // it still counts as a view, while a skipped video does not.
  ASSERT_TRUE(Ads::SkipShowing());
  Frames(1);
  EXPECT_EQ(EventsWith("Ads", "Ads", "Interstitial"), 1);
  EXPECT_EQ(AppEventsWith("ViewedAds", "fb_description", "Interstitial"), 1);
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 1);
  EXPECT_FLOAT_EQ(MusicVolume(), device::SoundController::defaultVolume);
  Frames(1);
  EXPECT_TRUE(ads->CanWatchInterstitial()) << "reloaded at once";
}

TEST_F(AdsFixture, WithoutAVideoOnlyTestedEntryPointsShowTheNoInternetWindow) {
  Ads::ForceNone();
  Build();
  Frames(2);
  ASSERT_FALSE(ads->CanWatchVideo());
  EXPECT_TRUE(log::RecentContains("rewarded video not ready"));

  // GetDiamondsAds looks for a ready video first. Without one it opens the window and leaves the
  // stored type as it was.
  ads->GetDiamondsAds();
  EXPECT_TRUE(ads->noInternet_window->ActiveSelf());
  EXPECT_TRUE(ads->blackScreen->ActiveSelf());
  EXPECT_EQ(AdsController::State().curAdsType, Type::Time_Travel)
      << "a tested entry writes no type";
  ads->CloseNoNInternet_window();
  EXPECT_FALSE(ads->noInternet_window->ActiveSelf());
  EXPECT_FALSE(ads->blackScreen->ActiveSelf());

  // This entry point and ShowVideoReward store their type without testing for a video, so the type
  // changes although nothing is shown and no window opens.
  ads->GetOfflineReward();
  EXPECT_EQ(AdsController::State().curAdsType, Type::Offline_Reward);
  EXPECT_FALSE(ads->noInternet_window->ActiveSelf());
  EXPECT_FALSE(Ads::IsShowing());

  int first = 0, second = 0;
  // No video can start here, yet the callback stays stored. That is why a later request must
  // replace it: otherwise the video finished below would run the wrong one.
  ads->ShowVideoReward([&] { ++first; });
  EXPECT_EQ(AdsController::State().curAdsType, Type::Callback);
  EXPECT_FALSE(ads->noInternet_window->ActiveSelf());

  Ads::ClearForce();
  Ads::ForceReady();
  ads->ShowVideoReward([&] { ++second; });  // replaces the one still stored
  ASSERT_TRUE(Ads::FinishShowing());
  Frames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdsFixture, FailedLoadsRetryAfterThreeSecondsAndFailedShowsReloadAtOnce) {
  // The failure has to be injected before Build, because the first loads start with the
  // controller.
  Ads::InjectLoadFailure(sdk::kAdErrorNoFill);
  Build();
  Frames(1);
  EXPECT_EQ(Ads::UnitState(kRewardedUnit), "not loaded");
  Seconds(2.8);
  EXPECT_EQ(Ads::UnitState(kRewardedUnit), "not loaded") << "no retry before 3 s";
  // 2.8 s plus 0.4 s makes 3.2 s, just past the retry delay of 3 s.
  Seconds(0.4);
  EXPECT_EQ(Ads::UnitState(kRewardedUnit), "ready");
  EXPECT_EQ(Ads::UnitState(kInterstitialUnit), "ready");

  sdk::AdsSettings slow = Ads::Settings();
  // A long latency keeps the reload visible as loading. With zero latency the units could be ready
  // again before the states are read.
  slow.latencySeconds = 10;
  Ads::Configure(slow);
  // Forcing none drops the ads that were ready, and clearing the force lets the reload go ahead
  // normally.
  Ads::ForceNone();
  Ads::ClearForce();
  Ads::ShowRewardedAd(kRewardedUnit);  // nothing ready: the display fails
  Ads::ShowInterstitial(kInterstitialUnit);
  Frames(1);
  EXPECT_EQ(Ads::UnitState(kRewardedUnit), "loading");
  EXPECT_EQ(Ads::UnitState(kInterstitialUnit), "loading");
  // A display that failed is not a view, so neither the counter nor the log may move.
  EXPECT_EQ(AdsController::State().HowMuchAdsShowen, 0);
  EXPECT_EQ(sdk::Attribution::Count("Ads"), 0);
}

TEST_F(AdsFixture, ThePollMarksAdsLoadedOnceAVideoIsReady) {
  Ads::ForceNone();
  Build();
  Seconds(2.5);
  EXPECT_FALSE(AdsController::State().adsIsLoaded);
  Ads::ClearForce();
  Ads::ForceReady();
  // Long enough for at least one poll to run after the video became ready. The flag is set by the
  // poll, not by the test's change to the ads layer.
  Seconds(1.1);
  EXPECT_TRUE(AdsController::State().adsIsLoaded);
  EXPECT_TRUE(log::RecentContains("rewarded video ready"));
}

TEST_F(AdsFixture, LaunchReleasesTheLoaderAndDeveloperKeysReport) {
  Build();
  EXPECT_TRUE(ads->_sdksLaunched);
  EXPECT_TRUE(ads->CanCloseLoader);
  EXPECT_TRUE(sdk::Attribution::IsInitialized());
  EXPECT_TRUE(sdk::Attribution::TrackingEnabled());
  EXPECT_EQ(AdsController::State().rewardedAdUnitId, kRewardedUnit);
  EXPECT_EQ(sdk::AppEvents::Count("app_activated"), 1);

  engine.input.SetDeveloper(true);  // what --developer does to the run
  engine.input.SetKey(engine::Key::F, true);
  Frames(1);
  // F is released so that the next frame answers to E alone. The first report says no video is
  // loaded because it runs in the first frame after Build; one frame later an interstitial can
  // already be shown.
  engine.input.SetKey(engine::Key::F, false);
  EXPECT_TRUE(log::RecentContains("ads: rewarded video loaded no, services launched yes"));
  EXPECT_TRUE(Ads::IsDebuggerShowing());

  engine.input.SetKey(engine::Key::E, true);
  Frames(1);
  EXPECT_TRUE(Ads::IsShowing()) << "E shows the interstitial";
  EXPECT_TRUE(log::RecentContains("interstitial asked for; remote switch hide_interstitial Off"));
}

TEST_F(AdsFixture, TheTapPanelTakesTwoMoneyUpgradesThenOneVideo) {
  Build();
  guns::UiUpgradeContainer* slot = TapSlot();
  core::Game().wallet.curMoney = 1e12;
  offer->RefreshInfoAmmo();
  EXPECT_TRUE(offer->ammoUpgradePanel_money->ActiveSelf());
  EXPECT_FALSE(offer->ammoUpgradePanel_ads->ActiveSelf());
  EXPECT_NE(offer->costUpgrade->text.find("\n        "), std::string::npos);

  // Balance, price and tap value are read before each press, so each round is checked against its
  // own start. The presses bring the level to 1 and then 2, at which point the panel swaps its
  // money side for its video side.
  for (int press = 1; press <= 2; ++press) {
    const double money = core::Game().wallet.curMoney;
    const float price = slot->GetPrice(guns::typeUpgrade::tapOnCell);
    const float tap = core::Game().economy.cellProduction;
    offer->GetUpgradeAmmo();
    EXPECT_EQ(slot->lvlUpgrade, press);
    EXPECT_GT(core::Game().economy.cellProduction, tap);
    EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, money - price);
    // The type is written on money purchases too, not just when a video is requested.
    EXPECT_EQ(AdsController::State().curAdsType, Type::Upgrade_Ammo);
  }
  EXPECT_FALSE(offer->ammoUpgradePanel_money->ActiveSelf());
  EXPECT_TRUE(offer->ammoUpgradePanel_ads->ActiveSelf());

  const float tap = core::Game().economy.cellProduction;
  const double money = core::Game().wallet.curMoney;
  // The third press starts a video. Money and tap value must stay put until it is watched; then
  // the tap value doubles and level 0 opens the next two money purchases.
  offer->GetUpgradeAmmo();
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, money);
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, tap) << "paid only when watched";
  ASSERT_TRUE(Ads::FinishShowing());
  Frames(1);
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, tap * 2);
  EXPECT_EQ(slot->lvlUpgrade, 0);
  EXPECT_TRUE(offer->ammoUpgradePanel_money->ActiveSelf());
  EXPECT_FALSE(offer->ammoUpgradePanel_ads->ActiveSelf());
}

TEST_F(AdsFixture, ARowsVideoSlotPaysOnceOnTheRewardAndASkippedVideoGivesItBack) {
  Build();
  Frames(1);
  engine::GameObject* rowObject = engine.CreateObject("Row_0_-1", canvas->transform);
  rowObject->SetActive(false);
  auto* row = rowObject->AddComponent<guns::UiPartyContainer>();
  row->countMoneyInSecondsAdded = 100;
  core::Game().wallet.curMoneyInSecond = 110;
  engine::GameObject* obj = engine.Instantiate(guns::kSlotTemplate, canvas->transform);
  auto* slot = obj->GetComponent<guns::UiUpgradeContainer>();
  // The type and the row are set while the slot is still inactive, so they are in place when it
  // starts.
  slot->curTypeUpgrade = guns::typeUpgrade::partyUpgrade_ads;
  slot->self_party_container = row;
  obj->SetActive(true);
  Frames(1);
  ASSERT_TRUE(ads->CanWatchVideo());

  // Skipped: nothing is granted, and the slot is on offer again.
  slot->UpgradeWithAds();
  EXPECT_TRUE(slot->isUse) << "used before the video starts";
  ASSERT_TRUE(Ads::SkipShowing());
  Frames(2);
  EXPECT_FLOAT_EQ(row->kofUpgrade, 1.0f);
  EXPECT_FALSE(slot->isUse);
  // The saved value is the reverse of isUse: 1 while the slot is on offer, 0 once it is used up.
  // The default of -1 would reveal that nothing was saved.
  EXPECT_EQ(prefs::Prefs::GetInt("isUse_partyUpgrade_ads_-1_0", -1), 1);

  // Watched: +0.25 and +0.05, once.
  Frames(1);
  ASSERT_TRUE(ads->CanWatchVideo());
  obj->SetActive(true);
  slot->UpgradeWithAds();
  EXPECT_TRUE(slot->isUse);
  EXPECT_FALSE(obj->ActiveSelf());
  EXPECT_FLOAT_EQ(row->kofUpgrade, 1.0f) << "paid on the reward";
  slot->Upgrade();  // refused while the video shows, and after
  ASSERT_TRUE(Ads::FinishShowing());
  Frames(2);
  // 1.0 + 0.25 + 0.05 gives 1.30, while a second payment would give 1.60. The sum is built from
  // floats, hence the tolerance.
  EXPECT_NEAR(row->kofUpgrade, 1.30f, 1e-5f);
  EXPECT_EQ(prefs::Prefs::GetInt("isUse_partyUpgrade_ads_-1_0", -1), 0);
  const float income = core::Game().wallet.curMoneyInSecond;

  // No second video, however often the button is pressed.
  Frames(1);
  // A video has to be ready here, so that a refusal can come only from the used slot and not from
  // a lack of ads.
  ASSERT_TRUE(ads->CanWatchVideo());
  for (int press = 0; press < 5; ++press) {
    slot->UpgradeWithAds();
    slot->Upgrade();
  }
  EXPECT_FALSE(Ads::IsShowing());
  EXPECT_NEAR(row->kofUpgrade, 1.30f, 1e-5f);
  EXPECT_FLOAT_EQ(core::Game().wallet.curMoneyInSecond, income);
}

TEST_F(AdsFixture, BuyingTheTapValueFromTheBandLeavesNothingBehind) {
  Build();
  guns::RegisterEffectTemplates(engine);
  guns::UiUpgradeContainer* slot = TapSlot();
  slot->gameObject->SetActive(false);  // the upgrade tab is not the one shown
  core::Game().wallet.curMoney = 1e12;
  Frames(1);
  // Counted after a frame, when the slot is already set up. Two seconds later the number must be
  // the same, so whatever the purchase created has to be gone by then even though the slot is
  // inactive.
  const size_t before = engine.ObjectCount();
  offer->GetUpgradeAmmo();
  EXPECT_EQ(slot->lvlUpgrade, 1);
  Seconds(2);
  EXPECT_EQ(engine.ObjectCount(), before);
}

TEST_F(AdsFixture, TheAdScreenSpeaksThePlayersLanguage) {
  localization::LocalizationController::SetLanguage(localization::LocalizationController::RU);
  Build();
  Frames(1);
  ads->GetDiamondsAds();
  ASSERT_TRUE(Ads::IsShowing());
  const auto text = [this](const char* name) {
    return engine.Find(name)->GetComponent<ui::Text>()->text;
  };
  EXPECT_EQ(text("ad_title"),
            localization::LocalizationController::GetTranslate("ad_title_rewarded"));
  // The comparison with GetTranslate alone would pass if both sides fell back to English; this
  // line rules that out.
  EXPECT_NE(text("ad_title"), "Rewarded video");
  EXPECT_EQ(text("ad_hint_close"),
            localization::LocalizationController::GetTranslate("ad_hint_early"));
}

TEST_F(AdsFixture, AMaxedTabSlotOffersNoAd) {
  Build();
  Frames(1);
  guns::UiUpgradeContainer* slot = TapSlot();
  // Undoes the link made by TapSlot, so the slot is judged as one in the tab and not as the one
  // behind the tap panel.
  offer->ammoUpgrade = nullptr;
  slot->lvlUpgrade = 3;
  core::Game().economy.cellProduction = 1e8f;
  core::Game().wallet.curMoney = 1e15;
  // Raises the wallet's refresh event by hand, since writing curMoney directly does not call a
  // method that could do it.
  core::Game().wallet.OnRefreshReceived.Invoke();
  EXPECT_FALSE(slot->bt_for_ads->ActiveSelf());
  // With an interstitial ready, no ad showing afterwards must be the slot's own refusal.
  ASSERT_TRUE(ads->CanWatchInterstitial());
  const double money = core::Game().wallet.curMoney;
  slot->UpgradeWithAds();
  EXPECT_FALSE(Ads::IsShowing()) << "no interstitial that buys nothing";
  EXPECT_EQ(slot->lvlUpgrade, 3);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, money);

  // The last purchase below the limit hides the ad button at once.
  core::Game().economy.cellProduction = 9e7f;
  slot->Upgrade();
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, 1.35e8f);
  EXPECT_FALSE(slot->bt_for_ads->ActiveSelf());
}

TEST_F(AdsFixture, TheTapPanelChargesNothingItDoesNotGrant) {
  Ads::ForceNone();
  Build();
  guns::UiUpgradeContainer* slot = TapSlot();
  // Level 2 puts the panel on its video side, where a press needs an ad that ForceNone withholds.
  // Nothing may change, and this entry point opens no window either.
  slot->lvlUpgrade = 2;
  const float tap = core::Game().economy.cellProduction;
  const double money = core::Game().wallet.curMoney;
  offer->GetUpgradeAmmo();
  Frames(1);
  EXPECT_EQ(slot->lvlUpgrade, 2);
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, tap);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, money);
  EXPECT_FALSE(ads->noInternet_window->ActiveSelf());

  // With too little money the money button is greyed and a press takes nothing, never going
  // below zero.
  slot->lvlUpgrade = 0;
  core::Game().wallet.curMoney = 0.5;
  offer->RefreshInfoAmmo();
  auto* button = offer->ammoUpgradePanel_money->GetComponent<ui::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->interactable);
  for (int press = 0; press < 3; ++press) offer->GetUpgradeAmmo();
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 0.5);
  EXPECT_EQ(slot->lvlUpgrade, 0);
  // AddMoney alone must enable the button again; the test does not call RefreshInfoAmmo a second
  // time.
  core::GameController::AddMoney(1e9);
  EXPECT_TRUE(button->interactable);
}

TEST_F(AdsFixture, SharedWindowsCarryTheirTextsAndClose) {
  Build();
  EXPECT_EQ(ads->noInternet_window->name, "noInternet_window");
  EXPECT_EQ(ads->buymoreWindow->name, "buymoreWindow");
  EXPECT_EQ(ads->blackScreen->name, "blackScreen");
  EXPECT_EQ(offer->costUpgrade->gameObject->name, "costUpgrade");
  for (engine::GameObject* window : {ads->noInternet_window, ads->buymoreWindow}) {
    ASSERT_NE(window->transform->Find("title"), nullptr);
    ASSERT_NE(window->transform->Find("text"), nullptr);
    engine::Transform* close = window->transform->Find("close_bt");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->gameObject->GetComponent<ui::Button>(), nullptr);
  }
  ads->GetDiamondsAds();  // nothing loaded yet on the first frame
  ASSERT_TRUE(ads->noInternet_window->ActiveSelf());
  // Presses the real button rather than calling the close method, which also proves that the
  // button is wired to it.
  ads->noInternet_window->transform->Find("close_bt")
      ->gameObject->GetComponent<ui::Button>()
      ->onClick.Invoke();
  EXPECT_FALSE(ads->noInternet_window->ActiveSelf());
  EXPECT_FALSE(ads->blackScreen->ActiveSelf());
  EXPECT_FALSE(ads->buymoreWindow->ActiveSelf());
  ads->OpenBuyMoreWindow();
  EXPECT_TRUE(ads->buymoreWindow->ActiveSelf());
  bool storeOpened = false;
  // The handler is static but captures a local by reference, so it is cleared right after use;
  // left in place, it would outlive storeOpened.
  AdsController::onOpenStore = [&] { storeOpened = true; };
  ads->CloseBuymoreWindow();
  AdsController::onOpenStore = nullptr;
  EXPECT_TRUE(storeOpened);
  EXPECT_FALSE(ads->buymoreWindow->ActiveSelf());
}

}  // namespace vk::testing
