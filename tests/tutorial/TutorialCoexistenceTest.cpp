// What else a fresh store meets on its first start, and how the hand waits for it: the consent
// window of a European first start (a canvas above every other) and the daily calendar.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "MainSceneScriptFixture.h"
#include "core/UiController.h"
#include "platform/web/WebClient.h"
#include "services/GDPR.h"
#include "services/GEO.h"
#include "services/ServiceSettings.h"
#include "support/LoopbackServer.h"

namespace vk::app {
namespace {

using core::UiController;

class TutorialCoexistenceTest : public test::MainSceneScriptFixture {
 protected:
  void TearDown() override {
    services::SetServiceOverrides(std::nullopt, std::nullopt);
    MainSceneScriptFixture::TearDown();
  }
  // A first start in the country a loopback server names, once its answer is in.
  void StartIn(const std::string& code) {
    geo.server.Get("/me.json", [code](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"ip":{"ip":"198.51.100.9","country_code":")" + code + "\"}}",
                      "application/json");
    });
    ASSERT_TRUE(geo.Start());
    services::SetServiceOverrides(geo.Base(), std::nullopt);
    Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (services::GEO::IsRunning()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no answer from the country server";
      if (auto* client = web::WebClient::Current()) client->WaitForAnswer(0.05);
      engine.StepFrames(1, 1.0 / 60);
    }
  }
  void Play(const std::string& script) {
    const Outcome r = Run(script);
    ASSERT_TRUE(r.ok) << r.message;
  }
  bool HandShown() { return engine.Find("tutorHand_shown") != nullptr; }

  vk::test::LoopbackServer geo;
};

TEST_F(TutorialCoexistenceTest, TheHandWaitsForTheConsentWindowOfAEuropeanFirstStart) {
  StartIn("FR");
  ASSERT_TRUE(services::GDPR::Instance() && services::GDPR::Instance()->IsWindowOpen());
  Play("wait 3");
  EXPECT_EQ(core::Game().tutorial.curStepTutor, 1);
  ASSERT_NE(core::Game().tutorial.tutorHand, nullptr);
  EXPECT_TRUE(core::Game().tutorial.tutorHand->gameObject->ActiveSelf())
      << "there, under the window";
  EXPECT_FALSE(HandShown());
  Play("tap SettingsTab/accept_bt\nwait 0.5");
  ASSERT_FALSE(services::GDPR::Instance()->IsWindowOpen());
  Play("expect-near tutorHand_shown addMoneyButton");
}

TEST_F(TutorialCoexistenceTest, TheCalendarOverTheTapButtonHidesTheHandUntilItCloses) {
  Start();
  Play("wait 2\nexpect-near tutorHand_shown addMoneyButton");
  Play("tap dailyReward_bt\nwait 0.6");
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(engine.Find("UnlockPartyInfoPanel_for_hand_bullet/card"), nullptr);
  Play("tap ClosePanel_bt\nwait 0.6\nexpect-near tutorHand_shown addMoneyButton");
}

}  // namespace
}  // namespace vk::app
