// The options window on the real game in an offscreen window, reached with the mouse as a player
// reaches it: the settings, then the options button in their header.

#include <gtest/gtest.h>

#include <SDL.h>

#include "PlayFixture.h"
#include "app/WindowLoop.h"
#include "platform/engine/EngineCore.h"
#include "platform/prefs/Store.h"
#include "platform/ui/Text.h"

namespace vk::app {
namespace {

class OptionsTest : public play::PlayFixture {
 protected:
  std::string TextOf(std::string_view name) {
    engine::GameObject* object = Object(name);
    return object ? object->GetComponent<ui::Text>()->PlainText() : "";
  }
  void OpenOptions() {
    Tap(Centre("settings_bt"));
    Frames(40);
    Tap(Centre("options_bt"));
    Frames(5);
  }
};

TEST_F(OptionsTest, TheNotationChangesEveryAmountAtOnceAndIsKeptAcrossAStart) {
  Start();
  OpenOptions();
  EXPECT_EQ(TextOf("notation_value"), "Short scale");
  EXPECT_EQ(TextOf("notation_sample"), "12.35M   1230000.00Sx");
  Tap(Centre("notation_next_bt"));
  EXPECT_EQ(TextOf("notation_value"), "Letters");
  EXPECT_EQ(TextOf("notation_sample"), "12.35M   1.23ab");
  Tap(Centre("notation_next_bt"));
  EXPECT_EQ(TextOf("notation_value"), "Scientific");
  EXPECT_EQ(Store().GetInt("NumberNotation"), 2) << "stored at the click";
  // Round the end, both ways.
  Tap(Centre("notation_next_bt"));
  Tap(Centre("notation_next_bt"));
  EXPECT_EQ(TextOf("notation_value"), "Short scale");
  Tap(Centre("notation_prev_bt"));
  EXPECT_EQ(TextOf("notation_value"), "Engineering");
  Tap(Centre("notation_prev_bt"));
  EXPECT_EQ(TextOf("notation_value"), "Scientific");

  // Escape closes the options, then the settings; the screen's amounts read the new way, a
  // part's price (a label that writes itself only when its row changes) too.
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  for (int i = 0; i < 2; ++i) {
    Push(escape);
    Frames(40);
  }
  EXPECT_EQ(engine_->Find("options_window"), nullptr);
  Frames(40);
  EXPECT_NE(TextOf("_curMoney").find("e3"), std::string::npos) << TextOf("_curMoney");
  EXPECT_EQ(TextOf("costUpgrade").find("16.17K"), std::string::npos) << TextOf("costUpgrade");
  EXPECT_NE(TextOf("costUpgrade").find("1.62e4"), std::string::npos) << TextOf("costUpgrade");

  // The next start reads the choice.
  loop_.reset();
  engine_.reset();
  Start();
  EXPECT_NE(TextOf("_curMoney").find("e3"), std::string::npos) << TextOf("_curMoney");
  OpenOptions();
  EXPECT_EQ(TextOf("notation_value"), "Scientific");
}

// Reduced motion, chosen with the mouse: the tap button's punch no longer moves it, the view cuts
// to a tab's place, and the choice is stored and read again at the next start.
TEST_F(OptionsTest, ReducedMotionStopsTheTapsPunchAndIsKeptAcrossAStart) {
  Start();
  const auto punchMoves = [this] {
    Tap(Centre("addMoneyButton"));
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      moved =
          moved || Object("addMoneyButton")->transform->LocalScale() != engine::Vector3{1, 1, 1};
    }
    Frames(40);  // the punch and its settling scale are over
    return moved;
  };
  ASSERT_TRUE(punchMoves());
  // As ever the view glides to a tab's place over several frames.
  Tap(Centre("tab_3"));
  const engine::Vector3 gliding = Object("_cameraGun")->transform->Position();
  Frames(10);
  EXPECT_NE(Object("_cameraGun")->transform->Position(), gliding);
  Frames(300);
  OpenOptions();
  EXPECT_EQ(TextOf("motion_value"), "Off");
  Tap(Centre("motion_next_bt"));
  EXPECT_EQ(TextOf("motion_value"), "On");
  EXPECT_EQ(Store().GetInt("ReducedMotion"), 1);
  Tap(Centre("optionsClose_bt"));
  Tap(Centre("settings_bt"));
  Frames(40);
  EXPECT_FALSE(punchMoves());

  // The view cuts to a tab's place instead of gliding there.
  const engine::Vector3 atThird = Object("_cameraGun")->transform->Position();
  Tap(Centre("tab_1"));
  const engine::Vector3 arrived = Object("_cameraGun")->transform->Position();
  EXPECT_NE(arrived, atThird);
  Frames(10);
  EXPECT_EQ(Object("_cameraGun")->transform->Position(), arrived);

  loop_.reset();
  engine_.reset();
  Start();
  EXPECT_FALSE(punchMoves());
  OpenOptions();
  EXPECT_EQ(TextOf("motion_value"), "On");
  Tap(Centre("motion_prev_bt"));
  EXPECT_EQ(TextOf("motion_value"), "Off");
}

}  // namespace
}  // namespace vk::app
