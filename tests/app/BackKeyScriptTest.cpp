// Escape is the desktop's back key: in every window it closes the window on top as its close
// control would, buys nothing and the game goes on; only on the bare main screen does it quit.
// Played headless on the real main scene through the script's `key escape`.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "AppTestSupport.h"
#include "MainSceneScriptFixture.h"
#include "app/AdsCommands.h"
#include "core/GameController.h"
#include "core/Offline.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Window.h"
#include "rewards/daily/DailyController.h"
#include "rewards/spin/LuckySpinController.h"
#include "services/AdsController.h"

namespace vk::app {
namespace {

using core::GameController;

constexpr int64_t kWallClockMillis = 1797940800000;

class BackKeyScriptTest : public test::MainSceneScriptFixture {
 protected:
  void SetUp() override {
    MainSceneScriptFixture::SetUp();
    RegisterAdsCommands();
  }
  bool WindowOpen(const char* name) {
    engine::GameObject* o = engine.Find(name);
    auto* w = o ? o->GetComponent<ui::Window>() : nullptr;
    return w && w->IsOpen();
  }
};

struct BackCase {
  const char* what;
  const char* open;    // from the first frame to the window on screen
  const char* window;  // what Escape closes
  const char* stays;   // the window under it, still open after Escape (or null)
  int gems = 1000;
};

class EscapeInAWindow : public BackKeyScriptTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(EscapeInAWindow, ClosesItBuysNothingAndTheGameGoesOn) {
  const BackCase& c = GetParam();
  Store().SetInt("curGems", c.gems);
  Store().SetFloat("tempPrestige", 2);
  Start();
  Outcome out = Run(std::string("wait 1.2\n") + c.open);
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_TRUE(WindowOpen(c.window));
  const int gems = core::Game().wallet.curGems;
  const int spins = rewards::LuckySpinController::State().howSpin;
  out = Run("key escape\nwait 0.5\nwait 0.5");
  EXPECT_TRUE(out.ok) << "the game must go on: " << out.message;
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_FALSE(WindowOpen(c.window));
  if (c.stays) {
    EXPECT_TRUE(WindowOpen(c.stays));
  }
  EXPECT_EQ(core::Game().wallet.curGems, gems) << "Escape bought something";
  EXPECT_EQ(rewards::LuckySpinController::State().howSpin, spins);
  EXPECT_LE(services::AdsController::State().curTimeX2Speed, 0);
  EXPECT_FALSE(sdk::Ads::IsShowing()) << "Escape started a video";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EscapeInAWindow,
    ::testing::Values(
        BackCase{"speed boost", "tap speedBoost_bt\nwait 0.5", "speedBoost_window", nullptr},
        BackCase{"choose a model", "tap choiseGun_bt\nwait 0.5", "choiseGunPanel", nullptr},
        BackCase{"unlock over the models",
                 "tap choiseGun_bt\nwait 0.5\ntap ChoiseGunBT_1\nwait 0.5", "UnlockWindow",
                 "choiseGunPanel"},
        BackCase{"settings", "tap settings_bt\nwait 0.5", "settings_panel", nullptr},
        BackCase{"gem shop", "tap store_bt\nwait 0.5", "storePanel", nullptr},
        BackCase{"gem shop question",
                 "tap store_bt\nwait 0.5\ntap storeItem_timeTrevel_14400/buy_bt\nwait 0.5",
                 "gemConfirm_window", "storePanel"},
        BackCase{"not enough gems",
                 "tap store_bt\nwait 0.5\ntap storeItem_timeTrevel_14400/buy_bt\nwait 0.5",
                 "buymoreWindow", nullptr, 30},
        BackCase{"prestige", "tap prestige_bt\nwait 0.5", "prestigeMain_window", nullptr},
        BackCase{"prestige warning", "tap prestige_bt\nwait 0.5\ntap prestigeNow_bt\nwait 0.5",
                 "prestigeWarning_window", nullptr},
        BackCase{"time travel for a video", "ads ready\ntap timeTrevelOpen_bt\nwait 0.5",
                 "timeTrevel_window", nullptr},
        BackCase{"no video", "ads none\ntap timeTrevelOpen_bt\nwait 0.5", "noInternet_window",
                 nullptr},
        BackCase{"lucky spin", "tap luckySpin_bt\nwait 0.5", "window_main", nullptr},
        BackCase{"gallery guns", "tap gallery_bt\nwait 0.5", "choiceGunPanel", nullptr},
        BackCase{"gallery first level", "tap gallery_bt\nwait 0.5\ntap shoot_bt\nwait 0.5",
                 "tutorPanel", nullptr},
        BackCase{"revive",
                 "tap gallery_bt\nwait 0.5\ntap shoot_bt\nwait 0.5\ntap tutorOk_bt\nwait 21",
                 "revive_panel", nullptr}),
    [](const ::testing::TestParamInfo<BackCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// In a gallery level with nothing over it, Escape waits: the level goes on and the game too.
TEST_F(BackKeyScriptTest, EscapeInAGalleryLevelNeitherQuitsNorEndsTheLevel) {
  Start();
  Outcome out =
      Run("wait 1.2\ntap gallery_bt\nwait 0.5\ntap shoot_bt\nwait 0.5\ntap tutorOk_bt\nwait 1");
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_TRUE(WindowOpen("galleryHud"));
  out = Run("key escape\nwait 0.5");
  EXPECT_TRUE(out.ok) << out.message;
  EXPECT_FALSE(engine.QuitRequested());
  EXPECT_TRUE(WindowOpen("galleryHud"));
  out = Run("tap fire_bt\nwait 0.2");
  EXPECT_TRUE(out.ok) << "the level still takes its controls: " << out.message;
}

// A window whose only way out is its reward takes the plain reward, as its plain button does;
// never the video's.
TEST_F(BackKeyScriptTest, EscapeOnTheOfflineWindowTakesThePlainReward) {
  Start();
  Outcome out = Run("wait 1.2\nads ready\npause\nadvance-clock 600\nresume\nwait 3");
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_TRUE(WindowOpen("offlineWindow"));
  const double money = core::Game().wallet.curMoney;
  out = Run("key escape\nwait 0.5");
  EXPECT_TRUE(out.ok) << out.message;
  EXPECT_FALSE(WindowOpen("offlineWindow"));
  EXPECT_FALSE(sdk::Ads::IsShowing()) << "Escape started the video";
  EXPECT_NEAR(core::Game().wallet.curMoney - money, 100, 10.5) << "600 s at 10 a second and 10 %";
}

TEST_F(BackKeyScriptTest, EscapeOnTheCalendarsDueDayClaimsItPlain) {
  Store().SetString("LastRewardDate", core::FormatCloseTime(kWallClockMillis - 90000 * 1000LL));
  Start();
  Outcome out = Run("wait 1.2\nads ready\nwait 0.5");
  ASSERT_TRUE(out.ok) << out.message;
  ASSERT_TRUE(WindowOpen("DailyRewardPanel"));
  const int days = rewards::DailyController::Instance()->DaysCount;
  out = Run("key escape\nwait 0.5");
  EXPECT_TRUE(out.ok) << out.message;
  EXPECT_FALSE(WindowOpen("DailyRewardPanel"));
  EXPECT_FALSE(sdk::Ads::IsShowing()) << "Escape started the video";
  EXPECT_EQ(rewards::DailyController::Instance()->DaysCount, days + 1);
  // The first day is a time travel, handed out with no close button: the back key cannot throw
  // it away, and the game neither quits nor moves on until the player takes it.
  ASSERT_TRUE(WindowOpen("timeTrevel_window"));
  out = Run("key escape\nwait 0.5");
  EXPECT_TRUE(out.ok) << out.message;
  EXPECT_TRUE(WindowOpen("timeTrevel_window"));
}

// The program itself: Escape over a window closes it, Escape on the bare screen leaves as a
// quit does, with the store saved, and runs no line after it.
TEST(BackKeyProgramTest, EscapeOnTheBareScreenQuitsAndSaves) {
  test::TempDir tmp;
  const auto dir = (tmp.Path() / "data").string();
  test::WriteFile(tmp.Path() / "s.txt",
                  "wait 1.2\ntap addMoneyButton\ntap speedBoost_bt\nwait 0.5\nkey escape\n"
                  "wait 0.5\ntap addMoneyButton\nkey escape\nwait 1\ntap addMoneyButton\n");
  const auto run = test::RunVoskara(
      {"--headless", "--script", (tmp.Path() / "s.txt").string(), "--data-dir", dir});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto get = test::RunVoskara({"prefs", "get", "curMoney", "--data-dir", dir});
  ASSERT_EQ(get.exitCode, 0) << get.err;
  // 1000 to start, two taps of 100 (the third came after the quit) and a tick or two of 10.
  const double money = std::stod(get.out);
  EXPECT_GE(money, 1200);
  EXPECT_LT(money, 1250) << "a tap after the quit counted";
}

}  // namespace
}  // namespace vk::app
