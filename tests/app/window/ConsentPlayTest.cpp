// The consent flow of the real program in an offscreen window: the country from a loopback
// server named on the command line, the answers given with the mouse through SDL's queue.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "support/LoopbackServer.h"

namespace vk::app {
namespace {

TEST(ConsentPlayTest, AFrenchPlayerTurnsBothOffWithTheMouse) {
  vk::test::LoopbackServer geo;
  geo.server.Get("/me.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ip":{"ip":"198.51.100.3","country_code":"FR"}})", "application/json");
  });
  ASSERT_TRUE(geo.Start());
  test::TempDir tmp;
  const auto dump = tmp / "dump.json";
  test::WriteFile(tmp / "s.txt",
                  "wait 1\ntap AdsToggle\ntap AnalyticsToggle\ntap SettingsTab/accept_bt\n"
                  "tap DeleteDataSureTab/confirm_bt\nwait 0.5\nprefs-dump " +
                      dump.string() + "\n");
  const auto r = test::RunVoskara({"--script", (tmp / "s.txt").string(), "--data-dir",
                                   (tmp / "d").string(), "--geo-url", geo.Base()},
                                  {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto saved = nlohmann::json::parse(test::ReadFile(dump));
  EXPECT_EQ(saved.at("LastGeoCode"), "FR");
  EXPECT_EQ(saved.at("GPDR_FirstLaunch"), 0);
  EXPECT_EQ(saved.at("GPDR_AdsAllowed"), 0);
  EXPECT_EQ(saved.at("GPDR_AnalyticsAllowed"), 0);
}

}  // namespace
}  // namespace vk::app
