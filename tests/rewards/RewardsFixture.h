#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/AdsCommands.h"
#include "app/FrameLoop.h"
#include "app/MainSceneScriptFixture.h"
#include "platform/engine/GameObject.h"
#include "services/AdsController.h"

namespace vk::rewards::test {

// The real main scene driven by the automation script, with the ads commands.
class RewardsFixture : public app::test::MainSceneScriptFixture {
 protected:
  void SetUp() override {
    MainSceneScriptFixture::SetUp();
    app::RegisterAdsCommands();
  }
  void Begin() { Start(); }
  // The time travel the ad controller's window offers, or 0 when the window is closed.
  double TimeTravelOnOffer() {
    const services::AdsController* ads = services::AdsController::Instance();
    if (!ads || !ads->timeTravel_window || !ads->timeTravel_window->ActiveInHierarchy()) return 0;
    return ads->tempSecTimeTravel;
  }
  // "" when the script ran to its end, else its failure message.
  std::string Play(std::string_view script) {
    const Outcome r = Run(script);
    return r.ok ? "" : r.message;
  }
  bool Shown(std::string_view name) {
    const engine::GameObject* obj = engine.Find(name);
    return obj && obj->ActiveInHierarchy();
  }
  // As a closing app: pause, focus loss and quit reach every component.
  void Leave() {
    app::FrameLoop loop(engine);
    loop.Leave();
  }
  // Window pixels of an object's centre, as the script's pointer commands count them.
  std::string PixelsOf(const engine::GameObject* obj);
};

}  // namespace vk::rewards::test
