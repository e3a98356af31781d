/*
 * Runs the web client against a loopback HTTP server and against ports that accept no
 * conversation. Get queues a request and its callback runs later, inside Poll, on the thread that
 * polls; Pending counts what is still outstanding. The fixture sets up the routes and starts the
 * server, and Fetch turns a request into a blocking call by polling until the answer is in. The
 * tests go from delivery and error reporting to refusal, timeout, cancelling and destruction with
 * a request in flight, and end with URL escaping, which needs no server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/WebClient.h"
#include "support/LoopbackServer.h"

namespace vk::test {
namespace {

using web::WebClient;
using web::WebResponse;

class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"a\":1}", "application/json");
    });
    server.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server.server.Get(
        "/move", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    // set_content announces the length, so here the client can learn from the headers that
    // 10485760 bytes are coming, 160 times its cap of 65536.
    server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(10 * 1024 * 1024, 'x'), "text/plain");
    });
    // Ten megabytes of headers before a small body.
    server.server.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
      const std::string filler(40, 'h');
      // The values alone come to 250000 * 40 = 10000000 bytes, far over the cap, while the
      // two-byte body is well within it.
      for (int i = 0; i < 250000; ++i) res.set_header("X-Fill-" + std::to_string(i), filler);
      res.set_content("{}", "application/json");
    });
    // No length announced: the cap must hold while the body streams in.
    server.server.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(16 * 1024, 'y');
        // 640 chunks of 16 KiB make the same ten megabytes as /big. Four chunks are exactly 65536
        // bytes, so the fifth crosses the cap; a failed write then ends the loop early.
        for (int i = 0; i < 640; ++i)
          if (!sink.write(chunk.data(), chunk.size())) return false;
        sink.done();
        return true;
      });
    });
    ASSERT_TRUE(server.Start());
  }

  // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value. If
  // polling gives up, the result is empty, so callers assert on it before dereferencing.
  std::optional<WebResponse> Fetch(WebClient& client, const std::string& url) {
    std::optional<WebResponse> answer;
    client.Get(url, [&](const WebResponse& r) { answer = r; });
    EXPECT_TRUE(PollUntil(client, [&] { return answer.has_value(); }));
    return answer;
  }

  LoopbackServer server;
};

TEST_F(WebClientTest, AnswersArriveOnlyThroughPollWithStatusAndBody) {
  WebClient client;
  bool ran = false;
  client.Get(server.Base() + "/ok", [&](const WebResponse&) { ran = true; });
  EXPECT_EQ(client.Pending(), 1u);
  // Waits for the answer to arrive without delivering it, which lets the next line tell arrival
  // apart from the callback.
  ASSERT_TRUE(client.WaitForAnswer(5));
  EXPECT_FALSE(ran) << "nothing runs on the worker thread";
  EXPECT_EQ(client.Poll(), 1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(client.Pending(), 0u);

  const auto ok = Fetch(client, server.Base() + "/ok");
  ASSERT_TRUE(ok);
  // Two layers: the optional says the callback ran, and the response inside it holds either an
  // answer or an error.
  ASSERT_TRUE(*ok) << ok->error();
  EXPECT_EQ((*ok)->status, 200);
  EXPECT_EQ((*ok)->body, "{\"a\":1}");
}

TEST_F(WebClientTest, FailuresCarryAnErrorAndNoBody) {
  WebClient client;
  // The error is a fragment looked for in the message. The status is 0 when no HTTP reply was
  // received, and 200 for oversized replies, whose status line came in before the cap was passed.
  struct Case {
    std::string url;
    std::string error;
    long status;
  };
  const std::vector<Case> cases = {
      {server.Base() + "/fail", "HTTP 500", 500},
      {server.Base() + "/missing", "HTTP 404", 404},
      {server.Base() + "/move", "HTTP 302", 302},  // redirects are not followed
      {server.Base() + "/big", "larger than 65536 bytes", 200},
      {server.Base() + "/stream", "larger than 65536 bytes", 200},
      {server.Base() + "/headers", "headers are larger than 65536 bytes", 200},
      {"file:///etc/passwd", "only http and https", 0},
      {"ftp://127.0.0.1/x", "only http and https", 0},
      {"", "only http and https", 0},
  };
  // One client serves all the cases in turn, so a failed request must leave it usable for the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto r = Fetch(client, c.url);
    ASSERT_TRUE(r);
    ASSERT_FALSE(*r);
    EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    EXPECT_EQ(r->code(), c.status);
  }
}

TEST_F(WebClientTest, ARefusedConnectionFails) {
  int port = 0;
  {
    SilentPort closed;  // a port that was free a moment ago and is closed now
    port = closed.Port();
  }
  WebClient client;
  const auto r = Fetch(client, "http://127.0.0.1:" + std::to_string(port) + "/me.json");
  ASSERT_TRUE(r);
  ASSERT_FALSE(*r);
  EXPECT_EQ(r->code(), 0);
}

TEST_F(WebClientTest, ASilentServerEndsAtTheTimeoutAndNeverHoldsAPoll) {
  SilentPort silent;
  web::WebSettings settings;
  // Far below the limit of 5 given to PollUntil, so it is the request's own timeout that ends the
  // wait.
  settings.requestTimeoutSeconds = 0.3;
  WebClient client(settings);
  std::optional<WebResponse> answer;
  client.Get(silent.Base() + "/me.json", [&](const WebResponse& r) { answer = r; });
  // The game keeps stepping: a poll with nothing arrived returns at once.
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(client.Poll(), 0);
  ASSERT_TRUE(PollUntil(
      client, [&] { return answer.has_value(); }, 5));
  ASSERT_FALSE(*answer);
  EXPECT_NE(answer->error().find("timed out"), std::string::npos) << answer->error();
}

TEST_F(WebClientTest, ACancelledRequestNeverCompletesAndQuittingDoesNotWait) {
  SilentPort silent;
  bool ran = false;
  const auto before = std::chrono::steady_clock::now();
  {
    WebClient client;  // the ten-second timeout of the build
    const auto id = client.Get(silent.Base() + "/a", [&](const WebResponse&) { ran = true; });
    client.Get(silent.Base() + "/b", [&](const WebResponse&) { ran = true; });
    // Cancel drops just the request whose id it is given: two pending become one, and CancelAll
    // then takes the count to zero.
    client.Cancel(id);
    EXPECT_EQ(client.Pending(), 1u);
    client.CancelAll();
    EXPECT_EQ(client.Pending(), 0u);
    client.Get(silent.Base() + "/c", [&](const WebResponse&) { ran = true; });
    // Destroyed with /c still waiting for its answer.
  }
  // Read after the block closes, so the client's destructor is included. Sitting out even one
  // ten-second timeout would break the 3.0 limit.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_FALSE(ran);
  EXPECT_LT(seconds, 3.0) << "leaving waited for the server";
}

TEST(WebEscape, QueryValuesRoundTrip) {
  const std::vector<std::string> texts = {"a b", "x&y=z#w", "Привет, 世界", "100%", "", "a+b/c?"};
  for (const std::string& t : texts) {
    const std::string e = WebClient::Escape(t);
    // The percent sign is left out of this list because the escapes themselves contain it; the
    // text "100%" covers it through the round trip.
    EXPECT_EQ(e.find_first_of(" &=#?/+"), std::string::npos) << e;
    EXPECT_EQ(WebClient::Unescape(e), t);
  }
  EXPECT_EQ(WebClient::Escape("a b&c"), "a%20b%26c");
}

}  // namespace
}  // namespace vk::test
