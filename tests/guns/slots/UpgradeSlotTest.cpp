/*
 * Checks the upgrade cards: their price, what a purchase changes, where it stops and what the card
 * then shows. Tab slots raise one number in the global economy and save their level under one key
 * per type. Part slots belong to a row, raise that row's kofUpgrade, save under keys with gun and
 * row id, and are used up after four purchases. The cards redraw on the wallet's refresh event, so
 * a test that writes state directly sends that event before it reads a text.
 */
#include <cmath>
#include <string>

#include "guns/slots/SlotsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::testing {
namespace {

using core::GameController;
using core::UiController;
using guns::typeUpgrade;
using guns::UiUpgradeContainer;
using prefs::Prefs;

// Plenty for the runs of purchases below, yet a double of this size still moves in steps of 0.125,
// so a price of 119149 can be read from the difference to within 1.
constexpr double kRich = 1e15;

// What the player sees after a money change: the wallet's refresh event redraws every slot.
void Refresh() {
  core::Game().wallet.OnRefreshReceived.Invoke();
}

class UpgradeSlotTest : public SlotsFixture {};

TEST_F(UpgradeSlotTest, OfflinePercentageClimbsToHundredThenShowsMax) {
  core::Game().wallet.curMoney = kRich;
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::offlineCells);
  EXPECT_NEAR(slot->GetPrice(typeUpgrade::offlineCells), 119149, 1);
  EXPECT_EQ(slot->costBt->text, "119.15K");
  EXPECT_EQ(slot->infoText->text, "Offline limit: 10%");

  const double before = core::Game().wallet.curMoney;
  slot->Upgrade();
  EXPECT_EQ(core::Game().economy.curGear, 20);
  EXPECT_NEAR(before - core::Game().wallet.curMoney, 119149, 1);
  // Each purchase adds 10 points: the first went from 10 to 20, and eight more reach the limit of
  // 100. That makes the nine levels found in the store at the end.
  for (int i = 0; i < 8; ++i) slot->Upgrade();
  EXPECT_EQ(core::Game().economy.curGear, 100);
  // The money is still there, so it is the limit alone that makes the slot inactive.
  EXPECT_FALSE(slot->Active());

  Refresh();
  EXPECT_EQ(slot->costBt->text, "MAX");
  EXPECT_EQ(slot->infoText->text, "Offline limit: 100%");
  EXPECT_EQ(slot->upgradeBt->sprite, "upgrade_bt_non_active_android");

  // At the limit a purchase must be refused as a whole: no money taken, no value changed, no level
  // saved.
  const double capped = core::Game().wallet.curMoney;
  slot->Upgrade();
  EXPECT_EQ(core::Game().wallet.curMoney, capped);
  EXPECT_EQ(core::Game().economy.curGear, 100);
  EXPECT_EQ(Prefs::GetInt("UpgradeofflineCells", -1), 9);
}

TEST_F(UpgradeSlotTest, OfflineTimeGrowsTenPercentUntilPastFiftyThousand) {
  core::Game().wallet.curMoney = kRich;
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::offlineTime);
  EXPECT_FLOAT_EQ(slot->GetPrice(typeUpgrade::offlineTime), 216000);
  EXPECT_EQ(slot->infoText->text, "Offline limit: 01:00:00");

  // The limit starts at 3600 s and grows by a tenth each time: after 27 purchases it is about
  // 47196, after 28 about 51916. The slot closes only once the value has passed 50000, so the last
  // purchase goes over the mark and is not cut back to it.
  for (int i = 0; i < 27; ++i) slot->Upgrade();
  EXPECT_LT(core::Game().economy.maxTimeOffline, 50000);
  EXPECT_TRUE(slot->Active());
  slot->Upgrade();
  EXPECT_NEAR(core::Game().economy.maxTimeOffline, 51916, 2);
  EXPECT_FALSE(slot->Active());

  const double capped = core::Game().wallet.curMoney;
  slot->Upgrade();
  EXPECT_EQ(core::Game().wallet.curMoney, capped);
  Refresh();
  EXPECT_EQ(slot->costBt->text, "MAX");
  EXPECT_EQ(Prefs::GetInt("UpgradeofflineTime", -1), 28);
}

TEST_F(UpgradeSlotTest, TapValueDoublesThenGrowsByHalfThenStops) {
  core::Game().wallet.curMoney = kRich;
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::tapOnCell);
  EXPECT_NEAR(slot->GetPrice(typeUpgrade::tapOnCell), 16168, 1);
  // The card says what the purchase really does, not a fixed "+100".
  EXPECT_EQ(slot->infoText->text, "Ammo per tap: 100 \u2192 200");
  EXPECT_EQ(slot->mainLabel->text, "\u00D72 ammo per tap");
  slot->Upgrade();
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, 200);

  // Set directly to skip the purchases in between. At this size a purchase multiplies by 1.5
  // instead of 2, and label, info text and effect must all agree on that.
  core::Game().economy.cellProduction = 1e6f;
  Refresh();
  EXPECT_EQ(slot->mainLabel->text, "\u00D71.5 ammo per tap");
  EXPECT_EQ(slot->infoText->text, "Ammo per tap: 1.00M \u2192 1.50M");
  slot->Upgrade();
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, 1.5e6f);

  // At 1e8 the growth ends: the slot is inactive, and a purchase takes nothing although there is
  // money.
  core::Game().economy.cellProduction = 1e8f;
  EXPECT_FALSE(slot->Active());
  const double before = core::Game().wallet.curMoney;
  slot->Upgrade();
  EXPECT_EQ(core::Game().wallet.curMoney, before);
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, 1e8f);
  Refresh();
  EXPECT_EQ(slot->costBt->text, "MAX");
}

TEST_F(UpgradeSlotTest, TapInfoCountsTheFlyingBoxMultiplier) {
  // Set before the slot is made, so its first drawing already includes it: 100 x 100 = 10.00K now
  // and 200 x 100 = 20.00K after the purchase.
  core::Game().economy.tapMultiplier = 100;
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::tapOnCell);
  EXPECT_EQ(slot->infoText->text, "Ammo per tap: 10.00K \u2192 20.00K");
}

TEST_F(UpgradeSlotTest, NotEnoughMoneyBuysNothingAndShowsInactive) {
  // Just under the price of about 119149, so this is the closest case that must still fail.
  core::Game().wallet.curMoney = 119148;
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::offlineCells);
  EXPECT_FALSE(slot->Active());
  EXPECT_EQ(slot->upgradeBt->sprite, "upgrade_bt_non_active_android");
  slot->Upgrade();
  EXPECT_EQ(core::Game().wallet.curMoney, 119148);
  EXPECT_EQ(core::Game().economy.curGear, 10);
  // A refused purchase does not even create the level key.
  EXPECT_FALSE(Prefs::HasKey("UpgradeofflineCells"));

  // AddMoney raises the refresh event, so the button's sprite follows without a call to Refresh.
  GameController::AddMoney(10);
  EXPECT_TRUE(slot->Active());
  EXPECT_EQ(slot->upgradeBt->sprite, "upgrade_bt_active_android");
}

TEST_F(UpgradeSlotTest, TabAdButtonAppearsFromTheSecondPurchase) {
  core::Game().wallet.curMoney = kRich;
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::tapOnCell);
  EXPECT_FALSE(slot->bt_for_ads->ActiveSelf());
  slot->Upgrade();
  EXPECT_FALSE(slot->bt_for_ads->ActiveSelf());
  slot->Upgrade();
  EXPECT_TRUE(slot->bt_for_ads->ActiveSelf());

  // No interstitial is ever ready yet: the ad button asks and stops.
  services::AdsController::State().curAdsType = services::typeAdsReward::Spin;
  const double before = core::Game().wallet.curMoney;
  // The reward type was set to Spin above, so finding Upgrade_Anny shows that the request is noted
  // even when no ad can play. Level and money stay as they were.
  slot->UpgradeWithAds();
  EXPECT_EQ(services::AdsController::State().curAdsType, services::typeAdsReward::Upgrade_Anny);
  EXPECT_EQ(slot->lvlUpgrade, 2);
  EXPECT_EQ(core::Game().wallet.curMoney, before);
  EXPECT_TRUE(slot->bt_for_ads->ActiveSelf());
}

TEST_F(UpgradeSlotTest, TabSlotLevelSurvivesARestart) {
  // Must be stored before the slot is made, because the slot reads its level when it loads. Level
  // 3 is past the second purchase, so the ad button shows at once.
  Prefs::SetInt("UpgradeofflineTime", 3);
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::offlineTime);
  EXPECT_EQ(slot->lvlUpgrade, 3);
  EXPECT_TRUE(slot->bt_for_ads->ActiveSelf());
}

TEST_F(UpgradeSlotTest, HoldBuysOnTheFirstFrameThenEveryFifthOfASecond) {
  core::Game().wallet.curMoney = kRich;
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::offlineTime);
  slot->SetStateHold(true);
  Frames(1);
  EXPECT_EQ(slot->lvlUpgrade, 1);
  Seconds(1.0);
  // One purchase on the first frame and one every 0.2 s for a second make 6; 5 is accepted because
  // the last may fall just after the final frame.
  EXPECT_GE(slot->lvlUpgrade, 5);
  EXPECT_LE(slot->lvlUpgrade, 6);
  slot->SetStateHold(false);
  const int held = slot->lvlUpgrade;
  Seconds(1.0);
  EXPECT_EQ(slot->lvlUpgrade, held);
}

TEST_F(UpgradeSlotTest, PressAndReleaseOfTheMoneyButtonDriveTheHold) {
  core::Game().wallet.curMoney = kRich;
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::offlineCells);
  auto* button = slot->upgradeBt->GetComponent<ui::Button>();
  ASSERT_NE(button, nullptr);
  // The press only sets stateHold; the purchase itself happens on the next frame, which is why a
  // frame is stepped before curGear is read.
  ASSERT_TRUE(button->SimulatePress());
  EXPECT_TRUE(slot->stateHold);
  Frames(1);
  EXPECT_EQ(core::Game().economy.curGear, 20);
  // Released before the first 0.2 s are over, so the hold has bought exactly once, from 10 to 20.
  button->SimulateRelease();
  EXPECT_FALSE(slot->stateHold);
  Seconds(1.0);
  EXPECT_EQ(core::Game().economy.curGear, 20);
}

TEST_F(UpgradeSlotTest, HiddenSlotDoesNotRedraw) {
  UiUpgradeContainer* slot = TabSlot(typeUpgrade::offlineCells);
  // The refresh event still fires, but an inactive slot ignores it, so the text keeps the old 10%
  // although the value is now 50.
  slot->gameObject->SetActive(false);
  core::Game().economy.curGear = 50;
  Refresh();
  EXPECT_EQ(slot->infoText->text, "Offline limit: 10%");
}

class PartSlotTest : public SlotsFixture {};

TEST_F(PartSlotTest, WaitsForItsRowBeforeLoading) {
  Prefs::SetInt("Upgrade_partyUpgrade_2_5", 2);
  guns::UiPartyContainer* row = Row(5, 2);
  // Type and row are set only after the slot object exists, so loading has to wait until it is
  // shown; earlier it would read the wrong keys.
  UiUpgradeContainer* slot = PartSlot(typeUpgrade::partyUpgrade, row, /*show=*/false);
  EXPECT_FALSE(slot->Loaded());
  slot->gameObject->SetActive(true);
  EXPECT_TRUE(slot->Loaded());
  EXPECT_EQ(slot->lvlUpgrade, 2);
  // Part keys are built from type, gun id and row id, so the same row number under two guns does
  // not share a level.
  EXPECT_EQ(slot->LvlKey(), "Upgrade_partyUpgrade_2_5");
  EXPECT_EQ(slot->IsUseKey(), "isUse_partyUpgrade_2_5");
  EXPECT_FALSE(Prefs::HasKey("UpgradeofflineCells"));
  Frames(1);
  // Level 2 reads as (2 + 1) x 5 = 15, just as a new slot reads 5.
  EXPECT_EQ(slot->percentLvl_label->text, "15% more");
  EXPECT_FLOAT_EQ(slot->percentLvl_fill->fillAmount, 0.4f);
  EXPECT_TRUE(slot->panelLvl->ActiveSelf());
  // A tab slot would show its ad button at level 2; a money part slot does not.
  EXPECT_FALSE(slot->bt_for_ads->ActiveSelf());
}

TEST_F(PartSlotTest, FourPurchasesRaiseTheRowAndUseTheSlotUp) {
  core::Game().wallet.curMoney = 1e6;
  guns::UiPartyContainer* row = Row(0);
  UiUpgradeContainer* slot = PartSlot(typeUpgrade::partyUpgrade, row);
  EXPECT_NEAR(slot->GetPrice(typeUpgrade::partyUpgrade), 8161, 1);

  // The base grows by 200 with each level before it is raised to 1.7. The four prices come to
  // roughly 174000, well within the 1e6 in the wallet.
  const float expected[] = {std::pow(200.0f, 1.7f), std::pow(400.0f, 1.7f), std::pow(600.0f, 1.7f),
                            std::pow(800.0f, 1.7f)};
  for (int i = 0; i < 4; ++i) {
    // The slot must stay on screen until the fourth purchase, which alone hides it.
    ASSERT_TRUE(slot->gameObject->ActiveSelf()) << i;
    const double before = core::Game().wallet.curMoney;
    slot->Upgrade();
    EXPECT_NEAR(before - core::Game().wallet.curMoney, expected[i], 0.01) << i;
  }
  // Four purchases at 0.05 each on a starting factor of 1.
  EXPECT_NEAR(row->kofUpgrade, 1.20f, 1e-5f);
  EXPECT_FALSE(slot->gameObject->ActiveSelf());
  EXPECT_TRUE(slot->isUse);
  // The stored value is the reverse of the field: 0 means used up. The default of 1 makes the
  // check fail if the key was never written.
  EXPECT_EQ(Prefs::GetInt("isUse_partyUpgrade_-1_0", 1), 0);
  EXPECT_EQ(Prefs::GetInt("Upgrade_partyUpgrade_-1_0", -1), 4);

  const double spent = core::Game().wallet.curMoney;
  slot->Upgrade();
  EXPECT_EQ(core::Game().wallet.curMoney, spent);
  EXPECT_NEAR(row->kofUpgrade, 1.20f, 1e-5f);
}

TEST_F(PartSlotTest, UsedUpSlotCannotBeBoughtAfterARestart) {
  struct Case {
    int lvl;
    int isUse;
  };
  // The second case is what an older build left behind: four steps bought, not marked used.
  const Case cases[] = {{4, 0}, {4, 1}};
  for (const Case& c : cases) {
    // Written before the slot is made, since it reads both keys as it loads; each case therefore
    // gets a slot of its own.
    Prefs::SetInt("Upgrade_partyUpgrade_-1_1", c.lvl);
    Prefs::SetInt("isUse_partyUpgrade_-1_1", c.isUse);
    core::Game().wallet.curMoney = kRich;
    guns::UiPartyContainer* row = Row(1);
    UiUpgradeContainer* slot = PartSlot(typeUpgrade::partyUpgrade, row);
    EXPECT_FALSE(slot->Active()) << c.isUse;
    slot->Upgrade();
    EXPECT_EQ(core::Game().wallet.curMoney, kRich) << c.isUse;
    // Neither loading a used-up slot nor the refused purchase adds to the row's factor.
    EXPECT_FLOAT_EQ(row->kofUpgrade, 1.0f) << c.isUse;
  }
}

TEST_F(PartSlotTest, PriceOfTheAlwaysUnlockedGunIsSteeper) {
  core::Game().wallet.allGunsCreate.assign(11, nullptr);
  core::Game().wallet.IdCurGunSelect.emplace("IdCurGunSelect", 8);
  guns::UiPartyContainer* row = Row(1, 8);
  UiUpgradeContainer* slot = PartSlot(typeUpgrade::partyUpgrade, row);
  // For gun 8 both the base and the exponent are larger: 800 to the power 3.5, against 400 to the
  // power 1.7 for the same row and level under gun 7.
  EXPECT_FLOAT_EQ(slot->GetPrice(typeUpgrade::partyUpgrade), std::pow(800.0f, 3.5f));
  // Only the selection changes while the row keeps gun id 8, so the price follows the gun on
  // screen and not the row's own.
  core::Game().wallet.IdCurGunSelect->value = 7;
  EXPECT_FLOAT_EQ(slot->GetPrice(typeUpgrade::partyUpgrade), std::pow(400.0f, 1.7f));
  // This fixture's TearDown clears only the wallet's listeners, so the list is emptied here.
  core::Game().wallet.allGunsCreate.clear();
}

TEST_F(PartSlotTest, CardsNameThePartInThePlayersLanguage) {
  guns::UiPartyContainer* row = Row(0);
  // The cards take the part's name from the row's label, which the bare test row does not have by
  // itself.
  row->name_label =
      engine.CreateObject("name_label", canvas->transform, engine::TransformKind::Rect)
          ->AddComponent<ui::Text>();
  row->name_label->text = "part";
  UiUpgradeContainer* money = PartSlot(typeUpgrade::partyUpgrade, row);
  UiUpgradeContainer* video = PartSlot(typeUpgrade::partyUpgrade_ads, row);
  // The slots have already drawn themselves once, so Refresh is needed to bring the texts into the
  // new language.
  localization::LocalizationController::SetLanguage(localization::LocalizationController::RU);
  Refresh();
  EXPECT_EQ(money->mainLabel->text, "part");
  EXPECT_EQ(money->infoText->text, "part: +5% \u0434\u043E\u0445\u043E\u0434\u0430");
  EXPECT_EQ(money->percentLvl_label->text, "\u0435\u0449\u0451 5%");
  EXPECT_EQ(video->infoText->text, "part: +30% \u0434\u043E\u0445\u043E\u0434\u0430");
  // Its own icon box, whatever the row's icon is stretched to.
  EXPECT_FLOAT_EQ(money->ico->Rect()->sizeDelta.x, 116);
  // The video card is bought with its video alone.
  EXPECT_FALSE(video->upgradeBt->gameObject->ActiveSelf());
  EXPECT_TRUE(video->bt_for_ads->ActiveSelf());
  // The ad button moves to the place of the hidden money button.
  EXPECT_EQ(video->bt_for_ads->Rect()->anchoredPosition.x,
            video->upgradeBt->Rect()->anchoredPosition.x);
  EXPECT_TRUE(money->upgradeBt->gameObject->ActiveSelf());
}

TEST_F(PartSlotTest, VideoSlotIsFreeShowsItsAdButtonAndWaitsForAVideo) {
  guns::UiPartyContainer* row = Row(0);
  UiUpgradeContainer* slot = PartSlot(typeUpgrade::partyUpgrade_ads, row);
  EXPECT_FLOAT_EQ(slot->GetPrice(typeUpgrade::partyUpgrade_ads), 0);
  EXPECT_TRUE(slot->Active());
  EXPECT_TRUE(slot->bt_for_ads->ActiveSelf());
  EXPECT_FALSE(slot->panelLvl->ActiveSelf());

  // No video is ready, so the ad button gives nothing. The direct purchase must be refused as
  // well, or the price of 0 would hand out the bonus for free.
  slot->UpgradeWithAds();
  slot->Upgrade();
  EXPECT_FLOAT_EQ(row->kofUpgrade, 1.0f);
  EXPECT_TRUE(slot->gameObject->ActiveSelf());
  EXPECT_FALSE(slot->isUse);
}

}  // namespace
}  // namespace vk::testing
