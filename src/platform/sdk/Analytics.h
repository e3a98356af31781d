#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The attribution analytics layer: each event becomes one JSON line in events.jsonl in the data
// dir ({"sdk":"attribution","event":NAME,"params":{...}}) and is kept in memory for tests.
// With tracking off nothing is recorded, by either layer. The app-events layer writes to the same
// file
// ({"sdk":"app-events","event":NAME,"value":NUMBER or null,"params":{...}}).
namespace vk::sdk {

struct AnalyticsEvent {
  std::string sdk;
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
};

// The attribution keys of the build, from assets/Settings/ads.json ("attribution": devKey,
// appId, callbackObject); a missing or broken file gives empty keys and one log line.
struct AttributionSettings {
  std::string devKey;
  std::string appId;
  std::string callbackObject;
};
AttributionSettings LoadAttributionSettings();

class Attribution {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  static void SetDevKey(const std::string& key);
  static const std::string& DevKey();
  static void SetAppId(const std::string& appId);
  static const std::string& AppId();
  // `callbackObject` names the scene object that would receive the service's answers.
  static void Initialize(const std::string& devKey, const std::string& callbackObject);
  static bool IsInitialized();

  // The events file is rotated at a size, keeping the last few: events.jsonl.1 is the newest.
  static constexpr uintmax_t kLogMaxBytes = 1 << 20;
  static constexpr int kLogKeepFiles = 3;
  static void SetEventsFile(std::filesystem::path file);
  static void SetEventsFileLimit(uintmax_t maxBytes, int keepFiles);
  // The player's answer to analytics: off, neither layer records anything.
  static void SetTrackingEnabled(bool enabled);
  static bool TrackingEnabled();
  static void TrackEvent(const std::string& name, const Params& params);

  static const std::vector<AnalyticsEvent>& Recorded();
  static int Count(const std::string& name);
  static void ResetStatics();
};

struct AppEvent {
  std::string name;
  std::optional<double> value;
  std::vector<std::pair<std::string, std::string>> params;
};

// The app-events analytics layer. Events logged before it is initialised are dropped (the game
// tests IsInitialized first, as it must with the real service).
class AppEvents {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  static bool IsInitialized();
  // Completes at once; `onInitialized` runs before this returns.
  static void Initialize(std::function<void()> onInitialized = {});
  // Recorded as the event "app_activated".
  static void ActivateApp();
  static void LogEvent(const std::string& name, std::optional<double> value, const Params& params);

  static const std::vector<AppEvent>& Recorded();
  static int Count(const std::string& name);
  static void ResetStatics();
};

}  // namespace vk::sdk
