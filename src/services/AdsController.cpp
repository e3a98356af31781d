#include "services/AdsController.h"

#include <utility>

#include "core/GameController.h"
#include "core/UiController.h"
#include "device/SoundController.h"
#include "localization/LocalizationController.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Ads.h"
#include "platform/sdk/AdsOverlay.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/GDPR.h"
#include "services/GEO.h"
#include "services/RemoteCheat.h"

namespace vk::services {

namespace {

using sdk::Ads;
using sdk::AppEvents;
using sdk::Attribution;

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

// The shared windows open over whatever window asked for them (the offline window asks for
// the not-enough-gems one), so a shown one moves to the front of the canvas.
void SetShown(engine::GameObject* obj, bool shown) {
  // A scene may lack some of these windows, so a null object is skipped and callers need no check
  // of their own.
  if (!obj) return;
  if (shown) obj->transform->SetAsLastSibling();
  obj->SetActive(shown);
}

}  // namespace

void AdsController::OnCreate() {
  Instance() = this;
  // The ad screens speak the player's language like the rest of the game.
  sdk::OverlayText = [](std::string_view key, std::string_view) {
    return localization::LocalizationController::GetTranslate(key);
  };
  State().HowMuchAdsShowen = prefs::Prefs::GetInt(kHowMuchAdsShowenKey, 0);
  LoadBoosts();
  RegisterInvokable("LoadRewardedAd", [this] { LoadRewardedAd(); });
  RegisterInvokable("LoadInterstitial", [this] { LoadInterstitial(); });
  // The remote switch decides whether interstitials show, so it is asked for with the ads.
  RemoteCheat::Instance().Launch();
  if (GEO::LastGeoCode() == GEO::kNone) {
    // The lookup may outlive this controller (a scene torn down mid-request).
    GEO::Launch([] {
      if (Instance()) Instance()->GDPRSwitch();
    });
  } else {
    GEO::Info.Data.Code = GEO::LastGeoCode();
    GEO::Info.Data.IP = GEO::kNoAddress;
    GDPRSwitch();
  }
}

void AdsController::GDPRSwitch() {
  const std::string code = GEO::Info.Data.Code.value_or(GEO::kNone);
  const bool european = GDPR::IsEuropeanCountry(code);
  // A scene without the window (the ads alone, in tools and tests) cannot ask; the SDKs then
  // start with the stored choices.
  if (european && GDPR::FirstLaunch() && GDPR::Instance()) {
    GDPR::Instance()->ShowWindow([] {
      if (Instance()) Instance()->UpdateGDPRSettings();
    });
    // Loading is over: the game now waits for the player's answer, not for the SDKs. A loading
    // screen kept until they start would wait for the window it stands beside, and a run that
    // cannot answer (a script, a test) would never get past it.
    CanCloseLoader = true;
  } else {
    if (european && GDPR::Instance()) GDPR::Instance()->ShowBanner();
    LaunchSDKs();
  }
  if (GDPRButton::Instance()) GDPRButton::Instance()->Redraw();
}

// Runs once the player has answered. If the SDKs are already running, LaunchSDKs only passes on
// the new choices.
void AdsController::UpdateGDPRSettings() {
  LaunchSDKs();
}

void AdsController::OnDestroy() {
  UnregisterAdEvents();
  if (Instance() == this) Instance() = nullptr;
}

bool AdsController::CanWatchVideo() const {
  const bool ready = Ads::IsRewardedAdReady(State().rewardedAdUnitId);
  // Asked every second by the features that offer one: the log hears of a change, not each ask.
  if (lastVideoReady_ != ready) log::Info("rewarded video {}", ready ? "ready" : "not ready");
  lastVideoReady_ = ready;
  return ready;
}

bool AdsController::CanWatchInterstitial() const {
  return Ads::IsInterstitialReady(State().interstitialAdUnitId);
}

void AdsController::ShowVideoReward() {
  if (!CanWatchVideo()) return;
  if (device::SoundController::Instance) device::SoundController::Instance->SetVolume(true);
  Ads::ShowRewardedAd(State().rewardedAdUnitId);
}

void AdsController::ShowVideoReward(std::function<void()> callback) {
  State().curAdsType = typeAdsReward::Callback;
  State()._showVideoCallback = std::move(callback);
  ShowVideoReward();
}

void AdsController::ShowInterstitial() {
  if (!CanWatchInterstitial()) return;
  if (device::SoundController::Instance) device::SoundController::Instance->SetVolume(true);
  Ads::ShowInterstitial(State().interstitialAdUnitId);
}

void AdsController::LoadRewardedAd() {
  Ads::LoadRewardedAd(State().rewardedAdUnitId);
}

void AdsController::LoadInterstitial() {
  Ads::LoadInterstitial(State().interstitialAdUnitId);
}

void AdsController::ShowTestedVideo(typeAdsReward type) {
  if (!CanWatchVideo()) {
    ShowNoInternetWindow();
    return;
  }
  State().curAdsType = type;
  ShowVideoReward();
}

void AdsController::GetDiamondsAds() {
  ShowTestedVideo(typeAdsReward::FiveDiamonds);
}

void AdsController::GetOfflineReward() {
  State().curAdsType = typeAdsReward::Offline_Reward;
  ShowVideoReward();
}

// The order matters: SetShown moves each object to the front, so the backdrop must come first and
// the window second. Reversed, the backdrop would cover the window and take its taps.
// OpenBuyMoreWindow keeps the same order.
void AdsController::ShowNoInternetWindow() {
  SetShown(blackScreen, true);
  SetShown(noInternet_window, true);
}

void AdsController::CloseNoNInternet_window() {
  SetShown(noInternet_window, false);
  SetShown(blackScreen, false);
}

void AdsController::OpenBuyMoreWindow() {
  SetShown(blackScreen, true);
  SetShown(buymoreWindow, true);
}

// When a gem shop is set, the backdrop is not hidden here, since the shop opens in this window's
// place.
void AdsController::CloseBuymoreWindow() {
  if (onOpenStore) {
    onOpenStore();
  } else {
    // Without a gem shop to open, the backdrop would be left over nothing.
    SetShown(blackScreen, false);
  }
  SetShown(buymoreWindow, false);
}

void AdsController::LaunchSDKs() {
  const bool analyticsAllowed = GDPR::AnalyticsAllowed();
  // Before the launch's own events (the app's activation), so a refusal holds for them too.
  Attribution::SetTrackingEnabled(analyticsAllowed);
  if (!_sdksLaunched) {
    if (AppEvents::IsInitialized()) {
      AppEvents::ActivateApp();
    } else {
      AppEvents::Initialize([] {
        if (AppEvents::IsInitialized()) AppEvents::ActivateApp();
      });
    }
    const sdk::AttributionSettings attribution = sdk::LoadAttributionSettings();
    Attribution::SetDevKey(attribution.devKey);
    Attribution::SetAppId(attribution.appId);
    Attribution::Initialize(attribution.devKey, attribution.callbackObject);
  }
  InitAds();
  _sdksLaunched = true;
  CanCloseLoader = true;
}

void AdsController::InitAds() {
  Ads::SetUserConsent(GDPR::AdsAllowed());
  if (_sdksLaunched) return;
  // Settings given before the start (flags, tests) win over the build's file.
  if (Ads::Settings().rewardedAdUnitId.empty()) Ads::Configure(sdk::LoadAdsSettings());
  const sdk::AdsSettings& settings = Ads::Settings();
  State().rewardedAdUnitId = settings.rewardedAdUnitId;
  State().interstitialAdUnitId = settings.interstitialAdUnitId;
  Ads::SetSdkKey(settings.sdkKey);
  Ads::Initialize(engine::Engine::Current(), adsOverlayParent);
  RegisterAdEvents();
  LoadRewardedAd();
  LoadInterstitial();
  StartCoroutine(checkLoadedAds());
}

void AdsController::RegisterAdEvents() {
  // Adds a handler and stores the matching removal beside it, so UnregisterAdEvents needs no list
  // of events. The event is captured by reference, which works because these events are static and
  // outlive the controller.
  auto on = [this](auto& event, auto handler) {
    const auto token = event.Add(std::move(handler));
    unsubscribe_.push_back([&event, token] { event.Remove(token); });
  };
  on(Ads::OnRewardedAdLoaded, [](const std::string&) {});
  // A failed load waits kLoadRetrySeconds before the next try, so a device without a connection
  // does not ask in a tight loop. An ad that was closed or could not be displayed is replaced at
  // once.
  on(Ads::OnRewardedAdLoadFailed,
     [this](const std::string&, int) { Invoke("LoadRewardedAd", kLoadRetrySeconds); });
  on(Ads::OnRewardedAdFailedToDisplay, [this](const std::string&, int) { LoadRewardedAd(); });
  on(Ads::OnRewardedAdDisplayed, [](const std::string&) {});
  on(Ads::OnRewardedAdClicked, [](const std::string&) {});
  on(Ads::OnRewardedAdHidden, [this](const std::string&) {
    RestoreMusic();
    LoadRewardedAd();
  });
  // The reward hangs on this event and not on the ad being hidden, so closing a video without
  // earning its reward pays nothing.
  on(Ads::OnRewardedAdReceivedReward, [this](const std::string&) { RewardedVideoCallback(); });
  on(Ads::OnInterstitialLoaded, [](const std::string&) {});
  on(Ads::OnInterstitialLoadFailed,
     [this](const std::string&, int) { Invoke("LoadInterstitial", kLoadRetrySeconds); });
  on(Ads::OnInterstitialFailedToDisplay, [this](const std::string&, int) { LoadInterstitial(); });
  on(Ads::OnInterstitialHidden, [this](const std::string&) {
    ShownInterstitialCallback();
    LoadInterstitial();
  });
  on(Ads::OnInterstitialClicked, [](const std::string&) {});
  on(Ads::OnInterstitialDisplayed, [](const std::string&) {});
}

void AdsController::UnregisterAdEvents() {
  // The list is emptied before the removals run, so a second call finds nothing to do.
  for (auto& remove : std::exchange(unsubscribe_, {})) remove();
}

void AdsController::RewardedVideoCallback() {
  switch (State().curAdsType) {
    case typeAdsReward::Time_Travel:
      StartTimeTravelAnimation();
      break;
    case typeAdsReward::X2_Speed:
      AddSpeedBoostFromVideo();
      break;
    case typeAdsReward::FiveDiamonds:
      core::GameController::AddGems(5);
      break;
    case typeAdsReward::prestigeX2:
      core::Game().prestige.tempPrestige *= 2;
      if (auto* ui = core::Game().ui) {
        ui->ResetForPrestige();
        ui->ClosePrestigeWindow();
      }
      break;
    case typeAdsReward::Callback:
      // Taken out first, so a callback that asks for the next video keeps its own.
      if (auto callback = std::exchange(State()._showVideoCallback, nullptr)) callback();
      break;
    default:
      State().rewarded.Invoke(State().curAdsType);
      break;
  }
  RestoreMusic();
  SendViewEvents("RewardedVideo");
}

// Interstitials are counted when they are hidden, while rewarded videos are counted when the
// reward arrives.
void AdsController::ShownInterstitialCallback() {
  RestoreMusic();
  SendViewEvents("Interstitial");
}

// The view is counted even if AppEvents is not initialized; only its log entry is left out.
void AdsController::SendViewEvents(const char* kind) {
  Attribution::TrackEvent("Ads", {{"Ads", kind}});
  CheckHowMuchAdsShowen();
  if (AppEvents::IsInitialized())
    AppEvents::LogEvent("ViewedAds", std::nullopt, {{"fb_description", kind}});
}

void AdsController::CheckHowMuchAdsShowen() {
  State().HowMuchAdsShowen += 1;
  if (State().HowMuchAdsShowen == 10) Attribution::TrackEvent("Ads10", {{"Ads10", "10"}});
  if (State().HowMuchAdsShowen == 25) {
    if (AppEvents::IsInitialized())
      AppEvents::LogEvent("fb_mobile_achievement_unlocked", 25.0, {{"viewed ads", "Ads25"}});
    Attribution::TrackEvent("Ads25", {{"Ads25", "25"}});
  }
  prefs::Prefs::SetInt(kHowMuchAdsShowenKey, State().HowMuchAdsShowen);
  prefs::Prefs::SaveOrRetryLater();
}

void AdsController::RestoreMusic() {
  if (device::SoundController::Instance) device::SoundController::Instance->SetVolume(false);
}

engine::Routine AdsController::checkLoadedAds() {
  for (;;) {
    co_await engine::Wait(kReadinessPollSeconds);
    if (CanWatchVideo()) {
      State().adsIsLoaded = true;
      co_return;
    }
  }
}

void AdsController::Tick() {
  UpdateBoosts(engine::Time::DeltaTime());
  if (!engine::Engine::Current().input.GetDeveloperKeyDown(engine::Key::F)) return;
  log::Info("ads: rewarded video loaded {}, services launched {}", YesNo(State().adsIsLoaded),
            YesNo(_sdksLaunched));
  Ads::ShowMediationDebugger();
}

void AdsController::AfterTick() {
  if (!engine::Engine::Current().input.GetDeveloperKeyDown(engine::Key::E)) return;
  ShowInterstitial();
  log::Info("interstitial asked for; remote switch {} {}", RemoteCheat::kHideInterstitialKey,
            RemoteCheat::StatusName(RemoteCheat::MoneyCheat));
}

}  // namespace vk::services
