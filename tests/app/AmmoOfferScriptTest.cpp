#include <gtest/gtest.h>

#include <string>

#include "MainSceneScriptFixture.h"
#include "app/AdsCommands.h"
#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/AmmoOffer.h"
#include "guns/UiUpgradeContainer.h"
#include "platform/prefs/Prefs.h"

namespace vk::app {
namespace {

using core::GameController;
using core::UiController;

// The tap-value offer in the band over the tabs, pressed as a player presses it.
class AmmoOfferScriptTest : public test::MainSceneScriptFixture {
 protected:
  void SetUp() override {
    MainSceneScriptFixture::SetUp();
    RegisterAdsCommands();
    Start();
    ASSERT_EQ(Play("wait 1"), "");
    GameController::AddMoney(1e12);
    ASSERT_EQ(Play("wait 0.1"), "");
    const engine::GameObject* money = engine.Find("ammoUpgradePanel_money");
    ASSERT_NE(money, nullptr);
    offer = money->transform->Parent()->gameObject->GetComponent<guns::AmmoOffer>();
    ASSERT_TRUE(offer && offer->ammoUpgrade);
  }
  std::string Play(std::string_view text) {
    const Outcome r = Run(text);
    return r.ok ? "" : r.message;
  }
  const guns::UiUpgradeContainer& Slot() const { return *offer->ammoUpgrade; }
  int StoredLevel() { return prefs::Prefs::GetInt(Slot().LvlKey(), -1); }
  static float StoredTap() { return prefs::Prefs::GetFloat("cellProduction", -1); }

  const guns::AmmoOffer* offer = nullptr;
};

TEST_F(AmmoOfferScriptTest, TwoLevelsForMoneyThenOneVideoDoublesTheTapOnce) {
  const float tap = core::Game().economy.cellProduction;
  ASSERT_EQ(Play("tap ammoUpgradePanel_money\ntap ammoUpgradePanel_money\nwait 0.1"), "");
  EXPECT_EQ(Slot().lvlUpgrade, 2);
  EXPECT_EQ(StoredLevel(), 2);
  const float bought = core::Game().economy.cellProduction;
  EXPECT_GT(bought, tap);
  // The third press is the video's: the money button has made way for it.
  EXPECT_NE(Play("tap ammoUpgradePanel_money"), "");

  // Closed early: nothing is paid and the offer stays.
  ASSERT_EQ(Play("ads ready\nwait 0.1\ntap ammoUpgradePanel_ads\nwait 0.1\nad skip\nwait 0.1"), "");
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, bought);
  EXPECT_EQ(StoredLevel(), 2);

  // Watched: twice the tap and the two levels again, once however often it was pressed, and
  // committed with the level, so a kill right after the video cannot keep one without the other.
  const double money = core::Game().wallet.curMoney;
  ASSERT_EQ(Play("ads ready\nwait 0.1\ntap ammoUpgradePanel_ads\ntap ammoUpgradePanel_ads\n"
                 "wait 0.1\nad watch"),
            "");
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, bought * 2);
  EXPECT_EQ(Slot().lvlUpgrade, 0);
  EXPECT_EQ(StoredLevel(), 0);
  EXPECT_FLOAT_EQ(StoredTap(), bought * 2);
  EXPECT_EQ(Store().DirtyCount(), 0u);
  EXPECT_LT(core::Game().wallet.curMoney - money, 1e6) << "the video costs no money";
  ASSERT_EQ(Play("wait 0.5"), "");
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, bought * 2);
}

TEST_F(AmmoOfferScriptTest, QuittingWhileTheVideoShowsPaysNothingAndKeepsTheOffer) {
  ASSERT_EQ(Play("tap ammoUpgradePanel_money\ntap ammoUpgradePanel_money\nwait 0.1"), "");
  const float bought = core::Game().economy.cellProduction;
  Run("ads ready\nwait 0.1\ntap ammoUpgradePanel_ads\nwait 0.1\nquit");
  EXPECT_FLOAT_EQ(core::Game().economy.cellProduction, bought);
  EXPECT_EQ(StoredLevel(), 2);
  EXPECT_FLOAT_EQ(StoredTap(), bought);
}

}  // namespace
}  // namespace vk::app
