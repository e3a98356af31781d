#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Event.h"

namespace vk::engine {
class Engine;
class Transform;
}  // namespace vk::engine

// The ads mediation layer: a local simulator with one rewarded and one interstitial unit. Loading
// takes a settable latency and succeeds at a settable fill rate; failures can be injected. Every
// event is raised on the main thread, from the engine's frame. Showing an ad puts a full-screen
// overlay over the game with a countdown and a close button: closing it before the end raises
// "hidden" without "received reward".
namespace vk::sdk {

struct AdsSettings {
  std::string sdkKey;
  std::string rewardedAdUnitId;
  std::string interstitialAdUnitId;
  double fillRate = 1.0;        // share of loads that succeed, 0..1
  double latencySeconds = 1.0;  // real seconds from a load request to its answer
  double videoSeconds = 5.0;    // length of the countdown of a shown ad
};

// Reads assets/Settings/ads.json (sdk key, unit ids, fill rate, latency, video length); a
// missing or broken file gives the defaults above and one log line.
// The command line's --ads-fill and --ads-latency win over the file. They belong to the process,
// not to a scene, so ResetStatics keeps them.
AdsSettings LoadAdsSettings();
void SetAdsSettingsOverrides(std::optional<double> fillRate, std::optional<double> latencySeconds);

// Error codes of the events, as the mediation layer reports them.
inline constexpr int kAdErrorNoFill = 204;
inline constexpr int kAdErrorNotReady = -24;
inline constexpr int kAdErrorUnknownUnit = -5603;

class Ads {
 public:
  // The thirteen events, each with the unit id (and an error code where it has one).
  static inline engine::Event<const std::string&> OnRewardedAdLoaded;
  static inline engine::Event<const std::string&, int> OnRewardedAdLoadFailed;
  static inline engine::Event<const std::string&> OnRewardedAdDisplayed;
  static inline engine::Event<const std::string&, int> OnRewardedAdFailedToDisplay;
  static inline engine::Event<const std::string&> OnRewardedAdClicked;
  static inline engine::Event<const std::string&> OnRewardedAdHidden;
  static inline engine::Event<const std::string&> OnRewardedAdReceivedReward;
  static inline engine::Event<const std::string&> OnInterstitialLoaded;
  static inline engine::Event<const std::string&, int> OnInterstitialLoadFailed;
  static inline engine::Event<const std::string&, int> OnInterstitialFailedToDisplay;
  static inline engine::Event<const std::string&> OnInterstitialHidden;
  static inline engine::Event<const std::string&> OnInterstitialClicked;
  static inline engine::Event<const std::string&> OnInterstitialDisplayed;

  // Settings may be changed at any time (flags, tests); they apply to the next load.
  static void Configure(const AdsSettings& settings);
  static const AdsSettings& Settings();
  static void SetUserConsent(bool consent);
  static bool UserConsent();
  static void SetSdkKey(const std::string& key);
  // Hooks the simulator into the engine's frames (events, latency, the overlay's countdown);
  // `overlayParent` is where the overlay is built (the canvas). `onInitialized` runs on a frame.
  static void Initialize(engine::Engine& engine, engine::Transform* overlayParent,
                         std::function<void()> onInitialized = {});
  static bool IsInitialized();

  static void LoadRewardedAd(const std::string& unitId);
  static bool IsRewardedAdReady(const std::string& unitId);
  static void ShowRewardedAd(const std::string& unitId);
  static void LoadInterstitial(const std::string& unitId);
  static bool IsInterstitialReady(const std::string& unitId);
  static void ShowInterstitial(const std::string& unitId);
  static void ShowMediationDebugger();

  // --- for the automation script, tests and developers
  // "ads ready": both units ready at once; "ads none": nothing loads until told otherwise.
  static void ForceReady();
  static void ForceNone();
  static void ClearForce();
  // The next load of a unit fails with this code (0 = no injected failure).
  static void InjectLoadFailure(int errorCode);
  // The ad on screen: watched to its end (reward) or closed early (no reward).
  static bool IsShowing();
  static bool FinishShowing();
  static bool SkipShowing();

  // What the debugger shows for a unit: "not loaded", "loading", "ready" or "showing".
  static std::string UnitState(const std::string& unitId);
  static bool IsDebuggerShowing();

  static void ResetStatics();
};

}  // namespace vk::sdk
