/*
 * Tests the ad and service flags of the command line and the script commands that drive ads. The
 * flag tests go through Parse and look at whether options or an exit code comes back. The command
 * tests share a fixture that sets up the static ad service on a new engine and counts its reward
 * and hidden events; they run or check short scripts and compare the outcome with those counts and
 * the service's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/AdsCommands.h"
#include "app/ExitCode.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/engine/EngineCore.h"
#include "platform/sdk/Ads.h"

namespace vk::app {
namespace {

std::variant<Options, int> Parse(std::vector<std::string> args) {
  // The parser expects the program name first, as in a real argv. The pointers collected below
  // borrow from args, so it must not change after this insert.
  args.insert(args.begin(), "voskara");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseCommandLine(int(argv.size()), argv.data());
}

TEST(AdsFlagsTest, FillAndLatencyAreCheckedAndKept) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  // Fill runs from 0 to 1 with both ends allowed, latency from 0 up. A plain test for below 0 or
  // above 1 would let nan through, hence its own row. The last row has a good value but goes with
  // prefs dump, where the flag is refused.
  const std::vector<Case> cases = {
      {{"--ads-fill", "0"}, true},        {{"--ads-fill", "1"}, true},
      {{"--ads-fill", "0.35"}, true},     {{"--ads-latency", "0"}, true},
      {{"--ads-latency", "2.5"}, true},   {{"--ads-fill", "1.01"}, false},
      {{"--ads-fill", "-0.1"}, false},    {{"--ads-fill", "half"}, false},
      {{"--ads-fill", "nan"}, false},     {{"--ads-latency", "-1"}, false},
      {{"--ads-latency", "soon"}, false}, {{"prefs", "dump", "--ads-fill", "1"}, false},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    const std::string what = c.args[0] + " " + c.args[1];
    if (!c.ok) {
      // Stops the test on the wrong alternative, where std::get on the next line would throw.
      ASSERT_TRUE(std::holds_alternative<int>(parsed)) << what;
      EXPECT_EQ(std::get<int>(parsed), kExitUsage) << what;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << what;
  }
  const Options o = std::get<Options>(Parse({"--ads-fill", "0.25", "--ads-latency", "3"}));
  EXPECT_EQ(o.adsFill, 0.25);
  EXPECT_EQ(o.adsLatency, 3.0);
  const Options none = std::get<Options>(Parse({}));
  EXPECT_FALSE(none.adsFill || none.adsLatency);
}

class AdsCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk::Ads::ResetStatics();
    sdk::AdsSettings settings;
    settings.rewardedAdUnitId = "0123456789abcdef";
    settings.interstitialAdUnitId = "fedcba9876543210";
    settings.videoSeconds = 5;
    sdk::Ads::Configure(settings);
    canvas = engine.CreateObject("Canvas", nullptr, engine::TransformKind::Rect);
    sdk::Ads::Initialize(engine, canvas->transform);
    sdk::Ads::OnRewardedAdReceivedReward.Add([this](const std::string&) { ++rewards; });
    sdk::Ads::OnRewardedAdHidden.Add([this](const std::string&) { ++hidden; });
    RegisterAdsCommands();
  }
  void TearDown() override {
    Script::ResetStatics();
    sdk::Ads::ResetStatics();
  }
  Script::Result Run(std::string_view text) {
    // Each call gets a new loop over the same engine, so an ad made ready or shown by one call is
    // still there for the next.
    FrameLoop loop(engine);
    return Script::FromText(text, "ads.txt").Run(loop);
  }
  const std::string& unit() const { return sdk::Ads::Settings().rewardedAdUnitId; }

  engine::Engine engine{1};
  engine::GameObject* canvas = nullptr;
  int rewards = 0;
  int hidden = 0;
};

TEST_F(AdsCommandsTest, AdsReadyAndNone) {
  ASSERT_EQ(Run("ads ready").status, Script::Status::Finished);
  EXPECT_TRUE(sdk::Ads::IsRewardedAdReady(unit()));
  ASSERT_EQ(Run("ads none").status, Script::Status::Finished);
  EXPECT_FALSE(sdk::Ads::IsRewardedAdReady(unit()));
}

TEST_F(AdsCommandsTest, WatchEarnsTheRewardBeforeTheNextLine) {
  ASSERT_EQ(Run("ads ready").status, Script::Status::Finished);
  sdk::Ads::ShowRewardedAd(unit());
  // The countdown starts at the 5 videoSeconds from SetUp and reads 4 after one second. Nothing
  // waits after the watch command, so both events must have come by the time the script ends.
  const Script::Result r =
      Run("expect-text ad_countdown 5\nwait 1\nexpect-text ad_countdown 4\nad watch");
  ASSERT_EQ(r.status, Script::Status::Finished) << r.message;
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(AdsCommandsTest, SkipClosesWithoutReward) {
  ASSERT_EQ(Run("ads ready").status, Script::Status::Finished);
  sdk::Ads::ShowRewardedAd(unit());
  // Waiting 6 seconds goes past the 5-second video, so a reward that came late would be counted.
  ASSERT_EQ(Run("ad skip\nwait 6").status, Script::Status::Finished);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(engine.Find("ad_overlay"), nullptr);
}

TEST_F(AdsCommandsTest, AdWithNothingOnScreenFailsItsLine) {
  const Script::Result r = Run("wait 0.1\nad watch\nads ready");
  ASSERT_EQ(r.status, Script::Status::Failed);
  EXPECT_EQ(r.line, 2);
  EXPECT_NE(r.message.find("no ad on screen"), std::string::npos) << r.message;
  EXPECT_FALSE(sdk::Ads::IsRewardedAdReady(unit()));
}

TEST_F(AdsCommandsTest, BadArgumentsFailTheCheck) {
  for (const char* text : {"ads", "ads maybe", "ad", "ad finish", "ads ready now"}) {
    // Check needs no loop: missing, unknown and surplus words are reported without playing the
    // script.
    const Script::Result r = Script::FromText(text, "ads.txt").Check();
    EXPECT_EQ(r.status, Script::Status::Failed) << text;
  }
  EXPECT_EQ(Script::FromText("ads ready\nad watch\nad skip\nads none", "ads.txt").Check().status,
            Script::Status::Finished);
}

TEST(ServiceFlagsTest, TheCountryAndSupportAddressesMustBeHttpOrHttps) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  // The scheme is required, so a bare host and port fails. The last row's address is good, but it
  // goes with prefs dump.
  const std::vector<Case> cases = {
      {{"--geo-url", "http://127.0.0.1:8080"}, true},
      {{"--geo-url", "https://geo.example.com"}, true},
      {{"--support-url", "https://support.example.com"}, true},
      {{"--geo-url", "file:///etc/passwd"}, false},
      {{"--support-url", "127.0.0.1:8080"}, false},
      {{"--geo-url", ""}, false},
      {{"prefs", "dump", "--geo-url", "http://127.0.0.1"}, false},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    EXPECT_EQ(std::holds_alternative<Options>(parsed), c.ok) << c.args[0] << " " << c.args[1];
  }
  const auto parsed =
      Parse({"--geo-url", "http://127.0.0.1:9", "--support-url", "https://s.example.com"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).geoUrl, "http://127.0.0.1:9");
  EXPECT_EQ(std::get<Options>(parsed).supportUrl, "https://s.example.com");
}

}  // namespace
}  // namespace vk::app
