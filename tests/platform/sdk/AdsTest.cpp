/*
 * Drives the static Ads calls with a simulated engine and checks readiness, raised events and
 * on-screen overlays. A fixture resets Ads, configures and initialises it, then subscribes
 * handlers that turn each event into one line of text. A test makes a call, steps the engine so
 * that pending answers come out, and compares the lines collected since the last look, order
 * included. Ads state is shared by the whole process, so each test using it starts and ends with a
 * reset. The settings tests at the end need no engine: they load ads.json and check overrides and
 * the fallback to defaults.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/sdk/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vk::sdk {
namespace {

// Sixteen characters each, the length the settings test below expects of the shipped ids. The two
// differ so that an event recorded for one unit can't pass for the other's.
constexpr const char* kRewarded = "00112233aabbccdd";
constexpr const char* kInterstitial = "ffeeddcc44556677";

// Owns the engine that Ads runs on and the log of events it raises. Ads keeps handlers that point
// into this object, so they have to be dropped before it goes away.
class AdsTest : public ::testing::Test {
 protected:
  // The order matters: the reset also drops handlers, so Record comes after it, and the settings
  // are in place before Initialize. A fill rate of 1 lets every ordinary load succeed, which
  // leaves failures to the tests that ask for one.
  void SetUp() override {
    Ads::ResetStatics();
    AdsSettings settings;
    settings.sdkKey = "test-key";
    settings.rewardedAdUnitId = kRewarded;
    settings.interstitialAdUnitId = kInterstitial;
    settings.fillRate = 1;
    settings.latencySeconds = 0.5;
    settings.videoSeconds = 5;
    Ads::Configure(settings);
    canvas = engine.CreateObject("Canvas", nullptr, engine::TransformKind::Rect);
    Ads::Initialize(engine, canvas->transform);
    Record();
  }
  // Runs before the members are destroyed, so Ads lets go of the handlers, and of what it shows,
  // while the engine and the event list still exist.
  void TearDown() override { Ads::ResetStatics(); }

  // Subscribes one handler to each event and writes them all into one list, which is what lets a
  // test check the order between different events. A line is the label, the unit id and, for
  // failures, the code: "rv load failed 00112233aabbccdd -1009".
  void Record() {
    // The label is captured by value because the handler is called long after this function has
    // returned.
    auto plain = [this](engine::Event<const std::string&>& event, std::string what) {
      event.Add([this, what](const std::string& id) { events.push_back(what + " " + id); });
    };
    auto coded = [this](engine::Event<const std::string&, int>& event, std::string what) {
      event.Add([this, what](const std::string& id, int code) {
        events.push_back(fmt::format("{} {} {}", what, id, code));
      });
    };
    plain(Ads::OnRewardedAdLoaded, "rv loaded");
    coded(Ads::OnRewardedAdLoadFailed, "rv load failed");
    plain(Ads::OnRewardedAdDisplayed, "rv displayed");
    coded(Ads::OnRewardedAdFailedToDisplay, "rv failed to display");
    plain(Ads::OnRewardedAdHidden, "rv hidden");
    plain(Ads::OnRewardedAdReceivedReward, "rv reward");
    plain(Ads::OnInterstitialLoaded, "is loaded");
    coded(Ads::OnInterstitialLoadFailed, "is load failed");
    coded(Ads::OnInterstitialFailedToDisplay, "is failed to display");
    plain(Ads::OnInterstitialHidden, "is hidden");
    plain(Ads::OnInterstitialDisplayed, "is displayed");
  }

  // Hands over the lines so far and leaves the list empty, so the next check sees only what was
  // raised in between. Calling it without using the result discards events a test doesn't care
  // about.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  // Accepts a bare object name or a path such as "ad_overlay/ad_title". A missing object gives a
  // marker text, so the comparison fails with a readable message instead of a crash.
  std::string TextOf(std::string_view name) const {
    engine::GameObject* obj = engine.Find(name);
    if (!obj) return "<missing>";
    return obj->GetComponent<ui::Text>()->text;
  }

  // Gets a rewarded ad ready without waiting out the latency. The force is cleared at once, but
  // the readiness it gave stays; later loads follow the normal rules again. The frame lets the
  // loaded events come out, and Take drops them so that the test starts with an empty list.
  void ReadyRewarded() {
    Ads::ForceReady();
    Ads::ClearForce();
    engine.StepFrames(1);
    Take();
  }

  // The fixed seed keeps the engine's random choices the same from run to run.
  engine::Engine engine{7};
  engine::GameObject* canvas = nullptr;
  std::vector<std::string> events;
};

TEST_F(AdsTest, LoadAnswersAfterTheLatencyOfRealTime) {
  engine.SetTimeScale(0);  // real time, not game time
  Ads::LoadRewardedAd(kRewarded);
  EXPECT_EQ(Ads::UnitState(kRewarded), "loading");
  // The latency of 0.5 s is 30 frames at 60 a second, so after 29 the answer must still be out and
  // the next one has to bring it.
  engine.StepFrames(29);
  EXPECT_FALSE(Ads::IsRewardedAdReady(kRewarded));
  EXPECT_TRUE(events.empty());
  engine.StepFrames(1);
  EXPECT_TRUE(Ads::IsRewardedAdReady(kRewarded));
  EXPECT_EQ(Take(), std::vector<std::string>{fmt::format("rv loaded {}", kRewarded)});
  // Loading one unit leaves the other alone.
  EXPECT_FALSE(Ads::IsInterstitialReady(kInterstitial));
}

// Loads one ad after another until `loads` have been answered; returns the answers in order.
std::string FillPattern(uint64_t seed, double fill, int loads) {
  // Each call starts from fresh statics and its own engine, so the pattern depends on the
  // arguments alone.
  Ads::ResetStatics();
  engine::Engine engine(seed);
  engine::GameObject* canvas = engine.CreateObject("Canvas", nullptr, engine::TransformKind::Rect);
  AdsSettings settings;
  settings.rewardedAdUnitId = kRewarded;
  settings.fillRate = fill;
  // With no latency a load is answered within the single frame stepped per round below.
  settings.latencySeconds = 0;
  Ads::Configure(settings);
  Ads::Initialize(engine, canvas->transform);
  std::string pattern;
  Ads::OnRewardedAdLoaded.Add([&](const std::string&) { pattern += '+'; });
  Ads::OnRewardedAdLoadFailed.Add([&](const std::string&, int code) {
    EXPECT_EQ(code, kAdErrorNoFill);
    pattern += '-';
  });
  // Counts answers, not rounds. A filled ad is shown and skipped first, which uses it up, so that
  // the next load starts from a unit that isn't ready.
  while (int(pattern.size()) < loads) {
    if (Ads::IsRewardedAdReady(kRewarded)) {
      Ads::ShowRewardedAd(kRewarded);
      Ads::SkipShowing();
    }
    Ads::LoadRewardedAd(kRewarded);
    engine.StepFrames(1);
  }
  // The handlers hold references to the local pattern, and Ads was given the local engine, so both
  // have to be let go before this function returns.
  Ads::ResetStatics();
  return pattern;
}

TEST(AdsFillTest, FillRateDecidesTheShareOfLoadsThatSucceedFromTheSeed) {
  EXPECT_EQ(FillPattern(3, 1.0, 40), std::string(40, '+'));
  EXPECT_EQ(FillPattern(3, 0.0, 40), std::string(40, '-'));
  // About 200 of 400 loads should fill, with a standard deviation of 10, so the bounds of 150 and
  // 250 lie five deviations out. At 0.9 the mean is 360 and the deviation 6, which puts 330 just
  // as far away.
  const std::string half = FillPattern(3, 0.5, 400);
  const auto filled = std::count(half.begin(), half.end(), '+');
  EXPECT_GT(filled, 150);
  EXPECT_LT(filled, 250);
  EXPECT_EQ(FillPattern(3, 0.5, 400), half) << "the same seed gives the same answers";
  EXPECT_NE(FillPattern(4, 0.5, 400), half);
  const std::string mostly = FillPattern(3, 0.9, 400);
  EXPECT_GT(std::count(mostly.begin(), mostly.end(), '+'), 330);
}

// The injected code is used up by the load that reports it: the interstitial loaded straight
// afterwards succeeds as usual.
TEST_F(AdsTest, InjectedFailureFailsTheNextLoadOnly) {
  Ads::InjectLoadFailure(-1009);
  Ads::LoadRewardedAd(kRewarded);
  engine.StepSeconds(0.5);
  EXPECT_EQ(Take(), std::vector<std::string>{fmt::format("rv load failed {} -1009", kRewarded)});
  EXPECT_EQ(Ads::UnitState(kRewarded), "not loaded");
  Ads::LoadInterstitial(kInterstitial);
  engine.StepSeconds(0.5);
  EXPECT_EQ(Take(), std::vector<std::string>{fmt::format("is loaded {}", kInterstitial)});
}

TEST_F(AdsTest, UnknownUnitFailsToLoad) {
  Ads::LoadRewardedAd("0000000000000000");
  // One frame is far less than the 0.5 s latency: an id that isn't configured is refused without
  // the wait.
  engine.StepFrames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{
                        fmt::format("rv load failed 0000000000000000 {}", kAdErrorUnknownUnit)});
}

// Follows one video of 5 s from start to end. The reward has to come before the hidden event,
// since a game that closes its ad flow on hidden would otherwise miss it.
TEST_F(AdsTest, WatchedRewardedVideoRaisesRewardThenHidden) {
  ReadyRewarded();
  Ads::ShowRewardedAd(kRewarded);
  // Showing uses the ad up at once, before any frame, while the displayed event needs the next
  // frame.
  EXPECT_FALSE(Ads::IsRewardedAdReady(kRewarded));
  EXPECT_EQ(Ads::UnitState(kRewarded), "showing");
  engine.StepFrames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{fmt::format("rv displayed {}", kRewarded)});
  ASSERT_NE(engine.Find("ad_overlay"), nullptr);
  EXPECT_EQ(TextOf("ad_overlay/ad_title"), "Rewarded video");
  EXPECT_EQ(TextOf("ad_overlay/ad_countdown"), "5");
  engine.StepSeconds(1);
  EXPECT_EQ(TextOf("ad_countdown"), "4");
  // 4.9 s have been stepped since the 5 was read, and the text still says 1: the countdown rounds
  // up, so a fraction of a second left doesn't show as 0.
  engine.StepSeconds(3.9);
  EXPECT_EQ(TextOf("ad_countdown"), "1");
  EXPECT_TRUE(events.empty());
  engine.StepSeconds(0.1);
  EXPECT_EQ(Take(), (std::vector<std::string>{fmt::format("rv reward {}", kRewarded),
                                              fmt::format("rv hidden {}", kRewarded)}));
  // The overlay is looked up a frame after the hidden event, which gives its removal time to take
  // effect.
  engine.StepFrames(1);
  EXPECT_EQ(engine.Find("ad_overlay"), nullptr);
  EXPECT_FALSE(Ads::IsShowing());
  EXPECT_EQ(Ads::UnitState(kRewarded), "not loaded");
}

// Both calls return false when no ad is on screen. Finishing counts as watching to the end and
// earns the reward; skipping only hides the ad.
TEST_F(AdsTest, FinishAndSkipForScripts) {
  EXPECT_FALSE(Ads::FinishShowing());
  EXPECT_FALSE(Ads::SkipShowing());
  ReadyRewarded();
  Ads::ShowRewardedAd(kRewarded);
  engine.StepFrames(1);
  Take();
  EXPECT_TRUE(Ads::FinishShowing());
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{fmt::format("rv reward {}", kRewarded),
                                              fmt::format("rv hidden {}", kRewarded)}));
  ReadyRewarded();
  Ads::ShowRewardedAd(kRewarded);
  engine.StepFrames(1);
  Take();
  EXPECT_TRUE(Ads::SkipShowing());
  // Longer than the 5 s video, so a countdown still running after the skip would give itself away
  // with a reward.
  engine.StepSeconds(6);
  EXPECT_EQ(Take(), std::vector<std::string>{fmt::format("rv hidden {}", kRewarded)});
}

TEST_F(AdsTest, ClosingTheVideoEarlyEarnsNothing) {
  ReadyRewarded();
  Ads::ShowRewardedAd(kRewarded);
  engine.StepSeconds(2);
  Take();
  engine::GameObject* close = engine.Find("ad_overlay/ad_close_bt");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->GetComponent<ui::Button>()->SimulateClick());
  // The click came 2 s in, so this passes the point where the video would have ended and paid out.
  engine.StepSeconds(5);
  EXPECT_EQ(Take(), std::vector<std::string>{fmt::format("rv hidden {}", kRewarded)});
  EXPECT_EQ(engine.Find("ad_overlay"), nullptr);
}

TEST_F(AdsTest, InterstitialStaysUntilClosed) {
  Ads::ForceReady();
  engine.StepFrames(1);
  Take();
  Ads::ShowInterstitial(kInterstitial);
  // The force is still on here, yet a unit whose ad is on screen doesn't count as ready.
  EXPECT_FALSE(Ads::IsInterstitialReady(kInterstitial));
  // Twice the video length: the countdown stops at 0 and the ad stays up, with no hidden event
  // until the button is clicked.
  engine.StepSeconds(10);
  EXPECT_EQ(Take(), std::vector<std::string>{fmt::format("is displayed {}", kInterstitial)});
  EXPECT_EQ(TextOf("ad_overlay/ad_title"), "Ad");
  EXPECT_EQ(TextOf("ad_countdown"), "0");
  ASSERT_TRUE(engine.Find("ad_close_bt")->GetComponent<ui::Button>()->SimulateClick());
  engine.StepFrames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{fmt::format("is hidden {}", kInterstitial)});
}

// A refused show is reported through the failed event with the not-ready code and puts no overlay
// up. A second show during an ad is refused in the same way and leaves the first one's displayed
// event in place.
TEST_F(AdsTest, ShowingAnAdThatIsNotReadyFailsToDisplay) {
  Ads::ShowRewardedAd(kRewarded);
  Ads::ShowInterstitial(kInterstitial);
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{
                        fmt::format("rv failed to display {} {}", kRewarded, kAdErrorNotReady),
                        fmt::format("is failed to display {} {}", kInterstitial, kAdErrorNotReady),
                    }));
  EXPECT_EQ(engine.Find("ad_overlay"), nullptr);

  ReadyRewarded();
  Ads::ShowRewardedAd(kRewarded);
  Ads::ShowRewardedAd(kRewarded);  // already on screen, so no longer ready
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{
                        fmt::format("rv displayed {}", kRewarded),
                        fmt::format("rv failed to display {} {}", kRewarded, kAdErrorNotReady),
                    }));
}

TEST_F(AdsTest, ForceReadyAndForceNone) {
  // Readiness changes at once, while the loaded events wait for the next frame.
  Ads::ForceReady();
  EXPECT_TRUE(Ads::IsRewardedAdReady(kRewarded));
  EXPECT_TRUE(Ads::IsInterstitialReady(kInterstitial));
  engine.StepFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{fmt::format("rv loaded {}", kRewarded),
                                              fmt::format("is loaded {}", kInterstitial)}));
  // While forced ready a reload after a video answers on the next frame.
  Ads::ShowRewardedAd(kRewarded);
  Ads::FinishShowing();
  Ads::LoadRewardedAd(kRewarded);
  engine.StepFrames(1);
  EXPECT_TRUE(Ads::IsRewardedAdReady(kRewarded));

  // Takes back the readiness the units already had, and keeps later loads from succeeding: the
  // second stepped below is twice the latency and still brings no ad.
  Ads::ForceNone();
  EXPECT_FALSE(Ads::IsRewardedAdReady(kRewarded));
  EXPECT_FALSE(Ads::IsInterstitialReady(kInterstitial));
  Ads::LoadRewardedAd(kRewarded);
  engine.StepSeconds(1);
  EXPECT_FALSE(Ads::IsRewardedAdReady(kRewarded));
  // Only readiness matters here, so whatever events the forced failure raised are dropped.
  Take();
  Ads::ClearForce();
  Ads::LoadRewardedAd(kRewarded);
  engine.StepSeconds(1);
  EXPECT_TRUE(Ads::IsRewardedAdReady(kRewarded));
}

TEST_F(AdsTest, DebuggerListsTheUnitsAndTheirState) {
  Ads::LoadRewardedAd(kRewarded);
  Ads::ShowMediationDebugger();
  ASSERT_TRUE(Ads::IsDebuggerShowing());
  std::string text = TextOf("ads_debugger/ads_debugger_text");
  EXPECT_NE(text.find(fmt::format("Rewarded {}: loading", kRewarded)), std::string::npos) << text;
  EXPECT_NE(text.find(fmt::format("Interstitial {}: not loaded", kInterstitial)), std::string::npos)
      << text;
  EXPECT_NE(text.find("fill rate: 1"), std::string::npos) << text;
  // The SDK key is a secret: whether one is set, and nothing of it.
  EXPECT_NE(text.find("sdk key: set"), std::string::npos) << text;
  EXPECT_EQ(text.find("test"), std::string::npos) << text;
  // Completes the load begun before the debugger opened, which shows that its text follows the
  // state while it is on screen.
  engine.StepSeconds(0.5);
  text = TextOf("ads_debugger_text");
  EXPECT_NE(text.find(fmt::format("Rewarded {}: ready", kRewarded)), std::string::npos) << text;
  Ads::ShowRewardedAd(kRewarded);
  engine.StepFrames(1);
  EXPECT_NE(TextOf("ads_debugger_text").find("showing"), std::string::npos);
  Ads::SkipShowing();
  engine.Find("ads_debugger_close_bt")->GetComponent<ui::Button>()->SimulateClick();
  engine.StepFrames(1);
  EXPECT_FALSE(Ads::IsDebuggerShowing());
  EXPECT_EQ(engine.Find("ads_debugger"), nullptr);
}

// Resets in the middle of an ad, before its displayed event has had a frame to come out. The frame
// stepped afterwards must raise nothing and find no overlay.
TEST_F(AdsTest, ResetStaticsDropsHandlersStateAndOverlay) {
  ReadyRewarded();
  Ads::ShowRewardedAd(kRewarded);
  Ads::ResetStatics();
  engine.StepFrames(1);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(Ads::IsShowing());
  EXPECT_FALSE(Ads::IsInitialized());
  EXPECT_EQ(engine.Find("ad_overlay"), nullptr);
  EXPECT_EQ(Ads::Settings().rewardedAdUnitId, "");
}

// The parameter is unsigned char because isxdigit is undefined for negative values. An empty
// string passes, so the caller checks the length as well.
bool IsHex(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

TEST(AdsSettingsTest, BuildSettingsComeFromTheAssets) {
  // Overrides stay in force between loads, so they are cleared first to read the plain file, and
  // again below to keep them out of later tests.
  SetAdsSettingsOverrides(std::nullopt, std::nullopt);
  const AdsSettings s = LoadAdsSettings();
  // The simulator needs no key and the build ships none.
  EXPECT_TRUE(s.sdkKey.empty());
  EXPECT_EQ(s.rewardedAdUnitId.size(), 16u);
  EXPECT_EQ(s.interstitialAdUnitId.size(), 16u);
  EXPECT_TRUE(IsHex(s.rewardedAdUnitId) && IsHex(s.interstitialAdUnitId));
  EXPECT_NE(s.rewardedAdUnitId, s.interstitialAdUnitId);
  EXPECT_GE(s.fillRate, 0);
  EXPECT_LE(s.fillRate, 1);

  // Only the fill rate and the latency can be overridden here; the key still comes from the file.
  SetAdsSettingsOverrides(0.25, 3.0);
  const AdsSettings o = LoadAdsSettings();
  SetAdsSettingsOverrides(std::nullopt, std::nullopt);
  EXPECT_EQ(o.fillRate, 0.25);
  EXPECT_EQ(o.latencySeconds, 3.0);
  EXPECT_EQ(o.sdkKey, s.sdkKey);
}

TEST(AdsSettingsTest, BrokenFileGivesDefaultsAndALogLine) {
  namespace fs = std::filesystem;
  const fs::path saved = engine::resources::AssetsDir();
  // The process id keeps test runs going on side by side out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / fmt::format("vk_ads_settings_{}", getpid());
  fs::create_directories(dir / "Settings");
  const AdsSettings defaults;
  // Text that doesn't parse, JSON that isn't an object, and a field of the wrong type: each one
  // makes the whole file count as broken.
  for (const char* text : {"{ not json", "[1, 2]", R"({"sdkKey": 5})"}) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // settings are loaded.
    std::ofstream(dir / "Settings" / "ads.json") << text;
    engine::resources::SetAssetsDir(dir);
    const AdsSettings s = LoadAdsSettings();
    engine::resources::SetAssetsDir(saved);
    EXPECT_EQ(s.sdkKey, defaults.sdkKey) << text;
    EXPECT_EQ(s.fillRate, defaults.fillRate) << text;
    EXPECT_TRUE(log::RecentContains("Settings/ads.json is broken")) << text;
  }

  // A number out of its range falls back alone; the rest of the file stands.
  struct Case {
    const char* field;
    // Raw JSON, pasted in as it stands, so a string value brings its own quotes.
    const char* value;
    // A pointer to member lets one loop compare a different setting in each case.
    double AdsSettings::*setting;
  };
  for (const Case& c : {Case{"fillRate", "1.5", &AdsSettings::fillRate},
                        Case{"latencySeconds", "-1", &AdsSettings::latencySeconds},
                        Case{"latencySeconds", "1e300", &AdsSettings::latencySeconds},
                        Case{"videoSeconds", "1e300", &AdsSettings::videoSeconds},
                        Case{"videoSeconds", "0", &AdsSettings::videoSeconds},
                        Case{"videoSeconds", "\"long\"", &AdsSettings::videoSeconds}}) {
    // The tested field appears twice, a good value first and the bad one last: for fillRate the
    // file says 0.5 and then 1.5. The test relies on the later one being read, since the earlier
    // would be accepted without a log line.
    std::ofstream(dir / "Settings" / "ads.json")
        << fmt::format(R"({{"sdkKey":"k","rewardedAdUnitId":"a","interstitialAdUnitId":"b",
                            "fillRate": 0.5, "latencySeconds": 2, "videoSeconds": 7, "{}": {}}})",
                       c.field, c.value);
    // Some fields have several cases, so an earlier case's line must not satisfy the check below.
    log::ClearRecent();
    engine::resources::SetAssetsDir(dir);
    const AdsSettings s = LoadAdsSettings();
    engine::resources::SetAssetsDir(saved);
    EXPECT_EQ(s.sdkKey, "k") << c.field << " " << c.value;
    EXPECT_EQ(s.*c.setting, defaults.*c.setting) << c.field << " " << c.value;
    EXPECT_TRUE(log::RecentContains(fmt::format("ads.json \"{}\" is ", c.field)))
        << c.field << " " << c.value;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vk::sdk
