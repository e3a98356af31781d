/*
 * Checks the web client that a WebHost component provides to an engine scene through
 * WebClient::Current. Its answers are delivered when the engine steps a frame, SendQuit drops the
 * requests still open, and Current is null once the engine is destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/engine/EngineCore.h"
#include "platform/web/WebHost.h"
#include "support/LoopbackServer.h"

namespace vk::test {
namespace {

// The scene's web client: answers arrive at frames, and quitting drops what is still running.
TEST(WebHostTest, AnswersRunAtAFrameAndQuittingCancelsTheRest) {
  LoopbackServer server;
  server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("yes", "text/plain");
  });
  ASSERT_TRUE(server.Start());
  SilentPort silent;
  bool late = false;
  {
    engine::Engine engine{1};
    engine.CreateObject("Web")->AddComponent<web::WebHost>();
    web::WebClient* client = web::WebClient::Current();
    ASSERT_NE(client, nullptr);
    std::optional<std::string> body;
    client->Get(server.Base() + "/ok",
                [&](const web::WebResponse& r) { body = r.value_or(web::WebAnswer{}).body; });
    // The answer has already arrived here, so the empty body below shows that delivery waits for
    // the frame, not for the network.
    ASSERT_TRUE(client->WaitForAnswer(5));
    EXPECT_FALSE(body) << "not before a frame";
    engine.StepFrames(1, 1.0 / 60);
    EXPECT_EQ(body, "yes");

    client->Get(silent.Base() + "/never", [&](const web::WebResponse&) { late = true; });
    engine.SendQuit();
    EXPECT_EQ(client->Pending(), 0u);
    engine.StepFrames(3, 1.0 / 60);
  }
  EXPECT_FALSE(late);
  EXPECT_EQ(web::WebClient::Current(), nullptr) << "the client went with its scene";
}

}  // namespace
}  // namespace vk::test
