#include <gtest/gtest.h>

#include "device/SettingsController.h"
#include "device/SoundController.h"
#include "localization/LocalizationController.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "scenes/MainSceneFixture.h"

using vk::device::SettingsController;
using vk::device::SoundController;

namespace vk::test {
namespace {

class SettingsSceneTest : public ::testing::Test, public MainSceneFixture {
 protected:
  // The switches sit in the settings panel, which a player opens first.
  void OpenSettings() {
    Tap("settings_bt");
    // A tap reaches whatever is on top at that point, so the panel gets 0.6 s of game time before
    // a test taps a switch inside it.
    Seconds(0.6);
  }
};

TEST_F(SettingsSceneTest, FirstRunWritesEnglishAndShowsIt) {
  Start();
  Frames(2);
  // The fallback of -1 tells a missing key from a stored 0, so this passes only if start-up wrote
  // the language.
  EXPECT_EQ(Store().GetInt("CurrentLanguage", -1), 0);
  EXPECT_EQ(TextOf("settings_panel/title"), "Settings");
  EXPECT_EQ(TextOf("lang_7/text"), "Deutsch");
  // French reads the English column, so no button offers it.
  EXPECT_EQ(engine.Find("lang_8"), nullptr);
}

TEST_F(SettingsSceneTest, StoredLanguageDecidesTextsAndFonts) {
  struct Case {
    int language;
    const char* title;
    const char* font;
  };
  const Case cases[] = {{8, "Settings", "DejaVuSans"},  // French players read English
                        {4, "设置", "NotoSansCJK-SC"},
                        {1, "Настройки", "DejaVuSans"}};
  for (const Case& c : cases) {
    // One store and one engine serve all the cases; each Start loads the scene again and picks up
    // the number just written.
    Store().SetInt("CurrentLanguage", c.language);
    Start();
    Frames(2);
    EXPECT_EQ(TextOf("settings_panel/title"), c.title) << c.language;
    auto* title = engine.Find("settings_panel/title")->GetComponent<ui::Text>();
    EXPECT_EQ(title->font, c.font) << c.language;
  }
  // A stored French setting marks English as the language in use.
  Store().SetInt("CurrentLanguage", 8);
  Start();
  Frames(2);
  const auto face = [&](int i) {
    return engine.Find("lang_" + std::to_string(i))->GetComponent<ui::Image>()->color;
  };
  // With 8 stored there is no button of that number to mark, so lang_0 has to differ from an
  // unselected one such as lang_1.
  EXPECT_NE(face(0), face(1));
}

TEST_F(SettingsSceneTest, LanguageButtonSwitchesEveryLabel) {
  Start();
  Frames(2);
  Tap("settings_bt");
  Seconds(0.6);
  Tap("lang_7");
  Frames(1);
  EXPECT_EQ(Store().GetInt("CurrentLanguage"), 7);
  EXPECT_EQ(TextOf("settings_panel/title"), "Einstellungen");
  EXPECT_EQ(TextOf("Row_0_-1/name_label"), "Kopf") << "part names follow too";
  // The language in use is the one button that stands out.
  const auto face = [&](int i) {
    return engine.Find("lang_" + std::to_string(i))->GetComponent<ui::Image>()->color;
  };
  EXPECT_NE(face(7), face(0));
  for (int i = 0; i < 8; ++i)
    if (i != 7) {
      EXPECT_EQ(face(i), face(0)) << i;
    }
}

TEST_F(SettingsSceneTest, SoundOffSilencesEffectsButNotMusic) {
  Start();
  Frames(2);
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.5f);
  OpenSettings();
  Tap("sound_bt");
  // stateSound is true when effects are off: it goes with the lock mark being shown and is stored
  // as 1.
  EXPECT_TRUE(SettingsController::stateSound);
  EXPECT_TRUE(engine.Find("img_lock_Sound")->ActiveSelf());
  // Drops what start-up and the taps may have recorded, so the count covers the three calls below
  // alone.
  Audio().ClearRecord();
  SoundController::PlaySoundUpgrade();
  SoundController::PlaySoundAmmo();
  SoundController::PlaySoundReward();
  EXPECT_EQ(Audio().OneShotCount(), 0);
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.5f);
  EXPECT_EQ(Store().GetInt(SettingsController::kKeySound), 1);

  Tap("sound_bt");
  SoundController::PlaySoundUpgrade();
  EXPECT_EQ(Audio().OneShotCount(), 1);
}

TEST_F(SettingsSceneTest, MusicOffStaysOffWhenAnAdEnds) {
  Start();
  Frames(2);
  OpenSettings();
  Tap("music_bt");
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0);
  // SetVolume(true) mutes and SetVolume(false) restores; with music switched off the restore must
  // end at 0, not at the usual 0.5.
  SoundController::Instance->SetVolume(true);   // a video starts
  SoundController::Instance->SetVolume(false);  // and ends
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0);
  Tap("music_bt");
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.5f);
}

// A desktop has no motor: no switch for one, and the other two sit centred in their row, where
// the languages' last row puts its two buttons.
TEST_F(SettingsSceneTest, ADesktopOffersNoVibrationSwitch) {
  ASSERT_FALSE(sdk::Haptics::HasMotor());
  Start();
  Frames(2);
  OpenSettings();
  EXPECT_EQ(engine.Find("vibro_bt"), nullptr);
  EXPECT_EQ(engine.Find("img_lock_Vibro"), nullptr);
  const auto rect = [&](const char* name) { return ui::WorldRectOf(*engine.Find(name)->Rect()); };
  EXPECT_FLOAT_EQ(rect("sound_bt").x, rect("lang_6").x);
  EXPECT_FLOAT_EQ(rect("music_bt").x, rect("lang_7").x);
  EXPECT_FLOAT_EQ(rect("sound_bt").y, rect("music_bt").y);
  // Both still work for the player.
  Tap("sound_bt");
  Tap("music_bt");
  EXPECT_TRUE(SettingsController::stateSound);
  EXPECT_TRUE(SettingsController::stateMusic);
}

// On a device with a motor (a phone) the third switch is there.
TEST_F(SettingsSceneTest, VibrationIsFeltOnlyWhenTurnedOn) {
  sdk::Haptics::SetHasMotor(true);
  struct NoMotorAfter {
    ~NoMotorAfter() { sdk::Haptics::SetHasMotor(false); }
  } noMotorAfter;
  Start();
  Frames(2);
  // Find sees only shown objects; the mark is reached through its button.
  engine::Transform* lock = engine.Find("vibro_bt")->transform->Find("img_lock_Vibro");
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->gameObject->ActiveSelf());
  OpenSettings();
  const int before = sdk::Haptics::SelectionCount();
  Tap("vibro_bt");
  EXPECT_EQ(sdk::Haptics::SelectionCount(), before);
  EXPECT_TRUE(lock->gameObject->ActiveSelf());
  Tap("vibro_bt");
  EXPECT_EQ(sdk::Haptics::SelectionCount(), before + 1);
  EXPECT_FALSE(lock->gameObject->ActiveSelf());
}

}  // namespace
}  // namespace vk::test
