#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/sdk/Analytics.h"

namespace vk::sdk {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    fs::create_directories(dir);
    Attribution::SetEventsFile(file);
  }
  void TearDown() override {
    Reset();
    fs::remove_all(dir);
  }
  // Both classes keep their state in statics, so one left uncleared would carry counts and
  // settings into the next test. It runs before the file is set and again before the directory is
  // removed.
  static void Reset() {
    Attribution::ResetStatics();
    AppEvents::ResetStatics();
  }
  // Expects one complete JSON value per line, and a malformed line makes parse throw, which fails
  // the test. A file that was never created reads as an empty list, which the "nothing written"
  // checks rely on.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  // The process id keeps test processes running at the same time apart. dir has to stay declared
  // above file, whose initialiser uses it.
  const fs::path dir = fs::temp_directory_path() / fmt::format("vk_analytics_{}", getpid());
  const fs::path file = dir / "events.jsonl";
};

TEST_F(AnalyticsTest, AppEventsAreDroppedUntilInitialised) {
  AppEvents::LogEvent("ViewedAds", std::nullopt, {{"fb_description", "RewardedVideo"}});
  EXPECT_EQ(AppEvents::Count("ViewedAds"), 0);
  EXPECT_TRUE(Lines().empty());

  int completions = 0;
  // The callback has already run when Initialize returns, and events are accepted inside it:
  // ActivateApp called there is counted as app_activated.
  AppEvents::Initialize([&] {
    ++completions;
    AppEvents::ActivateApp();
  });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(AppEvents::IsInitialized());
  EXPECT_EQ(AppEvents::Count("app_activated"), 1);
}

TEST_F(AnalyticsTest, AppEventsAndAttributionShareTheEventsFile) {
  AppEvents::Initialize();
  AppEvents::LogEvent("ViewedAds", std::nullopt, {{"fb_description", "Interstitial"}});
  Attribution::TrackEvent("Ads25", {{"Ads25", "25"}});
  AppEvents::LogEvent("fb_mobile_achievement_unlocked", 25.0, {{"viewed ads", "Ads25"}});

  const std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // The comparison is between parsed values, so key order and spacing in the file do not matter. A
  // missing value must be stored as null, not left out.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"sdk":"app-events","event":"ViewedAds",
      "value":null,"params":{"fb_description":"Interstitial"}})"));
  EXPECT_EQ(lines[1], nlohmann::json::parse(
                          R"({"sdk":"attribution","event":"Ads25","params":{"Ads25":"25"}})"));
  EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"sdk":"app-events",
      "event":"fb_mobile_achievement_unlocked","value":25.0,"params":{"viewed ads":"Ads25"}})"));

  // Three lines reached the file, but only the two AppEvents calls are in Recorded(); the
  // attribution event is not mixed in.
  ASSERT_EQ(AppEvents::Recorded().size(), 2u);
  EXPECT_EQ(AppEvents::Recorded()[1].value, 25.0);
  EXPECT_FALSE(AppEvents::Recorded()[0].value.has_value());
  EXPECT_EQ(AppEvents::Count("ViewedAds"), 1);
}

TEST_F(AnalyticsTest, AttributionKeysAndTracking) {
  EXPECT_FALSE(Attribution::IsInitialized());
  const AttributionSettings settings = LoadAttributionSettings();
  // No key ships with the build: nothing of ours calls an attribution service.
  EXPECT_TRUE(settings.devKey.empty());
  EXPECT_FALSE(settings.appId.empty());
  EXPECT_FALSE(settings.callbackObject.empty());
  // A key a build does name is kept and handed on.
  const std::string key = "a-key-of-another-build";
  Attribution::SetDevKey(key);
  Attribution::SetAppId(settings.appId);
  Attribution::Initialize(key, settings.callbackObject);
  EXPECT_TRUE(Attribution::IsInitialized());
  EXPECT_EQ(Attribution::DevKey(), key);
  EXPECT_EQ(Attribution::AppId(), settings.appId);

  Attribution::SetTrackingEnabled(false);
  Attribution::TrackEvent("Ads", {{"Ads", "RewardedVideo"}});
  EXPECT_EQ(Attribution::Count("Ads"), 0);
  EXPECT_TRUE(Lines().empty());
  Attribution::SetTrackingEnabled(true);
  Attribution::TrackEvent("Ads", {{"Ads", "RewardedVideo"}});
  EXPECT_EQ(Attribution::Count("Ads"), 1);
  EXPECT_EQ(Lines().size(), 1u);

  Attribution::ResetStatics();
  EXPECT_FALSE(Attribution::IsInitialized());
  EXPECT_EQ(Attribution::DevKey(), "");
}

// The events file stops at its size: it moves to .1, the older ones up by one, and only the last
// few are kept, so a long-lived install never fills the disk; no line is lost on the way.
TEST_F(AnalyticsTest, TheEventsFileRotatesAtItsSizeKeepingTheLastFew) {
  const std::string line =
      nlohmann::json{
          {"sdk", "attribution"}, {"event", "Ads"}, {"params", {{"Ads", "RewardedVideo"}}}}
          .dump() +
      "\n";
  Attribution::SetEventsFileLimit(4 * line.size(), 2);
  for (int i = 0; i < 4 * 5; ++i) Attribution::TrackEvent("Ads", {{"Ads", "RewardedVideo"}});
  const auto size = [&](const fs::path& p) { return fs::exists(p) ? fs::file_size(p) : 0; };
  // Twenty lines, four to a file: the live one full, two full ones kept, the first two gone.
  EXPECT_EQ(size(file), 4 * line.size());
  EXPECT_EQ(size(file.string() + ".1"), 4 * line.size());
  EXPECT_EQ(size(file.string() + ".2"), 4 * line.size());
  EXPECT_FALSE(fs::exists(file.string() + ".3"));
  EXPECT_EQ(Attribution::Count("Ads"), 20);
  // App events take the same road.
  AppEvents::Initialize();
  AppEvents::LogEvent("ViewedAds", std::nullopt, {});
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].at("event"), "ViewedAds");
}

// Refused analytics hold for the app-events layer as well as for attribution.
TEST_F(AnalyticsTest, RefusedTrackingSilencesBothLayers) {
  AppEvents::Initialize();
  Attribution::SetTrackingEnabled(false);
  AppEvents::ActivateApp();
  AppEvents::LogEvent("ViewedAds", std::nullopt, {{"fb_description", "RewardedVideo"}});
  Attribution::TrackEvent("Ads", {{"Ads", "RewardedVideo"}});
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(AppEvents::Recorded().empty());
  Attribution::SetTrackingEnabled(true);
  AppEvents::LogEvent("ViewedAds", std::nullopt, {{"fb_description", "RewardedVideo"}});
  EXPECT_EQ(Lines().size(), 1u);
}

}  // namespace
}  // namespace vk::sdk
