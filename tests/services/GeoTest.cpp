/*
 * Checks the country lookup from the HTTP answer to the stored code, and how the ad controller's
 * start depends on it. GeoTest runs lookups through the web client that the frames poll: a good
 * answer fills GEO::Info and the "LastGeoCode" key, while a bad, late or unconfigured one gives
 * "None" and still runs the callback. GeoStartTest adds the controller, which waits for a lookup
 * when no code is stored and otherwise starts from the stored one. The lookup result, forced
 * language and service addresses are static, so the fixtures reset them.
 */
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "WebFixture.h"
#include "platform/sdk/Device.h"
#include "services/GDPR.h"
#include "services/GEO.h"

namespace vk::testing {
namespace {

using services::GEO;

class GeoTest : public WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    GEO::ResetStatics();
    // IsCountry also looks at the system language, so it is fixed here; otherwise results could
    // follow the machine's locale.
    sdk::Device::ForceSystemLanguage("English");
  }
  void TearDown() override {
    GEO::ResetStatics();
    sdk::Device::ForceSystemLanguage(std::nullopt);
    WebFixture::TearDown();
  }

  // One lookup against a server that answers `body` with `status`; true when the callback ran.
  bool Lookup(int status, std::string body, web::WebSettings settings = {}) {
    server.server.Get("/me.json",
                      [this, status, body](const httplib::Request&, httplib::Response& res) {
                        ++hits;
                        res.status = status;
                        res.set_content(body, "application/json");
                      });
    StartServer();
    // The base ends in a slash here and has none in the other tests; both forms have to reach
    // /me.json.
    services::SetServiceOverrides(server.Base() + "/", std::nullopt);
    Host(settings);
    bool done = false;
    GEO::Launch([&] { done = true; });
    return FramesUntil([&] { return done; });
  }
};

TEST_F(GeoTest, AnAnswerStoresTheCountryCode) {
  ASSERT_TRUE(Lookup(200, R"({"ip":{"ip":"203.0.113.7","country_code":"DE","city":"x"},"n":1})"));
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(GEO::Info.Data.IP, "203.0.113.7");
  EXPECT_EQ(GEO::Info.Data.Code, "DE");
  EXPECT_EQ(prefs::Prefs::GetString("LastGeoCode"), "DE");
  EXPECT_TRUE(services::GDPR::IsEuropeanCountry(*GEO::Info.Data.Code));
}

TEST_F(GeoTest, EveryBadAnswerBecomesNoneWithOneLogLine) {
  struct Case {
    const char* what;
    int status;
    std::string body;
  };
  // The server error carries a body that would be accepted with status 200, so it shows that the
  // status counts too. The last two cases test very deep nesting and a body of 10 MB.
  const std::vector<Case> cases = {
      {"no ip object", 200, R"({"country_code":"DE"})"},
      {"ip is not an object", 200, R"({"ip":"203.0.113.7"})"},
      {"empty address", 200, R"({"ip":{"ip":"","country_code":"DE"}})"},
      {"no country", 200, R"({"ip":{"ip":"203.0.113.7"}})"},
      {"a country that is not two letters", 200,
       R"({"ip":{"ip":"203.0.113.7","country_code":"DE<b>"}})"},
      {"server error", 500, R"({"ip":{"ip":"203.0.113.7","country_code":"DE"}})"},
      {"not JSON", 200, "<html>hello</html>"},
      {"a JSON array", 200, "[1,2]"},
      {"arrays nested thirty thousand deep", 200,
       std::string(30000, '[') + std::string(30000, ']')},
      {"ten megabytes", 200, std::string(10 * 1024 * 1024, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GEO::ResetStatics();
    // Starting from "stale" proves that a failed lookup overwrites the old code instead of leaving
    // it.
    prefs::Prefs::SetString("LastGeoCode", "stale");
    log::ClearRecent();
    // Each case on its own engine, server and client.
    test::LoopbackServer s;
    // Capturing `c` by reference works because the server is local to this loop pass and ends
    // before the case does.
    s.server.Get("/me.json", [&c](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      res.set_content(c.body, "application/json");
    });
    ASSERT_TRUE(s.Start());
    services::SetServiceOverrides(s.Base(), std::nullopt);
    engine::Engine e{1};
    engine::GameObject* obj = e.CreateObject("Web");
    obj->AddComponent<web::WebHost>();
    bool done = false;
    GEO::Launch([&] { done = true; });
    // Waits for the worker thread, then steps a frame to deliver the answer. The round limit turns
    // a lost callback into a failure instead of a hang.
    for (int i = 0; i < 600 && !done; ++i) {
      web::WebClient::Current()->WaitForAnswer(0.05);
      e.StepFrames(1, 1.0 / 60);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(GEO::Info.Data.Code, "None");
    EXPECT_EQ(GEO::Info.Data.IP, "0.0.0.0");
    EXPECT_EQ(prefs::Prefs::GetString("LastGeoCode"), "None");
    int lines = 0;
    for (const std::string& line : log::Recent())
      lines += line.find("country lookup") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
}

TEST_F(GeoTest, ASilentServerTimesOutWhileTheFramesGoOn) {
  test::SilentPort silent;
  services::SetServiceOverrides(silent.Base(), std::nullopt);
  web::WebSettings quick;
  quick.requestTimeoutSeconds = 0.3;
  Host(quick);
  bool done = false;
  GEO::Launch([&] { done = true; });
  const int64_t before = engine.FrameCount();
  // These frames advance engine time by 30/60 = 0.5 s, more than the 0.3 s timeout, yet take
  // little real time. The request is still open afterwards, so the timeout follows real time and
  // the frames do not block on it.
  engine.StepFrames(30, 1.0 / 60);
  EXPECT_EQ(engine.FrameCount(), before + 30);
  EXPECT_FALSE(done);
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  EXPECT_EQ(prefs::Prefs::GetString("LastGeoCode"), "None");
  EXPECT_TRUE(log::RecentContains("timed out"));
}

TEST_F(GeoTest, WithNoServiceConfiguredNothingIsAskedAndTheCallbackRunsAtOnce) {
  Host();
  bool done = false;
  GEO::Launch([&] { done = true; });
  // No frame has been stepped yet, so the callback ran inside Launch itself. Callers have to be
  // ready for that.
  EXPECT_TRUE(done);
  EXPECT_EQ(web::WebClient::Current()->Pending(), 0u);
  EXPECT_EQ(prefs::Prefs::GetString("LastGeoCode"), "None");
  EXPECT_TRUE(log::RecentContains("no country service is configured"));
}

TEST_F(GeoTest, IsCountryFollowsTheCodeAndTheChineseLanguage) {
  struct Case {
    const char* code;
    const char* language;
    bool any, en, ch;
  };
  // EN needs the exact code: "GB" and "en" both fail. CH holds for the code "CH" or for a Chinese
  // system language, so "US" with "Chinese" passes while EN stays false.
  const std::vector<Case> cases = {
      {"EN", "English", true, true, false},
      {"GB", "English", true, false, false},
      {"CH", "German", true, false, true},
      {"US", "ChineseSimplified", true, false, true},
      {"US", "ChineseTraditional", true, false, true},
      {"US", "Chinese", true, false, true},
      {"en", "English", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.language);
    GEO::Info.Data.Code = c.code;
    sdk::Device::ForceSystemLanguage(c.language);
    EXPECT_EQ(GEO::IsCountry(GEO::GEOCode::ANY), c.any);
    EXPECT_EQ(GEO::IsCountry(GEO::GEOCode::EN), c.en);
    EXPECT_EQ(GEO::IsCountry(GEO::GEOCode::CH), c.ch);
  }
  // The encoding suffix after the dot is ignored, while the region decides between the two Chinese
  // scripts.
  EXPECT_EQ(sdk::Device::LanguageOfLocale("zh_CN.UTF-8"), "ChineseSimplified");
  EXPECT_EQ(sdk::Device::LanguageOfLocale("zh_TW"), "ChineseTraditional");
  EXPECT_EQ(sdk::Device::LanguageOfLocale("de_DE.UTF-8"), "German");
  EXPECT_EQ(sdk::Device::LanguageOfLocale("C"), "Unknown");
}

TEST(EuropeanCountries, TheListIsExactAndCaseSensitive) {
  for (const char* code :
       {"AT", "BE", "BG", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
        "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"})
    EXPECT_TRUE(services::GDPR::IsEuropeanCountry(code)) << code;
  // "FR" is on the list but "fr" and "FRA" are not, so callers have to pass the code in upper
  // case. "None", the result of a failed lookup, counts as not European.
  for (const char* code : {"HR", "fr", "None", "US", "", "FRA", "CH"})
    EXPECT_FALSE(services::GDPR::IsEuropeanCountry(code)) << code;
}

// The ad controller asks only when no country is stored, and starts the SDKs from the answer.
class GeoStartTest : public AdsFixture {
 protected:
  void TearDown() override {
    services::SetServiceOverrides(std::nullopt, std::nullopt);
    GEO::ResetStatics();
    AdsFixture::TearDown();
  }
  // Call this before Build, because the controller starts its lookup while Build activates it and
  // needs the address and the web client by then.
  void Serve(const char* code) {
    server.server.Get("/me.json", [this, code](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.set_content(std::string(R"({"ip":{"ip":"198.51.100.1","country_code":")") + code + "\"}}",
                      "application/json");
    });
    ASSERT_TRUE(server.Start());
    services::SetServiceOverrides(server.Base(), std::nullopt);
    engine::GameObject* obj = engine.CreateObject("Web");
    obj->AddComponent<web::WebHost>();
  }
  // Needs Serve for the current web client and Build for `ads`. Returns false if the SDKs have not
  // started after 600 rounds.
  bool UntilLaunched() {
    for (int i = 0; i < 600 && !ads->_sdksLaunched; ++i) {
      web::WebClient::Current()->WaitForAnswer(0.05);
      Frames(1);
    }
    return ads->_sdksLaunched;
  }
  test::LoopbackServer server;
  std::atomic<int> hits{0};
};

TEST_F(GeoStartTest, TheFirstStartAsksAndTheNextUsesTheStoredCode) {
  // AdsFixture does not reset GEO, so a result left by an earlier test is cleared here.
  GEO::ResetStatics();
  Serve("US");
  Build();
  EXPECT_FALSE(ads->_sdksLaunched) << "the SDKs wait for the country";
  ASSERT_TRUE(UntilLaunched());
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(prefs::Prefs::GetString("LastGeoCode"), "US");

  // The next start: a new controller finds "DE" stored (a European player who answered before)
  // and starts at once, without a request.
  prefs::Prefs::SetString("LastGeoCode", "DE");
  // With 0 stored, the consent question counts as answered, so the European code "DE" does not
  // hold back the start.
  prefs::Prefs::SetInt("GPDR_FirstLaunch", 0);
  engine.DestroyImmediate(ads->gameObject);
  // Drops the "US" held in memory, so the "DE" seen below can only have come from the store.
  GEO::ResetStatics();
  Build();
  EXPECT_TRUE(ads->_sdksLaunched);
  EXPECT_EQ(GEO::Info.Data.Code, "DE");
  // Only the code is stored, so without a request the address keeps its default.
  EXPECT_EQ(GEO::Info.Data.IP, "0.0.0.0");
  // The extra frames give a late request time to show up; the count has to stay at the one from
  // the first start.
  Frames(10);
  EXPECT_EQ(hits, 1);
}

TEST_F(GeoStartTest, ALowerCaseCodeIsStoredButNotEuropean) {
  GEO::ResetStatics();
  Serve("fr");
  Build();
  ASSERT_TRUE(UntilLaunched()) << "no consent window for fr";
  EXPECT_EQ(prefs::Prefs::GetString("LastGeoCode"), "fr");
  // Reading with a default of 1 gives 1 when the key is absent, so this shows that the start did
  // not record an answer of 0.
  EXPECT_EQ(prefs::Prefs::GetInt("GPDR_FirstLaunch", 1), 1);
}

}  // namespace
}  // namespace vk::testing
