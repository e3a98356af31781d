// The consent flow of the real program in an offscreen window: the country from a loopback
// server named on the command line, the answers given with the mouse through SDL's queue.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "support/LoopbackServer.h"

namespace vk::app {
namespace {

// The script taps each toggle once, accepts, and confirms in the second window before the dump, so
// the saved values come from the whole path through both windows.
TEST(ConsentPlayTest, AFrenchPlayerTurnsBothOffWithTheMouse) {
  vk::test::LoopbackServer geo;
  geo.server.Get("/me.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ip":{"ip":"198.51.100.3","country_code":"FR"}})", "application/json");
  });
  // The route is registered before the server starts, and the program is given geo.Base() only
  // once it runs.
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
  // The code comes from the country_code of the reply above, so it also shows that the program
  // asked the loopback server.
  EXPECT_EQ(saved.at("LastGeoCode"), "FR");
  EXPECT_EQ(saved.at("GPDR_FirstLaunch"), 0);
  EXPECT_EQ(saved.at("GPDR_AdsAllowed"), 0);
  EXPECT_EQ(saved.at("GPDR_AnalyticsAllowed"), 0);
}

// The deletion form of the real program: the support endpoint named on the command line gets one
// request whose message decodes to what was typed, the identifier of this install included.
TEST(ConsentPlayTest, TheDeletionFormReachesTheSupportEndpoint) {
  vk::test::LoopbackServer geo, support;
  geo.server.Get("/me.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"ip":{"ip":"198.51.100.3","country_code":"DE"}})", "application/json");
  });
  // The handler runs on a thread of the server, so the list it shares with the test is locked on
  // both sides.
  std::mutex mutex;
  std::vector<std::string> targets;
  support.server.Get("/api/index.php", [&](const httplib::Request& req, httplib::Response&) {
    std::lock_guard lock(mutex);
    // The raw target is kept, still escaped, so that the test can check the encoding itself.
    targets.push_back(req.target);
  });
  ASSERT_TRUE(geo.Start());
  ASSERT_TRUE(support.Start());
  test::TempDir tmp;
  test::WriteFile(tmp / "s.txt",
                  "wait 1\ntap SettingsTab/delete_bt\nwait 0.5\ntap DeleteNameInput\n"
                  "type Jürgen & Søn = #1\ntap DeleteEmailInput\ntype j@example.de\n"
                  "tap DeleteDataTab/send_bt\nwait 1\n");
  const auto r = test::RunVoskara(
      {"--script", (tmp / "s.txt").string(), "--data-dir", (tmp / "d").string(), "--geo-url",
       geo.Base(), "--support-url", support.Base(), "--log", (tmp / "log.txt").string()},
      {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string idfa = test::ReadFile(tmp / "d" / "advertising_id");
  // The first 36 characters are compared below. A shorter file must stop the test here, since an
  // empty identifier would be found in any log.
  ASSERT_GE(idfa.size(), 36u);
  std::lock_guard lock(mutex);
  // Exactly one request is expected for one tap on send; a repeated one would fail here.
  ASSERT_EQ(targets.size(), 1u);
  const std::string prefix = "/api/index.php?space=gdpr&action=email&game=Voskara&message=";
  // A result of 0 from rfind with start position 0 means that the target begins with the prefix.
  ASSERT_EQ(targets[0].rfind(prefix, 0), 0u) << targets[0];
  // The typed name holds &, = and #, which would cut the message short or split it if they were
  // sent unescaped. Getting the whole text back shows that they were escaped.
  EXPECT_EQ(web::WebClient::Unescape(targets[0].substr(prefix.size())),
            "Type: <b>Delete Request</b><br><br>Name: Jürgen & Søn = #1<br>Email: "
            "j@example.de<br>IDFA: " +
                idfa.substr(0, 36));
  // Both output streams are searched along with the log file, so personal data printed to the
  // console fails the test too.
  const std::string log = test::ReadFile(tmp / "log.txt") + r.err + r.out;
  EXPECT_NE(log.find("support: request sent"), std::string::npos) << log;
  EXPECT_EQ(log.find("Jürgen"), std::string::npos) << "the message reached the log";
  EXPECT_EQ(log.find(idfa.substr(0, 36)), std::string::npos) << "the identifier reached the log";
}

}  // namespace
}  // namespace vk::app
