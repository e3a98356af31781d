/*
 * Checks the gun choice panel: one card per gun with its lock, progress and colours, and what a
 * tap on a card does to the main screen. ChoiceTest builds the normal screen first and then adds
 * the unlock window and the panel to its canvas; the tests change saved keys, row progress or the
 * selection, open the panel and read the cards. Cards follow the catalogue's order, so the card at
 * index i belongs to gun id i - 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guns/screens/ScreenFixture.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::guns::testing {
namespace {

using core::UiController;

class ChoiceTest : public ScreenFixture {
 protected:
  ChoiceGunPanel panel;
  UnlockWindow* window = nullptr;

  void BuildPanel() {
    // The order matters: Build creates the canvas and the ui used below, and the panel takes the
    // window as an argument. The fixture's pointers are valid only after this has run.
    Build();
    window = BuildUnlockWindow(canvas->transform);
    panel = BuildChoiceGunPanel(canvas->transform, int(catalogue.guns.size()), window);
    ui->chooseGunPanel = panel.chooseGunPanel;
    Step(0.15);
  }
  ChooseGunBT* Button(int gunId) const { return panel.buttons[size_t(gunId + 1)]; }
  // The cards show what changed while the panel was away when it opens.
  void Open() {
    ui->OpenChooseGunPanel(true);
    Step(0.15);
  }
  // The closed panel stays active and is shrunk to scale 0, so whether it is open is read from the
  // scale.
  float PanelScale() const { return panel.chooseGunPanel->transform->LocalScale().x; }
};

TEST_F(ChoiceTest, ButtonsTakeTheirGunFromTheirPlace) {
  BuildPanel();
  ASSERT_EQ(panel.buttons.size(), catalogue.guns.size());
  ASSERT_EQ(panel.buttonParent->ChildCount(), int(catalogue.guns.size()));
  for (size_t i = 0; i < panel.buttons.size(); ++i) {
    EXPECT_EQ(panel.buttons[i]->id(), int(i) - 1);
    EXPECT_EQ(panel.buttons[i]->nameText->text, catalogue.guns[i].name);
    EXPECT_EQ(panel.buttons[i]->icon->overrideSprite, catalogue.guns[i].icon);
  }
  EXPECT_FLOAT_EQ(PanelScale(), 0);
}

TEST_F(ChoiceTest, FirstGunIsUnlockedWithoutAKeyAndItsLockMarkIsLeftAlone) {
  BuildPanel();
  ChooseGunBT* first = Button(-1);
  EXPECT_TRUE(first->isBought);
  // The scene's state of the first lock mark stays, whatever it is.
  first->icon_block->gameObject->SetActive(true);
  Step(0.3);
  EXPECT_TRUE(first->icon_block->gameObject->ActiveSelf());
  EXPECT_TRUE(first->proggresText->gameObject->ActiveSelf());

  // Gun id 1 is the card at index 2, the third gun in the catalogue. Its key, Gun_1, is built from
  // the id, and the card shows the change once the panel opens.
  ChooseGunBT* second = Button(1);
  EXPECT_FALSE(second->isBought);
  EXPECT_TRUE(second->icon_block->gameObject->ActiveSelf());
  EXPECT_FALSE(second->proggresText->gameObject->ActiveSelf());
  prefs::Prefs::SetInt("Gun_1", 1);
  Open();
  EXPECT_TRUE(second->isBought);
  EXPECT_FALSE(second->icon_block->gameObject->ActiveSelf());
  EXPECT_TRUE(second->proggresText->gameObject->ActiveSelf());
  // The second-to-last gun needs no key either.
  EXPECT_TRUE(Button(8)->isBought);
}

TEST_F(ChoiceTest, ProgressRoundsUpToAFullBarWithinRounding) {
  BuildPanel();
  const auto& rows = Rows(0);
  const float lastMax = rows.back()->maxProgress;
  // Each row weighs the same: eight rows give 12.5 % each. Leaving out 0.1 % of the gun means 0.1
  // / 12.5 = 0.8 % of the last row; the total of 99.9 % prints as 99% with a fill of 0.999, while
  // 99.96 % is taken as full.
  const float share = 100.0f / float(rows.size());
  const struct {
    float missingPercent;  // left out of the last row, as a share of the whole gun
    std::string text;
    float fill;
  } cases[] = {{0.0f, "100%", 1.0f}, {0.04f, "100%", 1.0f}, {0.1f, "99%", 0.999f}};
  for (const auto& c : cases) {
    for (UiPartyContainer* row : rows) row->curProgress = row->maxProgress;
    rows.back()->curProgress = lastMax * (1.0f - c.missingPercent / share);
    Open();
    EXPECT_EQ(Button(-1)->proggresText->text, c.text) << c.missingPercent;
    EXPECT_NEAR(Button(-1)->proggresBar->fillAmount, c.fill, 1e-4) << c.missingPercent;
  }
  for (UiPartyContainer* row : rows) row->curProgress = 0;
  // Half of one row in eight is 6.25 %, printed without its fraction.
  rows[0]->curProgress = rows[0]->maxProgress / 2;
  // With the panel open, a purchase's change of money shows on the card in the same frame.
  core::GameController::AddMoney(0);
  EXPECT_EQ(Button(-1)->proggresText->text, "6%");
}

TEST_F(ChoiceTest, PanelOpensAndClosesByScaleBehindTheBackdrop) {
  BuildPanel();
  ui->OpenChooseGunPanel();
  EXPECT_TRUE(ui->ChooseGunPaneState);
  EXPECT_TRUE(ui->blackScreenForWindow->ActiveSelf());
  Step(0.35);
  EXPECT_FLOAT_EQ(PanelScale(), 1);
  // Without an argument the call toggles. The state and the backdrop change at once, while the
  // scale needs its animation time.
  ui->OpenChooseGunPanel();
  EXPECT_FALSE(ui->ChooseGunPaneState);
  EXPECT_FALSE(ui->blackScreenForWindow->ActiveSelf());
  Step(0.35);
  EXPECT_FLOAT_EQ(PanelScale(), 0);
  EXPECT_TRUE(panel.chooseGunPanel->ActiveSelf());
}

TEST_F(ChoiceTest, TappingTheGunOnScreenReselectsItAndClosesThePanel) {
  BuildPanel();
  ui->OpenChooseGunPanel(true);
  Step(0.35);
  // Moves off category 1 first, so that the tap can be seen to bring it back even though the
  // selected id stays -1.
  ui->ChooseParty(4);
  ASSERT_EQ(ShownRows(0), std::vector<int>{7});

  Button(-1)->GetComponent<ui::Button>()->onClick.Invoke();
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, -1);
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 1);
  EXPECT_EQ(ShownRows(0), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(ui->ChooseGunPaneState);
  EXPECT_FALSE(ui->blackScreenForWindow->ActiveSelf());
  Step(0.35);
  EXPECT_FLOAT_EQ(PanelScale(), 0);
}

TEST_F(ChoiceTest, TappingAnotherUnlockedGunPutsItOnScreen) {
  prefs::Prefs::SetInt("Gun_0", 1);
  BuildPanel();
  Button(0)->ClickMe();
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, 0);
  EXPECT_EQ(ui->CurrentGun, ui->AllGuns()[1]);
  EXPECT_EQ(ShownRows(0), std::vector<int>{});
  EXPECT_EQ(ShownRows(1), (std::vector<int>{0, 1, 2}));
}

TEST_F(ChoiceTest, OnlyUnlockedNamesAreColouredBySelection) {
  prefs::Prefs::SetInt("Gun_0", 1);
  BuildPanel();
  const engine::Color sceneColour = Button(1)->nameText->color;
  Select(1);  // even while selected, a locked gun's name is left as it is
  Open();
  EXPECT_EQ(Button(1)->nameText->color, sceneColour);
  EXPECT_EQ(Button(-1)->nameText->color, Button(-1)->nonActiveColor_ico);
  Select(0);
  Open();
  EXPECT_EQ(Button(0)->nameText->color, Button(0)->activeColor_ico);
  EXPECT_EQ(Button(-1)->nameText->color, Button(-1)->nonActiveColor_ico);
  EXPECT_EQ(Button(1)->nameText->color, sceneColour);
  // The background depends on the lock, while the name colour depends on the selection and is
  // changed for unlocked cards alone.
  EXPECT_EQ(Button(1)->back->color, Button(1)->lockedColor_back);
  EXPECT_EQ(Button(0)->back->color, Button(0)->unlockedColor_back);
}

}  // namespace
}  // namespace vk::guns::testing
