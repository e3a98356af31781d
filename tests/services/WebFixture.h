#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/web/WebHost.h"
#include "services/ServiceSettings.h"
#include "support/LoopbackServer.h"

namespace vk::testing {

// An engine with a web client polled by its frames, a fresh store, and a loopback server whose
// handlers the test registers before StartServer().
class WebFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs::Prefs::Bind(nullptr);
    log::ClearRecent();
    services::SetServiceOverrides(std::nullopt, std::nullopt);
  }
  void TearDown() override { services::SetServiceOverrides(std::nullopt, std::nullopt); }

  web::WebClient& Host(web::WebSettings settings = {}) {
    engine::GameObject* obj = engine.CreateObject("Web");
    obj->SetActive(false);
    host = obj->AddComponent<web::WebHost>();
    host->settings = settings;
    obj->SetActive(true);
    return *host->Client();
  }

  void StartServer() { ASSERT_TRUE(server.Start()); }

  // Steps frames until `done` holds, waiting for the worker thread between frames; bounded by
  // real time so a fault fails the test instead of hanging it.
  template <typename Pred>
  bool FramesUntil(Pred done, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (web::WebClient* c = web::WebClient::Current()) c->WaitForAnswer(0.05);
      engine.StepFrames(1, 1.0 / 60.0);
    }
    return true;
  }

  engine::Engine engine{1};
  web::WebHost* host = nullptr;
  test::LoopbackServer server;
  std::atomic<int> hits{0};
};

}  // namespace vk::testing
