#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The attribution analytics layer: each event becomes one JSON line in events.jsonl in the data
// dir ({"sdk":"attribution","event":NAME,"params":{...}}) and is kept in memory for tests.
// With tracking off nothing is recorded.
namespace vk::sdk {

struct AnalyticsEvent {
  std::string sdk;
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;
};

class Attribution {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  static void SetEventsFile(std::filesystem::path file);
  static void SetTrackingEnabled(bool enabled);
  static bool TrackingEnabled();
  static void TrackEvent(const std::string& name, const Params& params);

  static const std::vector<AnalyticsEvent>& Recorded();
  static int Count(const std::string& name);
  static void ResetStatics();
};

}  // namespace vk::sdk
