/*
 * Checks when a row of gun parts opens, what it shows while closed, how it creates its two upgrade
 * slots and how it collapses when finished. The tests set curProgress on neighbouring rows by
 * hand, then either step the engine after a change of money or call CheckeOpened or RefreshInfo,
 * which update the view at once. The selected gun and the screen controller come from the shared
 * core::Game() state, which some tests change between two checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "RowFixture.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/SlotTemplate.h"
#include "guns/UiPartyContainer.h"
#include "guns/UiUpgradeContainer.h"
#include "localization/LocalizationController.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/Text.h"

namespace vk::guns::testing {
namespace {

using core::GameController;
using core::UiController;

constexpr const char* kRed = "<color=#FF6B6B>";
constexpr const char* kGreen = "<color=#00BE3C>";

bool Shown(const engine::Component* c) {
  return c->gameObject->ActiveSelf();
}

using RowUnlockTest = RowFixture;

// The third row needs a quarter of the row before it and half of the one before that: 1200 / 4 =
// 300 of Grip and 1100 / 2 = 550 of Stock. The label prints these needed amounts, not the current
// progress, so Stock reads 550/1100 although it stands at 1100.
TEST_F(RowUnlockTest, ThirdRowWaitsForTheSecondAtAQuarter) {
  UiPartyContainer* row0 = MakeRow(0, -1, 1100, "Stock");
  UiPartyContainer* row1 = MakeRow(1, -1, 1200, "Grip");
  UiPartyContainer* row2 = MakeRow(2, -1, 1300, "Barrel");
  row0->curProgress = 1100;
  row1->curProgress = 288;  // 24 %, below T = 300
  // Progress comes with a purchase, which moves the money: the rows refresh on their next step.
  GameController::AddMoney(0);
  Step(kFrame);

  // Each requirement out of its part's whole, with a mark as well as a colour, and no separator
  // after the last.
  EXPECT_EQ(row2->textForNeedOpen->text, std::string("<b>Barrel</b>\nRequires ") + kRed +
                                             "Grip 300/1200 \u2717</color> \u00B7 " + kGreen +
                                             "Stock 550/1100 \u2713</color>");
  EXPECT_EQ(row2->textForNeedOpen->PlainText(),
            "Barrel\nRequires Grip 300/1200 \u2717 \u00B7 Stock 550/1100 \u2713");
  EXPECT_TRUE(row2->blockPanel->ActiveSelf());
  EXPECT_TRUE(Shown(row2->textForNeedOpen));
  EXPECT_FALSE(row2->progress_bg->ActiveSelf());
  EXPECT_FALSE(Shown(row2->cost_label));
  EXPECT_FALSE(row2->CheckeOpened());

  // Exactly a quarter is enough, so the limit is inclusive. No frame is stepped here: CheckeOpened
  // itself swaps the locked view for the progress bar and cost, besides returning the result.
  row1->curProgress = 300;
  EXPECT_TRUE(row2->CheckeOpened());
  EXPECT_FALSE(row2->blockPanel->ActiveSelf());
  EXPECT_FALSE(Shown(row2->textForNeedOpen));
  EXPECT_TRUE(row2->progress_bg->ActiveSelf());
  EXPECT_TRUE(Shown(row2->cost_label));
  // The first two rows are always open, whatever their neighbours.
  EXPECT_TRUE(row0->CheckeOpened());
  EXPECT_TRUE(row1->CheckeOpened());
}

// The fourth row looks three rows back: a quarter of C (250), half of B (500) and 76 % of A (760).
// B is first short at 490 and then exact at 500; A is exact at 760 and short at 759.
TEST_F(RowUnlockTest, LaterRowsNeedThreeShares) {
  UiPartyContainer* row0 = MakeRow(0, -1, 1000, "A");
  UiPartyContainer* row1 = MakeRow(1, -1, 1000, "B");
  UiPartyContainer* row2 = MakeRow(2, -1, 1000, "C");
  UiPartyContainer* row3 = MakeRow(3, -1, 1000, "D");
  row2->curProgress = 250;
  row1->curProgress = 490;
  row0->curProgress = 760;
  row3->RefreshInfo(false);
  // The requirements run from the nearest row to the farthest, C, B, A, and each carries its own
  // colour, so one unmet entry does not turn the others red.
  EXPECT_EQ(row3->textForNeedOpen->text,
            std::string("<b>D</b>\nRequires ") + kGreen + "C 250/1000 \u2713</color> \u00B7 " +
                kRed + "B 500/1000 \u2717</color> \u00B7 " + kGreen + "A 760/1000 \u2713</color>");
  EXPECT_FALSE(row3->CheckeOpened());
  row1->curProgress = 500;
  EXPECT_TRUE(row3->CheckeOpened());
  // Progress going back down closes the row again, because the answer is worked out from current
  // values and not remembered.
  row0->curProgress = 759;
  EXPECT_FALSE(row3->CheckeOpened());
}

TEST_F(RowUnlockTest, RowsOfAnotherGunAreLeftAlone) {
  UiPartyContainer* row0 = MakeRow(0, 0, 1000);
  UiPartyContainer* row1 = MakeRow(1, 0, 1000);
  UiPartyContainer* row2 = MakeRow(2, 0, 1000);
  row0->curProgress = 1000;
  row1->curProgress = 1000;
  row2->blockPanel->SetActive(true);
  // The gun on screen is the first one (id -1): a row of gun 0 is never open there.
  EXPECT_FALSE(row0->CheckeOpened());
  EXPECT_FALSE(row2->CheckeOpened());
  EXPECT_TRUE(row2->blockPanel->ActiveSelf());

  core::Game().wallet.IdCurGunSelect->value = 0;
  EXPECT_TRUE(row2->CheckeOpened());
  EXPECT_FALSE(row2->blockPanel->ActiveSelf());
}

// The progress is chosen so that rows[4] just meets its three limits: 250 of rows[3], 500 of
// rows[2] and 760 of rows[1], out of 1000 each. The check is made on rows[3], which then marks its
// successor and lights the successor's border, not its own.
TEST_F(RowUnlockTest, NextRowIsHighlightedOnceWhenItUnlocks) {
  UiPartyContainer* rows[5];
  for (int i = 0; i < 5; ++i) rows[i] = MakeRow(i, -1, 1000);
  rows[1]->curProgress = 760;
  rows[2]->curProgress = 500;
  rows[3]->curProgress = 250;
  rows[3]->stateHold = true;

  rows[2]->CheckeOpened();  // only rows from the fourth on look ahead
  EXPECT_EQ(rows[3]->isFocus, 0);

  rows[3]->CheckeOpened();
  EXPECT_EQ(rows[3]->isFocus, 1);
  EXPECT_EQ(rows[4]->isFocus, 1);
  EXPECT_FALSE(rows[3]->stateHold);
  ui::Image* border = rows[4]->border;
  EXPECT_TRUE(border->gameObject->ActiveSelf());
  Step(1.0);
  EXPECT_NEAR(border->color.g, 239.0f / 255.0f, 1e-4);
  EXPECT_NEAR(border->color.a, 235.0f / 255.0f, 1e-4);
  Step(4.5);
  EXPECT_NEAR(border->color.a, 0.0f, 1e-4);
  EXPECT_FALSE(rows[3]->border->gameObject->ActiveSelf());
}

TEST_F(RowUnlockTest, EveryRowMakesItsTwoSlotsOnce) {
  RegisterSlotTemplate(engine);
  UiPartyContainer* row = MakeRow(0, -1, 1100, "Stock");
  ASSERT_EQ(ui->allUiUpgradeContainer.size(), 2u);
  UiUpgradeContainer* money = ui->allUiUpgradeContainer[0];
  UiUpgradeContainer* ads = ui->allUiUpgradeContainer[1];
  EXPECT_EQ(row->upgradeWithMoney, money);
  EXPECT_EQ(row->upgradeWithAds, ads);
  EXPECT_EQ(money->curTypeUpgrade, typeUpgrade::partyUpgrade);
  EXPECT_EQ(ads->curTypeUpgrade, typeUpgrade::partyUpgrade_ads);
  EXPECT_EQ(money->self_party_container, row);
  EXPECT_EQ(ads->self_party_container, row);
  const std::string ammo = localization::LocalizationController::GetTranslate("ammo");
  EXPECT_EQ(money->infoText->text, ammo + " Stock");
  EXPECT_EQ(ads->infoText->text, "25%  " + ammo + " Stock");
  EXPECT_TRUE(ads->bt_for_ads->ActiveSelf());
  EXPECT_FALSE(money->gameObject->ActiveSelf());
  EXPECT_FALSE(ads->gameObject->ActiveSelf());
  EXPECT_EQ(money->transform->Parent(), ui->middlePanel);

  row->LoadPrefs();
  Step(1.5);  // the one-second check finds both
  EXPECT_EQ(ui->allUiUpgradeContainer.size(), 2u);
}

TEST_F(RowUnlockTest, SlotsComeOneSecondLaterWhenTheScreenWasNotReady) {
  RegisterSlotTemplate(engine);
  // With no screen controller the row has no list to add slots to, so none are made; the row tries
  // again after a second, and 1.1 s gives that retry time to run.
  core::Game().ui = nullptr;
  UiPartyContainer* row = MakeRow(0, -1, 1100);
  EXPECT_EQ(row->upgradeWithMoney, nullptr);
  core::Game().ui = ui;
  Step(1.1);
  EXPECT_EQ(ui->allUiUpgradeContainer.size(), 2u);
  EXPECT_NE(row->upgradeWithAds, nullptr);
}

TEST_F(RowUnlockTest, TemplateWiresTheRowAndStacksInALayout) {
  auto* layout = ui->middlePanel->gameObject->AddComponent<ui::ColumnLayout>();
  layout->spacing = 10;
  layout->childControlWidth = true;
  layout->childControlHeight = true;
  // Left on, this would spread the panel's spare height over the rows, and the gaps measured below
  // would no longer come from the row heights plus the spacing.
  layout->childForceExpandHeight = false;
  engine::RectTransform* panel = ui->middlePanel->gameObject->Rect();
  panel->sizeDelta = {1000, 1200};

  UiPartyContainer* first = MakeRow(0, -1, 1100);
  UiPartyContainer* second = MakeRow(1, -1, 1200);
  EXPECT_EQ(first->gameObject->name, "UiPartyContainer");
  EXPECT_EQ(first->upgrade_bt->gameObject->name, "upgrade_bt");
  EXPECT_EQ(first->fillProgress->type, ui::Image::Type::Filled);
  EXPECT_EQ(first->fillProgress->fillMethod, ui::Image::FillMethod::Horizontal);
  EXPECT_NE(first->transform->Find("card/progress_bg/fillProgrres"), nullptr);
  EXPECT_TRUE(first->textForNeedOpen->richText);

  ui::LayoutRebuildQueue::RebuildNow(panel);
  const float fullGap = first->transform->Position().y - second->transform->Position().y;
  EXPECT_NEAR(fullGap, kRowHeight + 10, 0.5f);

  // One unit short of the maximum, so that a single Upgrade finishes the row and starts the
  // collapse; the money is set high enough for the cost not to stop it.
  first->curProgress = first->maxProgress - 1;
  first->RefreshInfo(false);
  core::Game().wallet.curMoney = 1e6;
  first->Upgrade();
  EXPECT_TRUE(first->animator->IsInState("Collapse"));
  Step(0.5);
  EXPECT_TRUE(first->animator->IsInState("Collapsed"));
  ui::LayoutRebuildQueue::RebuildNow(panel);
  const float shortGap = first->transform->Position().y - second->transform->Position().y;
  // Centre to centre: half of the short row, the spacing, half of the full one.
  EXPECT_NEAR(shortGap, kRowCollapsedHeight / 2 + 10 + kRowHeight / 2, 0.5f);
}

}  // namespace
}  // namespace vk::guns::testing
