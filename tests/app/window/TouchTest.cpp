// What a stray, doubled or covered click reaches, with a real mouse on the real game: a closed
// window's ghost, a closing window, a panel over the rows, the gem shop's list. Each test pushes
// SDL mouse events and steps the window's own loop (PlayFixture.h).

#include <algorithm>
#include <cmath>

#include "PlayFixture.h"
#include "core/Offline.h"
#include "platform/sdk/Ads.h"
#include "progression/GetBoostWithGems.h"
#include "rewards/daily/DailyController.h"
#include "rewards/gallery/ShootingGalleryController.h"
#include "rewards/spin/LuckySpinController.h"
#include "services/AdsController.h"

namespace vk::app::play {
namespace {

using core::GameController;
using gallery::ShootingGalleryController;
using services::AdsController;

constexpr SDL_Point kWindowCentre{kWidth / 2, kHeight / 2};

// What a grant or a charge can move.
struct Purse {
  int gems;
  double money;
  float boost;
  int spins;
  int days;
};

class TouchTest : public PlayFixture {
 protected:
  Purse Now() const {
    const auto* daily = rewards::DailyController::Instance();
    return {core::Game().wallet.curGems, core::Game().wallet.curMoney,
            AdsController::State().curTimeX2Speed, rewards::LuckySpinController::State().howSpin,
            daily ? daily->DaysCount : -1};
  }

  // Two clicks on the same point, the second pressed on the frame after the first one's click
  // has landed, or `gap` frames later. A button in a scrolling list hears its click a frame after
  // the lift (`inList`). Gives the purse before, after the first click and well after the second.
  struct Taps {
    Purse before, first, second;
  };
  Taps DoubleTap(SDL_Point p, int gap = 0, bool inList = false) {
    Taps t;
    t.before = Now();
    Move(p);
    Button(SDL_MOUSEBUTTONDOWN, p);
    Frames(1);
    Button(SDL_MOUSEBUTTONUP, p);
    Frames(inList ? 2 : 1);
    t.first = Now();
    Frames(gap);
    Button(SDL_MOUSEBUTTONDOWN, p);
    Frames(1);
    Button(SDL_MOUSEBUTTONUP, p);
    Frames(40);
    t.second = Now();
    return t;
  }

  // The second click granted and charged nothing: only the earning tick and the boost's own
  // running down moved in the 40 frames after it.
  void ExpectNothingMore(const Taps& t, const char* what) {
    EXPECT_EQ(t.second.gems, t.first.gems) << what;
    EXPECT_EQ(t.second.spins, t.first.spins) << what;
    EXPECT_EQ(t.second.days, t.first.days) << what;
    EXPECT_NEAR(t.second.money, t.first.money, 2.5 * core::Game().wallet.curMoneyInSecond + 1)
        << what;
    EXPECT_LE(t.second.boost, t.first.boost) << what;
  }

  // The point of a control nearest the screen's centre, a little inside it. A window shrinks
  // towards its centre, so this point stays on the control for the first frames of a closing:
  // a second click there still finds the button unless the closing window refuses it.
  SDL_Point Inner(std::string_view name) {
    engine::GameObject* object = Object(name);
    if (!object || !object->Rect()) return {-1, -1};
    const engine::Rect r = ui::WorldRectOf(*object->Rect());
    constexpr float kInset = 6;  // canvas units: 3 pixels
    const engine::Vector2 nearest{std::clamp(0.0f, r.x + kInset, r.x + r.width - kInset),
                                  std::clamp(0.0f, r.y + kInset, r.y + r.height - kInset)};
    const engine::Vector2 p = ui::CanvasToScreen(nearest, kWidth, kHeight);
    return {int(std::lround(p.x)), int(std::lround(p.y))};
  }

  bool Open(std::string_view name) {
    engine::GameObject* o = engine_->Find(name);
    return o && o->transform->LocalScale().x > 0.99f && o->transform->LocalScale().y > 0.99f;
  }

  ShootingGalleryController& G() { return *ShootingGalleryController::Instance(); }

  // Into a running level of the gallery, past the first level's instructions.
  void EnterTheGallery() {
    Tap(Centre("gallery_bt"));
    Frames(30);
    Tap(Centre("shoot_bt"));
    Frames(30);
    if (engine_->Find("tutorOk_bt")) Tap(Centre("tutorOk_bt"));
    Frames(30);
    ASSERT_TRUE(G().shootingGalleryIsActive);
  }
};

// The boost window closes to nothing at the window's centre; a click there afterwards, over the
// bare screen or over another window, must not press its gem button.
TEST_F(TouchTest, TheCentreOfAClosedBoostWindowTakesNoClick) {
  Start();
  int gems = core::Game().wallet.curGems;
  ASSERT_GE(gems, 10);
  for (int round = 0; round < 2; ++round) {
    Tap(Centre("speedBoost_bt"));
    Frames(30);
    ASSERT_TRUE(Open("speedBoost_window"));
    if (round == 1) {
      // Open, the window sells through the same click path.
      Tap(Centre("speedBoostGems_bt"));
      Frames(30);
      ASSERT_EQ(core::Game().wallet.curGems, gems - 5);
      gems -= 5;
    } else {
      Tap(Centre("speedBoostClose_bt"));
      Frames(30);
    }
    ASSERT_EQ(engine_->Find("speedBoost_window")->transform->LocalScale().x, 0);
    const float boost = AdsController::State().curTimeX2Speed;
    Tap(kWindowCentre);
    Frames(5);
    EXPECT_EQ(core::Game().wallet.curGems, gems) << "the closed window's gem button took the click";
    EXPECT_LE(AdsController::State().curTimeX2Speed, boost);
  }

  Tap(Centre("choiseGun_bt"));
  Frames(30);
  ASSERT_TRUE(Open("choiseGunPanel")) << "Choose a model";
  const float boost = AdsController::State().curTimeX2Speed;
  Tap(kWindowCentre);
  Frames(5);
  EXPECT_EQ(core::Game().wallet.curGems, gems) << "the ghost sat over the gun cards";
  EXPECT_LE(AdsController::State().curTimeX2Speed, boost);
}

TEST_F(TouchTest, AClickOnTheSettingsPanelOverAPartRowBuysNothing) {
  Store().SetString("curMoney", "1000000");
  Start();
  Tap(Centre("settings_bt"));
  Frames(40);
  const engine::Rect panel = ui::WorldRectOf(*Object("settings_panel")->Rect());
  ASSERT_GT(panel.height, 100) << "the panel did not open";
  // A row's buy button that the open panel covers.
  std::string covered;
  for (int i = 0; i < 8 && covered.empty(); ++i) {
    const std::string name = "Row_" + std::to_string(i) + "_-1/upgrade_bt";
    engine::GameObject* bt = engine_->Find(name);
    if (bt && panel.Contains(ui::WorldRectOf(*bt->Rect()).Center())) covered = name;
  }
  ASSERT_FALSE(covered.empty()) << "no row lies under the panel";
  const std::string rowName = covered.substr(0, covered.find('/'));
  const SDL_Point p = Centre(covered);
  const double money = core::Game().wallet.curMoney;
  Tap(p);
  Frames(5);
  EXPECT_FLOAT_EQ(Row(rowName)->curProgress, 0) << "bought through the panel";
  EXPECT_GE(core::Game().wallet.curMoney, money);
  // Closed, the same point is the row's button again.
  Tap(Centre("settings_bt"));
  Frames(40);
  Tap(p);
  EXPECT_GT(Row(rowName)->curProgress, 0);
}

// Every collect, revive, buy and claim: two clicks within a frame or two grant and charge once.
TEST_F(TouchTest, TheBoostForGemsTappedTwiceChargesOnce) {
  Start();
  Tap(Centre("speedBoost_bt"));
  Frames(30);
  for (const int gap : {0, 1}) {
    if (gap == 1) {
      Tap(Centre("speedBoost_bt"));
      Frames(30);
    }
    const Taps t = DoubleTap(Inner("speedBoostGems_bt"), gap);
    EXPECT_EQ(t.first.gems, t.before.gems - 5) << gap;
    EXPECT_NEAR(t.first.boost - t.before.boost, 60, 0.5) << gap;
    ExpectNothingMore(t, "boost for gems");
  }
}

TEST_F(TouchTest, TheGallerysReviveForGemsTappedTwiceChargesOnce) {
  Start();
  EnterTheGallery();
  Frames(60 * 21);  // the level's 20 s run out
  ASSERT_TRUE(Open("revive_panel"));
  const Taps t = DoubleTap(Inner("reviveGems_bt"));
  EXPECT_EQ(t.first.gems, t.before.gems - 5);
  ExpectNothingMore(t, "revive for gems");
  EXPECT_FALSE(G().stateRevive);
  EXPECT_GT(G().curTime, 14);
}

TEST_F(TouchTest, TheGallerysCollectTappedTwiceOrFollowedByTheVideoPaysOnce) {
  Start();
  for (const bool thenVideo : {false, true}) {
    EnterTheGallery();
    G().Win();  // the level won (the win itself is the gallery's own tests' business)
    Frames(30);
    ASSERT_TRUE(Open("level_complete"));
    const double reward = G().ReturnReward();
    sdk::Ads::ForceReady();
    const SDL_Point collect = Inner("reward_bt");
    const SDL_Point video = Inner("rewardAds_bt");
    Taps t;
    if (!thenVideo) {
      t = DoubleTap(collect);
    } else {
      t.before = Now();
      Tap(collect);
      t.first = Now();
      Tap(video);
      Frames(40);
      EXPECT_FALSE(sdk::Ads::IsShowing()) << "the ×4 video of a window already collected";
      t.second = Now();
    }
    EXPECT_NEAR(t.first.money - t.before.money, reward,
                2 * core::Game().wallet.curMoneyInSecond + 1);
    ExpectNothingMore(t, thenVideo ? "collect then x4" : "collect twice");
    EXPECT_FALSE(Open("level_complete"));
  }
}

// Bought in the gem shop, taken, travelled and collected: each step once however often clicked.
TEST_F(TouchTest, AGemShopTimeTravelIsChargedTakenAndPaidOnce) {
  Start();
  Tap(Centre("store_bt"));
  Frames(30);
  Taps t = DoubleTap(Centre("storeItem_timeTrevel_3600/buy_bt"), 0, /*inList=*/true);
  EXPECT_EQ(t.first.gems, t.before.gems - 30);
  ExpectNothingMore(t, "the shop's buy");
  ASSERT_TRUE(Open("timeTrevel_window"));
  DoubleTap(Inner("timeTrevel_bt"));
  Frames(200);  // the 3 s of travel
  ASSERT_NE(engine_->Find("timeTrevel_window_get"), nullptr);
  t = DoubleTap(Inner("timeTrevelGet_bt"));
  EXPECT_NEAR(t.first.money - t.before.money, 3600 * core::Game().wallet.curMoneyInSecond,
              core::Game().wallet.curMoneyInSecond + 1);
  ExpectNothingMore(t, "the travel's collect");
}

TEST_F(TouchTest, TheOfflineCollectTappedTwicePaysOnce) {
  Start();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window_.target->Window());
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(e);
  Frames(2);
  engine_->wallClock.Advance(600);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  Push(e);
  Frames(200);  // the window opens; its collect button shows after 2.5 s
  ASSERT_TRUE(Open("offlineWindow"));
  const Taps t = DoubleTap(Inner("collect_bt"));
  EXPECT_GT(t.first.money - t.before.money, 50);
  ExpectNothingMore(t, "offline collect");
}

TEST_F(TouchTest, TheCalendarsClaimTappedTwiceClaimsOneDay) {
  Store().SetString("LastRewardDate", core::FormatCloseTime(kWallClockMillis - 90000 * 1000LL));
  Start();
  Tap(Centre("dailyReward_bt"));
  Frames(30);
  ASSERT_TRUE(Open("DailyRewardPanel"));
  const Taps t = DoubleTap(Inner("DailyRewardPanel/GetReward_bt"));
  EXPECT_EQ(t.first.days, t.before.days + 1);
  ExpectNothingMore(t, "calendar claim");
  EXPECT_EQ(Store().GetInt("DaysCount", -1), t.first.days);
}

TEST_F(TouchTest, TheWheelTurnedAndCollectedByDoubleTapsTurnsAndPaysOnce) {
  Start();
  Tap(Centre("luckySpin_bt"));
  Frames(40);
  ASSERT_GE(rewards::LuckySpinController::State().howSpin, 1);
  Taps t = DoubleTap(Inner("spin_bt"));
  EXPECT_EQ(t.first.spins, t.before.spins - 1);
  EXPECT_EQ(t.second.spins, t.first.spins) << "a second turn";
  Frames(60 * 6);  // the wheel stops and offers its prize
  engine::GameObject* take = engine_->Find("window_main/GetReward_bt");
  ASSERT_NE(take, nullptr) << "no prize on offer";
  t = DoubleTap(Inner("window_main/GetReward_bt"));
  ExpectNothingMore(t, "the wheel's collect");
  EXPECT_EQ(engine_->Find("window_main/GetReward_bt"), nullptr);
}

// The shop's list scrolls under the wheel and under a drag anywhere on it, its last item comes
// into view and sells, and a big price asks once.
TEST_F(TouchTest, TheGemShopListScrollsAndItsLastItemSells) {
  Start();
  Tap(Centre("store_bt"));
  Frames(30);
  const float top = ContentY("storePanelSR");
  ASSERT_GT(Overhang("storePanelSR"), 20) << "the list must be longer than its view";
  // At the top the last item shows only a sliver; its button's part below the list is masked.
  {
    const engine::Rect view = ui::WorldRectOf(*Scroll("storePanelSR")->viewport);
    const engine::Rect buy = ui::WorldRectOf(*Object("storeItem_earn_50000/buy_bt")->Rect());
    ASSERT_LT(buy.y, view.y) << "the last item's button is not cut off at the top";
    const float y = std::max(buy.y + 4, view.y - 30);
    ASSERT_LT(y, view.y - 2);
    const engine::Vector2 px = ui::CanvasToScreen({buy.Center().x, y}, kWidth, kHeight);
    const int before = core::Game().wallet.curGems;
    Tap({int(px.x), int(px.y)});
    Frames(5);
    EXPECT_EQ(core::Game().wallet.curGems, before) << "the masked part of a card sold it";
  }
  Move(Centre("storePanelSR"));
  Wheel(-2);
  Frames(2);
  EXPECT_GT(ContentY("storePanelSR"), top) << "the wheel over the list";
  Wheel(20);
  Frames(2);
  EXPECT_FLOAT_EQ(ContentY("storePanelSR"), top);

  // A drag that starts on a card's buy button scrolls and buys nothing.
  const int gems = core::Game().wallet.curGems;
  const SDL_Point from = Centre("storeItem_timeTrevel_3600/buy_bt");
  Move(from);
  Button(SDL_MOUSEBUTTONDOWN, from);
  Frames(1);
  for (int dy = 20; dy <= 400; dy += 20) {
    Move({from.x, from.y - dy});
    Frames(1);
  }
  Button(SDL_MOUSEBUTTONUP, {from.x, from.y - 400});
  Frames(60);
  EXPECT_NEAR(ContentY("storePanelSR"), Overhang("storePanelSR"), 1) << "dragged to the end";
  EXPECT_EQ(core::Game().wallet.curGems, gems);

  // The last item, in full view now, sells.
  const engine::Rect view = ui::WorldRectOf(*Scroll("storePanelSR")->viewport);
  const engine::Rect last = ui::WorldRectOf(*Object("storeItem_earn_50000")->Rect());
  EXPECT_GE(last.y, view.y - 0.5f);
  const double money = core::Game().wallet.curMoney;
  Tap(Centre("storeItem_earn_50000/buy_bt"));
  EXPECT_EQ(core::Game().wallet.curGems, gems - 20);
  EXPECT_GE(core::Game().wallet.curMoney - money, 50000);
}

TEST_F(TouchTest, SpendingAHundredGemsOrMoreAsksOnce) {
  Store().SetInt("curGems", 1000);
  Start();
  Tap(Centre("store_bt"));
  Frames(30);
  const SDL_Point buy = Centre("storeItem_timeTrevel_14400/buy_bt");
  // A double tap on the price opens one question; No spends nothing.
  Taps t = DoubleTap(buy, 0, /*inList=*/true);
  EXPECT_TRUE(Open("gemConfirm_window"));
  EXPECT_EQ(t.second.gems, t.before.gems);
  EXPECT_TRUE(engine_->Find("gemConfirm_text") != nullptr);
  Tap(Centre("gemConfirmNo_bt"));
  Frames(30);
  EXPECT_EQ(core::Game().wallet.curGems, 1000);
  EXPECT_FALSE(Open("timeTrevel_window"));
  // Yes, tapped twice, pays once.
  Tap(buy);
  Frames(30);
  t = DoubleTap(Inner("gemConfirmYes_bt"));
  EXPECT_EQ(t.first.gems, 1000 - 100);
  ExpectNothingMore(t, "the confirmation's yes");
  EXPECT_TRUE(Open("timeTrevel_window"));
  // A small price asks nothing.
  Tap(Centre("timeTrevel_bt"));
  Frames(200);
  Tap(Centre("timeTrevelGet_bt"));
  Frames(30);
  Tap(Centre("store_bt"));
  Frames(30);
  Tap(Centre("storeItem_timeTrevel_3600/buy_bt"));
  EXPECT_EQ(core::Game().wallet.curGems, 900 - 30);
}

}  // namespace
}  // namespace vk::app::play
