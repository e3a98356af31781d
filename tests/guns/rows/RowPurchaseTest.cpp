#include <gtest/gtest.h>

#include <memory>

#include "RowFixture.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/CatalogueTemplates.h"
#include "guns/UiPartyContainer.h"
#include "localization/LocalizationController.h"
#include "platform/anim/Animator.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "platform/view3d/Material.h"

namespace vk::guns::testing {
namespace {

using core::GameController;
using core::UiController;
using prefs::Prefs;

TEST(RowPriceTest, StartPriceByRowAndGun) {
  struct Case {
    int id;
    int gunId;
    float expected;
  };
  // The gun's factor is its id plus one, but at least 1, so ids -1 and 0 cost the same. The row's
  // factor is its id plus one, cubed.
  const Case cases[] = {
      {0, -1, 6.5f},              // (1^3 * 10) * 1^3 * 0.65
      {0, 0, 6.5f},               // the first two guns share the factor 1
      {1, -1, 52.0f},             // 2^3 * 10 * 0.65
      {0, 6, 2229.5f},            // 7^3
      {0, 7, 212992.0f},          // 8^5: gun id 7 alone has the exponent 5
      {0, 8, 4738.5f},            // 9^3
      {2, 7, 27.0f * 212992.0f},  // (3^3 * 10) * 8^5 * 0.65
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UiPartyContainer::StartPrice(c.id, c.gunId), c.expected)
        << c.id << " " << c.gunId;
}

TEST(RowPriceTest, UnlockThresholds) {
  EXPECT_EQ(UiPartyContainer::Threshold(1000, 0.25f), 250);
  EXPECT_EQ(UiPartyContainer::Threshold(1000, 0.5f), 500);
  // The third threshold comes out as the maximum divided by 1.3: 1000 / 1.3 = 769.2, cut to 760.
  EXPECT_EQ(UiPartyContainer::ThresholdThird(1000), 760);
  // Whole tens, truncated: 275 and 846.15 round down.
  EXPECT_EQ(UiPartyContainer::Threshold(1100, 0.25f), 270);
  EXPECT_EQ(UiPartyContainer::ThresholdThird(1100), 840);
  EXPECT_EQ(UiPartyContainer::Threshold(1200, 0.5f), 600);
}

using RowPurchaseTest = RowFixture;

TEST_F(RowPurchaseTest, ThePriceIsThatOfTheUnitsBoughtEvenRightAfterAStepSwitch) {
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  core::Game().wallet.curMoney = 1e6;
  row->RefreshInfo(false);
  ASSERT_FLOAT_EQ(row->curPrice, 0.65f);  // one unit, drawn at X1

  // X1 -> X100 and a purchase before the next refresh: 100 units for the price of 100.
  core::Game().economy.GlobalSecondX = 100;
  const float price100 = row->GetPrice() * 100 / 10;
  double before = core::Game().wallet.curMoney;
  row->Upgrade();
  EXPECT_FLOAT_EQ(row->curProgress, 100);
  EXPECT_NEAR(before - core::Game().wallet.curMoney, price100, 1e-3);

  // X100 -> X1: one unit for the price of one.
  row->RefreshInfo(false);
  core::Game().economy.GlobalSecondX = 1;
  const float price1 = row->GetPrice() / 10;
  before = core::Game().wallet.curMoney;
  row->Upgrade();
  EXPECT_FLOAT_EQ(row->curProgress, 101);
  EXPECT_NEAR(before - core::Game().wallet.curMoney, price1, 1e-3);

  // Money that covers one unit but not a hundred buys nothing at X100.
  row->RefreshInfo(false);
  core::Game().wallet.curMoney = row->GetPrice() / 10 * 2;
  core::Game().economy.GlobalSecondX = 100;
  before = core::Game().wallet.curMoney;
  row->Upgrade();
  EXPECT_FLOAT_EQ(row->curProgress, 101);
  EXPECT_EQ(core::Game().wallet.curMoney, before);
}

TEST_F(RowPurchaseTest, FirstPurchaseOfTheFirstGun) {
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  row->RefreshInfo(false);
  EXPECT_FLOAT_EQ(row->startPrice, 6.5f);
  EXPECT_FLOAT_EQ(row->GetPrice(), 6.5f);
  EXPECT_FLOAT_EQ(row->curPrice, 0.65f);
  EXPECT_EQ(row->price_label->text, "0.65");  // not "0": it is not free

  const int haptics = sdk::Haptics::LightCount();
  row->Upgrade();
  // The increment floor(0.1 * 1 * 1) * 10 is 0 and is raised to 1.
  EXPECT_FLOAT_EQ(core::Game().wallet.curMoneyInSecond, 11.0f);
  EXPECT_FLOAT_EQ(row->countMoneyInSeconds, 1);
  EXPECT_FLOAT_EQ(row->lvl, 0.1f);
  EXPECT_FLOAT_EQ(row->curProgress, 1);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 100.0 - static_cast<double>(0.65f));
  EXPECT_EQ(sdk::Haptics::LightCount(), haptics + 1);
  // The next step is priced at once: 6.5 + (0.1 * (28 + 15)) * 0.65, for one unit.
  EXPECT_FLOAT_EQ(row->curPrice, 0.9295f);
  EXPECT_EQ(row->progress_label->text, "1/1100");

  row->Upgrade();
  // The earlier increment moves into the added sum, scaled by the factor.
  EXPECT_FLOAT_EQ(row->countMoneyInSecondsAdded, 1);
  EXPECT_FLOAT_EQ(core::Game().wallet.curMoneyInSecond, 12.0f);
}

TEST_F(RowPurchaseTest, TenfoldStep) {
  core::Game().economy.GlobalSecondX = 10;
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  row->RefreshInfo(false);
  EXPECT_FLOAT_EQ(row->curPrice, 6.5f);
  row->Upgrade();
  EXPECT_FLOAT_EQ(row->countMoneyInSeconds, 10);
  EXPECT_FLOAT_EQ(core::Game().wallet.curMoneyInSecond, 20.0f);
  EXPECT_FLOAT_EQ(row->lvl, 1.0f);
  EXPECT_FLOAT_EQ(row->curProgress, 10);
  EXPECT_EQ(row->seconds_label->text, "+10");
}

TEST_F(RowPurchaseTest, LastUnitsCompleteTheRowAndAGemFliesIn) {
  core::Game().economy.GlobalSecondX = 10;
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  row->curProgress = 1096;
  row->lvl = 109.6f;
  row->RefreshInfo(false);
  EXPECT_FLOAT_EQ(row->NextStep(), 4);
  const float price = row->GetPrice() * 4 / 10;
  EXPECT_FLOAT_EQ(row->curPrice, price);
  core::Game().wallet.curMoney = 1e6;

  row->Upgrade();
  EXPECT_FLOAT_EQ(row->curProgress, 1100);
  EXPECT_FLOAT_EQ(row->lvl, 110.0f);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 1e6 - static_cast<double>(price));
  EXPECT_FLOAT_EQ(row->countMoneyInSeconds, 1);  // floor(0.4) * 10 = 0, raised to 1
  EXPECT_TRUE(row->_needSmoothCollapse);
  EXPECT_EQ(row->isFocus, 1);
  const std::string max = localization::LocalizationController::GetTranslate("max");
  EXPECT_EQ(row->price_label->text, max);
  EXPECT_EQ(row->progress_label->text, max);
  EXPECT_EQ(row->seconds_label->color, row->_priceMaxColor);
  EXPECT_FALSE(row->diamondLabel->ActiveSelf());
  EXPECT_EQ(row->diamondIco->transform->Parent(), ui->icoDiamondMain);

  // The gem comes with the purchase, in its commit; the diamond's flight only shows it, and its
  // arrival adds nothing more.
  EXPECT_EQ(core::Game().wallet.curGems, 1);
  EXPECT_EQ(Prefs::GetInt("curGems", 0), 1);
  Step(1.0);
  EXPECT_TRUE(row->diamondIco->ActiveSelf());
  Step(1.5);
  EXPECT_EQ(core::Game().wallet.curGems, 1);
  EXPECT_FALSE(row->diamondIco->ActiveSelf());

  // Collapsed after 0.3 s, and the layout gets the short height.
  EXPECT_TRUE(row->animator->IsInState("Collapsed"));
  EXPECT_FLOAT_EQ(row->GetComponent<ui::LayoutElement>()->preferredHeight, kRowCollapsedHeight);

  // A complete row takes no more money and gives no second gem.
  const double money = core::Game().wallet.curMoney;
  row->Upgrade();
  Step(3.0);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, money);
  EXPECT_EQ(core::Game().wallet.curGems, 1);
  EXPECT_FALSE(row->upgrade_bt->interactable);
}

TEST_F(RowPurchaseTest, CompleteRowLoadsCollapsedWithoutDiamond) {
  // MakeRow loads the row's values, so the saved progress must exist before the call. The key ends
  // in row id 0 followed by gun id -1.
  Prefs::SetFloat("curProgres0-1", 1100);
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  EXPECT_FALSE(row->diamondIco->ActiveSelf());
  Step(0.3);
  EXPECT_TRUE(row->animator->IsInState("Collapsed"));
}

TEST_F(RowPurchaseTest, MoneyEqualToThePriceDoesNotBuyButSaves) {
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  row->RefreshInfo(false);
  core::Game().wallet.curMoney = static_cast<double>(row->curPrice);
  row->Upgrade();
  EXPECT_FLOAT_EQ(row->curProgress, 0);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, static_cast<double>(row->curPrice));
  EXPECT_FALSE(row->upgrade_bt->interactable);
  EXPECT_TRUE(Prefs::HasKey("curProgres0-1"));

  core::Game().wallet.curMoney += 0.01;
  row->RedrawButton();
  EXPECT_TRUE(row->upgrade_bt->interactable);
}

TEST_F(RowPurchaseTest, HoldBuysOnTheFirstFrameThenEveryFifthOfASecond) {
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  Step(0.5);  // the refresh cycle has priced the row and drawn the button
  ASSERT_TRUE(row->upgrade_bt->interactable);

  ASSERT_TRUE(row->upgrade_bt->SimulatePress());
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(row->curProgress, 1);
  Step(0.18);
  EXPECT_FLOAT_EQ(row->curProgress, 1);
  Step(0.04);
  EXPECT_FLOAT_EQ(row->curProgress, 2);
  Step(0.6);
  EXPECT_FLOAT_EQ(row->curProgress, 5);

  ASSERT_TRUE(row->upgrade_bt->SimulateRelease());
  Step(1.0);
  EXPECT_FLOAT_EQ(row->curProgress, 5);
  EXPECT_FALSE(row->stateHold);

  // A press and release between two frames gives the hold no frame to buy in.
  ASSERT_TRUE(row->upgrade_bt->SimulateClick());
  Step(0.5);
  EXPECT_FLOAT_EQ(row->curProgress, 5);
}

TEST_F(RowPurchaseTest, HoldStopsWhenTheMoneyRunsOut) {
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  Step(0.5);
  // Enough for the steps priced 0.65, 0.9295 and 1.209, not for the fourth (1.4885).
  core::Game().wallet.curMoney = 0.65 + 0.9295 + 1.209 + 0.5;
  ASSERT_TRUE(row->upgrade_bt->SimulatePress());
  Step(2.0);
  EXPECT_FLOAT_EQ(row->curProgress, 3);
  EXPECT_NEAR(core::Game().wallet.curMoney, 0.5, 1e-4);
  EXPECT_FALSE(row->upgrade_bt->interactable);
}

TEST_F(RowPurchaseTest, KeysCarryIdAndGunIdWithoutSeparator) {
  UiPartyContainer* row = MakeRow(3, -1, 1400);
  row->lvl = 2.5f;
  row->curPrice = 77.25f;
  row->curProgress = 25;
  row->countMoneyInSeconds = 40;
  row->countMoneyInSecondsAdded = 120.5f;
  row->isFocus = 1;
  row->SavePrefs();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("lvl3-1"), 2.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("curPrice_3-1"), 77.25f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("curProgres3-1"), 25);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("countMoneyInSeconds3-1"), 40);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("countMoneyInSecondsAdded3-1"), 120.5f);
  EXPECT_EQ(Prefs::GetInt("isFocus3-1"), 1);

  row->lvl = 0;
  row->curPrice = 0;
  row->curProgress = 0;
  row->countMoneyInSeconds = 0;
  row->countMoneyInSecondsAdded = 0;
  row->isFocus = 0;
  row->LoadPrefs();
  EXPECT_FLOAT_EQ(row->lvl, 2.5f);
  EXPECT_FLOAT_EQ(row->curPrice, 77.25f);
  EXPECT_FLOAT_EQ(row->curProgress, 25);
  EXPECT_FLOAT_EQ(row->countMoneyInSeconds, 40);
  EXPECT_FLOAT_EQ(row->countMoneyInSecondsAdded, 120.5f);
  EXPECT_EQ(row->isFocus, 1);
  EXPECT_FLOAT_EQ(row->startPrice, UiPartyContainer::StartPrice(3, -1));

  // A second gun's row 12 writes "lvl120": the numbers simply follow each other.
  UiPartyContainer* other = MakeRow(12, 0, 2200);
  other->SavePrefs();
  EXPECT_TRUE(Prefs::HasKey("lvl120"));
  EXPECT_TRUE(Prefs::HasKey("curPrice_120"));
}

TEST_F(RowPurchaseTest, DefaultPriceBeforeTheFirstRefresh) {
  // The row's first step refreshes it: these are read before that.
  const UiPartyContainer* first = MakeRow(1, -1, 1200, "", false);
  EXPECT_FLOAT_EQ(first->curPrice, 0);  // (id_gun + 1)^7 is 0 for the first gun
  UiPartyContainer* second = MakeRow(1, 1, 1200, "", false);
  second->curPrice = -1;
  second->LoadPrefs();
  EXPECT_FLOAT_EQ(second->curPrice, 8.0f * 50.0f * 128.0f);  // 2^3 * 50 * 2^7
}

TEST_F(RowPurchaseTest, DissolveFollowsProgressOnTheSharedMaterial) {
  UiPartyContainer* row = MakeRow(0, -1, 1000);
  auto material = std::make_shared<view3d::Material>("butt");
  material->SetFloat(kDissolveAmount, 0.2f);
  row->curGunMat = material;
  row->MaskRange = {0.2f, 1.0f};
  engine.Step(kFrame);
  // Nothing bought means nothing shows, even below the range's start.
  EXPECT_FLOAT_EQ(material->GetFloat(kDissolveAmount), 0);
  row->curProgress = 250;
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(material->GetFloat(kDissolveAmount), 0.4f);
  row->curProgress = 1000;
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(material->GetFloat(kDissolveAmount), 1.0f);
  // Load applies it too, from the saved progress.
  Prefs::SetFloat("curProgres0-1", 500);
  row->LoadPrefs();
  EXPECT_FLOAT_EQ(material->GetFloat(kDissolveAmount), 0.6f);
}

TEST_F(RowPurchaseTest, AddedSecondsCompoundsOnTheScaledSum) {
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  row->countMoneyInSecondsAdded = 100;
  core::Game().wallet.curMoneyInSecond = 110;
  row->AddedSeconds(0.05f);
  EXPECT_FLOAT_EQ(row->kofUpgrade, 1.05f);
  EXPECT_FLOAT_EQ(row->countMoneyInSecondsAdded, 105);
  EXPECT_FLOAT_EQ(core::Game().wallet.curMoneyInSecond, 115);
  row->AddedSeconds(0.05f);
  EXPECT_FLOAT_EQ(row->kofUpgrade, 1.1f);
  EXPECT_FLOAT_EQ(row->countMoneyInSecondsAdded, 115.5f);
  EXPECT_FLOAT_EQ(core::Game().wallet.curMoneyInSecond, 125.5f);
  // The next purchase folds the last increment in at the new factor.
  row->countMoneyInSeconds = 10;
  row->RefreshInfo(false);
  row->Upgrade();
  EXPECT_FLOAT_EQ(row->countMoneyInSecondsAdded, 115.5f + 10 * 1.1f);
}

// The step ends with the purchase that brings the level to 3 (the thirtieth unit at X1), however
// the sum of tenths rounds in float.
TEST_F(RowPurchaseTest, TutorialStepTwoEndsWithThePurchaseThatReachesTheThirdLevel) {
  engine::GameObject* hand =
      engine.CreateObject("tutorHand", canvas->transform, engine::TransformKind::Rect);
  engine::GameObject* hint = engine.CreateObject("hint", canvas->transform);
  ui->unlockPartyInfoPanel_for_hand_firstUpgrade = hint;
  core::Game().tutorial.tutorHand = hand->Rect();
  core::Game().tutorial.curStepTutor = 2;
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  row->lvl = 0.1f * 28;
  row->RefreshInfo(false);
  core::Game().wallet.curMoney = 1e6;
  row->Upgrade();
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 2);
  row->Upgrade();
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 3);
  EXPECT_FALSE(hand->ActiveSelf());
  EXPECT_FALSE(hint->ActiveSelf());
}

TEST_F(RowPurchaseTest, PooledEffectsOnPurchase) {
  engine::Template burst;
  burst.build = [](engine::GameObject&) {};
  engine.RegisterTemplate("ps_button_click", burst);
  engine::Template label;
  label.kind = engine::TransformKind::Rect;
  label.build = [](engine::GameObject& root) { root.AddComponent<ui::Text>(); };
  engine.RegisterTemplate("label", label);
  core::Game().economy.GlobalSecondX = 10;
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  row->RefreshInfo(false);
  row->Upgrade();
  // price, step, particle pivot, then the new label
  ASSERT_EQ(row->upgrade_bt->transform->ChildCount(), 4);
  const engine::Transform* made = row->upgrade_bt->transform->GetChild(3);
  EXPECT_EQ(made->gameObject->GetComponent<ui::Text>()->text, "+10");
  EXPECT_FLOAT_EQ(made->LocalPosition().z, 10);
  EXPECT_EQ(row->pivotForParticle->ChildCount(), 1);
}

}  // namespace
}  // namespace vk::guns::testing
