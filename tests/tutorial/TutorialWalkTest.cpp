// A new player's first run in a hidden window, from an empty store: the real program's loop and
// the script's pointer commands, with a picture at every step (in tutorial-out/ beside this test
// program) and the hand's place checked where the player sees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/App.h"
#include "app/Script.h"
#include "app/WindowLoop.h"
#include "core/UiController.h"
#include "localization/LocalizationController.h"
#include "platform/culture/CultureInfo.h"
#include "platform/engine/EngineCore.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Text.h"
#include "support/GameWindow.h"
#include "support/ShotPainter.h"
#include "support/TempDir.h"

namespace vk::tutorial {
namespace {

using core::UiController;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int64_t kWallClockMillis = 1797940800000;

class TutorialWalkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(game_.Open(kWidth, kHeight, 1, kWallClockMillis, &error)) << error;
    std::filesystem::create_directories(test::PicturesDir("tutorial-out"));
  }
  void TearDown() override { game_.Close(); }
  void Start() {
    std::string error;
    ASSERT_TRUE(game_.Start(false, 60, &error)) << error;
  }
  // Plays the lines, then takes the step's picture.
  void Step(const std::string& lines, const std::string& picture) {
    const std::string text =
        fmt::format("{}\nscreenshot {}\n", lines,
                    (test::PicturesDir("tutorial-out") / (picture + ".png")).string());
    const app::Script::Result r = game_.Run(text, picture + ".txt");
    ASSERT_EQ(r.status, app::Script::Status::Finished) << picture << ": " << r.message;
  }
  bool HandShown() { return Engine().Find("tutorHand_shown") != nullptr; }
  prefs::Store& Store() { return game_.Store(); }
  engine::Engine& Engine() { return game_.Engine(); }

 private:
  test::PicturedGame game_;
};

TEST_F(TutorialWalkTest, ANewPlayersFirstRun) {
  Start();
  Engine().input.SetDeveloper(true);  // the P key, to build the first gun past half way
  Step(
      "wait 2\nexpect-near tutorHand_shown addMoneyButton\n"
      "expect-text UnlockPartyInfoPanel_for_hand_bullet/card/text Tap here",
      "walk_01_tap");
  // The hand takes no tap: the three taps land on the button under it.
  Step(
      "tap addMoneyButton\ntap addMoneyButton\nwait 0.3\nexpect-near tutorHand_shown "
      "addMoneyButton\ntap addMoneyButton\nwait 1.2\n"
      "expect-near tutorHand_shown Row_0_-1/upgrade_bt\n"
      "expect-text UnlockPartyInfoPanel_for_hand_firstUpgrade/card/text Buy parts",
      "walk_02_first_upgrade");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 2);
  // Thirty tenths of a level, then the purchase at level 3 that hides the hand.
  Step("hold Row_0_-1/upgrade_bt 6.5\nwait 0.5", "walk_03_hidden");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 3);
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(Engine().Find("UnlockPartyInfoPanel_for_hand_firstUpgrade"), nullptr);
  // Forty seconds on it is still hidden; the next second brings it back on the boost button.
  Step("wait 38.5", "walk_04_still_hidden");
  EXPECT_FALSE(HandShown());
  Step("wait 2.5\nexpect-near tutorHand_shown speedBoost_bt", "walk_05_boost");
  Step("tap speedBoost_bt\nwait 2.5\nexpect-near tutorHand_shown speedBoostGems_bt",
       "walk_06_gem_button");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 4);
  Step("tap speedBoostGems_bt\nwait 1.5\nexpect-near tutorHand_shown luckySpin_bt",
       "walk_07_spin_opener");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 7);
  Step("tap luckySpin_bt\nwait 3.5\nexpect-near tutorHand_shown spin_bt", "walk_08_spin_button");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 8);
  Step("tap spin_bt\nwait 1", "walk_09_turning");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 9);
  EXPECT_FALSE(HandShown());
  // The prize (with this seed a time travel), then the main screen again, without the hand.
  Step(
      "wait 4\ntap GetReward_bt\nwait 1\ntap timeTrevel_bt\nwait 3.5\ntap timeTrevelGet_bt\n"
      "wait 1",
      "walk_10_after_the_spin");
  EXPECT_FALSE(HandShown());
  // Past half of the first gun the hand shows the gallery.
  Step("key p\nwait 1.5\nexpect-near tutorHand_shown gallery_bt", "walk_11_gallery");
  Step("tap gallery_bt\nwait 0.5", "walk_12_gallery_panel");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 10);
  EXPECT_FALSE(HandShown());
  // Setting a gun up in the gallery (after its first level's instructions) ends that step.
  Step("tap shoot_bt\nwait 0.5\ntap tutorOk_bt\nwait 0.5", "walk_13_gallery_level");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 11);
  EXPECT_FALSE(HandShown());
  // Out of time: no revive, leave the gallery.
  Step("wait 22\ntap reviveExit_bt\nwait 0.5\ntap failClose_bt\nwait 1", "walk_14_back");
  // From here every open and close of the gun choice moves one step on, with the hand hidden.
  Step("tap choiseGun_bt\nwait 0.6", "walk_15_choice_open");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 12);
  EXPECT_FALSE(HandShown());
  Step("tap choiseGunPanel/close_bt\nwait 1.5", "walk_16_choice_closed");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 13);
  EXPECT_FALSE(HandShown());
}

// The two hints in every language (pictures for a person to look at): the player's language,
// never the key.
TEST_F(TutorialWalkTest, HintsInEveryLanguage) {
  const char* kSuffix[] = {"en", "ru", "es", "pt", "zh", "ja", "ko", "de", "fr"};
  for (int language = 0; language < 9; ++language) {
    SCOPED_TRACE(kSuffix[language]);
    Store().DeleteAll();
    Store().SetInt("CurrentLanguage", language);
    Start();
    Step("wait 2\nexpect-near tutorHand_shown addMoneyButton",
         fmt::format("hint_tap_{}", kSuffix[language]));
    Step(
        "tap addMoneyButton\ntap addMoneyButton\ntap addMoneyButton\nwait 1.2\n"
        "expect-near tutorHand_shown Row_0_-1/upgrade_bt",
        fmt::format("hint_upgrade_{}", kSuffix[language]));
    const engine::GameObject* hint =
        Engine().Find("UnlockPartyInfoPanel_for_hand_firstUpgrade/card/text");
    ASSERT_NE(hint, nullptr);
    const std::string want =
        localization::LocalizationController::GetTranslate("tutor_hint_upgrade");
    EXPECT_NE(want, "tutor_hint_upgrade");
    EXPECT_EQ(hint->GetComponent<ui::Text>()->text, want);
  }
}

}  // namespace
}  // namespace vk::tutorial
