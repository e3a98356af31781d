#include <gtest/gtest.h>

#include <memory>

#include "core/GameState.h"
#include "core/UiController.h"
#include "scenes/MainSceneFixture.h"
#include "scenes/Scenes.h"

namespace vk::test {
namespace {

// A row of a scene that was left goes after the next scene's state took over. Tokens of two
// events count from the same start, so a removal by token on the current state would take the
// new scene's handler instead of its own.
TEST(GameStateTest, AMoneySubscriptionLeavesTheStateItWasPutOn) {
  core::StartNewGame();
  int oldCalls = 0;
  int newCalls = 0;
  core::MoneyChangeSubscription oldRow;
  core::MoneyChangeSubscription newRow;
  oldRow.Subscribe([&] { ++oldCalls; });
  std::weak_ptr<core::GameState> first = core::SharedGame();
  core::StartNewGame();
  newRow.Subscribe([&] { ++newCalls; });
  // Kept for the subscription, though no scene holds it any more.
  ASSERT_FALSE(first.expired());
  oldRow.Unsubscribe();
  EXPECT_TRUE(first.expired());
  core::Game().wallet.OnRefreshReceived.Invoke();
  EXPECT_EQ(newCalls, 1);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_FALSE(oldRow);
  EXPECT_TRUE(newRow);
}

class GameStateSceneTest : public ::testing::Test, public MainSceneFixture {};

// What lives only in memory (a tap boost running, the tutorial's timer, the assembly view) does
// not outlast its scene: a main scene loaded again, as after a prestige or an import, starts
// from the defaults, while what the store keeps comes back.
TEST_F(GameStateSceneTest, ASceneLoadedAgainStartsFromAFreshState) {
  Start();
  Frames(2);
  core::GameState& first = core::Game();
  first.economy.tapMultiplier = 100;
  first.tutorial.timerTutor = 40;
  const double stored = first.wallet.curMoney;
  engine.LoadScene(scenes::kMainScene);
  Frames(2);
  const core::GameState& second = core::Game();
  EXPECT_EQ(second.economy.tapMultiplier, 1);
  EXPECT_EQ(second.tutorial.timerTutor, 0);
  ASSERT_NE(second.ui, nullptr);
  EXPECT_EQ(second.assembly.allUiPartyContainers.size(), second.ui->AllGuns().size());
  EXPECT_GE(second.wallet.curMoney, stored);
  // A tap on the new scene pays the plain tap (100), not the boost of the scene left.
  const double before = second.wallet.curMoney;
  Tap("addMoneyButton");
  const double gain = core::Game().wallet.curMoney - before;
  EXPECT_GE(gain, 100);
  EXPECT_LT(gain, 1000);
}

}  // namespace
}  // namespace vk::test
