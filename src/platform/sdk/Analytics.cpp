#include "platform/sdk/Analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace vk::sdk {

namespace {
struct State {
  std::filesystem::path file;
  bool tracking = true;
  std::vector<AnalyticsEvent> recorded;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void Attribution::SetEventsFile(std::filesystem::path file) { S().file = std::move(file); }

void Attribution::SetTrackingEnabled(bool enabled) { S().tracking = enabled; }

bool Attribution::TrackingEnabled() { return S().tracking; }

void Attribution::TrackEvent(const std::string& name, const Params& params) {
  State& s = S();
  if (!s.tracking) return;
  s.recorded.push_back({"attribution", name, params});
  if (s.file.empty()) return;
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [k, v] : params) p[k] = v;
  const nlohmann::json line = {{"sdk", "attribution"}, {"event", name}, {"params", p}};
  std::ofstream out(s.file, std::ios::app);
  out << line.dump() << '\n';
  if (!out) log::Warn("analytics: cannot append to {}", s.file.string());
}

const std::vector<AnalyticsEvent>& Attribution::Recorded() { return S().recorded; }

int Attribution::Count(const std::string& name) {
  int n = 0;
  for (const auto& e : S().recorded) n += e.name == name ? 1 : 0;
  return n;
}

void Attribution::ResetStatics() {
  State& s = S();
  s.file.clear();
  s.tracking = true;
  s.recorded.clear();
}

}  // namespace vk::sdk
