#include "platform/sdk/Notifications.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace vk::sdk {

namespace {

struct State {
  std::filesystem::path file;
  std::vector<PendingNotification> entries;
  int64_t nextId = 1;
  bool loaded = false;
};

State& S() {
  static State state;
  return state;
}

nlohmann::json ToJson(const std::vector<PendingNotification>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries) {
    list.push_back({{"id", e.id},
                    {"title", e.title},
                    {"text", e.text},
                    {"fireAt", e.fireAt},
                    {"scheduledAt", e.scheduledAt}});
  }
  return {{"notifications", list}};
}

bool FromJson(const std::string& text, std::vector<PendingNotification>* out, std::string* error) {
  const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("notifications") ||
      !doc["notifications"].is_array()) {
    *error = "not a notifications file";
    return false;
  }
  out->clear();
  for (const auto& item : doc["notifications"]) {
    if (!item.is_object() || !item.contains("fireAt") || !item["fireAt"].is_number_integer() ||
        !item.contains("text") || !item["text"].is_string()) {
      *error = "an entry has no fire time or text";
      return false;
    }
    PendingNotification e;
    e.id = item.value("id", int64_t{0});
    e.title = item.value("title", std::string{});
    e.text = item["text"].get<std::string>();
    e.fireAt = item["fireAt"].get<int64_t>();
    e.scheduledAt = item.value("scheduledAt", int64_t{0});
    out->push_back(std::move(e));
  }
  return true;
}

void Persist() {
  State& s = S();
  if (s.file.empty()) return;
  // A temp file renamed over the old one: a crash leaves either the old list or the new.
  const auto temp = s.file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << ToJson(s.entries).dump(2) << '\n';
    if (!out) {
      log::Error("notifications: cannot write {}", temp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, s.file, ec);
  if (ec) log::Error("notifications: cannot replace {}: {}", s.file.string(), ec.message());
}

void Load() {
  State& s = S();
  if (s.loaded) return;
  s.loaded = true;
  s.entries.clear();
  if (s.file.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(s.file, ec)) return;
  std::string error;
  std::vector<PendingNotification> entries;
  if (!Notifications::ReadFile(s.file, &entries, &error)) {
    // Never overwrite an earlier broken file: someone may still want to look at it.
    std::string aside = s.file.string() + ".broken";
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
      aside = s.file.string() + ".broken-" + std::to_string(n);
    std::filesystem::rename(s.file, aside, ec);
    log::Warn("notifications: {} ({}); kept as {} and started empty", s.file.string(), error,
              aside);
    return;
  }
  s.entries = std::move(entries);
  for (const auto& e : s.entries) s.nextId = std::max(s.nextId, e.id + 1);
}

}  // namespace

void Notifications::SetStoreFile(std::filesystem::path file) {
  S().file = std::move(file);
  S().loaded = false;
}

void Notifications::Initialize() {
  Load();
}

int64_t Notifications::Schedule(const std::string& title, const std::string& text, int64_t fireAt,
                                int64_t scheduledAt) {
  Load();
  State& s = S();
  PendingNotification e;
  e.id = s.nextId++;
  e.title = title;
  e.text = text;
  e.fireAt = fireAt;
  e.scheduledAt = scheduledAt;
  s.entries.push_back(e);
  Persist();
  return e.id;
}

void Notifications::CancelAll() {
  Load();
  S().entries.clear();
  Persist();
}

std::vector<PendingNotification> Notifications::Pending(int64_t now) {
  Load();
  std::vector<PendingNotification> out;
  for (const auto& e : S().entries)
    if (e.fireAt > now) out.push_back(e);
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
  return out;
}

bool Notifications::ReadFile(const std::filesystem::path& file,
                             std::vector<PendingNotification>* out, std::string* error) {
  out->clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *error = "cannot be opened";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return FromJson(text.str(), out, error);
}

void Notifications::ResetStatics() {
  State& s = S();
  s.file.clear();
  s.entries.clear();
  s.nextId = 1;
  s.loaded = false;
}

}  // namespace vk::sdk
