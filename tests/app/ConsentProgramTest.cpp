// The real program started against country servers that are slow, broken or silent: the game
// opens every time, and only "LastGeoCode" tells what the server said.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "support/LoopbackServer.h"

namespace vk::app::test {
namespace {

nlohmann::json StartAgainst(const std::string& geoBase, const TempDir& tmp) {
  const auto dump = tmp / "dump.json";
  WriteFile(tmp / "s.txt", "wait 1\nprefs-dump " + dump.string() + "\n");
  const auto r = RunVoskara({"--headless", "--script", (tmp / "s.txt").string(), "--data-dir",
                             (tmp / "d").string(), "--geo-url", geoBase});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return nlohmann::json::object();
  return nlohmann::json::parse(ReadFile(dump));
}

// A first start in France: the player answers the consent window, then watches a video for a
// time travel. With analytics refused the event log gets no line at all, from either layer;
// allowed, the same play writes the video's events.
TEST(ConsentProgramTest, RefusedAnalyticsWriteNoEventAfterAVideo) {
  vk::test::LoopbackServer geo;
  geo.server.Get("/me.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ip":{"ip":"198.51.100.3","country_code":"FR"}})", "application/json");
  });
  ASSERT_TRUE(geo.Start());
  struct Case {
    const char* answer;
    bool analytics;
  };
  for (const Case c : {Case{"tap AnalyticsToggle\n", false}, Case{"", true}}) {
    SCOPED_TRACE(c.analytics ? "allowed" : "refused");
    TempDir tmp;
    WriteFile(tmp / "s.txt", std::string("wait 1\n") + c.answer +
                                 "tap SettingsTab/accept_bt\nwait 0.5\nads ready\nwait 1\n"
                                 "tap timeTrevelOpen_bt\nwait 0.6\ntap timeTrevel_bt\nwait 0.5\n"
                                 "ad watch\nwait 1\n");
    const auto r = RunVoskara({"--headless", "--script", (tmp / "s.txt").string(), "--data-dir",
                               (tmp / "d").string(), "--geo-url", geo.Base()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto events = tmp / "d" / "events.jsonl";
    const std::string log = std::filesystem::exists(events) ? ReadFile(events) : "";
    if (c.analytics) {
      EXPECT_NE(log.find(R"("event":"Ads")"), std::string::npos) << log;
      EXPECT_NE(log.find(R"("event":"ViewedAds")"), std::string::npos) << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

TEST(ConsentProgramTest, ASlowServerStillGetsItsAnswerIn) {
  vk::test::LoopbackServer geo;
  geo.server.Get("/me.json", [](const httplib::Request&, httplib::Response& res) {
    // Far longer than the program needs to build its scene and run its loader's frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content(R"({"ip":{"ip":"198.51.100.3","country_code":"FR"}})", "application/json");
  });
  ASSERT_TRUE(geo.Start());
  TempDir tmp;
  const nlohmann::json saved = StartAgainst(geo.Base(), tmp);
  EXPECT_EQ(saved.value("LastGeoCode", ""), "FR");
  EXPECT_EQ(saved.value("GPDR_FirstLaunch", -1), 0) << "the consent window opened";
}

TEST(ConsentProgramTest, ABrokenOrSilentServerNeverStopsTheStart) {
  vk::test::LoopbackServer broken;
  broken.server.Get("/me.json", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("<html>down</html>", "text/html");
  });
  ASSERT_TRUE(broken.Start());
  vk::test::SilentPort silent;  // answers nothing until the build's ten-second timeout
  for (const std::string& base : {broken.Base(), silent.Base()}) {
    SCOPED_TRACE(base);
    TempDir tmp;
    const nlohmann::json saved = StartAgainst(base, tmp);
    EXPECT_EQ(saved.value("LastGeoCode", ""), "None");
    EXPECT_FALSE(saved.contains("GPDR_FirstLaunch")) << "no consent window without a country";
  }
}

}  // namespace
}  // namespace vk::app::test
