/*
 * Plays the main scene headless and checks the money: what a first start grants, what ticks pay,
 * how the balance travels through the store as text, and what the keys and a quit do. The tests
 * compare the live wallet in core::Game() with the saved values in Store(). The store outlives a
 * second Start() within a test, so starting again plays a returning player. Each Start() also pays
 * its own first tick of 20, which the expected sums include.
 */
#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/UiController.h"
#include "platform/culture/Culture.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "scenes/MainSceneFixture.h"
#include "services/AdsController.h"

using vk::core::GameController;
using vk::core::UiController;

namespace vk::test {
namespace {

class WalletTest : public ::testing::Test, public MainSceneFixture {
 protected:
  // The current culture is global and the fixture does not reset it, so without this a test that
  // switches it would change how later tests read and write numbers.
  void TearDown() override { culture::SetCurrent(culture::Invariant()); }
};

TEST_F(WalletTest, EmptyStoreStartsWithTheDefaultsAndPaysTheFirstTickAtOnce) {
  Start();
  // The first tick is paid inside start-up, before the boost step has run: its flag still has
  // its class default of 1, so it pays 2 × 10. From the first frame on the flag is 0.
  EXPECT_EQ(Store().GetString("curMoney"), "1020");
  EXPECT_EQ(Store().GetFloat("curMoneyInSecond"), 10.0f);
  EXPECT_EQ(Store().GetInt("curGems"), 30);
  EXPECT_EQ(Store().GetFloat("cellProduction"), 100.0f);
  EXPECT_EQ(Store().GetFloat("maxTimeOffline"), 3600.0f);
  EXPECT_EQ(Store().GetInt("curGear"), 10);
  EXPECT_EQ(Store().GetInt("IdCurGunSelect", 99), -1);
  EXPECT_EQ(Store().GetInt("LastCategoryId", 99), 0);
  Frames(1);
  EXPECT_EQ(TextOf("count_gems_text"), "30");
  Seconds(3);
  // 1020 after start-up plus three plain ticks of 10; the single frame before adds too little time
  // for a fourth.
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 1050);
  EXPECT_FLOAT_EQ(core::Game().economy.x2_speed, 0);
}

TEST_F(WalletTest, TickPaysBaseIncomeTimesBoostAndPrestige) {
  struct Case {
    float boost, prestige;
    double pay;
  };
  // Boost and prestige add up instead of multiplying: 10 × (1 + 1 + 50/100) = 25, where a product
  // would give 30.
  const Case cases[] = {{0, 0, 10}, {1, 0, 20}, {0, 50, 15}, {1, 50, 25}};
  for (const Case& c : cases) {
    Start();
    // The boost step sets the flag every frame from the boost seconds left.
    services::AdsController::State().curTimeX2Speed = c.boost > 0 ? 1000.0f : 0.0f;
    core::Game().economy.curPrestigeLvl = c.prestige;
    // The store is not cleared between cases, so the balance carries over and only the difference
    // across one tick is compared.
    const double before = core::Game().wallet.curMoney;
    Seconds(1);
    EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney - before, c.pay) << c.boost << " " << c.prestige;
  }
}

TEST_F(WalletTest, StoredMoneyTextLoadsAsItsNumberExceptTheSpoiledValue) {
  struct Case {
    const char* text;
    double money;
  };
  // Only the exact value 1E+19 loads as 0. The larger 2E+19 is kept, so this is no upper limit,
  // and a negative balance is kept too.
  const Case cases[] = {{"1E+19", 0}, {"1E+18", 1e18}, {"2E+19", 2e19}, {"-5", -5}, {"12.5", 12.5}};
  for (const Case& c : cases) {
    Store().SetString("curMoney", c.text);
    // Loaded without starting the scene, so no tick is added to the number.
    GameController::LoadPrefs();
    EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, c.money) << c.text;
  }
}

TEST_F(WalletTest, NegativeBalanceIsSavedAsNegativeText) {
  Start();
  // 1020 - 5000 = -3980: the subtraction does not stop at zero, and the result is in the store at
  // once.
  GameController::SubtractMoney(5000.0);
  EXPECT_EQ(Store().GetString("curMoney"), "-3980");
}

TEST_F(WalletTest, MoneyWrittenUnderAnotherCultureStillReads) {
  Store().SetString("curMoney", "1234,5");  // a German device
  // Set before Start(), which reads the store. In en-US a comma groups digits, so a reading by
  // that culture alone could give 12345.
  culture::SetCurrent(*culture::Find("en-US"));
  Start();
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 1234.5 + 20);
  EXPECT_EQ(Store().GetString("curMoney"), "1254.5");
}

TEST_F(WalletTest, UnreadableMoneyIsCopiedAsideAndTheWalletKeepsSaving) {
  // NaN, infinities and texts past the range of a double read as numbers, but no balance.
  for (const char* text : {"12abc", "NaN", "Infinity", "-Infinity", "1e400"}) {
    // Clears the balance and the copy left by the previous text, so each round proves its own.
    Store().DeleteAll();
    Store().SetString("curMoney", text);
    log::ClearRecent();
    Start();
    Seconds(2);
    EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 1000 + 20 + 2 * 10) << text;
    EXPECT_TRUE(log::RecentContains(text)) << text;
    EXPECT_EQ(Store().GetString("curMoney.unreadable"), text);
    // What the player earns from now on is saved, not lost at the next start.
    EXPECT_EQ(Store().GetString("curMoney"), "1040") << text;
    // The wall clock stands still between leaving and starting, so the balance grows only by the
    // new first tick.
    Leave();
    Start();
    EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 1040 + 20) << text;
    EXPECT_EQ(Store().GetString("curMoney.unreadable"), text);
  }
}

TEST_F(WalletTest, EachTickShowsWhatItPaidByTheMoney) {
  Start();
  // Just past the first one-second tick, while its label is still up; the 20 paid during start-up
  // is not what it shows.
  Seconds(1.05);
  EXPECT_EQ(TextOf("ico_coin_pivot/label"), "+10");
  // Coins and gems fly as the counters' own icons.
  auto* coin = engine.Instantiate("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->GetComponent<ui::Image>()->sprite, "ico_coin");
  auto* gem = engine.Instantiate("Crystall");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->GetComponent<ui::Image>()->sprite, "ico_gems");
}

TEST_F(WalletTest, OnlyMoneyChangesRaiseTheRefreshEventAndAfterSaving) {
  Start();
  int raised = 0;
  std::string savedAtRaise;
  // Added after Start(), so the start-up tick is not counted, and no frames run afterwards that
  // could bring another. Reading the store inside the handler proves the save came first: 1020 + 5
  // is already there.
  core::Game().wallet.OnRefreshReceived.Add([&] {
    ++raised;
    savedAtRaise = Store().GetString("curMoney");
  });
  GameController::AddGems(1);
  GameController::SubtractGems(1);
  EXPECT_EQ(raised, 0);
  GameController::AddMoney(5);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(savedAtRaise, "1025");
  GameController::SubtractMoney(5.0f);
  GameController::SubtractMoney(5.0);
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(Store().GetInt("curGems"), 30);
}

TEST_F(WalletTest, DeveloperKeysAndEscape) {
  Start();
  Frames(1);
  engine.input.TapKey(engine::Key::M);
  Frames(1);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 1020) << "a player's M is no cheat";
  // What --developer does to the run.
  engine.input.SetDeveloper(true);
  engine.input.TapKey(engine::Key::M);
  Frames(1);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 1020 + 600000);
  EXPECT_EQ(core::Game().wallet.curGems, 40);
  EXPECT_EQ(TextOf("count_gems_text"), "40");

  // Written behind the wallet's back: a tick before the reload would save the old balance over it,
  // so only one frame is run.
  Store().SetString("curMoney", "77");
  engine.input.TapKey(engine::Key::W);  // reload from the store
  Frames(1);
  EXPECT_DOUBLE_EQ(core::Game().wallet.curMoney, 77);

  EXPECT_FALSE(engine.QuitRequested());
  engine.input.TapKey(engine::Key::Escape);
  Frames(1);
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(WalletTest, QuittingTwiceLeavesOneCallBackTwelveHoursAfterTheSecond) {
  Start();
  Frames(2);
  Leave();
  // Half an hour between the two exits gives their notifications different times, which shows that
  // the one left belongs to the second.
  engine.wallClock.Advance(1800);
  Leave();
  const int64_t now = engine.wallClock.NowLocalMillis();
  const auto pending = sdk::Notifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].fireAt, now + 12 * 3600 * 1000LL);
  EXPECT_EQ(pending[0].text, "Your ammo is piling up! Come back and claim it now.");
  EXPECT_EQ(pending[0].title, "");

  // The next start cancels it before it can fire.
  Start();
  Frames(2);
  EXPECT_TRUE(sdk::Notifications::Pending().empty());
}

}  // namespace
}  // namespace vk::test
