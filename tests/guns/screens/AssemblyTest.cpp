/*
 * Checks the assembly screen against the real catalogue: which rows exist after start-up, which of
 * them a category, full view, the upgrade tab or a choice of gun shows, and how the tabs, the
 * unlock banner and the congratulation behave. A test first writes saved progress, then calls
 * Build(), then drives the UiController and reads the result from core::Game().assembly and the
 * active flags of the rows. Lists are indexed from 0 while gun ids start at -1, so gun index g has
 * id g - 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "guns/ChoosePartyModel.h"
#include "guns/screens/ScreenFixture.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::guns::testing {
namespace {

using core::UiController;
using Ids = std::vector<int>;

using AssemblyTest = ScreenFixture;

// Start-up runs in steps. The first frame builds every row and enters full view with all gun
// models hidden; 0.15 s later the category is 1 and the turning has stopped; about a second after
// that the selected gun is current, its model is shown and the rows of its first category are
// visible.
TEST_F(AssemblyTest, BuildsEveryRowThenEntersFullViewThenTheSavedCategory) {
  Build(false);
  ASSERT_EQ(core::Game().assembly.allUiPartyContainers.size(), catalogue.guns.size());
  ASSERT_EQ(ui->AllGuns().size(), catalogue.guns.size());
  for (size_t g = 0; g < catalogue.guns.size(); ++g) {
    ASSERT_EQ(Rows(int(g)).size(), catalogue.guns[g].parts.size());
    for (size_t i = 0; i < Rows(int(g)).size(); ++i) {
      const UiPartyContainer* row = Rows(int(g))[i];
      EXPECT_EQ(row->id, int(i));
      EXPECT_EQ(row->id_gun, int(g) - 1);
      // id_party is the one-based category number that the tabs use, one above the part's type in
      // the catalogue.
      EXPECT_EQ(row->id_party, PartType(int(g), int(i)) + 1);
      EXPECT_FLOAT_EQ(row->maxProgress, MaxProgress(int(g), int(i)));
      EXPECT_EQ(row->transform->Parent(), ui->middlePanel);
      EXPECT_EQ(ui->AllGuns()[g]->gunAll_3D_Party[i].selfUiPartyContainer, row->gameObject);
    }
  }
  // Fixed numbers back up the formula, which the fixture repeats: a step of 10 with 10 steps gives
  // 10 * (1 * 10 + 100) = 1100 for the first row and 10 * (2 * 10 + 100) = 1200 for the second.
  EXPECT_FLOAT_EQ(Rows(0)[0]->maxProgress, 1100);
  EXPECT_FLOAT_EQ(Rows(0)[1]->maxProgress, 1200);
  // Category 2 of the first gun is rows 3 and 4, category 4 row 7.
  EXPECT_EQ(core::Game().assembly.allGunPartyInPrefab_bulk[0].size(), 2u);
  EXPECT_EQ(core::Game().assembly.allGunPartyInPrefab_legs[0].size(), 1u);

  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  EXPECT_TRUE(core::Game().assembly.animationCompletedPlayed);
  EXPECT_TRUE(core::Game().assembly.fullscreenModeState);
  for (const auto& gun : core::Game().wallet.allGunsCreate) EXPECT_FALSE(gun->ActiveSelf());

  Step(0.15);
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 1);
  EXPECT_FALSE(core::Game().assembly.animationCompletedPlayed);
  Step(1.0);
  EXPECT_EQ(ui->CurrentGun, ui->AllGuns()[0]);
  EXPECT_TRUE(core::Game().wallet.allGunsCreate[0]->ActiveSelf());
  EXPECT_FALSE(core::Game().wallet.allGunsCreate[1]->ActiveSelf());
  EXPECT_EQ(ShownRows(0), (Ids{0, 1, 2}));
  EXPECT_EQ(ShownRows(1), Ids{});
}

TEST_F(AssemblyTest, SetPartyOnACompleteCategoryKeepsTheScreenButSelectsAndSavesIt) {
  SaveComplete(0, 3);
  SaveComplete(0, 4);
  Build();
  CategoryTabs tabs = BuildCategoryTabs(canvas->transform);
  ASSERT_EQ(ShownRows(0), (Ids{0, 1, 2}));

  const int storedBefore = prefs::Prefs::GetInt("LastCategoryId", -7);
  // Rows 3 and 4 are all of category 2 and both are complete, so there is nothing left to build
  // there: the rows on screen stay, while TempIdParty and the active tab move to 2. The store
  // changes later, when SavePrefs runs.
  ui->SetParty(2);
  EXPECT_EQ(prefs::Prefs::GetInt("LastCategoryId", -7), storedBefore) << "saved with the wallet";
  engine.Step(kFrame);
  EXPECT_EQ(ShownRows(0), (Ids{0, 1, 2}));
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 1);
  EXPECT_EQ(ui->TempIdParty, 2);
  EXPECT_TRUE(tabs.tabs[1]->_activePanel->ActiveSelf());
  EXPECT_FALSE(tabs.tabs[0]->_activePanel->ActiveSelf());
  core::GameController::SavePrefs();
  EXPECT_EQ(prefs::Prefs::GetInt("LastCategoryId", -7), 2);
}

TEST_F(AssemblyTest, AFreshGameOpensTheCategoryOfTheFirstUnfinishedRow) {
  // Rows 0 to 2 make up category 1, so the first row with work left is row 3, in category 2. No
  // LastCategoryId is written beforehand, which leaves the choice to the progress.
  for (int i = 0; i < 3; ++i) SaveComplete(0, i);
  Build();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 2);
  EXPECT_EQ(ui->TempIdParty, 2);
  EXPECT_EQ(ShownRows(0), (Ids{3, 4}));
}

TEST_F(AssemblyTest, ChoosingACompleteGunShowsAllItsRows) {
  for (size_t i = 0; i < catalogue.guns[1].parts.size(); ++i) SaveComplete(1, int(i));
  Build();
  // Select just writes the selected id; ShowChosenGun is what changes the screen. Id 0 is the
  // second gun, index 1, whose seven rows are all complete.
  Select(0);
  ui->ShowChosenGun(false);
  EXPECT_EQ(ShownRows(1), (Ids{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ShownRows(0), Ids{});
  EXPECT_EQ(ui->CurrentGun, ui->AllGuns()[1]);
  EXPECT_TRUE(core::Game().wallet.allGunsCreate[1]->ActiveSelf());
  EXPECT_FALSE(core::Game().wallet.allGunsCreate[0]->ActiveSelf());

  // A gun with work left shows only the category of its first unfinished row.
  Select(-1);
  ui->ShowChosenGun(false);
  EXPECT_EQ(ShownRows(0), (Ids{0, 1, 2}));
  EXPECT_EQ(ShownRows(1), Ids{});
}

TEST_F(AssemblyTest, RestartingOnAFullyBuiltGunShowsItsFirstCategory) {
  for (size_t i = 0; i < catalogue.guns[0].parts.size(); ++i) SaveComplete(0, int(i));
  // Zero is not a category and, with every row complete, no unfinished row can supply one, so the
  // screen settles on the first.
  prefs::Prefs::SetInt("LastCategoryId", 0);
  prefs::Prefs::SetInt("designed_-1", 1);  // its congratulation was shown before the restart
  Build();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 1);
  EXPECT_EQ(ui->TempIdParty, 1);
  EXPECT_EQ(ShownRows(0), (Ids{0, 1, 2}));
}

// Full view stores 4 as its category, the same number as the real fourth category. The number is
// therefore 4 before, during and after the toggle, and the turning and full-screen flags have to
// carry the difference.
TEST_F(AssemblyTest, FullViewWorksFromTheFourthCategoryToo) {
  Build();
  ui->ChooseParty(4);
  ASSERT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  ASSERT_FALSE(core::Game().assembly.fullscreenModeState);
  ui->FullscreenMode();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  EXPECT_TRUE(core::Game().assembly.animationCompletedPlayed) << "the gun turns";
  EXPECT_TRUE(core::Game().assembly.fullscreenModeState);
  ui->FullscreenMode();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  EXPECT_FALSE(core::Game().assembly.animationCompletedPlayed);
  EXPECT_FALSE(core::Game().assembly.fullscreenModeState);
}

TEST_F(AssemblyTest, AGunWithThreeCategoriesShowsNoFourthTab) {
  Build();
  CategoryTabs tabs = BuildCategoryTabs(canvas->transform);
  engine.Step(kFrame);
  ASSERT_EQ(ui->CurrentGun->Categories().size(), 4u);
  for (ChoosePartyModel* tab : tabs.tabs) EXPECT_EQ(tab->transform->LocalScale().x, 1.0f);
  Select(0);  // the second gun has three categories
  ui->ShowChosenGun(false);
  engine.Step(kFrame);
  ASSERT_EQ(ui->CurrentGun->Categories().size(), 3u);
  // The tab of a missing category is put away by scaling it to zero, so the scale is what to read
  // here. It must come back when a gun with four categories returns.
  EXPECT_EQ(tabs.tabs[3]->transform->LocalScale().x, 0.0f);
  EXPECT_EQ(tabs.tabs[2]->transform->LocalScale().x, 1.0f);
  EXPECT_EQ(tabs.tabs[4]->transform->LocalScale().x, 1.0f) << "the upgrade tab stays";
  Select(-1);
  ui->ShowChosenGun(false);
  engine.Step(kFrame);
  EXPECT_EQ(tabs.tabs[3]->transform->LocalScale().x, 1.0f);
}

TEST_F(AssemblyTest, CategoryTabsShowTheirRowsAndNothingForOtherIds) {
  Build();
  // Ids 0, 6 and -1 match no tab: the gun's rows all vanish, yet the id is still stored as both
  // the current and the previous category.
  const struct {
    int id;
    Ids rows;
  } cases[] = {{1, {0, 1, 2}}, {2, {3, 4}}, {3, {5, 6}}, {4, {7}}, {0, {}}, {6, {}}, {-1, {}}};
  for (const auto& c : cases) {
    ui->OpenAllContainersForParty(c.id);
    EXPECT_EQ(ShownRows(0), c.rows) << "category " << c.id;
    EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, c.id);
    EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab_before, c.id);
  }
}

TEST_F(AssemblyTest, UpgradeTabShowsSceneSlotsAndTheSlotsOfOpenBuiltRows) {
  // Two conditions decide whether a row's slots appear: the row is open and it has enough
  // progress. 30 is enough and 10 is not; rows 0 and 1 are open regardless, while row 5 stays
  // locked because the rows just before it have no progress.
  SaveProgress(0, 0, 30);                              // open, built enough
  SaveProgress(0, 1, 10);                              // open, not built enough
  SaveProgress(0, 5, 30);                              // built enough but still locked
  // The key ends in the gun id and the row id, -1 and 0, and a stored 0 marks the slot as used.
  prefs::Prefs::SetInt("isUse_partyUpgrade_-1_0", 0);  // row 0's money slot is used up
  Build();

  ui->ChooseParty(5);
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 5);
  EXPECT_TRUE(core::Game().assembly.animationCompletedPlayed);
  EXPECT_TRUE(core::Game().assembly.fullscreenModeState);
  EXPECT_EQ(ShownRows(0), Ids{});
  for (UiUpgradeContainer* slot : tabSlots) EXPECT_TRUE(slot->gameObject->ActiveSelf());

  const UiPartyContainer* row0 = Rows(0)[0];
  ASSERT_NE(row0->upgradeWithMoney, nullptr);
  EXPECT_FALSE(row0->upgradeWithMoney->gameObject->ActiveSelf());
  EXPECT_TRUE(row0->upgradeWithAds->gameObject->ActiveSelf());
  // Row 1 fails on too little progress, row 5 on being locked and the others on having no
  // progress, so none of their slots may show.
  for (int i = 1; i < int(Rows(0).size()); ++i) {
    EXPECT_FALSE(Rows(0)[size_t(i)]->upgradeWithMoney->gameObject->ActiveSelf()) << "row " << i;
    EXPECT_FALSE(Rows(0)[size_t(i)]->upgradeWithAds->gameObject->ActiveSelf()) << "row " << i;
  }

  // Leaving the tab hides every slot again.
  ui->ChooseParty(1);
  for (UiUpgradeContainer* slot : ui->allUiUpgradeContainer)
    EXPECT_FALSE(slot->gameObject->ActiveSelf());
}

TEST_F(AssemblyTest, UpgradeTabShowsSceneSlotsWhenNoRowIsOpen) {
  SaveProgress(0, 0, 30);
  SaveProgress(0, 1, 30);
  Build();
  // Rows of a gun that is not on screen count as closed, however far they are built.
  Select(0);
  ui->ShowChosenGun(false);
  ui->OpenAllContainersForParty(5);
  // The whole list is counted because it also holds the row slots; the loop over tabSlots alone
  // would not notice one of those left visible.
  int shown = 0;
  for (UiUpgradeContainer* slot : ui->allUiUpgradeContainer)
    shown += slot->gameObject->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 3);
  for (UiUpgradeContainer* slot : tabSlots) EXPECT_TRUE(slot->gameObject->ActiveSelf());
}

TEST_F(AssemblyTest, APartOutsideTheFourTypesGetsARowThatNoTabShows) {
  // Changed before Build, which registers the gun templates from this catalogue. Part 7 was the
  // one part of category 4, so that list ends up empty, while the row itself is still made,
  // numbered and saved.
  catalogue.guns[0].parts[7].party.curTypeParty = GunPartyInPrefab::TypePrefab(7);
  Build();
  ASSERT_EQ(Rows(0).size(), 8u);
  UiPartyContainer* odd = Rows(0)[7];
  EXPECT_EQ(odd->id, 7);
  EXPECT_TRUE(core::Game().assembly.allGunPartyInPrefab_legs[0].empty());
  for (int id = 1; id <= 5; ++id) {
    ui->ChooseParty(id);
    EXPECT_FALSE(odd->gameObject->ActiveSelf()) << "tab " << id;
  }
  odd->curProgress = 40;
  odd->SavePrefs();
  EXPECT_FLOAT_EQ(prefs::Prefs::GetFloat("curProgres7-1", 0), 40);
}

TEST_F(AssemblyTest, FullViewToggleReturnsToTheCategoryShownBefore) {
  Build();
  ui->ChooseParty(3);
  ui->FullscreenMode();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 4);
  EXPECT_TRUE(core::Game().assembly.animationCompletedPlayed);
  ui->FullscreenMode();
  EXPECT_EQ(core::Game().assembly.curTypeGunPartyInPrefab, 3);
  EXPECT_FALSE(core::Game().assembly.animationCompletedPlayed);
  EXPECT_FALSE(core::Game().assembly.fullscreenModeState);
}

TEST_F(AssemblyTest, UnlockBannerSlidesInWithTheRowNameAndOpensItsCategory) {
  Build();
  UnlockBanner banner = BuildUnlockBanner(canvas->transform);
  ui->UnlockPartyInfo_panel = banner.UnlockPartyInfo_panel;
  ui->UnlockPartyInfo_text = banner.UnlockPartyInfo_text;
  ui->TempIdParty = 1;
  UiPartyContainer* row = Rows(0)[5];
  EXPECT_FALSE(banner.UnlockPartyInfo_panel->gameObject->ActiveSelf());
  ui->FocusOnOpenedParty(row);
  // A null row must leave the banner and the category from the call before as they are.
  ui->FocusOnOpenedParty(nullptr);
  EXPECT_TRUE(banner.UnlockPartyInfo_panel->gameObject->ActiveSelf());
  EXPECT_EQ(ShownRows(0), (Ids{5, 6}));
  EXPECT_EQ(ui->TempIdParty, 1);
  // The banner is in place at x = 0 by 0.35 s, still there at 1.35 s, and parked at x = 1000 by
  // 2.35 s.
  Step(0.35);
  EXPECT_FLOAT_EQ(banner.UnlockPartyInfo_panel->anchoredPosition.x, 0);
  EXPECT_EQ(
      banner.UnlockPartyInfo_text->text,
      row->name_label->text + "  " + localization::LocalizationController::GetTranslate("unlock"));
  Step(1.0);
  EXPECT_FLOAT_EQ(banner.UnlockPartyInfo_panel->anchoredPosition.x, 0);
  Step(1.0);
  EXPECT_FLOAT_EQ(banner.UnlockPartyInfo_panel->anchoredPosition.x, 1000);
  // Parked, it is hidden too: a wide window would show it in the bar beside the canvas.
  EXPECT_FALSE(banner.UnlockPartyInfo_panel->gameObject->ActiveSelf());
}

TEST_F(AssemblyTest, TabsFollowTheGunOnScreenAndTheSelection) {
  Build();
  CategoryTabs tabs = BuildCategoryTabs(canvas->transform);
  ASSERT_EQ(tabs.tabs.size(), 5u);
  engine.Step(kFrame);
  const auto& presets = ui->CurrentGun->Categories();
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tabs.tabs[i]->_categoryId, int(i) + 1);
    EXPECT_EQ(tabs.tabs[i]->_titleLabel->text,
              localization::LocalizationController::GetTranslate(presets[i].Name));
  }
  EXPECT_EQ(tabs.tabs[4]->_categoryId, 5);
  EXPECT_EQ(tabs.tabs[4]->_titleLabel->text,
            localization::LocalizationController::GetTranslate("upgrades"));
  EXPECT_EQ(tabs.tabs[0]->_iconImage->overrideSprite, presets[0].ActiveIcon);
  EXPECT_EQ(tabs.tabs[1]->_iconImage->overrideSprite, presets[1].NormalIcon);
  EXPECT_EQ(tabs.tabs[0]->_titleLabel->color, tabs.tabs[0]->_activeLabelColor);

  // The tab's button switches the category.
  auto* button = tabs.tabs[2]->GetComponent<ui::Button>();
  ASSERT_NE(button, nullptr);
  button->onClick.Invoke();
  // Invoke runs the click handler; the frame after it lets the tabs pick up the new category
  // before their panels are read.
  engine.Step(kFrame);
  EXPECT_EQ(ShownRows(0), (Ids{5, 6}));
  EXPECT_TRUE(tabs.tabs[2]->_activePanel->ActiveSelf());
  EXPECT_FALSE(tabs.tabs[0]->_activePanel->ActiveSelf());
  EXPECT_EQ(tabs.tabs[0]->_titleLabel->color, tabs.tabs[0]->_startLabelColor);
}

TEST_F(AssemblyTest, ClosingTheCongratulationHidesPanelConfettiAndBackdrop) {
  Build();
  CongratulationPanel panel = BuildCongratulationPanel(canvas->transform);
  ui->congratulation_panel = panel.congratulation_panel;
  ui->Congratulation_text = panel.Congratulation_text;
  ui->confetti_ps = panel.confetti_ps;
  EXPECT_FALSE(panel.congratulation_panel->ActiveSelf());
  panel.congratulation_panel->SetActive(true);
  panel.confetti_ps->gameObject->SetActive(true);
  ui->blackScreenForWindow->SetActive(true);
  auto* close = panel.congratulation_panel->transform->Find("close_bt");
  ASSERT_NE(close, nullptr);
  close->gameObject->GetComponent<ui::Button>()->onClick.Invoke();
  EXPECT_FALSE(panel.congratulation_panel->ActiveSelf());
  EXPECT_FALSE(panel.confetti_ps->gameObject->ActiveSelf());
  EXPECT_FALSE(ui->blackScreenForWindow->ActiveSelf());
}

// The index is the selected id plus one, held within the list: with 11 guns, -1 gives 0 and 9
// gives 10, while 10 would give 11 and is cut back to the last index, 10.
TEST(SelectedGunIndex, StaysInsideTheCatalogue) {
  core::StartNewGame();
  prefs::Prefs::Bind(nullptr);
  engine::Engine engine;
  engine.MakeCurrent();
  for (int g = 0; g < 11; ++g)
    core::Game().wallet.allGunsCreate.push_back(engine.CreateObject("gun"));
  core::Game().wallet.IdCurGunSelect.emplace("IdCurGunSelect", -1);
  const struct {
    int selection;
    int index;
  } cases[] = {{-1, 0}, {0, 1}, {9, 10}, {10, 10}};
  for (const auto& c : cases) {
    core::Game().wallet.IdCurGunSelect->value = c.selection;
    EXPECT_EQ(UiController::GetIdSelectedGun(), c.index) << "selection " << c.selection;
  }
  // The game state is shared between tests and points at objects of the local engine, so it is
  // started afresh before that engine is destroyed.
  core::StartNewGame();
}

}  // namespace
}  // namespace vk::guns::testing
