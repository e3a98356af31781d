/*
 * Records events for two analytics layers, attribution and app-events, each with its own static
 * state behind an accessor. An accepted event is added to its layer's list in memory and then
 * appended as a JSON line to one shared file, which is rotated by size. The file, its limits and
 * the tracking switch sit in the attribution state but govern both layers, so
 * Attribution::ResetStatics affects app events too. App events are accepted only after
 * AppEvents::Initialize, while attribution events need no such call. Nothing is locked, so calls
 * belong on one thread.
 */
#include "platform/sdk/Analytics.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/prefs/Files.h"

namespace vk::sdk {

namespace {
struct State {
  // Empty means that events stay in memory: Append returns before it touches the disk.
  std::filesystem::path file;
  uintmax_t maxBytes = Attribution::kLogMaxBytes;
  int keepFiles = Attribution::kLogKeepFiles;
  bool tracking = true;
  std::vector<AnalyticsEvent> recorded;
  std::string devKey;
  std::string appId;
  bool initialized = false;
};
// The state is built on first use, so a call made during static initialisation already finds it
// ready.
State& S() {
  static State state;
  return state;
}

// The log is rotated before a line would take it past its size: events.jsonl becomes
// events.jsonl.1, the older ones move up by one and the oldest kept goes. A failed rotation
// still appends: a lost line is worse than a long file.
void Rotate(const std::filesystem::path& file) {
  const State& s = S();
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // A missing file sets ec and needs no rotation. The size is tested before the new line is added:
  // with a limit of 1048576, a file of 1048575 bytes still takes one more line, and the next call
  // rotates it.
  if (ec || size < s.maxBytes) return;
  const auto numbered = [&file](int n) {
    return std::filesystem::path(file.string() + "." + std::to_string(n));
  };
  // With three files kept, .3 is deleted, .2 becomes .3, .1 becomes .2 and the live file becomes
  // .1. Going from the highest number down keeps a rename from overwriting a file that has yet to
  // move.
  std::filesystem::remove(numbered(s.keepFiles), ec);
  for (int n = s.keepFiles - 1; n >= 1; --n) {
    if (std::filesystem::exists(numbered(n), ec))
      std::filesystem::rename(numbered(n), numbered(n + 1), ec);
  }
  if (s.keepFiles >= 1)
    std::filesystem::rename(file, numbered(1), ec);
  else
    std::filesystem::remove(file, ec);
  // Each filesystem call overwrites ec, so this reports the last step, the one that frees the live
  // file's name.
  if (ec) log::Warn("analytics: cannot rotate {}: {}", file.string(), ec.message());
}

// dump() escapes line breaks inside strings, so one event stays on one line whatever its
// parameters hold.
void Append(const nlohmann::json& line) {
  const std::filesystem::path& file = S().file;
  if (file.empty()) return;
  Rotate(file);
  if (auto appended = prefs::files::AppendRegular(file, line.dump() + '\n'); !appended)
    log::Warn("analytics: {}", appended.error());
}

nlohmann::json ParamsJson(const Attribution::Params& params) {
  // Starting from an explicit object makes an empty list "{}" instead of null. If a key repeats,
  // the last value wins in the file, while the list in memory keeps both.
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [k, v] : params) p[k] = v;
  return p;
}

struct AppEventsState {
  bool initialized = false;
  std::vector<AppEvent> recorded;
};
AppEventsState& A() {
  static AppEventsState state;
  return state;
}

}  // namespace

AttributionSettings LoadAttributionSettings() {
  const std::optional<std::string> text = engine::resources::LoadText("Settings/ads");
  if (!text) {
    log::Warn("analytics: no Settings/ads.json, the attribution keys are empty");
    return {};
  }
  // With exceptions switched off, bad syntax yields a discarded value. The throw below sends it to
  // the same handler as a missing key or a value that isn't a string, and one bad key empties all
  // three.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  try {
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not a JSON object");
    const nlohmann::json& a = j.at("attribution");
    return {a.at("devKey").get<std::string>(), a.at("appId").get<std::string>(),
            a.at("callbackObject").get<std::string>()};
  } catch (const std::exception& e) {
    log::Warn("analytics: Settings/ads.json is broken ({}), the attribution keys are empty",
              e.what());
    return {};
  }
}

void Attribution::SetDevKey(const std::string& key) {
  S().devKey = key;
}

const std::string& Attribution::DevKey() {
  return S().devKey;
}

void Attribution::SetAppId(const std::string& appId) {
  S().appId = appId;
}

const std::string& Attribution::AppId() {
  return S().appId;
}

void Attribution::Initialize(const std::string& devKey, const std::string& callbackObject) {
  State& s = S();
  // The build calls no attribution service, so it ships no key; one named in ads.json is kept.
  if (devKey.empty())
    log::Info("analytics: attribution without a developer key (events stay local)");
  // This replaces a key given to SetDevKey, even with an empty one. The app id comes from
  // SetAppId, which must run first for the log line to show it.
  s.devKey = devKey;
  s.initialized = true;
  log::Info("analytics: attribution initialised (app {}, callbacks to {})", s.appId,
            callbackObject);
}

bool Attribution::IsInitialized() {
  return S().initialized;
}

void Attribution::SetEventsFile(std::filesystem::path file) {
  S().file = std::move(file);
}

void Attribution::SetEventsFileLimit(uintmax_t maxBytes, int keepFiles) {
  S().maxBytes = maxBytes;
  // A negative count becomes 0, and then Rotate deletes the full file instead of numbering it.
  S().keepFiles = std::max(0, keepFiles);
}

void Attribution::SetTrackingEnabled(bool enabled) {
  S().tracking = enabled;
}

bool Attribution::TrackingEnabled() {
  return S().tracking;
}

void Attribution::TrackEvent(const std::string& name, const Params& params) {
  State& s = S();
  if (!s.tracking) return;
  // Memory comes first, so the event is counted even when the file cannot be written.
  s.recorded.push_back({"attribution", name, params});
  Append({{"sdk", "attribution"}, {"event", name}, {"params", ParamsJson(params)}});
}

// This refers to the live list: a later TrackEvent can move its elements and ResetStatics empties
// it, so copy what must last.
const std::vector<AnalyticsEvent>& Attribution::Recorded() {
  return S().recorded;
}

int Attribution::Count(const std::string& name) {
  int n = 0;
  for (const auto& e : S().recorded) n += e.name == name ? 1 : 0;
  return n;
}

void Attribution::ResetStatics() {
  State& s = S();
  // Clearing the path stops file output for both layers until SetEventsFile is called again. The
  // file on disk stays.
  s.file.clear();
  s.maxBytes = kLogMaxBytes;
  s.keepFiles = kLogKeepFiles;
  s.tracking = true;
  s.recorded.clear();
  s.devKey.clear();
  s.appId.clear();
  s.initialized = false;
}

bool AppEvents::IsInitialized() {
  return A().initialized;
}

void AppEvents::Initialize(std::function<void()> onInitialized) {
  // The flag is set before the callback runs, so the callback can already log events.
  A().initialized = true;
  if (onInitialized) onInitialized();
}

void AppEvents::ActivateApp() {
  // Going through LogEvent applies the same tests, so an activation before Initialize is dropped.
  LogEvent("app_activated", std::nullopt, {});
}

void AppEvents::LogEvent(const std::string& name, std::optional<double> value,
                         const Params& params) {
  AppEventsState& a = A();
  // The player's analytics answer holds for both layers, not only the attribution one.
  if (!S().tracking) return;
  if (!a.initialized) {
    log::Warn("analytics: app event \"{}\" dropped, the app-events layer is not initialised", name);
    return;
  }
  a.recorded.push_back({name, value, params});
  // "value" is written even when absent, as null, so a reader can tell "no value" from 0.
  Append({{"sdk", "app-events"},
          {"event", name},
          {"value", value ? nlohmann::json(*value) : nlohmann::json(nullptr)},
          {"params", ParamsJson(params)}});
}

const std::vector<AppEvent>& AppEvents::Recorded() {
  return A().recorded;
}

int AppEvents::Count(const std::string& name) {
  int n = 0;
  for (const auto& e : A().recorded) n += e.name == name ? 1 : 0;
  return n;
}

void AppEvents::ResetStatics() {
  A() = AppEventsState{};
}

}  // namespace vk::sdk
