/*
 * Drives the window that sells a locked gun for money or gems. SetUp builds the window, the gun
 * panel and an ads controller, then leaves the gun panel open. The tests open the window for a gun
 * id, set the global wallet, buy through a button or a direct call, and read back the saved Gun_
 * flag, the balance, the selected gun and the window's scale. Opening and closing take engine
 * time, so the scale is read only after a step of 0.35 s.
 */
#include <gtest/gtest.h>

#include <string>

#include "guns/screens/ScreenFixture.h"
#include "look/Look.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vk::guns::testing {
namespace {

using core::GameController;
using prefs::Prefs;

class UnlockWindowTest : public ScreenFixture {
 protected:
  ChoiceGunPanel panel;
  UnlockWindow* window = nullptr;
  services::AdsController* ads = nullptr;

  void SetUp() override {
    ScreenFixture::SetUp();
    Build();
    window = BuildUnlockWindow(canvas->transform);
    panel = BuildChoiceGunPanel(canvas->transform, int(catalogue.guns.size()));
    ui->chooseGunPanel = panel.chooseGunPanel;
    engine::GameObject* adsObject = engine.CreateObject("AdsController");
    ads = adsObject->AddComponent<services::AdsController>();
    ads->blackScreen = engine.CreateObject("blackScreen");
    ads->buymoreWindow = engine.CreateObject("buymoreWindow");
    // Both ad overlays start hidden, so finding one active later means that a purchase attempt
    // showed it.
    ads->blackScreen->SetActive(false);
    ads->buymoreWindow->SetActive(false);
    Step(0.15);
    ui->OpenChooseGunPanel(true);
    Step(0.35);
  }

  // Reads 1 when the window is fully open and 0 when it has closed; values between belong to the
  // animation.
  float WindowScale() const { return window->transform->LocalScale().x; }
  // Gun ids start at -1 and the buttons at 0, so gun -1 has button 0 and gun 9 has button 10. Ids
  // below -1 must not be passed.
  ChooseGunBT* Button(int gunId) const { return panel.buttons[size_t(gunId + 1)]; }
  void Open(int gunId) {
    window->OpenMe(gunId, Button(gunId));
    Step(0.35);
  }
  // A missing key also reads as 0, so 0 means "not bought" whether or not anything was saved.
  static int Flag(int gunId) { return Prefs::GetInt("Gun_" + std::to_string(gunId), 0); }
};

TEST_F(UnlockWindowTest, ShowsTheFixedPricesOfTheGun) {
  const struct {
    int id;
    const char* name;
    double money;
    float gems;
    // A pointer to a member: each row names the window's own sprite field, and window->*row.icon
    // reads it, so the test need not repeat sprite names.
    std::string UnlockWindow::*icon;
  } table[] = {
      {-1, "T 800", 1500000.0, 30, &UnlockWindow::_airPodsIcon},
      {0, "R2-D2", 1500000.0, 30, &UnlockWindow::_cameraIcon},
      {1, "ARM", 15000000.0, 60, &UnlockWindow::_phoneIcon},
      {2, "Air", 500000000.0, 150, &UnlockWindow::_jlbIcon},
      {3, "Tank", 10000000000.0, 300, &UnlockWindow::_gameStationIcon},
      {4, "RBM", 20000000000.0, 400, &UnlockWindow::_microwaveIcon},
      {5, "RBW", 40000000000.0, 500, &UnlockWindow::_droneIcon},
      {6, "D.O.G", 80000000000.0, 600, &UnlockWindow::sfg_102},
      {7, "NAO", 320000000000.0, 800, &UnlockWindow::spas_12_icon},
      {9, "SPAS-12", 250000000.0, 90, &UnlockWindow::spas_12_icon},
  };
  for (const auto& row : table) {
    // OpenMe fills in name, prices and icon at once, so no step is needed before the checks;
    // without a button to link, null is passed.
    window->OpenMe(row.id, nullptr);
    EXPECT_EQ(window->nameGun->text, row.name);
    EXPECT_EQ(window->_cost, row.money) << row.name;
    EXPECT_EQ(window->_costGems, row.gems) << row.name;
    EXPECT_EQ(window->icon->overrideSprite, window->*row.icon) << row.name;
    EXPECT_EQ(window->cost->text, core::UiController::FormattingNum(row.money));
  }
  window->OpenMe(3, nullptr);
  // The gem price is shown as a plain number, while the money price goes through FormattingNum.
  EXPECT_EQ(window->costGems->text, "300");
}

TEST_F(UnlockWindowTest, Gun9AfterGun7ShowsSpas12WithTheSameIcon) {
  Open(7);
  // Kept as a copy, because the next opening writes to the same sprite field.
  const std::string icon7 = window->icon->overrideSprite;
  Open(9);
  EXPECT_EQ(window->nameGun->text, "SPAS-12");
  EXPECT_EQ(window->icon->overrideSprite, icon7);
  EXPECT_EQ(window->costGems->text, "90");
  EXPECT_EQ(window->linkBt, Button(9));
  // An id outside the table keeps the last opening's gun.
  Open(8);
  EXPECT_EQ(window->nameGun->text, "SPAS-12");
  EXPECT_EQ(window->_cost, 250000000.0);
  // The id follows the call even when the table has no row for it; only name, icon and prices stay
  // behind.
  EXPECT_EQ(window->id, 8);
}

TEST_F(UnlockWindowTest, MoneyMustExceedThePrice) {
  Open(1);
  // Exactly the price of gun 1. The comparison is strict, so 15000000 buys nothing, while 15000001
  // below buys the gun and leaves 1.
  core::Game().wallet.curMoney = 15000000.0;
  window->btUnlock->GetComponent<ui::Button>()->onClick.Invoke();
  EXPECT_EQ(Flag(1), 0);
  EXPECT_EQ(core::Game().wallet.curMoney, 15000000.0);
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, -1);
  EXPECT_EQ(sdk::Attribution::Count("Progress2"), 0);
  // Gives a closing animation time to show itself, had one been started by mistake.
  Step(0.35);
  EXPECT_FLOAT_EQ(WindowScale(), 1) << "a failed purchase leaves the window open";

  core::Game().wallet.curMoney = 15000001.0;
  window->BuyGun();
  EXPECT_EQ(Flag(1), 1);
  EXPECT_EQ(core::Game().wallet.curMoney, 1.0);
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, 1);
  // AllGuns is also shifted by one, so gun 1 is entry 2.
  EXPECT_EQ(ui->CurrentGun, ui->AllGuns()[2]);
  EXPECT_EQ(ShownRows(2), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(ui->ChooseGunPaneState);
  Step(0.35);
  EXPECT_FLOAT_EQ(WindowScale(), 0);
  EXPECT_TRUE(Button(1)->isBought);
}

TEST_F(UnlockWindowTest, UnaffordableButtonsAreGreyed) {
  core::Game().wallet.curGems = 59;
  Open(1);
  // Writing curMoney directly notifies no listener, hence the AddMoney(0) that follows.
  core::Game().wallet.curMoney = 15000000.0;
  GameController::AddMoney(0);  // any money change redraws the window
  auto* money = window->btUnlock->GetComponent<ui::Button>();
  EXPECT_FALSE(money->interactable) << "money equal to the price does not buy";
  EXPECT_EQ(window->btUnlockWithGems->GetComponent<ui::Image>()->color, look::colour::kDisabled);
  GameController::AddMoney(1);
  EXPECT_TRUE(money->interactable);
  core::Game().wallet.curGems = 60;
  // The gem count was written directly too, so the window is opened again to pick it up. 60 gems
  // equal the price and are enough, while 59 were not.
  Open(1);
  EXPECT_EQ(window->btUnlockWithGems->GetComponent<ui::Image>()->color, window->gemsFaceColor);
}

TEST_F(UnlockWindowTest, GemsEqualToThePriceUnlockAndLeaveNone) {
  Open(2);
  // Unlike money, gems may equal the price: 150 of 150 buys the gun and leaves 0.
  core::Game().wallet.curGems = 150;
  window->btUnlockWithGems->GetComponent<ui::Button>()->onClick.Invoke();
  EXPECT_EQ(core::Game().wallet.curGems, 0);
  EXPECT_EQ(Flag(2), 1);
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, 2);
  EXPECT_FALSE(ui->ChooseGunPaneState);
  EXPECT_FALSE(ads->buymoreWindow->ActiveSelf());
  EXPECT_EQ(sdk::Attribution::Count("Progress2"), 0) << "only the second gun reports";
  Step(0.35);
  EXPECT_FLOAT_EQ(WindowScale(), 0);
}

TEST_F(UnlockWindowTest, TooFewGemsOpenTheBuyMoreWindowInstead) {
  Open(2);
  core::Game().wallet.curGems = 149;
  // One gem short: nothing is taken or saved, and the unlock window closes in favour of the ad
  // overlays. A failed money purchase leaves it open instead.
  window->BuyGunWithGems();
  EXPECT_EQ(core::Game().wallet.curGems, 149);
  EXPECT_EQ(Flag(2), 0);
  EXPECT_TRUE(ads->buymoreWindow->ActiveSelf());
  EXPECT_TRUE(ads->blackScreen->ActiveSelf());
  EXPECT_TRUE(ui->ChooseGunPaneState);
  Step(0.35);
  EXPECT_FLOAT_EQ(WindowScale(), 0);
}

TEST_F(UnlockWindowTest, SecondGunReportsEachTimeItsFlagIsClear) {
  Open(1);
  // Enough for two purchases at 60, so the missing second report below cannot come from a lack of
  // gems.
  core::Game().wallet.curGems = 1000;
  window->BuyGunWithGems();
  EXPECT_EQ(sdk::Attribution::Count("Progress2"), 1);
  const auto& event = sdk::Attribution::Recorded().back();
  EXPECT_EQ(event.name, "Progress2");
  // Stops the test here if the list is empty, before params[0] is read.
  ASSERT_EQ(event.params.size(), 1u);
  EXPECT_EQ(event.params[0].first, "Progress2");
  EXPECT_EQ(event.params[0].second, "OpenSecondGun");

  Open(1);
  window->BuyGunWithGems();  // already unlocked: no second report
  EXPECT_EQ(sdk::Attribution::Count("Progress2"), 1);

  // The report depends on the stored flag, so clearing it makes the next purchase count as a first
  // one again.
  Prefs::SetInt("Gun_1", 0);  // as after a prestige
  Open(1);
  core::Game().wallet.curMoney = 2e7;
  window->BuyGun();
  EXPECT_EQ(sdk::Attribution::Count("Progress2"), 2);
  EXPECT_EQ(Flag(1), 1);
}

TEST_F(UnlockWindowTest, ALockedGunsButtonOpensTheWindow) {
  // Both parts are switched off beforehand, so the checks below prove that opening turns them back
  // on.
  window->btUnlock->SetActive(false);
  window->bgIcoImage->SetEnabled(false);
  Button(2)->GetComponent<ui::Button>()->onClick.Invoke();
  EXPECT_EQ(window->id, 2);
  EXPECT_EQ(window->linkBt, Button(2));
  EXPECT_EQ(window->nameGun->text, "Air");
  EXPECT_TRUE(window->btUnlock->ActiveSelf());
  EXPECT_TRUE(window->bgIcoImage->IsEnabled());
  // Pressing a locked gun's button only offers it; the selection stays on gun -1.
  EXPECT_EQ(core::Game().wallet.IdCurGunSelect->value, -1);
  EXPECT_TRUE(ui->ChooseGunPaneState);
  Step(0.35);
  EXPECT_FLOAT_EQ(WindowScale(), 1);
  window->CloseMe();
  Step(0.35);
  EXPECT_FLOAT_EQ(WindowScale(), 0);
}

}  // namespace
}  // namespace vk::guns::testing
