// The tutorial's turns that matter, played headless on the real main scene through the script's
// pointer commands, from a fresh store.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "MainSceneScriptFixture.h"
#include "core/UiController.h"
#include "platform/engine/Transform.h"
#include "rewards/spin/LuckySpinController.h"

namespace vk::app {
namespace {

using core::UiController;

// The road to each step from the first frame, as a player goes it.
// The loading cover leaves after 1.5 s.
constexpr const char* kToStep2 =
    "wait 2\n"
    "tap addMoneyButton\ntap addMoneyButton\ntap addMoneyButton\n"
    "wait 1.2\n";
// A purchase buys a unit, every 0.2 s while the button is held: the thirtieth ends the step.
constexpr const char* kToStep3 = "hold Row_0_-1/upgrade_bt 6.5\nwait 0.5\n";
constexpr const char* kOpenChoice = "tap choiseGun_bt\nwait 0.6\n";
constexpr const char* kCloseChoice = "tap choiseGunPanel/close_bt\nwait 0.6\n";
// The boost window opens whether or not the hand is back on its button.
constexpr const char* kToStep4 = "tap speedBoost_bt\nwait 1.2\n";
constexpr const char* kToStep7 = "tap speedBoostGems_bt\nwait 1.5\n";
// The window slides in from the left; the hand follows its button for a while.
constexpr const char* kToStep8 = "tap luckySpin_bt\nwait 3.5\n";
// Turning, then taking the prize once the wheel stops.
// Turning, then taking the prize once the wheel stops: with the scene's seed, a time travel.
constexpr const char* kToStep9 =
    "tap spin_bt\nwait 5\ntap GetReward_bt\nwait 1\n"
    "tap timeTrevel_bt\nwait 3.5\ntap timeTrevelGet_bt\nwait 1.5\n";

class TutorialSceneTest : public test::MainSceneScriptFixture {
 protected:
  void Play(const std::string& script) {
    const Outcome r = Run(script);
    ASSERT_TRUE(r.ok) << r.message;
  }
  // What the player sees: the hand drawn over the screen.
  bool HandShown() { return engine.Find("tutorHand_shown") != nullptr; }
  void ExpectHandOn(const char* button) {
    ASSERT_TRUE(HandShown()) << "step " << core::Game().tutorial.curStepTutor;
    Play(std::string("expect-near tutorHand_shown ") + button);
  }
  int Step() const { return core::Game().tutorial.curStepTutor; }
};

TEST_F(TutorialSceneTest, WithoutSpinsTheGemButtonLeadsToTheGalleryOnceTheGunIsHalfBuilt) {
  Store().SetInt("howSpin", 0);
  engine.input.SetDeveloper(true);
  Start();
  Play(std::string(kToStep2) + kToStep3 + kToStep4 + kToStep7);
  EXPECT_EQ(Step(), 9);
  EXPECT_FALSE(HandShown());
  ASSERT_NE(core::Game().tutorial.tutorHand, nullptr) << "hidden, not gone";
  // Two minutes on, the first gun still far from half built: no hand.
  Play("wait 120");
  EXPECT_FALSE(HandShown());
  // The developer key brings every row of the gun on screen near its end: past 50 %.
  Play("key p\nwait 1.5");
  ExpectHandOn("gallery_bt");
  Play("tap gallery_bt\nwait 0.5");
  EXPECT_EQ(Step(), 10);
  EXPECT_FALSE(HandShown());
}

TEST_F(TutorialSceneTest, TheGemButtonMovesOnEvenWithoutTheGems) {
  Store().SetInt("curGems", 0);
  Start();
  Play(std::string(kToStep2) + kToStep3 + kToStep4);
  ASSERT_EQ(Step(), 4);
  Play(kToStep7);
  EXPECT_EQ(Step(), 7);
  ASSERT_NE(engine.Find("buymoreWindow"), nullptr) << "the not-enough-gems window";
  // The windows cover the spin button the hand points at; the hand waits for them to close.
  EXPECT_FALSE(HandShown());
  // Its button hands over to the gem shop, and the boost window is still open under it.
  Play("tap buymoreWindow/close_bt\nwait 1");
  EXPECT_FALSE(HandShown());
  Play("tap storeClose_bt\nwait 1");
  EXPECT_FALSE(HandShown());
  Play("tap speedBoostClose_bt\nwait 1");
  ExpectHandOn("luckySpin_bt");
  EXPECT_EQ(core::Game().tutorial.tutorHand->Parent(), core::Game().tutorial.pivot_for_LuckySpin);
}

TEST_F(TutorialSceneTest, ClosingTheWheelWithoutTurningSendsTheHandBack) {
  Start();
  Play(std::string(kToStep2) + kToStep3 + kToStep4 + kToStep7 + kToStep8);
  ASSERT_EQ(Step(), 8);
  ExpectHandOn("spin_bt");
  Play("tap window_main/CloseWindow_bt\nwait 1.5");
  EXPECT_EQ(Step(), 7);
  ExpectHandOn("luckySpin_bt");
  EXPECT_EQ(rewards::LuckySpinController::State().howSpin, 1) << "no spin used";
  // And round again: the wheel's button, then the turn that ends the step.
  Play(kToStep8);
  ExpectHandOn("spin_bt");
  Play(kToStep9);
  EXPECT_EQ(Step(), 9);
  EXPECT_FALSE(HandShown());
}

TEST_F(TutorialSceneTest, EveryOpenOrCloseOfTheGunChoiceFromStepNineOnAdvancesByOne) {
  Start();
  // Before step 9 the panel leaves the tutorial alone.
  Play(std::string(kToStep2) + kOpenChoice + kCloseChoice);
  EXPECT_EQ(Step(), 2);
  ExpectHandOn("Row_0_-1/upgrade_bt");
  Play(std::string(kToStep3) + kToStep4 + kToStep7 + kToStep8 + kToStep9);
  ASSERT_EQ(Step(), 9);
  for (int expected = 10; expected <= 13; ++expected) {
    SCOPED_TRACE(expected);
    Play(expected % 2 == 0 ? kOpenChoice : kCloseChoice);
    EXPECT_EQ(Step(), expected);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(core::Game().tutorial.tutorHand->gameObject->ActiveSelf());
  }
}

TEST_F(TutorialSceneTest, TheSecondStartShowsNoHandWhateverStepTheFirstReached) {
  const struct {
    const char* reached;
    int step;
  } cases[] = {{"wait 2\n", 1}, {kToStep2, 2}, {"", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    Store().DeleteAll();
    Start();
    const std::string road = c.step == 8
                                 ? std::string(kToStep2) + kToStep3 + kToStep4 + kToStep7 + kToStep8
                                 : std::string(c.reached);
    Play(road);
    ASSERT_EQ(Step(), c.step);
    ASSERT_TRUE(HandShown());
    EXPECT_EQ(Store().GetInt("SecondPlay"), 1);

    Start();
    Play("wait 2");
    EXPECT_EQ(core::Game().tutorial.tutorHand, nullptr);
    EXPECT_EQ(engine.Find("tutorHand"), nullptr);
    EXPECT_FALSE(HandShown());
    // The step still moves with the taps, but nothing shows.
    Play(kToStep2);
    EXPECT_EQ(Step(), 2);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(engine.Find("UnlockPartyInfoPanel_for_hand_firstUpgrade"), nullptr);
  }
}

TEST_F(TutorialSceneTest, TheHandNeverTakesATapAndItsHintsFollowIt) {
  Start();
  Play("wait 2");
  ExpectHandOn("addMoneyButton");
  ASSERT_NE(engine.Find("UnlockPartyInfoPanel_for_hand_bullet/card"), nullptr);
  EXPECT_EQ(engine.Find("UnlockPartyInfoPanel_for_hand_firstUpgrade"), nullptr);
  // Two taps are not yet enough; the third, right on the hand, moves it to the first row.
  Play("tap addMoneyButton\ntap addMoneyButton\nwait 0.2");
  EXPECT_EQ(Step(), 1);
  Play("tap tutorHand_shown\nwait 1.2");
  EXPECT_EQ(Step(), 2);
  ExpectHandOn("Row_0_-1/upgrade_bt");
  EXPECT_EQ(engine.Find("UnlockPartyInfoPanel_for_hand_bullet"), nullptr);
  ASSERT_NE(engine.Find("UnlockPartyInfoPanel_for_hand_firstUpgrade/card"), nullptr);
  // A window over the row hides the hand and its hint until it closes.
  Play(kOpenChoice);
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(engine.Find("UnlockPartyInfoPanel_for_hand_firstUpgrade/card"), nullptr);
  Play(kCloseChoice);
  ExpectHandOn("Row_0_-1/upgrade_bt");
}

// Thirty single purchases of the first row end the step, the thirtieth and not a later one
// (its level, a sum of tenths in float, falls short of 3 there). Meanwhile the hint stays off
// the row the player is asked to buy.
TEST_F(TutorialSceneTest, TheFirstRowsStepEndsAtTheThirtiethPurchaseAndItsHintLeavesTheRowFree) {
  Start();
  Play(kToStep2);
  ASSERT_EQ(Step(), 2);
  const auto box = [&](const char* name) {
    engine::GameObject* obj = engine.Find(name);
    EXPECT_NE(obj, nullptr) << name;
    engine::Vector3 c[4];
    if (obj) obj->transform->AsRect()->GetWorldCorners(c);
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};  // left, bottom, right, top
  };
  const auto overlap = [](std::array<float, 4> a, std::array<float, 4> b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  };
  const char* hint = "UnlockPartyInfoPanel_for_hand_firstUpgrade/card";
  for (int bought = 1; bought <= 29; ++bought) {
    Play("tap Row_0_-1/upgrade_bt");
    ASSERT_EQ(Step(), 2) << "after purchase " << bought;
    EXPECT_FALSE(overlap(box(hint), box("Row_0_-1"))) << "after purchase " << bought;
  }
  EXPECT_TRUE(HandShown());
  Play("tap Row_0_-1/upgrade_bt");
  EXPECT_EQ(Step(), 3);
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(engine.Find(hint), nullptr);
  EXPECT_EQ(Store().GetFloat("curProgres0-1"), 30);
}

TEST_F(TutorialSceneTest, ExpectNearFailsWithBothPlacesAndChecksItsWordsFirst) {
  Start();
  Play("wait 2\nexpect-near tutorHand_shown addMoneyButton");
  const Outcome far = Run("expect-near tutorHand_shown luckySpin_bt");
  EXPECT_FALSE(far.ok);
  EXPECT_NE(far.message.find("outside \"luckySpin_bt\""), std::string::npos) << far.message;
  const Outcome gone = Run("expect-near tutorHand_shown nothing_here");
  EXPECT_FALSE(gone.ok);
  EXPECT_NE(gone.message.find("no active object \"nothing_here\""), std::string::npos)
      << gone.message;
  // A line with a word too few or too many fails before the first frame.
  for (const char* line : {"expect-near tutorHand_shown", "expect-near a b c"}) {
    SCOPED_TRACE(line);
    const int64_t before = engine.FrameCount();
    const Outcome bad = Run(std::string("wait 1\n") + line);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(engine.FrameCount(), before);
  }
}

}  // namespace
}  // namespace vk::app
