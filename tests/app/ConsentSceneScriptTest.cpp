#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "MainSceneScriptFixture.h"
#include "core/GameController.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Device.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "platform/web/WebClient.h"
#include "services/ABTest.h"
#include "services/AdsController.h"
#include "services/GDPR.h"
#include "services/GEO.h"
#include "services/ServiceSettings.h"
#include "support/LoopbackServer.h"

namespace vk::app::test {
namespace {

using services::AdsController;
using services::GDPR;

// The consent flow of the real main scene, played with the script's pointer commands. The
// country comes from a loopback country server, or from the store as on a later start.
class ConsentScene : public MainSceneScriptFixture {
 protected:
  // The launcher is static and stands in for opening a link, so a tap on one starts no browser
  // while the test runs.
  void SetUp() override {
    MainSceneScriptFixture::SetUp();
    sdk::Device::launcher = [](const std::vector<std::string>&) { return true; };
  }
  void TearDown() override {
    sdk::Device::launcher = nullptr;
    // The overrides outlive the fixture. Left in place, they would point the next test at servers
    // that have gone with this one.
    services::SetServiceOverrides(std::nullopt, std::nullopt);
    MainSceneScriptFixture::TearDown();
  }

  // A first start in a country the server names: the scene starts, the lookup runs, and the
  // test steps frames until the answer is in (waiting for the worker between frames, bounded).
  void StartIn(const std::string& code) {
    geo.server.Get("/me.json", [this, code](const httplib::Request&, httplib::Response& res) {
      ++geoHits;
      res.set_content(R"({"ip":{"ip":"198.51.100.9","country_code":")" + code + "\"}}",
                      "application/json");
    });
    support.server.Get("/api/index.php",
                       [this](const httplib::Request& req, httplib::Response& res) {
                         std::lock_guard lock(mutex);
                         requests.push_back(req.target);
                         res.status = supportStatus;
                       });
    ASSERT_TRUE(geo.Start());
    ASSERT_TRUE(support.Start());
    services::SetServiceOverrides(geo.Base(), support.Base());
    Start();
    ASSERT_TRUE(services::GEO::IsRunning()) << "the lookup waits for the server";
    ASSERT_TRUE(Pump([] { return !services::GEO::IsRunning(); }));
  }
  template <typename Pred>
  bool Pump(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (auto* client = web::WebClient::Current()) client->WaitForAnswer(0.05);
      engine.StepFrames(1, 1.0 / 60);
    }
    return true;
  }
  void Play(const std::string& script) {
    const Outcome o = Run(script);
    ASSERT_TRUE(o.ok) << o.message;
  }
  bool Shown(const char* name) {
    engine::GameObject* obj = engine.Find(name);
    return obj && obj->ActiveInHierarchy();
  }
  bool WindowOpen() { return GDPR::Instance() && GDPR::Instance()->IsWindowOpen(); }
  bool Launched() { return AdsController::Instance() && AdsController::Instance()->_sdksLaunched; }
  bool ToggleOn(const char* name) { return engine.Find(name)->GetComponent<ui::Toggle>()->isOn; }

  vk::test::LoopbackServer geo, support;
  std::atomic<int> geoHits{0};
  std::mutex mutex;
  std::vector<std::string> requests;
  std::atomic<int> supportStatus{200};
};

TEST_F(ConsentScene, AFirstStartInFranceAsksBeforeTheSdksStart) {
  StartIn("FR");
  EXPECT_EQ(geoHits, 1);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(GDPR::Instance()->CurrentTab(), GDPR::TabType::Settings);
  EXPECT_TRUE(Shown("SettingsTab"));
  EXPECT_FALSE(Shown("DeleteDataSureTab"));
  EXPECT_TRUE(ToggleOn("AdsToggle"));
  EXPECT_TRUE(ToggleOn("AnalyticsToggle"));
  EXPECT_EQ(Store().GetInt("GPDR_FirstLaunch", 1), 0) << "stored when the window opened";
  EXPECT_EQ(Store().GetString("LastGeoCode"), "FR");
  EXPECT_FALSE(Launched());
  EXPECT_FALSE(sdk::Attribution::IsInitialized());

  Play("wait 1\ntap SettingsTab/accept_bt\nwait 0.5\n");
  EXPECT_TRUE(Launched());
  EXPECT_TRUE(sdk::Attribution::IsInitialized());
  EXPECT_TRUE(sdk::Attribution::TrackingEnabled());
  EXPECT_TRUE(sdk::Ads::UserConsent());
  EXPECT_FALSE(Shown("GDPRWindow"));
  EXPECT_FALSE(Shown("GDPRBanner"));
  EXPECT_TRUE(Shown("gdpr_bt")) << "the main screen offers the window again";
  EXPECT_EQ(Store().GetInt("GPDR_AdsAllowed", -1), 1);
  EXPECT_EQ(Store().GetInt("GPDR_AnalyticsAllowed", -1), 1);
}

TEST_F(ConsentScene, AFirstStartInTheUnitedStatesStartsAtOnce) {
  StartIn("US");
  EXPECT_TRUE(Launched());
  EXPECT_FALSE(Shown("GDPRWindow"));
  EXPECT_FALSE(Shown("GDPRBanner"));
  EXPECT_FALSE(Shown("gdpr_bt"));
  EXPECT_EQ(Store().GetInt("GPDR_FirstLaunch", 1), 1);
  EXPECT_FALSE(Store().HasKey("GPDR_FirstLaunch"));
  EXPECT_EQ(services::ABTest::CurrentType(), services::ABTest::TestType::A);
}

TEST_F(ConsentScene, BothOffAsksForConfirmationBeforeAnythingIsStored) {
  StartIn("DE");
  // The switches start on, so one tap on each turns both off. Accepting then leads to the
  // confirmation tab and leaves both keys unwritten.
  Play("wait 0.5\ntap AdsToggle\ntap AnalyticsToggle\ntap SettingsTab/accept_bt\nwait 0.5\n");
  EXPECT_TRUE(WindowOpen());
  EXPECT_TRUE(Shown("DeleteDataSureTab"));
  EXPECT_FALSE(Shown("SettingsTab"));
  EXPECT_FALSE(Store().HasKey("GPDR_AdsAllowed"));
  EXPECT_FALSE(Store().HasKey("GPDR_AnalyticsAllowed"));
  EXPECT_FALSE(Shown("GDPRBanner"));
  EXPECT_FALSE(Launched());

  Play("tap DeleteDataSureTab/confirm_bt\nwait 0.5\n");
  EXPECT_EQ(Store().GetInt("GPDR_AdsAllowed", -1), 0);
  EXPECT_EQ(Store().GetInt("GPDR_AnalyticsAllowed", -1), 0);
  EXPECT_FALSE(Shown("GDPRWindow"));
  EXPECT_TRUE(Shown("GDPRBanner"));
  // Refusing does not hold the SDKs back: they start, but with tracking and ad consent off.
  EXPECT_TRUE(Launched());
  EXPECT_FALSE(sdk::Attribution::TrackingEnabled());
  EXPECT_FALSE(sdk::Ads::UserConsent());
}

TEST_F(ConsentScene, OneSwitchOnStoresBothAndShowsNoBanner) {
  StartIn("FR");
  // Only analytics goes off, which tells the two choices apart: tracking follows the analytics
  // switch and ad consent follows the ads switch.
  Play("wait 0.5\ntap AnalyticsToggle\ntap SettingsTab/accept_bt\nwait 0.5\n");
  EXPECT_EQ(Store().GetInt("GPDR_AdsAllowed", -1), 1);
  EXPECT_EQ(Store().GetInt("GPDR_AnalyticsAllowed", -1), 0);
  EXPECT_FALSE(Shown("GDPRWindow"));
  EXPECT_FALSE(Shown("GDPRBanner"));
  EXPECT_TRUE(Launched());
  EXPECT_FALSE(sdk::Attribution::TrackingEnabled());
  EXPECT_TRUE(sdk::Ads::UserConsent());
}

// A later start of a player who turned both off: the banner shows; the main-screen button
// reopens the window, the banner closes in half a second, and closing the window starts the
// SDKs again with the new choice. A watched video still pays once.
TEST_F(ConsentScene, TheMainScreenButtonReopensTheWindowAndHidesTheBanner) {
  Store().SetString("LastGeoCode", "FR");
  Store().SetInt("GPDR_FirstLaunch", 0);
  Store().SetInt("GPDR_AdsAllowed", 0);
  Store().SetInt("GPDR_AnalyticsAllowed", 0);
  Start();
  Play("wait 0.5\n");
  EXPECT_TRUE(Launched());
  EXPECT_TRUE(Shown("GDPRBanner"));
  EXPECT_FALSE(WindowOpen());
  EXPECT_FALSE(sdk::Ads::UserConsent());

  Play("tap gdpr_bt\nwait 0.2\n");
  EXPECT_TRUE(WindowOpen());
  EXPECT_FALSE(ToggleOn("AdsToggle"));
  EXPECT_TRUE(Shown("GDPRBanner")) << "still closing";
  Play("wait 0.4\n");
  EXPECT_FALSE(Shown("GDPRBanner"));

  Play("tap AdsToggle\ntap SettingsTab/accept_bt\nwait 0.5\n");
  EXPECT_FALSE(WindowOpen());
  EXPECT_TRUE(sdk::Ads::UserConsent()) << "the SDK start-up ran again";
  EXPECT_FALSE(Shown("GDPRBanner"));

  const int gems = core::Game().wallet.curGems;
  sdk::Ads::ForceReady();
  Play("wait 0.2\n");
  AdsController::State().curAdsType = services::typeAdsReward::FiveDiamonds;
  AdsController::Instance()->ShowVideoReward();
  ASSERT_TRUE(sdk::Ads::FinishShowing());
  Play("wait 0.2\n");
  EXPECT_EQ(core::Game().wallet.curGems, gems + 5);
}

TEST_F(ConsentScene, TheHelpLinkOpensExactlyItsAddressAndTheFormsCarryTheIdentifier) {
  StartIn("FR");
  Play("wait 0.5\ntap SettingsTab/delete_bt\nwait 0.5\n");
  EXPECT_TRUE(Shown("DeleteDataTab"));
  const std::string idfa = engine.Find("DeleteIDFAInput")->GetComponent<ui::InputField>()->text;
  EXPECT_EQ(idfa.size(), 36u) << idfa;
  EXPECT_EQ(idfa, GDPR::State().IDFA);

  Play("tap DeleteResetLink\n");
  EXPECT_EQ(sdk::Device::OpenedUrls(),
            std::vector<std::string>{"https://www.voskara.example/help/advertising-id"});

  // Typed as a player types: a tap on the field, then the keyboard's text.
  Play(
      "tap DeleteNameInput\ntype Zoë & Co = #1 Привет\ntap DeleteEmailInput\n"
      "type zoe@example.com\n");
  Play("tap DeleteDataTab/send_bt\nwait 0.5\n");
  ASSERT_TRUE(Pump([this] {
    std::lock_guard lock(mutex);
    return !requests.empty();
  }));
  // The form closes once the endpoint has taken the request.
  EXPECT_TRUE(Pump([this] { return !WindowOpen(); }));
  std::lock_guard lock(mutex);
  const std::string prefix = "/api/index.php?space=gdpr&action=email&game=Voskara&message=";
  ASSERT_EQ(requests.front().rfind(prefix, 0), 0u) << requests.front();
  EXPECT_EQ(web::WebClient::Unescape(requests.front().substr(prefix.size())),
            "Type: <b>Delete Request</b><br><br>Name: Zoë & Co = #1 Привет<br>Email: "
            "zoe@example.com<br>IDFA: " +
                idfa);
}

// A double tap on the send button mails one request: the second lands while the window shrinks.
TEST_F(ConsentScene, ADoubleTapOnSendMailsOneRequest) {
  StartIn("DE");
  Play(
      "wait 0.5\ntap SettingsTab/modify_bt\nwait 0.5\ntap ModifyMessageInput\n"
      "type Please send me a copy\ntap AccessModifyTab/send_bt\npointer-down\npointer-up\n"
      "tap AccessModifyTab/send_bt\n");
  // One recorded request is not enough to stop on: a second one might still be on its way. Waiting
  // until the client has nothing pending makes the count below final.
  ASSERT_TRUE(Pump([this] {
    std::lock_guard lock(mutex);
    return !requests.empty() && web::WebClient::Current()->Pending() == 0;
  }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_NE(web::WebClient::Unescape(requests.front()).find("Type: <b>Modify Request</b>"),
            std::string::npos);
}

// A request that does not get through leaves the form open with what was typed and says so in
// the player's language: with no address configured, a server nobody answers on, an error
// status. Once it goes through, the form closes.
TEST_F(ConsentScene, AFailedRequestSaysSoAndKeepsTheForm) {
  Store().SetInt("CurrentLanguage", 7);  // German
  StartIn("DE");
  Play(
      "wait 0.5\ntap SettingsTab/modify_bt\nwait 0.5\ntap ModifyMessageInput\n"
      "type Bitte eine Kopie meiner Daten\n");
  const auto asked = [this] {
    std::lock_guard lock(mutex);
    return requests.size();
  };
  struct Case {
    const char* what;
    std::optional<std::string> address;
    int status;
    size_t reached;  // requests the support server has had after the tap
  } cases[] = {
      {"no address", std::nullopt, 200, 0},
      {"nobody answers", "http://127.0.0.1:1", 200, 0},
      {"an error status", support.Base(), 500, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services::SetServiceOverrides(geo.Base(), c.address);
    supportStatus = c.status;
    const size_t before = asked();
    Play("tap AccessModifyTab/send_bt\n");
    ASSERT_TRUE(Pump([] { return !GDPR::Instance()->IsSending(); }));
    Play("wait 0.5");
    EXPECT_EQ(asked() - before, c.reached);
    EXPECT_TRUE(WindowOpen());
    EXPECT_TRUE(Shown("AccessModifyTab"));
    EXPECT_EQ(engine.Find("ModifyMessageInput")->GetComponent<ui::InputField>()->text,
              "Bitte eine Kopie meiner Daten");
    const Outcome said =
        Run("expect-text AccessModifyTab/sendStatus Deine Anfrage konnte nicht gesendet werden");
    EXPECT_TRUE(said.ok) << said.message;
  }

  // Sent again, it goes through: the word of the failure goes and the form closes.
  services::SetServiceOverrides(geo.Base(), support.Base());
  supportStatus = 200;
  const size_t before = asked();
  Play("tap AccessModifyTab/send_bt\n");
  ASSERT_TRUE(Pump([this] { return !WindowOpen(); }));
  EXPECT_EQ(asked() - before, 1u);
  EXPECT_FALSE(engine.Find("AccessModifyTab/sendStatus"));
}

}  // namespace
}  // namespace vk::app::test
