/*
 * Plays a return to the game after time away and checks what the offline reward pays when it is
 * collected plainly, asked for with gems or doubled by a video. The fixture registers the ad
 * commands before it starts the scene, then lets two seconds pass. Each script moves the clock
 * between a pause and a resume, and the assertions then read the wallet, the view counter, the
 * window and the recorded music volume directly. Earning ticks of 10 go on during the waits, so
 * money is compared with room for them.
 */
#include <gtest/gtest.h>

#include "MainSceneScriptFixture.h"
#include "app/AdsCommands.h"
#include "app/FrameLoop.h"
#include "app/Script.h"
#include "core/GameController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Notifications.h"
#include "rewards/offline/OfflineEarnings.h"
#include "scenes/Scenes.h"
#include "services/AdsController.h"

namespace vk::app {
namespace {

using core::GameController;

// Time away, the offline window and videos.
class OfflineAdsScriptTest : public test::MainSceneScriptFixture {
 protected:
  void SetUp() override {
    MainSceneScriptFixture::SetUp();
    RegisterAdsCommands();
    Start();
    ASSERT_TRUE(Run("wait 2").ok);
  }
  // "" when the script ran to its end, else its failure message.
  std::string RunText(std::string_view text) {
    // Comparing text with "" makes a failed expectation print the script's message, which a bool
    // could not do.
    const Outcome r = MainSceneScriptFixture::Run(text);
    return r.ok ? "" : r.message;
  }
  // A closing window stays active while it shrinks, so it counts as open only above half its size.
  // No window at all counts as closed.
  bool WindowOpen() {
    auto* w = rewards::OfflineEarnings::Instance()->offlineWindow;
    return w && w->ActiveInHierarchy() && w->transform->LocalScale().x > 0.5f;
  }
  // The cast to a reference throws if the current audio is not the recording one, so the test
  // fails there.
  audio::RecordingAudio& Audio() {
    return dynamic_cast<audio::RecordingAudio&>(audio::Audio::Current());
  }
};

TEST_F(OfflineAdsScriptTest, TwoHoursAwayShowTheTimeTheLimitAndTheReward) {
  EXPECT_EQ(RunText("pause\nadvance-clock 7200\nresume\nwait 0.5\n"
                    "expect-text timeText 02:00:00\n"
                    "expect-text maxOfflineTimeText 01:00:00\n"
                    "expect-text howMuchEarnText 600"),
            "");
  EXPECT_TRUE(WindowOpen());
  // Read before the tap, so the 600 lies wholly between the two readings.
  const double before = core::Game().wallet.curMoney;
  EXPECT_EQ(RunText("tap collect_bt\nwait 0.5"), "");
  EXPECT_NEAR(core::Game().wallet.curMoney - before, 600,
              10.5);  // plus the ticks of that half second
  const double after = core::Game().wallet.curMoney;
  EXPECT_FALSE(WindowOpen());
  // A second press (the closing window's button is still there while it shrinks) pays nothing.
  RunText("tap collect_bt");
  // The script's outcome is not checked, so the tap may hit or miss; the money decides.
  EXPECT_LT(core::Game().wallet.curMoney - after, 1);
}

TEST_F(OfflineAdsScriptTest, TenSecondsAwayOrAClockSetBackShowNoWindow) {
  EXPECT_EQ(RunText("pause\nadvance-clock 10\nresume\nwait 0.5"), "");
  EXPECT_FALSE(WindowOpen());
  // Same scene, second trip: the clock ends an hour earlier than it was at the pause.
  EXPECT_EQ(RunText("pause\nadvance-clock -3600\nresume\nwait 0.5"), "");
  EXPECT_FALSE(WindowOpen());
}

TEST_F(OfflineAdsScriptTest, FourGemsBuyNothingAndOpenTheNotEnoughGemsWindow) {
  core::Game().wallet.curGems = 4;
  EXPECT_EQ(RunText("pause\nadvance-clock 7200\nresume\nwait 0.5"), "");
  const double before = core::Game().wallet.curMoney;
  EXPECT_EQ(RunText("tap collect_x5_bt\nwait 0.1\nexpect-text buymoreWindow/title gems"), "");
  EXPECT_EQ(core::Game().wallet.curGems, 4);
  EXPECT_LT(core::Game().wallet.curMoney - before, 11);  // a tick at most, no reward
}

TEST_F(OfflineAdsScriptTest, TheNotEnoughGemsWindowTradesAVideoForFiveGems) {
  core::Game().wallet.curGems = 4;
  EXPECT_EQ(RunText("ads ready\npause\nadvance-clock 7200\nresume\nwait 0.5\n"
                    "tap collect_x5_bt\nwait 0.5\ntap watch_gems_bt\nwait 1"),
            "");
  EXPECT_TRUE(sdk::Ads::IsShowing());
  EXPECT_FALSE(services::AdsController::Instance()->buymoreWindow->ActiveSelf());
  // The gems come only once the video is watched: 4 + 5 = 9.
  EXPECT_EQ(RunText("ad watch\nwait 0.5"), "");
  EXPECT_EQ(core::Game().wallet.curGems, 9);
}

TEST_F(OfflineAdsScriptTest, AWatchedVideoPaysTwiceTheRewardOnceWhenTheRewardArrives) {
  EXPECT_EQ(RunText("ads ready\npause\nadvance-clock 7200\nresume\nwait 0.5"), "");
  const int views = services::AdsController::State().HowMuchAdsShowen;
  EXPECT_EQ(RunText("tap collect_video_bt\nwait 1"), "");
  EXPECT_TRUE(sdk::Ads::IsShowing());
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0);
  // Read while the video is up, so only the payment, 2 x 600 = 1200, falls between the readings.
  const double before = core::Game().wallet.curMoney;
  EXPECT_EQ(RunText("ad watch"), "");
  EXPECT_NEAR(core::Game().wallet.curMoney - before, 1200, 0.5);
  EXPECT_EQ(services::AdsController::State().HowMuchAdsShowen, views + 1);
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.5f);
  const double after = core::Game().wallet.curMoney;
  EXPECT_EQ(RunText("wait 2"), "");
  EXPECT_LT(core::Game().wallet.curMoney - after, 21);  // only the ticks: the reward came once
}

TEST_F(OfflineAdsScriptTest, ASkippedVideoPaysNothingIsNotCountedAndTheMusicComesBack) {
  EXPECT_EQ(RunText("ads ready\npause\nadvance-clock 7200\nresume\nwait 0.5"), "");
  const int views = services::AdsController::State().HowMuchAdsShowen;
  EXPECT_EQ(RunText("tap collect_video_bt\nwait 1"), "");
  const double before = core::Game().wallet.curMoney;
  EXPECT_EQ(RunText("ad skip"), "");
  // Room for one tick of 10; even the single reward of 600 would fail this.
  EXPECT_LT(core::Game().wallet.curMoney - before, 11);
  EXPECT_EQ(services::AdsController::State().HowMuchAdsShowen, views);
  EXPECT_FLOAT_EQ(Audio().MusicVolume(), 0.5f);
}

}  // namespace
}  // namespace vk::app
