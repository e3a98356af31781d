#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "MainSceneScriptFixture.h"
#include "core/GameController.h"
#include "platform/culture/Culture.h"
#include "services/AdsController.h"

// The wallet at the edges of what it can hold, on the real main scene: it stops at its limits
// instead of wrapping or turning infinite, and what it writes is what it reads back.
namespace vk::app {
namespace {

using core::GameController;

class WalletLimitsScriptTest : public test::MainSceneScriptFixture {
 protected:
  void Play(const std::string& script) {
    const Outcome r = Run(script);
    ASSERT_TRUE(r.ok) << r.message;
  }
};

TEST_F(WalletLimitsScriptTest, AFinishedPartsGemStopsAtTheLargestCount) {
  struct Case {
    int before, after;
  };
  for (const Case c : {Case{7, 8}, Case{INT_MAX - 1, INT_MAX}, Case{INT_MAX, INT_MAX}}) {
    SCOPED_TRACE(c.before);
    prefs::Prefs::Bind(nullptr);
    Store().SetInt("SecondPlay", 1);
    Store().SetInt("curGems", c.before);
    Store().SetFloat("curProgres0-1", 1099);  // one step from the part's 1,100
    Start();
    Play("wait 1.2\ntap Row_0_-1/upgrade_bt\nwait 2.5");
    EXPECT_EQ(core::Game().wallet.curGems, c.after);
    EXPECT_EQ(Store().GetInt("curGems"), c.after);
    EXPECT_FLOAT_EQ(Store().GetFloat("curProgres0-1"), 1100);
  }
}

TEST_F(WalletLimitsScriptTest, MoneyAndIncomeAtTheirLargestStayFiniteAndReadBack) {
  Store().SetInt("SecondPlay", 1);
  Store().SetString("curMoney", "1.79769313486231E+308");
  Store().SetFloat("curMoneyInSecond", std::numeric_limits<float>::max());
  Start();
  // A boost doubles an income already at the float's limit: the tick's pay is infinite.
  Play("wait 1.2");
  services::AdsController::AddBoostSeconds(10);
  Play("wait 2.1\ntap Row_0_-1/upgrade_bt\nwait 0.3");
  EXPECT_EQ(core::Game().wallet.curMoney, GameController::MaxMoney());
  EXPECT_TRUE(std::isfinite(core::Game().wallet.curMoneyInSecond));
  const std::string text = Store().GetString("curMoney");
  EXPECT_EQ(culture::ParseNumber(text, culture::Current()), GameController::MaxMoney()) << text;

  // A restart reads the same balance back: nothing set aside, nothing reset to the default.
  Start();
  EXPECT_EQ(core::Game().wallet.curMoney, GameController::MaxMoney());
  EXPECT_FALSE(GameController::MoneyTextUnreadable());
  EXPECT_FALSE(Store().HasKey("curMoney.unreadable"));
}

}  // namespace
}  // namespace vk::app
