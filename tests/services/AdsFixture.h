/*
 * Sets up the engine, the canvas and a simulated ads layer for the ad tests, with helpers to step
 * time and count recorded events. SetUp clears the static state left by earlier tests before it
 * configures the ads. A test then calls Build, and TapSlot only after that, because TapSlot passes
 * the controller and the offer on to the slot.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "guns/AmmoOffer.h"
#include "guns/SlotTemplate.h"
#include "guns/UiUpgradeContainer.h"
#include "localization/LocalizationController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Canvas.h"
#include "services/AdsController.h"
#include "services/AdsWindows.h"

namespace vk::testing {

// The two ids differ so that a test can read the state of each ad unit separately.
inline constexpr const char* kRewardedUnit = "00000000000000aa";
inline constexpr const char* kInterstitialUnit = "00000000000000bb";

// An engine with a canvas, the ads layer answering at once, a fresh store and the ad controller
// with its windows, built only when a test asks (so it can set the store or the ads layer first).
class AdsFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  using Ads = sdk::Ads;
  using Type = services::typeAdsReward;

  void SetUp() override {
    prefs::Prefs::Bind(nullptr);
    core::StartNewGame();
    device::SoundController::ResetStatics();
    localization::LocalizationController::ResetStatics();
    sdk::Haptics::ResetStatics();
    Ads::ResetStatics();
    sdk::Attribution::ResetStatics();
    sdk::AppEvents::ResetStatics();
    log::ClearRecent();
    audio::Audio::Set(nullptr);
    sdk::AdsSettings settings;
    settings.sdkKey = "key";
    settings.rewardedAdUnitId = kRewardedUnit;
    settings.interstitialAdUnitId = kInterstitialUnit;
    settings.fillRate = 1;
    settings.latencySeconds = 0;
    Ads::Configure(settings);
    guns::RegisterSlotTemplate(engine);
    canvas = ui::CreateCanvas(engine, "Canvas");
  }

  void TearDown() override {
    // Handlers can point to objects in this test's engine, which is destroyed after TearDown, so
    // none may stay in the global wallet.
    core::Game().wallet.OnRefreshReceived.Clear();
    // A test's own handlers die with it.
    core::StartNewGame();
    Ads::ResetStatics();
    audio::Audio::Set(nullptr);
  }

  void Frames(int n) { engine.StepFrames(n, kFrame); }
  void Seconds(double s) { engine.StepSeconds(s, kFrame); }

  // The object stays inactive while components, windows and offer are put together, so the
  // components start with everything linked. A second call replaces the stored pointers, as a
  // simulated restart does.
  services::AdsController* Build() {
    engine::GameObject* obj = engine.CreateObject("Controller");
    obj->SetActive(false);
    sound = obj->AddComponent<device::SoundController>();
    ads = obj->AddComponent<services::AdsController>();
    services::BuildSharedWindows(canvas->transform, ads);
    offer = guns::BuildAmmoOffer(canvas->transform);
    obj->SetActive(true);
    return ads;
  }

  // Build must have run, or the slot would receive null pointers. The fields are filled in before
  // activation, and the frame lets the slot start before it is returned.
  guns::UiUpgradeContainer* TapSlot() {
    engine::GameObject* obj = engine.Instantiate(guns::kSlotTemplate, canvas->transform);
    auto* slot = obj->GetComponent<guns::UiUpgradeContainer>();
    slot->curTypeUpgrade = guns::typeUpgrade::tapOnCell;
    slot->adsController = ads;
    slot->ammoOffer = offer;
    obj->SetActive(true);
    offer->ammoUpgrade = slot;
    Frames(1);
    return slot;
  }

  static float MusicVolume() { return audio::Audio::Current().MusicVolume(); }

  // Counts exact matches: an event with a second parameter is left out even if the first one fits.
  static int EventsWith(const std::string& name, const std::string& key, const std::string& value) {
    int n = 0;
    for (const auto& e : sdk::Attribution::Recorded())
      if (e.name == name && e.params.size() == 1 && e.params[0].first == key &&
          e.params[0].second == value)
        ++n;
    return n;
  }

  static int AppEventsWith(const std::string& name, const std::string& key,
                           const std::string& value) {
    int n = 0;
    for (const auto& e : sdk::AppEvents::Recorded())
      if (e.name == name && e.params.size() == 1 && e.params[0].first == key &&
          e.params[0].second == value)
        ++n;
    return n;
  }

  // Declared before the pointers below, which refer to objects created in it; they are null until
  // SetUp or Build fills them.
  engine::Engine engine;
  engine::GameObject* canvas = nullptr;
  services::AdsController* ads = nullptr;
  guns::AmmoOffer* offer = nullptr;
  device::SoundController* sound = nullptr;
};

}  // namespace vk::testing
