// A language switch on the real program, started through its loader as a player starts it: the
// main scene is built a step a frame there, so labels and the translation controller wake in an
// order no scene fixture (which builds everything at once) reproduces.

#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace vk::app {
namespace {

const test::EnvChanges kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"},
                                     {"SDL_AUDIODRIVER", "dummy"}};

// English, then German, then Spanish: every window opened afterwards reads Spanish at once, the
// settings panel the switch was made in included, and so do texts composed in code (the days).
TEST(LanguageSwitchTest, EveryWindowReadsTheLastLanguageChosenAtOnce) {
  test::TempDir tmp;
  test::WriteFile(tmp / "s.txt", R"(wait 0.5
expect-text settings_panel/title Settings
tap settings_bt
wait 0.6
tap lang_7
expect-text settings_panel/title Einstellungen
tap lang_2
expect-text settings_panel/title Ajustes
expect-text language_title Idioma
tap settings_bt
wait 0.6
tap store_bt
wait 0.6
expect-text storePanel/title Tienda de gemas
tap storeClose_bt
wait 0.6
tap luckySpin_bt
wait 0.6
expect-text window_main/title Ruleta de la suerte
tap window_main/CloseWindow_bt
wait 0.6
tap dailyReward_bt
wait 0.6
expect-text DailyRewardPanel/title Recompensa diaria
expect-text DailyRewardPanel/day_3/dayText Día 3
tap ClosePanel_bt
wait 0.6
tap gallery_bt
wait 0.6
expect-text choiceGunPanel/title Galería de tiro
)");
  const auto r = test::RunVoskara(
      {"--script", (tmp / "s.txt").string(), "--data-dir", (tmp / "d").string()}, kOffscreen);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace vk::app
