#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Text.h"
#include "rewards/RewardsFixture.h"
#include "rewards/flybox/FlyRewardController.h"
#include "rewards/gallery/ShootingGalleryController.h"

namespace vk::rewards {
namespace {

using Kind = FlyRewardController::typeFlyReward;

class FlyBoxTest : public test::RewardsFixture {
 protected:
  FlyRewardController& Fly() { return *FlyRewardController::Instance(); }
  // Plays on until a box is flying well inside the screen (a later box may come while the last
  // flight, hidden by its tap, is still under way, and go on from where that one was).
  // With a kind, every box until then carries it.
  void UntilTheBoxIsOnScreen(std::optional<Kind> kind = std::nullopt) {
    ASSERT_EQ(Play("ads ready"), "");
    auto onScreen = [this] {
      return Shown("flyBox") && Fly().animState &&
             std::abs(Fly().flyReward_box->transform->LocalPosition().x) < 300;
    };
    for (int i = 0; i < 300 && !onScreen(); ++i) {
      if (kind) NextBoxIs(*kind);
      ASSERT_EQ(Play("wait 1"), "");
      // The rate and share prompts come at their minutes of play and cover the box.
      if (Shown("panelRateUs")) {
        ASSERT_EQ(Play("tap NotSetRate_bt"), "");
      }
      if (Shown("panelShare")) {
        ASSERT_EQ(Play("tap NotShare_bt"), "");
      }
    }
    ASSERT_TRUE(onScreen());
    if (kind) {
      ASSERT_EQ(Fly().curTypeFlyReward, *kind);
    }
  }
  // The next box carries `kind`.
  void NextBoxIs(Kind kind) { Fly().curIndexTypeReward = (static_cast<int>(kind) + 3) % 4; }
};

TEST_F(FlyBoxTest, TheFirstFourBoxesCarryDiamondTimeTravelTapAndMoney) {
  Begin();
  ASSERT_EQ(Play("ads ready"), "");
  std::vector<Kind> kinds;
  int index = Fly().curIndexTypeReward;
  for (int second = 0; second < 4 * 76 && kinds.size() < 4; ++second) {
    ASSERT_EQ(Play("wait 1"), "");
    if (Fly().curIndexTypeReward != index) {
      index = Fly().curIndexTypeReward;
      kinds.push_back(Fly().curTypeFlyReward);
      EXPECT_TRUE(Shown("flyBox"));
    }
  }
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::diamond, Kind::timeTravel, Kind::xTap, Kind::money}));
}

TEST_F(FlyBoxTest, AMoneyBoxAtAnIncomeOfTenPays3000) {
  Begin();
  UntilTheBoxIsOnScreen(Kind::money);
  ASSERT_EQ(Play("tap flyBox\nwait 0.5"), "");
  EXPECT_TRUE(Shown("flyReward_window_pickup"));
  EXPECT_FALSE(Shown("flyBox"));
  EXPECT_EQ(Play("expect-text flyReward_tmpro 3.00K"), "");
  const double before = core::Game().wallet.curMoney;
  ASSERT_EQ(Play("tap GetFlyRewardPickup_bt"), "");
  EXPECT_NEAR(core::Game().wallet.curMoney - before, 3000, 10.5);  // and a tick at most
  EXPECT_FALSE(Shown("flyReward_window_pickup"));
  EXPECT_FALSE(Shown("blackScreenForWindow"));
}

TEST_F(FlyBoxTest, AMoneyBoxPays9000AfterAVideo) {
  Begin();
  UntilTheBoxIsOnScreen(Kind::money);
  ASSERT_EQ(Play("tap flyBox\nwait 0.5\ntap ClickFlyRewardPickup_bt\nwait 1"), "");
  ASSERT_TRUE(sdk::Ads::IsShowing());
  const double before = core::Game().wallet.curMoney;
  ASSERT_EQ(Play("ad watch"), "");
  EXPECT_NEAR(core::Game().wallet.curMoney - before, 9000, 0.5);
}

// The video went between the flight and the press: "Collect x3" says there is none, as every
// video button does, and leaves the box's window for the plain collect, which pays once.
TEST_F(FlyBoxTest, TripleWithoutAVideoShowsTheNoInternetWindowAndKeepsThePlainCollect) {
  Begin();
  UntilTheBoxIsOnScreen(Kind::diamond);
  const int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("tap flyBox\nwait 0.5\nads none\ntap ClickFlyRewardPickup_bt\nwait 0.5"), "");
  EXPECT_TRUE(Shown("noInternet_window"));
  EXPECT_FALSE(sdk::Ads::IsShowing());
  EXPECT_TRUE(Shown("flyReward_window_pickup"));
  ASSERT_EQ(Play("tap noInternet_window/close_bt\nwait 0.5"), "");
  EXPECT_FALSE(Shown("noInternet_window"));
  EXPECT_EQ(core::Game().wallet.curGems, gems);
  ASSERT_EQ(Play("tap GetFlyRewardPickup_bt\nwait 0.5"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 3);
  EXPECT_FALSE(Shown("flyReward_window_pickup"));
}

TEST_F(FlyBoxTest, ADiamondBoxPaysThreeGemsOrNineAfterAVideo) {
  Begin();
  UntilTheBoxIsOnScreen();
  ASSERT_EQ(Fly().curTypeFlyReward, Kind::diamond);
  int gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("tap flyBox\nwait 0.5\ntap GetFlyRewardPickup_bt"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 3);

  UntilTheBoxIsOnScreen(Kind::diamond);
  gems = core::Game().wallet.curGems;
  ASSERT_EQ(Play("tap flyBox\nwait 0.5\ntap ClickFlyRewardPickup_bt\nwait 1\nad watch"), "");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 9);
}

TEST_F(FlyBoxTest, ATapBoxAfterAVideoGives45SecondsOfAHundredfoldTap) {
  Begin();
  EXPECT_EQ(core::Game().economy.tapMultiplier, 1);  // the boost starts empty
  UntilTheBoxIsOnScreen(Kind::xTap);
  ASSERT_EQ(Play("tap flyBox\nwait 0.5"), "");
  EXPECT_EQ(Fly().flyReward_tmpro->text,
            "<size=80><sprite=3></size> <color=#6C6C6C>15  sec x100 tap income</color>");
  ASSERT_EQ(Play("tap ClickFlyRewardPickup_bt\nwait 1\nad watch"), "");
  EXPECT_EQ(core::Game().economy.tapMultiplier, 100);
  const double before = core::Game().wallet.curMoney;
  ASSERT_EQ(Play("tap addMoneyButton"), "");
  EXPECT_NEAR(core::Game().wallet.curMoney - before, 100 * 100, 10.5);
  ASSERT_EQ(Play("wait 44"), "");
  EXPECT_EQ(core::Game().economy.tapMultiplier, 100);
  ASSERT_EQ(Play("wait 1.5"), "");
  EXPECT_EQ(core::Game().economy.tapMultiplier, 1);
}

TEST_F(FlyBoxTest, OnlyAReleaseOverTheBoxOpensIt) {
  Begin();
  UntilTheBoxIsOnScreen();
  // A tap elsewhere does nothing.
  ASSERT_EQ(Play("tap count_gems_text\nwait 0.2"), "");
  EXPECT_FALSE(Shown("flyReward_window_pickup"));
  // Pressed beside the box, lifted on it: that counts.
  ASSERT_EQ(Play("pointer 270 900\npointer-down\npointer " + PixelsOf(engine.Find("flyBox")) +
                 "\npointer-up\nwait 0.2"),
            "");
  EXPECT_TRUE(Shown("flyReward_window_pickup"));
}

TEST_F(FlyBoxTest, NoBoxFliesWithoutAVideoToShow) {
  Begin();
  ASSERT_EQ(Play("ads none\nwait 160"), "");
  EXPECT_FALSE(Shown("flyBox"));
  EXPECT_FALSE(Fly().animState);
}

// Turns come 51 to 75 s apart and a flight takes 60 s, so some turns find a flight under way.
TEST_F(FlyBoxTest, ATurnDuringAFlightDoesNotRestartIt) {
  Begin();
  ASSERT_EQ(Play("ads ready"), "");
  engine::Transform* box = Fly().flyReward_box->transform;
  int turnsDuringAFlight = 0;
  int index = Fly().curIndexTypeReward;
  for (int step = 0; step < 10 * 760 && turnsDuringAFlight < 2; ++step) {
    const bool flying = Fly().animState;
    const engine::Vector3 before = box->LocalPosition();
    ASSERT_EQ(Play("wait 0.1"), "");
    if (Fly().curIndexTypeReward == index) continue;
    index = Fly().curIndexTypeReward;
    if (!flying) continue;
    ++turnsDuringAFlight;
    // A steady flight moves about 2 units in a tenth of a second; a restart would jump back.
    EXPECT_LT((box->LocalPosition() - before).Magnitude(), 10);
    EXPECT_TRUE(Shown("flyBox"));
  }
  EXPECT_EQ(turnsDuringAFlight, 2);
}

TEST_F(FlyBoxTest, TurnsDuringTheShootingGalleryChangeNothing) {
  Begin();
  // The player walks into the gallery with the first gun and stays there.
  ASSERT_EQ(Play("ads ready\nwait 1.5\ntap gallery_bt\nwait 0.5\ntap shoot_bt\nwait 0.5"), "");
  const auto* gallery = gallery::ShootingGalleryController::Instance();
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(gallery->shootingGalleryIsActive);
  ASSERT_EQ(Play("wait 160"), "");
  ASSERT_TRUE(gallery->shootingGalleryIsActive);
  EXPECT_FALSE(Shown("flyBox"));
  EXPECT_EQ(Fly().curIndexTypeReward, 0);
}

TEST_F(FlyBoxTest, ABoxInFlightIsNotSeenOverTheShootingGallery) {
  Begin();
  UntilTheBoxIsOnScreen();
  const int kind = Fly().curIndexTypeReward;
  ASSERT_EQ(Play("tap gallery_bt\nwait 0.5\ntap shoot_bt\nwait 0.5"), "");
  ASSERT_TRUE(gallery::ShootingGalleryController::Instance()->shootingGalleryIsActive);
  EXPECT_FALSE(Shown("flyBox"));
  ASSERT_EQ(Play("wait 80"), "");
  EXPECT_FALSE(Shown("flyBox"));
  EXPECT_EQ(Fly().curIndexTypeReward, kind);
}

TEST_F(FlyBoxTest, TheDeveloperKeyOpensTheBoxOnlyForADeveloper) {
  Begin();
  ASSERT_EQ(Play("wait 1\nkey g\nwait 0.2"), "");
  EXPECT_FALSE(Shown("flyReward_window_pickup"));
  engine.input.SetDeveloper(true);
  ASSERT_EQ(Play("key g\nwait 0.2"), "");
  EXPECT_TRUE(Shown("flyReward_window_pickup"));
}

}  // namespace
}  // namespace vk::rewards
