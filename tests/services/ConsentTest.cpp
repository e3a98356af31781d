/*
 * Checks the support request that carries a player's message, and the marking of web addresses as
 * links. The request tests let a local server record the raw target, or ask only for the URL that
 * would be used. The link tests need no server and compare text before and after.
 */
#include <map>
#include <string>
#include <vector>

#include "WebFixture.h"
#include "platform/sdk/Device.h"
#include "services/GDPR.h"

namespace vk::testing {
namespace {

using services::GDPR;
using services::OpenHyperlinks;

class SupportRequestTest : public WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    // The handler runs on a server thread, so targets is guarded by the mutex here and in Target.
    // It keeps the undecoded target, which lets a test inspect the escaping itself.
    server.server.Get("/api/index.php", [this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex);
      targets.push_back(req.target);
      ++hits;
    });
    StartServer();
  }
  std::string Target() {
    std::lock_guard lock(mutex);
    return targets.empty() ? std::string() : targets.front();
  }
  std::mutex mutex;
  std::vector<std::string> targets;
};

TEST_F(SupportRequestTest, TheMessageArrivesAsFourParametersInOrderAndDecodesToWhatWasTyped) {
  services::SetServiceOverrides(std::nullopt, server.Base());
  Host();
  // Mixes characters that have a meaning in a query, such as &, =, # and +, with a percent sign
  // and letters outside ASCII.
  const std::string typed = "Name: Zoë & Co = #1 <br>Message: 100% Привет 世界 a+b?";
  GDPR::SendMail(typed);
  ASSERT_TRUE(FramesUntil([&] { return hits > 0; }));
  const std::string target = Target();
  const std::string prefix = "/api/index.php?space=gdpr&action=email&game=Voskara&message=";
  ASSERT_EQ(target.rfind(prefix, 0), 0u) << target;
  const std::string value = target.substr(prefix.size());
  // Any of these left unescaped would cut the value short, split it or decode to something else.
  EXPECT_EQ(value.find_first_of("&=# +"), std::string::npos) << value;
  EXPECT_EQ(web::WebClient::Unescape(value), typed);
  // What the player typed is personal, so neither the name nor the message parameter may reach the
  // log.
  for (const std::string& line : log::Recent()) {
    EXPECT_EQ(line.find("Zo"), std::string::npos) << line;
    EXPECT_EQ(line.find("message="), std::string::npos) << line;
  }
}

TEST_F(SupportRequestTest, PersonalDataGoesOnlyToHttpsOrThisMachine) {
  struct Case {
    const char* base;
    bool sent;
  };
  const std::vector<Case> cases = {
      {"https://support.example.com", true},
      {"https://support.example.com/", true},
      {"HTTPS://support.example.com", true},
      {"http://127.0.0.1:8080", true},
      {"http://localhost", true},
      {"http://[::1]:9/", true},
      {"http://support.example.com", false},
      {"http://127.0.0.1.evil.example", false},
      {"http://127.0.0.1@evil.example", false},
      {"http://localhost.evil.example/", false},
      {"ftp://support.example.com", false},
      {"https://", false},
      {"https://x.example/?a=1", false},
      {"support.example.com", false},
  };
  for (const Case& c : cases) {
    const std::string url = GDPR::SupportRequestUrl(c.base, "Voskara", "hi");
    EXPECT_EQ(!url.empty(), c.sent) << c.base << " -> " << url;
  }

  services::SetServiceOverrides(std::nullopt, "http://support.example.com");
  Host();
  GDPR::SendMail("secret text");
  // Nothing is pending, so the request was refused before it was queued, not after a failed
  // attempt.
  EXPECT_EQ(web::WebClient::Current()->Pending(), 0u);
  EXPECT_TRUE(log::RecentContains("not https"));
  EXPECT_FALSE(log::RecentContains("secret"));

  services::SetServiceOverrides(std::nullopt, "");
  GDPR::SendMail("secret text");
  EXPECT_TRUE(log::RecentContains("no support address is configured"));
  EXPECT_EQ(hits, 0);
}

TEST(OpenHyperlinksText, AddressesBecomeLinksOnceWhereTheyStand) {
  struct Case {
    std::string text;
    std::string linked;
  };
  const std::vector<Case> cases = {
      {"See www.example.com now", R"(See <link="www.example.com">www.example.com</link> now)"},
      {"HTTPS://Example.org/a?b=1&c=2#x.",
       R"(<link="HTTPS://Example.org/a?b=1&c=2#x.">HTTPS://Example.org/a?b=1&c=2#x.</link>)"},
      {"no address here", "no address here"},
      {"twice www.a.com and www.a.com",
       R"(twice <link="www.a.com">www.a.com</link> and <link="www.a.com">www.a.com</link>)"},
      {"www.a.com then www.a.com/x",
       R"(<link="www.a.com">www.a.com</link> then <link="www.a.com/x">www.a.com/x</link>)"},
      {"mail me at javascript:alert(1)", "mail me at javascript:alert(1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenHyperlinks::Linkify(c.text), c.linked) << c.text;
    EXPECT_EQ(OpenHyperlinks::Linkify(c.linked), c.linked) << "linking twice changes nothing";
  }
  EXPECT_EQ(OpenHyperlinks::FindAddresses("a http://x.io/p b https://y.example.com"),
            (std::vector<std::string>{"http://x.io/p", "https://y.example.com"}));
}

}  // namespace
}  // namespace vk::testing
